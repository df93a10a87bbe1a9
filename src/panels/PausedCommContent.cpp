#include "panels/PausedCommContent.h"

#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"

namespace zr4
{
PausedCommContent::PausedCommContent (SkinManager*, LanguageStore* languageStore)
    : texts (languageStore)
{
    setBounds (0, 0, 1024, 647);
    setDesignBounds (getBounds());
    setVisible (false);
    setOpaque (false);
}

void PausedCommContent::invokePauseCommand()
{
    if (commands != nullptr)
        commands->invokeDirectly (1404, true);
}

void PausedCommContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xc0000000));
    g.setColour (juce::Colour (0xff808080));
    g.fillRoundedRectangle (box.toFloat(), 6.0f);

    juce::String first ("Communications paused.\nClick to resume..."), second;
    if (texts != nullptr)
    {
        texts->getText (PROMPT_PAUSE_COMM_BLOCK1, first);
        texts->getText (PROMPT_PAUSE_COMM_BLOCK2, second);
    }

    const float t = (float) box.getHeight() / 5.0f;
    auto upper = box.withTrimmedTop ((int) t);
    g.setFont (t);
    g.setColour (juce::Colours::black);
    g.drawFittedText (first, upper.translated (1, 1), juce::Justification::centredTop, 2, 0.7f);
    g.setColour (juce::Colour (0xffffff00));
    g.drawFittedText (first, upper, juce::Justification::centredTop, 2, 0.7f);

    g.setFont (t / 3.0f);
    g.drawFittedText (second, box.withTrimmedBottom ((int) (t / 3.0f)), juce::Justification::centredBottom, 3, 0.7f);
}

void PausedCommContent::mouseDown (const juce::MouseEvent& e)
{
    if (box.contains (e.getPosition()))
        invokePauseCommand();
}

bool PausedCommContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    invokePauseCommand();
    return true;
}
} // namespace zr4
