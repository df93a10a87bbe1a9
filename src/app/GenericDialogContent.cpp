/*
 * Builds and lays out the message box content. The constructor creates the skinned button and a
 * hidden link. layoutContent stacks the logo, text, link and button from the top, centred in a
 * width that fits the widest message line. paint draws whatever the last layout placed. The keys
 * and the button's toggle both end in closeDialog, which closes the enclosing DialogWindow.
 */
#include "app/GenericDialogContent.h"

#include "widgets/QAVToggleButton.h"

namespace zr4
{
GenericDialogContent::GenericDialogContent (const SkinStyleRecord& styleToUse)
    : style (styleToUse)
{
    setOpaque (true);
    // This starting size is also the smallest, because layoutContent only ever widens from
    // getWidth().
    setBounds (0, 0, 390, 245);
    createChildren();
    layoutContent();
    setWantsKeyboardFocus (true);
}

GenericDialogContent::~GenericDialogContent()
{
    if (button != nullptr)
        button->removeChangeListener (this);
}

void GenericDialogContent::createChildren()
{
    // Without a valid style no button is made, so every later use of button checks it for null.
    if (style.valid)
    {
        const auto& b = style.button;
        button = std::make_unique<QAVToggleButton> (b.bounds, 0, 0, b.upImage, b.downImage);
        button->setLabelColours (b.labelColour, b.labelColourOver, b.labelColourDown, b.labelColourActive);
        button->setLabel (b.labelRect, b.labelJustification, &b.labelFont, b.labelColour, b.labelFontSize, buttonText);
        button->arrowKeys = true;
        button->returnKey = true;
        button->spaceKey = false;
        button->setWantsKeyboardFocus (true);
        button->addChangeListener (this);
        addAndMakeVisible (*button);
    }

    // Starts with an empty, hidden link so that link is never null. layoutContent and getLink use
    // it without checking.
    createLink ({}, {});
}

void GenericDialogContent::createLink (const juce::String& text, const juce::URL& address)
{
    // A new button rather than setURL: JUCE's URL assignment copies an empty block through memcpy with null
    // pointers, which the sanitizers report; its copy constructor does not.
    if (link != nullptr)
        removeChildComponent (link.get());

    link = std::make_unique<juce::HyperlinkButton> (text, address);
    // The height is 1.25 times the font size, so 16 px text gives a 20 px link. The width stays 0
    // until setLink fits it to the text.
    if (style.valid)
    {
        link->setFont (style.textFont, false, juce::Justification::centred);
        link->setColour (juce::HyperlinkButton::textColourId, style.textColour);
        link->setSize (0, (int) (style.textFontSize * 1.25f));
    }
    else
    {
        link->setSize (0, 0);
    }

    addChildComponent (*link);
}

void GenericDialogContent::setLink (const juce::String& text, const juce::URL& address)
{
    linkText = text;
    createLink (text, address);
    link->setTooltip (address.toString (true));
    link->changeWidthToFitText();
    // An empty text hides the link, and layoutContent then leaves no room for it.
    link->setVisible (text.isNotEmpty());
    layoutContent();
}

void GenericDialogContent::setButtonText (const juce::String& text)
{
    buttonText = text;
    if (button != nullptr)
        button->setLabelText (text);
}

void GenericDialogContent::layoutContent()
{
    if (! style.valid)
    {
        repaint();
        return;
    }

    juce::StringArray lines;
    if (message.isNotEmpty())
        lines.addTokens (message, "\n", "");

    int widest = 0;
    for (const auto& line : lines)
        widest = juce::jmax (widest, juce::roundToInt (style.textFont.getStringWidthFloat (line)));

    logoArea = iconArea = textArea = linkArea = buttonArea = {};
    const auto icon = style.iconForKind (iconKind);
    iconArea = { 0, 0, icon.getWidth(), icon.getHeight() };

    // Example: a widest line of 300 px with a 48 px icon gives 300 + 96 + 10 = 406, more than a
    // 390 px box, so the box grows to 406. setSize below feeds getWidth() on the next call, so the
    // width never shrinks across calls.
    const int width = juce::jmax (getWidth(), widest + 2 * iconArea.getWidth() + 10);
    if (showLogo)
        logoArea = style.logoBounds;

    // The icon sits beside the text only when there is an icon and no logo. The text area then
    // starts one icon width in and is narrowed by two, keeping the text centred. The height allows
    // one extra line: 3 lines at 14 px give 70 px.
    const bool iconBeside = iconKind != 0 && ! showLogo;
    const int textHeight = (int) ((float) (lines.size() + 2) * style.textFontSize);
    const int textWidth = iconBeside ? width - 2 * iconArea.getWidth() : width;

    if (link->isVisible())
        linkArea = link->getBounds();
    if (button != nullptr)
        buttonArea = button->getBounds();

    // Gives the left edge that centres an item, clamped at 0 when the item is wider than the box:
    // a width of 406 and an item of 100 give 153.
    auto centredX = [width] (int itemWidth) { return juce::jmax (0, width / 2 - itemWidth / 2); };

    int y = style.imageYOffset;
    if (showLogo)
    {
        logoArea.setPosition (centredX (logoArea.getWidth()), y);
        y += logoArea.getHeight();
    }

    textArea = { iconBeside ? iconArea.getWidth() : 0, y, textWidth, textHeight };
    y += textHeight;

    if (link->isVisible())
    {
        linkArea.setPosition (centredX (linkArea.getWidth()), y);
        link->setBounds (linkArea);
        y = (int) ((float) (y + linkArea.getHeight()) + style.textFontSize);
    }

    buttonArea.setPosition (centredX (buttonArea.getWidth()), y);
    if (button != nullptr)
        button->setBounds (buttonArea);

    // The bottom margin equals the top offset; a tall icon beside short content sets the height
    // instead.
    setSize (width, juce::jmax (y + buttonArea.getHeight(), iconArea.getHeight()) + style.imageYOffset);
    repaint();
}

void GenericDialogContent::paint (juce::Graphics& g)
{
    g.fillAll (style.valid ? style.backgroundColour : juce::Colour (0xff828384));

    const auto icon = style.iconForKind (iconKind);
    if (icon.isValid())
        g.drawImage (icon, { 0.0f, (float) style.imageYOffset, (float) icon.getWidth(), (float) icon.getHeight() },
                     juce::RectanglePlacement::stretchToFit);

    if (showLogo && style.valid && style.logoImage.isValid())
        g.drawImage (style.logoImage, logoArea.toFloat(), juce::RectanglePlacement::stretchToFit);

    if (style.valid)
    {
        g.setColour (style.textColour);
        g.setFont (style.textFont);
    }
    else
    {
        g.setColour (juce::Colours::black);
    }

    const auto area = style.valid ? textArea : getLocalBounds();
    // Fits the text in as many lines as it needs, squeezing glyphs to 70 percent of their width
    // before truncating.
    g.drawFittedText (message, area, juce::Justification::centred, std::numeric_limits<int>::max(), 0.7f);
}

bool GenericDialogContent::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Space closes the box even though the button's spaceKey is off. Any other key returns false,
    // so it passes on to the parent.
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey)
    {
        closeDialog();
        return true;
    }

    return false;
}

void GenericDialogContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the toggled event from this box's own button closes it.
    if (button != nullptr && source == button.get() && button->getEventCode() == QAVEffectParam::toggledEvent)
        closeDialog();
}

void GenericDialogContent::closeDialog()
{
    // Nothing happens when the content is not inside a DialogWindow.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->closeButtonPressed();
}
} // namespace zr4
