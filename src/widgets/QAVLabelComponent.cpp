/*
 * A skin-styled label that paints its own background, overlay picture, text, outline and
 * bracket-like group lines, and can restrict typed input. Once setStateColours turns per-state
 * colours on, the mouse handlers update the hover flag and call applyStateColours.
 * applyStateColours writes the selected, hover or normal pair into the Label colour ids that paint
 * reads. Clicks reach the owner only through the shared event code, and only when the label is
 * clickable.
 */
#include "widgets/QAVLabelComponent.h"

#include "skin/SkinValues.h"

namespace zr4
{
QAVLabelComponent::QAVLabelComponent (const SkinManager* skin, int x, int y, int width, int height,
                                      const juce::String& name, const juce::String& text, const juce::String& fontName,
                                      float size, juce::Colour textColour, int justification)
    : juce::Label (name)
    , font (skin::font (skin, fontName, size))
    , fontSize (size)
    , designWidth (width)
    , designHeight (height)
{
    setFont (font);
    setText (text, juce::dontSendNotification);
    setColour (textColourId, textColour);
    setJustificationType (juce::Justification (justification));
    setBounds (x, y, width, height);

    // All three states start with the constructor's colours. They are used only after
    // setStateColours turns per-state colours on.
    normalText = findColour (textColourId);
    normalBackground = findColour (backgroundColourId);
    selectedText = overText = normalText;
    selectedBackground = overBackground = normalBackground;
}

void QAVLabelComponent::setStateColours (juce::Colour nText, juce::Colour nBackground, juce::Colour sText,
                                         juce::Colour sBackground, juce::Colour oText, juce::Colour oBackground)
{
    normalText = nText;
    normalBackground = nBackground;
    selectedText = sText;
    selectedBackground = sBackground;
    overText = oText;
    overBackground = oBackground;
    // From here on, each hover change overrides the Label's text and background colours.
    perStateColours = true;
    applyStateColours();
    repaint();
}

void QAVLabelComponent::applyStateColours()
{
    if (! perStateColours)
        return;

    // Selected wins over mouse over, so a hovered selected label keeps its selected colours.
    if (selected)
    {
        setColour (textColourId, selectedText);
        setColour (backgroundColourId, selectedBackground);
    }
    else if (mouseOver)
    {
        setColour (textColourId, overText);
        setColour (backgroundColourId, overBackground);
    }
    else
    {
        setColour (textColourId, normalText);
        setColour (backgroundColourId, normalBackground);
    }
}

void QAVLabelComponent::setOverlayImage (const juce::Image& image, const juce::Rectangle<int>& bounds)
{
    overlay = image;
    overlayBounds = bounds;
    // For example, bounds (10, 5, 0, 0) with a 32x16 image become (10, 5, 32, 16).
    if (overlayBounds.getWidth() == 0)
        overlayBounds.setWidth (image.getWidth());
    if (overlayBounds.getHeight() == 0)
        overlayBounds.setHeight (image.getHeight());
    repaint();
}

void QAVLabelComponent::fitWidthToText()
{
    // The three trailing spaces leave a margin after the text, and the height is kept.
    setSize (juce::roundToInt (font.getStringWidthFloat (getText() + "   ")), getHeight());
}

juce::TextEditor* QAVLabelComponent::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    // The restrictions go only into the editor created here, so a change to inputRestricted takes
    // effect at the next edit.
    if (inputRestricted)
        editor->setInputRestrictions (maximumLength, allowedCharacters);
    return editor;
}

//==============================================================================
void QAVLabelComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    if (overlay.isValid())
        displayImages.draw (g, overlay, overlayBounds.toFloat());

    // Only the text and outline fade while disabled; the background and overlay stay at full
    // alpha.
    const auto alpha = ! isEnabled() && dimWhenDisabled ? labelDisabledAlpha : 1.0f;
    auto outline = findColour (outlineColourId).withMultipliedAlpha (alpha);

    // While the editor is open the label's own text is not drawn, and the outline is drawn at full
    // alpha.
    if (! isBeingEdited())
    {
        const auto area = getBorderSize().subtractedFrom (getLocalBounds());
        g.setColour (findColour (textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // Allows as many lines as whole font heights fit, at least one. For example, a 40-pixel
        // area with a 15-pixel font gives two lines.
        g.drawFittedText (getText(), area, getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          getMinimumHorizontalScale());
    }
    else
    {
        outline = findColour (outlineColourId);
    }

    g.setColour (outline);
    g.drawRect (getLocalBounds(), 1);

    // The lines stop at the width of the centred text, so they are drawn only for horizontally
    // centred text.
    if (groupLines && getJustificationType().testFlags (juce::Justification::horizontallyCentred))
        paintGroupLines (g);
}

void QAVLabelComponent::paintGroupLines (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The gap is the text plus two spaces, rounded, and is centred. The horizontal lines end at
    // either side of it.
    const auto t = (float) juce::roundToInt (font.getStringWidthFloat (getText() + "  "));
    const auto x0 = w / 2.0f - t / 2.0f, x1 = w / 2.0f + t / 2.0f;
    const auto m = h / 2.0f;
    // The vertical ends run from the middle to the top edge when pointing up, and to the bottom
    // edge otherwise.
    const auto e = groupLinesPointUp ? 0.0f : h;

    g.setColour (groupLinesColour);
    g.drawLine (0.0f, e, 0.0f, m, groupLinesWidth);
    g.drawLine (0.0f, m, x0, m, groupLinesWidth);
    g.drawLine (x1, m, w, m, groupLinesWidth);
    g.drawLine (w, e, w, m, groupLinesWidth);
}

void QAVLabelComponent::mouseEnter (const juce::MouseEvent& e)
{
    juce::Label::mouseEnter (e);
    // A disabled label takes no hover colours, while mouseExit clears the hover flag whatever the
    // state.
    if (isEnabled())
    {
        mouseOver = true;
        applyStateColours();
    }
}

void QAVLabelComponent::mouseExit (const juce::MouseEvent& e)
{
    juce::Label::mouseExit (e);
    mouseOver = false;
    applyStateColours();
}

void QAVLabelComponent::mouseDown (const juce::MouseEvent& e)
{
    juce::Label::mouseDown (e);
    // The base Label handling runs first in every case; only an enabled, clickable label posts the
    // selected event.
    if (isEnabled() && clickable)
        setEventCode (selectedEvent);
}
} // namespace zr4
