/*
 * Drives a level meter. setLevel holds the highest level and, on each later lower update, lets it
 * decay by the decay factor; it then turns the held level into a shown fraction. paint draws the
 * unlit picture and reveals the lit one from the left by that fraction. When a level source is
 * set, timerCallback polls it and, unless externallyDriven, restarts the 100 ms timer itself.
 */
#include "widgets/VyrFxMeter.h"

#include <cstdlib>

namespace zr4
{
VyrFxMeter::VyrFxMeter (int x, int y, const juce::String& name, const juce::String& meterText, const juce::Image& lit,
                        const juce::Image& unlit)
    : juce::Component (name)
    , text (meterText)
    , unlitImage (unlit)
    , litImage (lit)
{
    setBounds (x, y, litImage.getWidth(), litImage.getHeight());
}

VyrFxMeter::~VyrFxMeter()
{
    stopTimer();
}

void VyrFxMeter::setLevel (double level)
{
    // Example with decay 0.9 and scale 10: held 0.05 and a new level 0.02 give 0.045, so the shown
    // fraction is 0.45; once the held level falls to 0.001 or below it drops straight to 0.
    if (level > heldLevel)
        heldLevel = level;
    else if (decay == 0.0)
        heldLevel = level;
    else if (heldLevel > 0.001)
        heldLevel *= decay;
    else
        heldLevel = 0.0;

    const auto litBefore = litColumns();
    shownFraction = juce::jlimit (0.0, 1.0, heldLevel * scale);

    // Only the columns that lit up or went dark change.
    const auto litAfter = litColumns();
    if (litAfter != litBefore)
        repaint (offsetX + juce::jmin (litBefore, litAfter), offsetY, std::abs (litAfter - litBefore), getHeight());
}

void VyrFxMeter::setLevelSource (std::unique_ptr<LevelSource> source)
{
    levelSource = std::move (source);
}

void VyrFxMeter::timerCallback()
{
    if (levelSource != nullptr)
        setLevel (levelSource->getLevel());

    if (! externallyDriven)
        startTimer (100);
}

void VyrFxMeter::paint (juce::Graphics& g)
{
    const auto lit = litColumns();

    if (unlitImage.isValid())
        displayImages.drawWithin (g, unlitImage,
                                  { (float) offsetX, (float) offsetY, (float) getWidth(), (float) getHeight() },
                                  juce::RectanglePlacement::centred);

    if (litImage.isValid() && lit > 0)
        displayImages.drawPart (g, litImage, { 0, 0, lit, litImage.getHeight() },
                                { offsetX, offsetY, lit, getHeight() });
}
} // namespace zr4
