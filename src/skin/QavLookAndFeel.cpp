/*
 * Skins the program's JUCE controls from the sections of the loaded skin. loadSkin reads each
 * section once into fonts, colours, images and title-bar buttons held on the look-and-feel, and
 * the draw and layout overrides read those members back each time JUCE paints or measures. A
 * reader whose section is absent returns early and leaves its members as they were, so an override
 * falls back on a default font or on the JUCE base look where a member was never set. Alerts are
 * built as scaled alert windows and carets as FocusCaret. setConnectionState switches the title
 * bar's icon, its pause and settings buttons, and the status text that drawDocumentWindowTitleBar
 * paints.
 */
#include "skin/QavLookAndFeel.h"

#include "skin/FocusCaret.h"
#include "skin/ScaledWindowPlacement.h"
#include "skin/SkinDrawableImage.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QLMenuBarModel.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Every tooltip is laid out at this height, whatever height the skin's font was read at.
constexpr float tooltipFontHeight = 13.0f;

// Room the popup menu keeps right of an item's text and shortcut, so neither touches the menu's edge.
constexpr int menuRightPadding = 12;

// Alerts keep this much room left of their text (JUCE's alert layout reserves it for the icon).
constexpr int alertIconSpace = 80;
// The icon's square inside alertIconSpace: drawAlertBox starts it 8 units in, so 8 + 52 leaves 20
// of the 80 units clear before the text.
constexpr float alertIconSize = 52.0f;

// An unset skin font becomes JUCE's default Font, so callers can always set a height on the
// result.
juce::Font fontOrDefault (const std::optional<juce::Font>& font)
{
    // A font that is present is returned as stored, at the height it was read at; callers set
    // their own height afterwards.
    return font.has_value() ? *font : juce::Font();
}

/** An alert that draws itself at the content's scale: the stock alert's sizes are fixed pixels, so scaling the
    whole window keeps text, icon and buttons in proportion with the program at 1.5x or 2x. It opens centred on the
    window it belongs to and wholly on that window's display. */
class ScaledAlertWindow final : public juce::AlertWindow
{
public:
    // wantedScale and scale both start at the content scale. getDesktopScaleFactor reads scale,
    // and both are handed to ScaledWindowPlacement::place when the alert opens.
    ScaledAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                       juce::Component* associated, float contentScale)
        : juce::AlertWindow (title, message, icon, associated)
        , associatedComponent (associated)
        , wantedScale (contentScale)
        , scale (contentScale)
    {
    }

    // The content scale multiplies JUCE's global scale, so a content scale of 2 under a global
    // scale of 1.5 draws the alert at 3.
    float getDesktopScaleFactor() const override { return scale * juce::Desktop::getInstance().getGlobalScaleFactor(); }

    // The stock alert places itself as it lays out, in its own units, which the scale then moves as well; it is
    // placed again as it opens, when its size is final and the window it belongs to is known.
    void setVisible (bool shouldBeVisible) override
    {
        // Placement runs only when a hidden alert is shown, so further setVisible (true) calls do
        // not move an alert that is already on screen.
        if (shouldBeVisible && ! isVisible())
            ScaledWindowPlacement::place (*this, associatedComponent.getComponent(), wantedScale, scale);
        juce::AlertWindow::setVisible (shouldBeVisible);
    }

private:
    // A SafePointer becomes null if the associated component is deleted while the alert is open,
    // so placement then receives nullptr rather than a deleted component.
    juce::Component::SafePointer<juce::Component> associatedComponent;
    const float wantedScale;
    float scale;
};

// A warning is drawn as a rounded triangle in the accent colour with "!", an info icon as a circle
// in the text colour with "i", and every other type as an accent circle with "?". The glyph is
// drawn over the shape in the background colour, so it reads as cut out of it.
void drawAlertIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> box, juce::Colour accent,
                    juce::Colour text, juce::Colour background)
{
    juce::Path shape;
    juce::Colour fill;
    juce::String glyph;

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        // The apex sits at the top centre and the base corners at the box's bottom corners, each 2
        // units inside the box, leaving the 5-unit corner rounding room.
        shape.addTriangle (box.getCentreX(), box.getY() + 2.0f, box.getRight(), box.getBottom() - 2.0f, box.getX(),
                           box.getBottom() - 2.0f);
        shape = shape.createPathWithRoundedCorners (5.0f);
        fill = accent;
        glyph = "!";
    }
    else
    {
        shape.addEllipse (box.reduced (2.0f));
        // Only the info icon takes the text colour; the question icon shares the warning's accent.
        fill = type == juce::MessageBoxIconType::InfoIcon ? text : accent;
        glyph = type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
    }

    g.setColour (fill);
    g.fillPath (shape);

    // The glyph sits a little low in the triangle, where the shape is widest.
    auto glyphArea = box.reduced (box.getWidth() * 0.2f);
    // Worked for the 52-unit box: box.reduced (10.4) leaves a glyph area 31.2 high. A warning
    // trims a further 6.24 off its top, which leaves 24.96.
    if (type == juce::MessageBoxIconType::WarningIcon)
        glyphArea = glyphArea.withTrimmedTop (box.getHeight() * 0.12f);

    g.setColour (background);
    // The glyph is 85% of its area's height: 26.5 for the circles and about 21.2 for the warning
    // triangle.
    g.setFont (juce::Font (glyphArea.getHeight() * 0.85f, juce::Font::bold));
    g.drawText (glyph, glyphArea, juce::Justification::centred, false);
}
} // namespace

// These menu-bar colours hold until a MenuBarSkin or QL-MenuBarSkin section replaces them in
// readMenuBarSkin.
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

// Returns nullptr when the desktop's default look-and-feel is of some other class, so every caller
// must check the result.
QavLookAndFeel* QavLookAndFeel::getDefault()
{
    return dynamic_cast<QavLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel());
}

// One shared indicator. Its setBusy sets the busy flag on whichever QavLookAndFeel is the desktop
// default at the moment of the call, and does nothing when there is none. getMouseCursorFor then
// turns that flag into the wait cursor.
BusyIndicator& QavLookAndFeel::defaultBusyCursor()
{
    struct DefaultBusyCursor final : public BusyIndicator
    {
        void setBusy (bool busy) override
        {
            if (auto* lookAndFeel = getDefault())
                lookAndFeel->busy = busy;
        }
    };

    // A function-local static is built on the first call and lives until the program exits, so the
    // returned reference never dangles.
    static DefaultBusyCursor cursor;
    return cursor;
}

//==============================================================================
void QavLookAndFeel::loadSkin (SkinManager* skinToUse)
{
    // The skin pointer is stored first because findSection and skinFont read it. Because missing
    // sections are skipped, loading a second skin that lacks a section keeps the first skin's
    // values for it.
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
    // This runs last because it derives its colours from the alert and popup-menu colours that the
    // readers above have just set.
    setStockControlColours();
}

void QavLookAndFeel::setStockControlColours()
{
    // The framework's own controls (its file chooser when the desktop has no native one, alert buttons, text
    // fields, lists) take the alert and menu colours, so nothing stock shows up light in the dark program.
    const auto background = findColour (juce::AlertWindow::backgroundColourId);
    const auto text = findColour (juce::AlertWindow::textColourId);
    const auto outline = findColour (juce::AlertWindow::outlineColourId);
    const auto accent = findColour (juce::PopupMenu::highlightedTextColourId);
    const auto raised = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The well (field and list backgrounds) is the alert background darkened by half, and the
    // selection is the accent at 35% alpha, so selected text in the plain text colour stays
    // readable.
    const auto well = background.darker (0.5f);
    const auto selection = accent.withAlpha (0.35f);

    const std::pair<int, juce::Colour> colours[] = {
        { juce::ResizableWindow::backgroundColourId, background },
        { juce::DocumentWindow::textColourId, text },
        { juce::Label::textColourId, text },
        { juce::Label::textWhenEditingColourId, text },
        { juce::TextEditor::backgroundColourId, well },
        { juce::TextEditor::textColourId, text },
        { juce::TextEditor::highlightColourId, selection },
        { juce::TextEditor::highlightedTextColourId, text },
        { juce::TextEditor::outlineColourId, outline },
        { juce::TextEditor::focusedOutlineColourId, accent },
        { juce::TextEditor::shadowColourId, juce::Colours::transparentBlack },
        { juce::CaretComponent::caretColourId, text },
        { juce::ComboBox::backgroundColourId, well },
        { juce::ComboBox::textColourId, text },
        { juce::ComboBox::outlineColourId, outline },
        { juce::ComboBox::buttonColourId, raised },
        { juce::ComboBox::arrowColourId, text },
        { juce::ListBox::backgroundColourId, well },
        { juce::ListBox::outlineColourId, outline },
        { juce::ListBox::textColourId, text },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, selection },
        { juce::DirectoryContentsDisplayComponent::textColourId, text },
        { juce::DirectoryContentsDisplayComponent::highlightedTextColourId, text },
        { juce::FileChooserDialogBox::titleTextColourId, text },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, well },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, text },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, text },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, well },
        { juce::FileBrowserComponent::filenameBoxTextColourId, text },
        { juce::TextButton::buttonColourId, raised },
        { juce::TextButton::buttonOnColourId, raised.darker (0.4f) },
        { juce::TextButton::textColourOffId, text },
        { juce::TextButton::textColourOnId, accent },
        { juce::ToggleButton::textColourId, text },
        { juce::ToggleButton::tickColourId, accent },
        { juce::ToggleButton::tickDisabledColourId, outline },
    };

    // Each pair is applied in table order, replacing whatever colour the look-and-feel held for
    // that ID.
    for (const auto& [id, colour] : colours)
        setColour (id, colour);
}

// Returns nullptr when no skin is set or the skin has no root. When needsLoadedSkin is true it
// also returns nullptr if the skin reports that it is not loaded. The popup-menu and menu-bar
// readers ask for a loaded skin; every other reader needs only a root.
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
    // The attribute's string names the font, and the skin resolves it at the given height.
    return skin::font (skin, e.getStringAttribute (fontAttribute), height);
}

void QavLookAndFeel::readPopupMenuSkin()
{
    auto* s = findSection ("PopupMenuSkin", true);
    if (s == nullptr)
        return;

    // The size is read before the font because skinFont takes it as the font's height.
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

    // Read into the style passed in, so the main and the panel menu bars share this reader but
    // keep separate values.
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
    // Unlike the menu sections, this one is read as long as the skin has a root, even if the skin
    // is not loaded.
    auto* s = findSection ("AlertWindowSkin", false);
    if (s == nullptr)
        return;

    alertMessageFontSize = (float) skin::real (*s, "fontSize");
    alertMessageFont = skinFont (*s, "font", alertMessageFontSize);
    // The title takes "msgFont" and "msgFontSize", and the message takes "font" and "fontSize".
    alertTitleFontSize = (float) skin::real (*s, "msgFontSize");
    alertTitleFont = skinFont (*s, "msgFont", alertTitleFontSize);
    setColour (juce::AlertWindow::backgroundColourId, skin::colour (*s, "backgroundColor"));
    setColour (juce::AlertWindow::textColourId, skin::colour (*s, "fontColor"));
    setColour (juce::AlertWindow::outlineColourId, skin::colour (*s, "borderColor"));
}

// Fills the up, over and down slots, or all six slots when withOnImages is set. Slots past that
// count keep whatever they held. Only the maximise set is read with its on images, and only
// createDocumentWindowButton's maximise branch reads slots 3 to 5.
void QavLookAndFeel::readTitleButtonSet (const juce::XmlElement& e, TitleButtonSet& set, bool withOnImages)
{
    static const char* const names[] = {
        "upImage", "overImage", "downImage", "upImageOn", "overImageOn", "downImageOn"
    };

    for (int i = 0; i < (withOnImages ? 6 : 3); ++i)
    {
        // Each slot gets a new drawable, which replaces and frees the one left by an earlier skin.
        set.images[(size_t) i] = std::make_unique<SkinDrawableImage> (skinImage (e, names[i]));
    }

    set.tooltip = e.getStringAttribute ("toolTip");
    // positionDocumentWindowButtons adds x to the title bar's width, so these offsets count from
    // the right edge: a button 40 units in from the right has positionX -40.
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

    // Only children whose tag is "Widget", compared without case, are read. A widget with any name
    // other than the six below is skipped.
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
            // The pause button never toggles on a click and has a transparent on-background, so
            // only code changes its state and nothing shows behind its images when it is on.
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
            // Records the x that the new button has as returned by the factory.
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

    // The font is replaced only when the attribute names one. Otherwise tooltipFont keeps its
    // earlier value, and layoutTooltipText uses a plain font if it was never set.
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
    // The size is stored even when no font is named; drawTableHeaderColumn applies it only to a
    // skin font.
    if (s->getStringAttribute ("font").isNotEmpty())
        tableFont = skinFont (*s, "font", tableFontSize);

    tableFontColour = skin::colour (*s, "fontColor");
    columnDividerColour = skin::colour (*s, "columnDividerColor");
    // drawTableHeaderColumn fills a strip this wide at the right edge of every column.
    columnDividerWidth = skin::integer (*s, "columnDividerWidth");
}

void QavLookAndFeel::readGenericDialogSkin()
{
    auto* s = findSection ("GenericDialog", false);
    if (s == nullptr)
        return;

    auto& style = genericDialogStyle;
    // An attribute left empty keeps the style's earlier image, so a skin can name only some icons.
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
    // The logo's bounds sit at the origin at the logo image's own size; an empty image gives 0 x
    // 0.
    style.logoBounds = { 0, 0, style.logoImage.getWidth(), style.logoImage.getHeight() };
    style.backgroundColour = skin::colour (*s, "backgroundColor");
    style.imageYOffset = skin::integer (*s, "yOffsetImage");
    style.textFontSize = (float) skin::real (*s, "textFontSize");
    if (s->getStringAttribute ("textFont").isNotEmpty())
        style.textFont = skinFont (*s, "textFont", style.textFontSize);
    style.textColour = skin::colour (*s, "textFontColor");

    // The button's fields are read only when the section has an okButton widget; otherwise they
    // keep their earlier values.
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

    // The style is marked valid whenever the section exists, whether or not an okButton was found.
    style.valid = true;
}

//==============================================================================
void QavLookAndFeel::setConnectionState (juce::DocumentWindow* window, bool isConnected)
{
    // A null window returns before anything is stored, so the connection flag keeps its old value.
    if (window == nullptr)
        return;

    // Stored so that drawDocumentWindowTitleBar picks the matching status text on its next paint.
    connected = isConnected;
    window->setIcon (connected ? connectedIcon : disconnectedIcon);

    // The settings button shows only while disconnected and the pause button only while connected.
    // Either may be null when the skin's title bar did not name it.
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

    // The repaint redraws the title bar with the new icon and status text.
    window->repaint();
}

juce::MouseCursor QavLookAndFeel::getMouseCursorFor (juce::Component& component)
{
    // While busy, every component under this look shows the wait cursor, whatever cursor it asks
    // for.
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
    // The fill and the outline both paint the full menu, so the 1-pixel frame ends up on the
    // menu's outermost pixels.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (popupBorderColour);
    g.drawRect (0, 0, width, height, 1);
    // The second frame covers the first pixel for pixel, so the visible edge is the text colour at
    // 60% alpha over the skin's border colour.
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
    // Built once, on the first item drawn. With "shortcut: 'X'", fromFirstOccurrenceOf leaves
    // "X'", and dropping the last character leaves "X".
    static const juce::String prefix ("shortcut: '");
    if (shortcut.contains (prefix))
        shortcut = shortcut.fromFirstOccurrenceOf (prefix, false, false).dropLastCharacters (1);

    // The highlight spans the whole row; text, shortcut and arrow keep clear of the menu's right edge.
    if (isHighlighted && ! isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        // The highlight is painted before the base draws the item. It covers the full row less 1
        // pixel, while the base's own drawing gets the narrower area passed below.
        g.fillRect (area.reduced (1));
    }

    // Separators get the whole row. Other items lose menuRightPadding on the right, which
    // getIdealPopupMenuItemSize adds back.
    juce::LookAndFeel_V2::drawPopupMenuItem (g, isSeparator ? area : area.withTrimmedRight (menuRightPadding),
                                             isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcut,
                                             icon, textColour);
}

void QavLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // The padding is added only to non-separator items, matching the trim in drawPopupMenuItem, so
    // the text keeps its full measured width.
    juce::LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                     idealHeight);
    if (! isSeparator)
        idealWidth += menuRightPadding;
}

void QavLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    // Filling with transparent black leaves whatever lies behind the bar visible.
    g.fillAll (juce::Colours::transparentBlack);
}

juce::Font QavLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    // A bar whose model is a QLMenuBarModel takes the panel style and every other bar takes the
    // main style; drawMenuBarItem chooses in the same way.
    const auto& style = dynamic_cast<QLMenuBarModel*> (menuBar.getModel()) != nullptr ? panelMenuBar : mainMenuBar;
    // The style's size overrides the font's own height, and applies to JUCE's default font when
    // the skin named none.
    return fontOrDefault (style.font).withHeight (style.fontSize);
}

void QavLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                      const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                      juce::MenuBarComponent& menuBar)
{
    const auto& style = dynamic_cast<QLMenuBarModel*> (menuBar.getModel()) != nullptr ? panelMenuBar : mainMenuBar;

    // A disabled bar draws its text at half alpha and never highlights, even under the mouse or
    // with its menu open.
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
    // One line, which may be squeezed to 70% of its width before it is cut short.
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

std::unique_ptr<juce::AlertWindow> QavLookAndFeel::makeAlertWindow (const juce::String& title,
                                                                    const juce::String& message,
                                                                    juce::MessageBoxIconType icon,
                                                                    juce::Component* associatedComponent) const
{
    // The scale is kept at 0.1 or more, so a zero or negative scaleFactor never reaches the
    // window.
    return std::make_unique<ScaledAlertWindow> (title, message, icon, associatedComponent,
                                                (float) juce::jmax (0.1, scaleFactor));
}

juce::AlertWindow* QavLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                      const juce::String& button1, const juce::String& button2,
                                                      const juce::String& button3, juce::MessageBoxIconType iconType,
                                                      int numButtons, juce::Component* associatedComponent)
{
    // The stock box with its stock buttons and keys, only drawn at the content's scale.
    auto alert = makeAlertWindow (title, message, iconType, associatedComponent);
    if (numButtons == 1)
    {
        // With one button, both Escape and Return press it, and either gives result 0.
        alert->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey),
                          juce::KeyPress (juce::KeyPress::returnKey));
        return alert.release();
    }

    // Each button's letter key is its first character in lower case, matched with no modifiers.
    const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
    // Two buttons starting with the same letter, such as "Save" and "Skip", would share 's'. The
    // second button loses its letter key, so 's' presses only the first.
    if (shortcut1 == shortcut2)
        shortcut2 = juce::KeyPress();

    if (numButtons == 2)
    {
        // Return presses the first button (result 1) and Escape the second (result 0).
        alert->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        alert->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // Results are 1, 2 and 0. Escape presses the third button, which has no letter key, and no
        // button takes Return.
        alert->addButton (button1, 1, shortcut1);
        alert->addButton (button2, 2, shortcut2);
        alert->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }
    return alert.release();
}

void QavLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& textLayout)
{
    const auto background = alert.findColour (juce::AlertWindow::backgroundColourId);
    g.fillAll (background);

    int iconSpace = 0;
    // The icon, and the 80-unit shift of the text, apply only to alerts that have an icon; an
    // alert without one draws its text from the text area's left edge.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The whole icon inside the room the layout keeps for it, level with the title.
        const juce::Rectangle<float> box ((float) textArea.getX() + 8.0f, (float) textArea.getY() + 4.0f, alertIconSize,
                                          alertIconSize);
        // The accent comes from the look's popup-menu highlight text colour, while the text and
        // background come from the alert's own colours.
        drawAlertIcon (g, alert.getAlertType(), box, findColour (juce::PopupMenu::highlightedTextColourId),
                       alert.findColour (juce::AlertWindow::textColourId), background);
        iconSpace = alertIconSpace;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.withTrimmedLeft (iconSpace).toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // The 1-pixel outline is drawn last, so the fill and the text never cover it.
    g.drawRect (alert.getLocalBounds(), 1);
}

int QavLookAndFeel::getAlertWindowButtonHeight()
{
    // getWidthsForTextButtons measures button text at this height, and getTextButtonFont scales
    // with it.
    return 28;
}

juce::Array<int> QavLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&,
                                                          const juce::Array<juce::TextButton*>& buttons)
{
    // A short word like "OK" still gets a button wide enough to hit.
    juce::Array<int> widths;
    for (auto* b : buttons)
        widths.add (juce::jmax (88, getTextButtonWidthToFitText (*b, getAlertWindowButtonHeight()) + 16));
    return widths;
}

juce::Font QavLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The height is 55% of the button's height, capped at 15: a 28-high alert button gets 15, and
    // a 20-high button gets 11.
    const auto height = juce::jmin (15.0f, (float) buttonHeight * 0.55f);
    // The alert title font is reused for buttons when the skin set it; otherwise the font is
    // JUCE's default in bold.
    return alertTitleFont.has_value() ? alertTitleFont->withHeight (height) : juce::Font (height, juce::Font::bold);
}

void QavLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& backgroundColour, bool isMouseOverButton,
                                           bool isButtonDown)
{
    // The program's painted-button look: a flat gradient, a thin border that lights up under the mouse and
    // turns to the accent while pressed or focused.
    auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const float corner = 3.0f;

    auto top = backgroundColour;
    // Pressed or toggled-on buttons darken sharply, and a hovered button brightens slightly;
    // pressing takes precedence over hovering.
    if (isButtonDown || button.getToggleState())
        top = top.darker (0.6f);
    else if (isMouseOverButton)
        top = top.brighter (0.15f);

    // The gradient runs from the chosen colour at the top to a colour 25% darker at the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), top.darker (0.25f), area.getBottom()));
    g.fillRoundedRectangle (area, corner);

    const auto accent = button.findColour (juce::TextButton::textColourOnId);
    // The resting rim is the ComboBox outline colour, which setStockControlColours takes from the
    // alert's outline.
    auto border = button.findColour (juce::ComboBox::outlineColourId);
    // Pressing or keyboard focus turns the rim to the accent; hover alone gives the off-text
    // colour at 60% alpha.
    if (isButtonDown || button.hasKeyboardFocus (false))
        border = accent;
    else if (isMouseOverButton)
        border = button.findColour (juce::TextButton::textColourOffId).withAlpha (0.6f);

    // Only the border shows the disabled state, at half alpha; the fill keeps its colours.
    g.setColour (border.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void QavLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool isMouseOverButton, bool)
{
    // A box a player can read from a distance: an empty dark well with a light rim when off, filled in the
    // box's button colour with a heavy tick when on.
    // Drawn a little inside its square, so the text that follows the square does not touch the box.
    const auto box = juce::Rectangle<float> (x, y, w, h).reduced (juce::jmax (1.0f, w * 0.1f));
    const float corner = juce::jmin (3.0f, box.getWidth() * 0.2f);
    // The fill is the TextButton colour and the rim is the ToggleButton text colour, both looked
    // up on the component, so a component's own colour overrides the look's.
    const auto fill = component.findColour (juce::TextButton::buttonColourId);
    const auto rim = component.findColour (juce::ToggleButton::textColourId);
    const float alpha = isEnabled ? 1.0f : 0.5f;

    if (ticked)
    {
        g.setColour (fill.withMultipliedAlpha (alpha));
        g.fillRoundedRectangle (box, corner);

        juce::Path tick;
        // The tick's three points are fractions of the box, so it scales with the box: down to the
        // lower middle, then up to the top right.
        tick.startNewSubPath (box.getX() + box.getWidth() * 0.22f, box.getY() + box.getHeight() * 0.52f);
        tick.lineTo (box.getX() + box.getWidth() * 0.42f, box.getY() + box.getHeight() * 0.72f);
        tick.lineTo (box.getX() + box.getWidth() * 0.78f, box.getY() + box.getHeight() * 0.28f);
        g.setColour (fill.contrasting (1.0f).withMultipliedAlpha (alpha));
        // The stroke is 15% of the box width but never thinner than 1.5: 2.4 units for a 16-unit
        // box.
        g.strokePath (tick, juce::PathStrokeType (juce::jmax (1.5f, box.getWidth() * 0.15f),
                                                  juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    // An unticked box is a 35% black well with a rim at 70% strength, rising to full strength
    // under the mouse.
    g.setColour (juce::Colours::black.withAlpha (0.35f * alpha));
    g.fillRoundedRectangle (box, corner);
    g.setColour (rim.withMultipliedAlpha ((isMouseOverButton ? 1.0f : 0.7f) * alpha));
    g.drawRoundedRectangle (box, corner, juce::jmax (1.0f, box.getWidth() * 0.09f));
}

//==============================================================================
juce::Button* QavLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Only close, maximise and minimise have skin sets.
    const TitleButtonSet* set = nullptr;
    if (buttonType == juce::DocumentWindow::closeButton)
        set = &closeSet;
    else if (buttonType == juce::DocumentWindow::maximiseButton)
        set = &maximiseSet;
    else if (buttonType == juce::DocumentWindow::minimiseButton)
        set = &minimiseSet;

    // Any other button type, or a set whose up image was never read, falls back to the base look's
    // button.
    if (set == nullptr || set->images[0] == nullptr)
        return juce::LookAndFeel_V3::createDocumentWindowButton (buttonType);

    auto* button = new juce::DrawableButton (set->tooltip, juce::DrawableButton::ImageRaw);
    const auto& i = set->images;
    // The images fill normal, over, down, disabled, then the same four for the on state. The down
    // image also stands in for both disabled states. Only maximise has separate on images; the
    // other buttons repeat their off images.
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
    // Each button is sized to its up image, or 0 x 0 without one. It is placed at the title bar's
    // width plus the set's x, so negative offsets count in from the right edge.
    auto place = [titleBarY, titleBarW] (juce::Button* button, const TitleButtonSet& set)
    {
        if (button == nullptr)
            return;

        const auto* up = set.images[0].get();
        // This reads the up image through the drawable created in readTitleButtonSet.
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
    // An inactive window's gradient colours are both shifted 15% towards contrast, so the title
    // bar shows whether the window has the focus.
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

    // The window named "ZR4-Edit" shows its icon and connection status instead of its name.
    // Without a valid icon it shows only the gradient.
    if (window.getName() == "ZR4-Edit")
    {
        font.setHeight (statusFontSize);
        if (icon == nullptr || ! icon->isValid())
            return;

        // The opacity dims the icon to 60% while the window is inactive.
        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, statusX, statusY, icon->getWidth(), icon->getHeight(),
                           juce::RectanglePlacement::centred);

        const juce::String text (connected ? " Connected!" : " Disconnected!");
        g.setFont (font);
        // The status text starts right after the icon's width and is as wide as the measured
        // string. It is clipped to the title bar's height, 1 unit down.
        g.drawText (text, statusX + icon->getWidth(), 1, juce::roundToInt (font.getStringWidthFloat (text)), h,
                    juce::Justification::centredLeft, true);
        return;
    }

    // Other windows show their name centred at 65% of the bar's height: 15.6 for a 24-high bar.
    font.setHeight ((float) h * 0.65f);
    g.setFont (font);
    g.drawText (window.getName(), 0, 0, w, h, juce::Justification::centred, true);
}

//==============================================================================
juce::TextLayout QavLookAndFeel::layoutTooltipText (const juce::String& text) const
{
    // A skin font is used at the fixed tooltip height; without one, a plain font at the same
    // height.
    const auto font =
        tooltipFont.has_value() ? tooltipFont->withHeight (tooltipFontHeight) : juce::Font (tooltipFontHeight);

    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, font, findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    // Lines wrap at 400 units and are balanced in length, so a long tip breaks into even lines
    // rather than one full line and a short remainder.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::CaretComponent* QavLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // Every editor under this look gets a FocusCaret; the caller takes ownership of the new caret.
    return new FocusCaret (keyFocusOwner);
}

void QavLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The text's layout is rebuilt from the same text, so it matches the size that
    // getTooltipBounds measured.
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
    // The box is 14 units wider and 6 taller than the text, truncated to whole units: text 100 x
    // 16 gives 114 x 22.
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);

    // A pointer right of the parent area's centre puts the tip to its left with a 12-unit gap;
    // otherwise it goes 24 units to the right. Below the centre, the tip goes 6 units above the
    // pointer; otherwise 6 below. With a parent spanning 0 to 1000 and the pointer at x 800, a
    // 114-wide tip lands at x 674, and the result is then kept within the parent area.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void QavLookAndFeel::drawCornerResizer (juce::Graphics& g, int, int, bool, bool)
{
    // p takes 0, 0.3, 0.6 and 0.9, giving four diagonal pairs between the bottom and right edges
    // of the 13-unit corner.
    for (float p = 0.0f; p < 1.0f; p += 0.3f)
    {
        g.setColour (juce::Colour (0x99909090));
        g.drawLine (12.0f * p, 13.0f, 13.0f, 12.0f * p, 0.9f);
        g.setColour (juce::Colour (0xff222222));
        g.drawLine (12.0f * p + 0.9f, 13.0f, 13.0f, 12.0f * p + 0.9f, 0.9f);
    }
}

void QavLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                         const juce::String& filename, juce::Image* icon,
                                         const juce::String& fileSizeDescription,
                                         const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                                         int itemIndex, juce::DirectoryContentsDisplayComponent& list)
{
    // JUCE draws the icon and the name, and lays the row out the same way whether or not it is handed a size and
    // a date; they are drawn here instead, where JUCE would put them.
    juce::LookAndFeel_V3::drawFileBrowserRow (g, width, height, file, filename, icon, {}, {}, isDirectory,
                                              isItemSelected, itemIndex, list);

    // JUCE's layout: narrower rows show the name alone; the size and the date end at these shares of the width.
    constexpr int widthShowingDetails = 450, rightInset = 8;
    constexpr float sizeColumn = 0.7f, dateColumn = 0.8f, detailsHeight = 0.5f;
    constexpr float detailsAlpha = 0.8f; // a step behind the name, still plain on the dark list
    // Rows 450 wide or less, and every directory row, get no size or date.
    if (width <= widthShowingDetails || isDirectory)
        return;

    // The colour comes from the list when it is a component, so colours set on that list win;
    // otherwise from the look.
    auto* component = dynamic_cast<juce::Component*> (&list);
    const auto colourId = isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                         : juce::DirectoryContentsDisplayComponent::textColourId;
    const auto text = component != nullptr ? component->findColour (colourId) : findColour (colourId);

    // For a 600-wide row, the size ends at 472 in a box from 420, 52 wide, and the date ends at
    // 592 in a box from 480, 112 wide.
    const int sizeX = juce::roundToInt ((float) width * sizeColumn);
    const int dateX = juce::roundToInt ((float) width * dateColumn);
    g.setColour (text.withMultipliedAlpha (detailsAlpha));
    // The details are drawn at half the row's height.
    g.setFont ((float) height * detailsHeight);
    g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - rightInset, height,
                      juce::Justification::centredRight, 1);
    g.drawFittedText (fileTimeDescription, dateX, 0, width - rightInset - dateX, height,
                      juce::Justification::centredRight, 1);
}

void QavLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // The gradient spans the header's full height, from the skin's top colour to its bottom
    // colour.
    g.setGradientFill (
        juce::ColourGradient::vertical (tableGradientTop, 0.0f, tableGradientBottom, (float) header.getHeight()));
    g.fillAll();
}

void QavLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& columnName, int, int width, int height, bool, bool,
                                            int columnFlags)
{
    g.setColour (columnDividerColour);
    // The divider fills the column's right edge, columnDividerWidth wide, before the text, so a
    // long name cannot paint over it.
    g.fillRect (width - columnDividerWidth, 0, columnDividerWidth, height);

    // The skin's font is used at the skin's size; without one, JUCE's default font.
    g.setFont (tableFont.has_value() ? tableFont->withHeight (tableFontSize) : juce::Font());

    // The name keeps 4 units clear on each side, and never goes below zero width in a narrow
    // column.
    juce::Rectangle<int> area (4, 0, juce::jmax (0, width - 8), height);
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        juce::Path triangle;
        // The triangle points up for a forward sort and down for a backward one. It is fitted into
        // a square half the header's height, taken off the right of the name's area, so the name
        // never runs under it.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (triangle,
                    triangle.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (tableFontColour);
    // The name is left-aligned on one line, squeezed to 70% of its width before it is cut short.
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1, 0.7f);
}
} // namespace zr4
