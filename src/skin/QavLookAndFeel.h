#pragma once

#include "engine/RequestIndicators.h"
#include "skin/SkinStyleRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

namespace zr4
{
class QAVDrawableButton;
class SkinManager;

//==============================================================================
/**
    The program's look-and-feel: the colours, fonts and images of the standard JUCE parts the program does not
    draw itself (menu bars, popup menus, alert windows, the main window's title bar and its buttons, tooltips,
    scroll bars, table headers, the corner resizer), read once from nine skin sections by loadSkin(). It holds
    the generic message boxes' style (SkinStyleRecord), the title bar's extra buttons (settings, netbook,
    pause; created and owned here, placed by the main window), the interface scale the content writes on every
    resize, and the connection state the title bar shows (" Connected!" or " Disconnected!").

    The busy flag makes every component show the wait cursor, also one that chose a cursor of its own; the
    request engine sets and clears it through defaultBusyCursor(), on the object it finds with getDefault(), and
    leaves cursors alone when the desktop's default look-and-feel is another class.

    Linux has no native alert windows, so every alert is a JUCE AlertWindow drawn from AlertWindowSkin.

    Thread: message thread; busy is a plain flag.
*/
class QavLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** A menu bar's look: MenuBarSkin for the main bar, QL-MenuBarSkin for the preset manager's. */
    struct MenuBarStyle
    {
        std::optional<juce::Font> font;
        float fontSize = 0.0f;
        juce::Colour selectedTextColour, textColour, highlightColour;
        int x = 0, y = 0, width = 0, height = 0;
    };

    /** One of the window's own title-bar buttons (close, maximise, minimise): six pictures, a tooltip and its
        place, x counted from the title bar's right edge. */
    struct TitleButtonSet
    {
        std::array<std::unique_ptr<juce::DrawableImage>, 6> images; // up, over, down, up-on, over-on, down-on
        juce::String tooltip;
        int x = 0, y = 0;
    };

    QavLookAndFeel();
    ~QavLookAndFeel() override;

    /** The desktop's default look-and-feel when it is a QavLookAndFeel, else null. */
    static QavLookAndFeel* getDefault();

    /** The engine's busy state as the busy flag of whichever look-and-feel getDefault() finds at the time. */
    static BusyIndicator& defaultBusyCursor();

    //==============================================================================
    /** Keeps the skin and reads PopupMenuSkin, MenuBarSkin, QL-MenuBarSkin, AlertWindowSkin, TitlebarSkin,
        TooltipSkin, ScrollbarSkin, TableHeaderSkin and GenericDialog, in this order. */
    void loadSkin (SkinManager* skin);

    /** Reads GenericDialog into the generic dialog style and marks it valid. */
    void readGenericDialogSkin();

    /** Shows the state in the window's title bar: its icon, the status text and which of the settings and
        pause buttons is enabled and visible. Nothing for a null window. */
    void setConnectionState (juce::DocumentWindow* window, bool connected);
    bool isConnected() const noexcept { return connected; }

    const SkinStyleRecord& getGenericDialogStyle() const noexcept { return genericDialogStyle; }
    const MenuBarStyle& getMainMenuBarStyle() const noexcept { return mainMenuBar; }
    const MenuBarStyle& getPanelMenuBarStyle() const noexcept { return panelMenuBar; }

    int getTitleBarHeight() const noexcept { return titleBarHeight; }
    QAVDrawableButton* getSettingsButton() const noexcept { return settingsButton.get(); }
    QAVDrawableButton* getNetbookButton() const noexcept { return netbookButton.get(); }
    QAVDrawableButton* getPauseButton() const noexcept { return pauseButton.get(); }
    int getNetbookX() const noexcept { return netbookX; }

    /** Content width / 1024; written by the main content on every resize. */
    double scaleFactor = 1.0;

    bool busy = false;

    //==============================================================================
    // juce::LookAndFeel
    juce::MouseCursor getMouseCursorFor (juce::Component& component) override;

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawMenuBarBackground (juce::Graphics& g, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent& menuBar) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent& menuBar) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    int getAlertWindowButtonHeight() override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow& alert,
                                              const juce::Array<juce::TextButton*>& buttons) override;

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    /** A caret that blinks only while its editor has the focus (FocusCaret). */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** A row of the framework's file chooser: as JUCE draws it, but with a file's size and date in the list's own
        text colour, dimmed, where JUCE fixes a dark grey that does not show on this look's dark list. */
    void drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent& list) override;

    void drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header) override;
    void drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    /** An alert window of this look: drawn at the content's scale (less only where it would not fit the display),
        it opens centred on the window of the component given, else on the active or the frontmost window, and
        wholly within that window's display (ScaledWindowPlacement). */
    std::unique_ptr<juce::AlertWindow> makeAlertWindow (const juce::String& title, const juce::String& message,
                                                        juce::MessageBoxIconType icon,
                                                        juce::Component* associatedComponent = nullptr) const;

    /** The tooltip's text layout in the skin's tooltip font at 13 px: drawTooltip and getTooltipBounds share
        it, so the box always fits the text. */
    juce::TextLayout layoutTooltipText (const juce::String& text) const;

private:
    void readPopupMenuSkin();
    void readMenuBarSkin (const char* sectionName, MenuBarStyle& style);
    void readAlertWindowSkin();
    void readTitlebarSkin();
    void readTooltipSkin();
    void readScrollbarSkin();
    void readTableHeaderSkin();
    void setStockControlColours();
    juce::XmlElement* findSection (const char* name, bool needsLoadedSkin) const;
    juce::Image skinImage (const juce::XmlElement& e, const char* attribute) const;
    juce::Font skinFont (const juce::XmlElement& e, const char* fontAttribute, float height) const;
    void readTitleButtonSet (const juce::XmlElement& e, TitleButtonSet& set, bool withOnImages);
    std::unique_ptr<QAVDrawableButton> createTitleBarButton (const juce::XmlElement& e);

    SkinManager* skin = nullptr;
    SkinStyleRecord genericDialogStyle;
    bool connected = false;

    std::optional<juce::Font> popupFont;
    float popupFontSize = 0.0f;
    juce::Colour popupBorderColour;

    MenuBarStyle mainMenuBar, panelMenuBar;

    std::optional<juce::Font> alertMessageFont, alertTitleFont;
    float alertMessageFontSize = 0.0f, alertTitleFontSize = 0.0f;

    TitleButtonSet closeSet, maximiseSet, minimiseSet;
    juce::Colour titleGradientTop, titleGradientBottom;
    int titleBarHeight = 26;

    juce::Image connectedIcon, disconnectedIcon;
    int statusX = 0, statusY = 0;
    std::optional<juce::Font> statusFont;
    juce::Colour statusColour;
    float statusFontSize = 0.0f;

    std::optional<juce::Font> tooltipFont;

    std::unique_ptr<QAVDrawableButton> settingsButton, netbookButton, pauseButton;
    int netbookX = 0;

    juce::Colour tableGradientTop, tableGradientBottom;
    std::optional<juce::Font> tableFont;
    juce::Colour tableFontColour;
    float tableFontSize = 0.0f;
    juce::Colour columnDividerColour;
    int columnDividerWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QavLookAndFeel)
};
} // namespace zr4
