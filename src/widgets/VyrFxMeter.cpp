#include "widgets/VyrFxMeter.h"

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
    if (level > heldLevel)
        heldLevel = level;
    else if (decay == 0.0)
        heldLevel = level;
    else if (heldLevel > 0.001)
        heldLevel *= decay;
    else
        heldLevel = 0.0;

    shownFraction = juce::jlimit (0.0, 1.0, heldLevel * scale);
    repaint();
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
    const auto lit = (int) (litImage.getWidth() * shownFraction);

    if (unlitImage.isValid())
        g.drawImageWithin (unlitImage, offsetX, offsetY, getWidth(), getHeight(), juce::RectanglePlacement::centred);

    if (litImage.isValid() && lit > 0)
        g.drawImage (litImage, offsetX, offsetY, lit, getHeight(), 0, 0, lit, litImage.getHeight());
}
} // namespace zr4
