#include "skin/QavLookAndFeel.h"

#include "library/QLMenuBarModel.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
constexpr float tooltipFontHeight = 13.0f;

juce::Font fontOrDefault (const std::optional<juce::Font>& font)
{
    return font.has_value() ? *font : juce::Font();
}
} // namespace

QavLookAndFeel::QavLookAndFeel()
{
    mainMenuBar.selectedTextColour = juce::Colour (0xffffcc00);
    mainMenuBar.textColour = juce::Colour (0xff909090);
    panelMenuBar.selectedTextColour = juce::Colour (0xffffcc00);
    panelMenuBar.textColour = juce::Colour (0xff000000);

    // Linux has no native alert windows; every alert is an AlertWindow drawn from AlertWindowSkin.
    setUsingNativeAlertWindows (false);
}

QavLookAndFeel::~QavLookAndFeel() = default;

QavLookAndFeel* QavLookAndFeel::getDefault()
{
    return dynamic_cast<QavLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel());
}

//==============================================================================
void QavLookAndFeel::loadSkin (SkinManager* skinToUse)
{
    skin = skinToUse;
    readPopupMenuSkin();
    readMenuBarSkin ("MenuBarSkin", mainMenuBar);
    readMenuBarSkin ("QL-MenuBarSkin", panelMenuBar);
    readAlertWindowSkin();
    readTitlebarSkin();
    readTooltipSkin();
    readScrollbarSkin();
    readTableHeaderSkin();
    readGenericDialogSkin();
}

juce::XmlElement* QavLookAndFeel::findSection (const char* name, bool needsLoadedSkin) const
{
    if (skin == nullptr || skin->getSkinRoot() == nullptr || (needsLoadedSkin && ! skin->isSkinLoaded()))
        return nullptr;

    return skin::findChild (skin->getSkinRoot(), name);
}

juce::Image QavLookAndFeel::skinImage (const juce::XmlElement& e, const char* attribute) const
{
    return skin::image (e, attribute);
}

juce::Font QavLookAndFeel::skinFont (const juce::XmlElement& e, const char* fontAttribute, float height) const
{
    return skin::font (skin, e.getStringAttribute (fontAttribute), height);
}

void QavLookAndFeel::readPopupMenuSkin()
{
    auto* s = findSection ("PopupMenuSkin", true);
    if (s == nullptr)
        return;

    popupFontSize = (float) skin::real (*s, "fontSize");
    popupFont = skinFont (*s, "font", popupFontSize);
    popupBorderColour = skin::colour (*s, "menuBorderColor");
    setColour (juce::PopupMenu::backgroundColourId, skin::colour (*s, "menuBackgroundColor"));
    setColour (juce::PopupMenu::textColourId, skin::colour (*s, "fontColor"));
    // Both spellings are written, in this order: the second wins, and a skin without it ends transparent.
    setColour (juce::PopupMenu::headerTextColourId, skin::colour (*s, "fontHeaderColor"));
    setColour (juce::PopupMenu::headerTextColourId, skin::colour (*s, "headerTextColour"));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, skin::colour (*s, "itemHighlightedColor"));
    setColour (juce::PopupMenu::highlightedTextColourId, skin::colour (*s, "fontHighlightedColor"));
}

void QavLookAndFeel::readMenuBarSkin (const char* sectionName, MenuBarStyle& style)
{
    auto* s = findSection (sectionName, true);
    if (s == nullptr)
        return;

    style.fontSize = (float) skin::real (*s, "fontSize");
    style.font = skinFont (*s, "font", style.fontSize);
    style.selectedTextColour = skin::colour (*s, "topLevelTextColorSelected");
    style.textColour = skin::colour (*s, "topLevelTextColor");
    style.highlightColour = skin::colour (*s, "itemHighlightedColor");
    style.x = skin::integer (*s, "positionX");
    style.y = skin::integer (*s, "positionY");
    style.width = skin::integer (*s, "width");
    style.height = skin::integer (*s, "height");
}

void QavLookAndFeel::readAlertWindowSkin()
{
    auto* s = findSection ("AlertWindowSkin", false);
    if (s == nullptr)
        return;

    alertMessageFontSize = (float) skin::real (*s, "fontSize");
    alertMessageFont = skinFont (*s, "font", alertMessageFontSize);
    alertTitleFontSize = (float) skin::real (*s, "msgFontSize");
    alertTitleFont = skinFont (*s, "msgFont", alertTitleFontSize);
    setColour (juce::AlertWindow::backgroundColourId, skin::colour (*s, "backgroundColor"));
    setColour (juce::AlertWindow::textColourId, skin::colour (*s, "fontColor"));
    setColour (juce::AlertWindow::outlineColourId, skin::colour (*s, "borderColor"));
}

void QavLookAndFeel::readTitleButtonSet (const juce::XmlElement& e, TitleButtonSet& set, bool withOnImages)
{
    static const char* const names[] = {
        "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn"
    };

    for (int i = 0; i < (withOnImages ? 6 : 3); ++i)
    {
        auto picture = std::make_unique<juce::DrawableImage>();
        picture->setImage (skinImage (e, names[i]));
        set.images[(size_t) i] = std::move (picture);
    }

    set.tooltip = e.getStringAttribute ("toolTip");
    set.x = skin::integer (e, "positionX");
    set.y = skin::integer (e, "positionY");
}

void QavLookAndFeel::readTitlebarSkin()
{
    auto* s = findSection ("TitlebarSkin", false);
    if (s == nullptr)
        return;

    titleGradientTop = skin::colour (*s, "gradientTop");
    titleGradientBottom = skin::colour (*s, "gradientBtm");
    titleBarHeight = skin::integer (*s, "height");

    for (auto* w : s->getChildIterator())
    {
        if (! w->getTagName().equalsIgnoreCase ("Widget"))
            continue;

        const auto name = w->getStringAttribute ("name");
        if (name == "connectedIcon")
        {
            connectedIcon = skinImage (*w, "iconConnected");
            disconnectedIcon = skinImage (*w, "iconDisconnected");
            statusX = skin::integer (*w, "positionX");
            statusY = skin::integer (*w, "positionY");
            statusFontSize = (float) skin::real (*w, "fontSize");
            statusFont = skinFont (*w, "font", statusFontSize);
            statusColour = skin::colour (*w, "fontColor");
        }
        else if (name == "pauseButton")
        {
            pauseButton = createTitleBarButton (*w);
            pauseButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
            pauseButton->setClickingTogglesState (false);
        }
        else if (name == "settingsButton")
        {
            settingsButton = createTitleBarButton (*w);
        }
        else if (name == "netbookButton")
        {
            netbookButton = createTitleBarButton (*w);
            netbookX = netbookButton->getX();
        }
        else if (name == "closeButton")
        {
            readTitleButtonSet (*w, closeSet, false);
        }
        else if (name == "minimizeButton")
        {
            readTitleButtonSet (*w, minimiseSet, false);
        }
        else if (name == "maximizeButton")
        {
            readTitleButtonSet (*w, maximiseSet, true);
        }
    }
}

std::unique_ptr<QAVDrawableButton> QavLookAndFeel::createTitleBarButton (const juce::XmlElement& e)
{
    return createDrawableButtonFromSkin (skin, &e, e.getStringAttribute ("name"), nullptr, false);
}

void QavLookAndFeel::readTooltipSkin()
{
    auto* s = findSection ("TooltipSkin", false);
    if (s == nullptr)
        return;

    const auto name = s->getStringAttribute ("font");
    if (name.isNotEmpty())
        tooltipFont = skinFont (*s, "font", tooltipFontHeight);

    setColour (juce::TooltipWindow::backgroundColourId, skin::colour (*s, "backgroundColor"));
    setColour (juce::TooltipWindow::textColourId, skin::colour (*s, "textColor"));
    setColour (juce::TooltipWindow::outlineColourId, skin::colour (*s, "outlineColor"));
}

void QavLookAndFeel::readScrollbarSkin()
{
    auto* s = findSection ("ScrollbarSkin", false);
    if (s == nullptr)
        return;

    setColour (juce::ScrollBar::backgroundColourId, skin::colour (*s, "backgroundColor"));
    setColour (juce::ScrollBar::thumbColourId, skin::colour (*s, "thumbColor"));
    setColour (juce::ScrollBar::trackColourId, skin::colour (*s, "trackColor"));
}

void QavLookAndFeel::readTableHeaderSkin()
{
    auto* s = findSection ("TableHeaderSkin", false);
    if (s == nullptr)
        return;

    tableGradientTop = skin::colour (*s, "gradientTop");
    tableGradientBottom = skin::colour (*s, "gradientBtm");
    tableFontSize = (float) skin::real (*s, "fontSize");
    if (s->getStringAttribute ("font").isNotEmpty())
        tableFont = skinFont (*s, "font", tableFontSize);

    tableFontColour = skin::colour (*s, "fontColor");
    columnDividerColour = skin::colour (*s, "columnDividerColor");
    columnDividerWidth = skin::integer (*s, "columnDividerWidth");
}

void QavLookAndFeel::readGenericDialogSkin()
{
    auto* s = findSection ("GenericDialog", false);
    if (s == nullptr)
        return;

    auto& style = genericDialogStyle;
    auto imageIfNamed = [s] (const char* attribute, juce::Image& target)
    {
        if (s->getStringAttribute (attribute).isNotEmpty())
            target = skin::image (*s, attribute);
    };

    imageIfNamed ("iconStop", style.stopIcon);
    imageIfNamed ("iconStopSmall", style.stopIconSmall);
    imageIfNamed ("iconQuestion", style.questionIcon);
    imageIfNamed ("iconQuestionSmall", style.questionIconSmall);
    imageIfNamed ("iconWarning", style.warningIcon);
    imageIfNamed ("iconWarningSmall", style.warningIconSmall);
    imageIfNamed ("imageLogo", style.logoImage);
    style.logoBounds = { 0, 0, style.logoImage.getWidth(), style.logoImage.getHeight() };
    style.backgroundColour = skin::colour (*s, "backgroundColor");
    style.imageYOffset = skin::integer (*s, "yOffsetImage");
    style.textFontSize = (float) skin::real (*s, "textFontSize");
    if (s->getStringAttribute ("textFont").isNotEmpty())
        style.textFont = skinFont (*s, "textFont", style.textFontSize);
    style.textColour = skin::colour (*s, "textFontColor");

    if (auto* ok = skin::findWidget (s, "okButton"))
    {
        auto& b = style.button;
        b.upImage = skin::image (*ok, "imageUp");
        b.bounds = { 0, 0, b.upImage.getWidth(), b.upImage.getHeight() };
        b.downImage = skin::image (*ok, "imageDown");
        b.labelFontSize = (float) skin::real (*ok, "labelFontSize");
        if (ok->getStringAttribute ("labelFont").isNotEmpty())
            b.labelFont = skinFont (*ok, "labelFont", b.labelFontSize);
        b.labelColour = skin::colour (*ok, "labelFontColor");
        b.labelColourOver = skin::colour (*ok, "labelFontColorOver");
        b.labelColourDown = skin::colour (*ok, "labelFontColorDown");
        b.labelColourActive = skin::colour (*ok, "labelFontColorActive");
        b.labelRect = skin::rectangle (*ok, "labelTextRect");
        b.labelJustification = skin::integer (*ok, "labelTextJustify");
    }

    style.valid = true;
}

//==============================================================================
void QavLookAndFeel::setConnectionState (juce::DocumentWindow* window, bool isConnected)
{
    if (window == nullptr)
        return;

    connected = isConnected;
    window->setIcon (connected ? connectedIcon : disconnectedIcon);

    if (settingsButton != nullptr)
    {
        setComponentEnabled (settingsButton.get(), ! connected, false);
        settingsButton->setVisible (! connected);
    }

    if (pauseButton != nullptr)
    {
        setComponentEnabled (pauseButton.get(), connected, false);
        pauseButton->setVisible (connected);
    }

    window->repaint();
}

juce::MouseCursor QavLookAndFeel::getMouseCursorFor (juce::Component& component)
{
    if (busy)
        return juce::MouseCursor::WaitCursor;
    return juce::LookAndFeel_V3::getMouseCursorFor (component);
}

//==============================================================================
juce::Font QavLookAndFeel::getPopupMenuFont()
{
    return popupFont.has_value() ? *popupFont : juce::LookAndFeel_V3::getPopupMenuFont();
}

void QavLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (popupBorderColour);
    g.drawRect (0, 0, width, height, 1);
    g.setColour (findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

void QavLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Key descriptions of the form "shortcut: 'X'" show only what is quoted.
    auto shortcut = shortcutKeyText;
    static const juce::String prefix ("shortcut: '");
    if (shortcut.contains (prefix))
        shortcut = shortcut.fromFirstOccurrenceOf (prefix, false, false).dropLastCharacters (1);

    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                             shortcut, icon, textColour);
}

void QavLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (juce::Colours::transparentBlack);
}

juce::Font QavLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    const auto& style = dynamic_cast<QLMenuBarModel*> (menuBar.getModel()) != nullptr ? panelMenuBar : mainMenuBar;
    return fontOrDefault (style.font).withHeight (style.fontSize);
}

void QavLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                      const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                      juce::MenuBarComponent& menuBar)
{
    const auto& style = dynamic_cast<QLMenuBarModel*> (menuBar.getModel()) != nullptr ? panelMenuBar : mainMenuBar;

    if (! menuBar.isEnabled())
    {
        g.setColour (style.textColour.withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (style.highlightColour);
        g.setColour (style.selectedTextColour);
    }
    else
    {
        g.setColour (style.textColour);
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

juce::Font QavLookAndFeel::getAlertWindowTitleFont()
{
    return alertTitleFont.has_value() ? *alertTitleFont : juce::LookAndFeel_V3::getAlertWindowTitleFont();
}

juce::Font QavLookAndFeel::getAlertWindowMessageFont()
{
    return alertMessageFont.has_value() ? *alertMessageFont : juce::LookAndFeel_V3::getAlertWindowMessageFont();
}

//==============================================================================
juce::Button* QavLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const TitleButtonSet* set = nullptr;
    if (buttonType == juce::DocumentWindow::closeButton)
        set = &closeSet;
    else if (buttonType == juce::DocumentWindow::maximiseButton)
        set = &maximiseSet;
    else if (buttonType == juce::DocumentWindow::minimiseButton)
        set = &minimiseSet;

    if (set == nullptr || set->images[0] == nullptr)
        return juce::LookAndFeel_V3::createDocumentWindowButton (buttonType);

    auto* button = new juce::DrawableButton (set->tooltip, juce::DrawableButton::ImageRaw);
    const auto& i = set->images;
    if (buttonType == juce::DocumentWindow::maximiseButton)
        button->setImages (i[0].get(), i[1].get(), i[2].get(), i[2].get(), i[3].get(), i[4].get(), i[5].get(),
                           i[2].get());
    else
        button->setImages (i[0].get(), i[1].get(), i[2].get(), i[2].get(), i[0].get(), i[1].get(), i[2].get(),
                           i[2].get());

    button->setTooltip (set->tooltip);
    return button;
}

void QavLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int titleBarY, int titleBarW, int,
                                                    juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                    juce::Button* closeButton, bool)
{
    auto place = [titleBarY, titleBarW] (juce::Button* button, const TitleButtonSet& set)
    {
        if (button == nullptr)
            return;

        const auto* up = set.images[0].get();
        const int w = up != nullptr ? up->getImage().getWidth() : 0;
        const int h = up != nullptr ? up->getImage().getHeight() : 0;
        button->setBounds (titleBarW + set.x, titleBarY + set.y, w, h);
    };

    place (closeButton, closeSet);
    place (maximiseButton, maximiseSet);
    place (minimiseButton, minimiseSet);
}

void QavLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int,
                                                 int, const juce::Image* icon, bool)
{
    const bool active = window.isActiveWindow();
    auto top = titleGradientTop, bottom = titleGradientBottom;
    if (! active)
    {
        top = top.contrasting (0.15f);
        bottom = bottom.contrasting (0.15f);
    }

    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) h));
    g.fillAll();

    g.setColour (statusColour);
    auto font = fontOrDefault (statusFont);

    if (window.getName() == "ZR4-Edit")
    {
        font.setHeight (statusFontSize);
        if (icon == nullptr || ! icon->isValid())
            return;

        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, statusX, statusY, icon->getWidth(), icon->getHeight(),
                           juce::RectanglePlacement::centred);

        const juce::String text (connected ? " Connected!" : " Disconnected!");
        g.setFont (font);
        g.drawText (text, statusX + icon->getWidth(), 1, juce::roundToInt (font.getStringWidthFloat (text)), h,
                    juce::Justification::centredLeft, true);
        return;
    }

    font.setHeight ((float) h * 0.65f);
    g.setFont (font);
    g.drawText (window.getName(), 0, 0, w, h, juce::Justification::centred, true);
}

//==============================================================================
juce::TextLayout QavLookAndFeel::layoutTooltipText (const juce::String& text) const
{
    const auto font =
        tooltipFont.has_value() ? tooltipFont->withHeight (tooltipFontHeight) : juce::Font (tooltipFontHeight);

    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, font, findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

void QavLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<int> bounds (width, height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRect (bounds);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (bounds, 1);

    layoutTooltipText (text).draw (g, bounds.toFloat());
}

juce::Rectangle<int> QavLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                       juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText);
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);

    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void QavLookAndFeel::drawCornerResizer (juce::Graphics& g, int, int, bool, bool)
{
    for (float p = 0.0f; p < 1.0f; p += 0.3f)
    {
        g.setColour (juce::Colour (0x99909090));
        g.drawLine (12.0f * p, 13.0f, 13.0f, 12.0f * p, 0.9f);
        g.setColour (juce::Colour (0xff222222));
        g.drawLine (12.0f * p + 0.9f, 13.0f, 13.0f, 12.0f * p + 0.9f, 0.9f);
    }
}

void QavLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setGradientFill (
        juce::ColourGradient::vertical (tableGradientTop, 0.0f, tableGradientBottom, (float) header.getHeight()));
    g.fillAll();
}

void QavLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& columnName, int, int width, int height, bool, bool,
                                            int columnFlags)
{
    g.setColour (columnDividerColour);
    g.fillRect (width - columnDividerWidth, 0, columnDividerWidth, height);

    g.setFont (tableFont.has_value() ? tableFont->withHeight (tableFontSize) : juce::Font());

    juce::Rectangle<int> area (4, 0, juce::jmax (0, width - 8), height);
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        juce::Path triangle;
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (triangle,
                    triangle.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (tableFontColour);
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1, 0.7f);
}
} // namespace zr4
