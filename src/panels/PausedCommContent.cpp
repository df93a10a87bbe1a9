/*
 * Draws the cover shown while communication is paused: a dimmed full-size background with a
 * rounded box holding two prompt texts, all placed and coloured from the skin section
 * "PauseCommunicationMode". A click inside the box or a press of Space invokes the
 * pause-communications command through the command manager, when one is set. The cover starts
 * hidden and non-opaque.
 */
#include "panels/PausedCommContent.h"

#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
PausedCommContent::PausedCommContent (SkinManager* skinStore, LanguageStore* languageStore)
    : texts (languageStore)
    , skin (skinStore)
{
    // The skin is read first, so the cover takes the skin's background bounds.
    loadSkin();
    setBounds (backgroudBounds);
    setVisible (false);
    setOpaque (false);
}

void PausedCommContent::loadSkin()
{
    auto* section = skin::findChild (skin != nullptr ? skin->getSkinRoot() : nullptr, "PauseCommunicationMode");
    if (section == nullptr)
        return;

    const auto& e = *section;
    if (skin::isGiven (e, "backgroudBounds"))
        backgroudBounds = skin::rectangle (e, "backgroudBounds");

    if (skin::isGiven (e, "dlgBounds"))
    {
        dlgBounds = skin::rectangle (e, "dlgBounds");
        // A box placed at 0,0 is centred instead. For a 400 by 300 background and a 200 by 100
        // box, the position becomes 100,100.
        if (dlgBounds.getX() == 0 && dlgBounds.getY() == 0)
            dlgBounds.setPosition (juce::roundToInt (backgroudBounds.getWidth() * 0.5 - dlgBounds.getWidth() * 0.5),
                                   juce::roundToInt (backgroudBounds.getHeight() * 0.5 - dlgBounds.getHeight() * 0.5));
    }

    backgroundColor = skin::colour (e, "backgroundColor");
    dlgColor = skin::colour (e, "dlgColor");

    // Only a non-empty typeface sets textFont; otherwise it stays unset.
    if (const auto typeface = e.getStringAttribute ("textFont"); typeface.isNotEmpty())
        textFont = skin::font (skin, typeface, 12.0f);

    textFontColor = skin::colour (e, "textFontColor");
}

//==============================================================================
void PausedCommContent::invokePauseCommand()
{
    if (commands != nullptr)
        commands->invokeDirectly (CommandIds::pauseCommunications, true);
}

void PausedCommContent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColor);
    g.setColour (dlgColor);
    g.fillRoundedRectangle (dlgBounds.toFloat(), cornerSize);

    juce::String first, second;
    if (texts != nullptr)
    {
        texts->getText (PROMPT_PAUSE_COMM_BLOCK1, first);
        texts->getText (PROMPT_PAUSE_COMM_BLOCK2, second);
    }

    const int h = dlgBounds.getHeight();
    // The box is split into fifths. The first prompt starts one fifth down, in a font one fifth of
    // the box height, so a 100-pixel box puts it at y+20 in a 20-pixel font.
    const float t = (float) h / 5.0f;
    const int x = dlgBounds.getX(), y = dlgBounds.getY(), w = dlgBounds.getWidth();

    // Without a skin typeface the graphics context keeps the framework's default font at its own height.
    if (textFont.has_value())
        g.setFont (textFont->withHeight (t));

    // Drawn twice, one pixel apart, so the first text has a shadow.
    g.setColour (juce::Colours::black);
    g.drawFittedText (first, x + 1, y + (int) t + 1, w, h - (int) t, juce::Justification::centredTop, 2, 0.7f);
    g.setColour (textFontColor);
    g.drawFittedText (first, x, y + (int) t, w, h - (int) t, juce::Justification::centredTop, 2, 0.7f);

    if (textFont.has_value())
        g.setFont (textFont->withHeight (t / 3.0f));

    // This text has no shadow pass, and the colour set for the first text carries over.
    g.drawFittedText (second, x, y, w, h - (int) (t / 3.0f), juce::Justification::centredBottom, 3, 0.7f);
}

void PausedCommContent::mouseDown (const juce::MouseEvent& e)
{
    // The dimmed background swallows the click: only the box resumes.
    if (dlgBounds.contains (e.getPosition()))
        invokePauseCommand();
}

bool PausedCommContent::keyPressed (const juce::KeyPress& key)
{
    // Only Space is taken; any other key returns false and goes on to other key handlers.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    invokePauseCommand();
    return true;
}
} // namespace zr4
