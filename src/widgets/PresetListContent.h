#pragma once

#include "widgets/ControlSpecs.h"
#include "widgets/QAVResizableComponent.h"
#include "widgets/QavScrollableListCtrl.h"
#include "widgets/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

namespace zr4
{
class ControlManager;
class GlobalConfiguration;
class QAVDrawableButton;
class QAVPaintedButton;
class QAVToggleButton;
class SkinManager;
class VyrFxReadout;

//==============================================================================
/**
    The preset chooser: an overlay panel in which the user picks one entry out of a list of numbered names (the
    preset to recall, the slot to save to, a preset of an imported bank, a unit slot for a downloaded item) and,
    for the large drop-downs, one choice out of many. It knows nothing of presets.

    Owner's side:
    - The content creates one for the main window, adds it hidden over everything (the skin's backgrounds
      cover the whole design area and dim all around the dialog) and keeps it for the program's life; other
      owners (the exchange dialog) make their own. Hold it by juce::Component::SafePointer where it may go first.
    - Before opening, an owner may set the title (setTitle), the bank-button table (bankButtonTable) and the
      layout of the list (getList(): layoutMode, layoutParameter).
    - showList() or setItems() fills it and shows it with the keyboard focus on the list. The listener given
      there hears one change message per result; in its callback it reads getResult(): code 1 with the chosen
      item's id, or code 2 with 0 when the user cancelled (Escape, Close, Cancel, a click outside the dialog).
      A later result replaces an unread one. Then it reads getMode() and pinned.
    - The chooser never closes itself: the owner calls closeList(), unless it keeps the chooser open while
      pinned is set.

    The user narrows the list with the search field (names, and numbers too with SEARCH_NUMBER_AND_NAME) and,
    in bank mode, with the bank buttons (Ctrl+Left and Ctrl+Right step through them). Shift+Ctrl+Alt and a
    click on the title bar exports every item as text.

    Without the skin's "PresetList" element the chooser keeps a plain look of its own (a dimmed panel with a
    dark dialog over the list), so owners and tests without a skin still get a usable chooser.

    Thread: message thread only. The result is written and read under the panel's lock.
*/
class PresetListContent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public juce::Button::Listener,
                          public QAVResizableComponent
{
public:
    /** What a choice is for. */
    enum Mode
    {
        changeTo = 0, // recall the chosen preset; any click chooses
        saveTo = 1,   // store into the chosen slot; only a double click or Save chooses
        keptData = 2  // one of the presets kept from an imported bank file; opens pinned
    };

    /** What the user did: 1 chose the item with id number, 2 cancelled (number 0). */
    struct Result
    {
        int code = 0;
        std::uint16_t number = 0;

        bool operator== (const Result& other) const noexcept { return code == other.code && number == other.number; }
    };

    /** One bank button: its size class (0 small, 1 medium, 2 large) and its label; an empty label makes no
        button. */
    struct BankButtonEntry
    {
        int sizeClass = 2;
        juce::String label;
    };

    /** What the chooser reads: the skin and its values, the factory of its bank buttons, the settings
        (SEARCH_NUMBER_AND_NAME, MRU_DIRECTORY). Any may be null. */
    struct Services
    {
        const SkinManager* skin = nullptr;
        const ControlManager* controls = nullptr;
        GlobalConfiguration* settings = nullptr;
    };

    PresetListContent();
    explicit PresetListContent (const Services& services);
    ~PresetListContent() override;

    //==============================================================================
    /** Opens the chooser for listener (which replaces any earlier listener): copies the items, takes the item
        whose id is currentNumber as current (0 when currentNumber is not below the item count), builds the bank
        buttons from the table, selects the current item's bank in bank mode (else "All"), shows what the mode
        shows and gives the list the focus. Mode keptData, or changeTo with Ctrl held, pins the chooser. listKind
        is kept for the owner; the title is drawn only while bankMode is 0. */
    virtual void showList (juce::ChangeListener* listener, const juce::Array<ScrollableListItem>& items,
                           std::uint16_t currentNumber, int mode, int listKind, int bankMode,
                           const juce::Array<std::uint16_t>& bankSizes);

    /** Builds one item per name (first text the number of the same index, empty past the numbers; second text
        the trimmed name; id the index; italic where emphasis is set) and opens the chooser with them. */
    virtual void setItems (juce::ChangeListener* listener, const juce::StringArray& numbers,
                           const juce::StringArray& names, std::uint16_t currentNumber,
                           const juce::Array<bool>& emphasis, int mode, int listKind, int bankMode,
                           const juce::Array<std::uint16_t>& bankSizes);

    /** Hides the chooser and resets it: items, search text, list, listener, pin, bank buttons and their table.
        Nothing while hidden. */
    virtual void closeList();

    /** Reads the skin's "PresetList" element and builds the list and the child widgets from it. */
    virtual void loadSkin();

    /** Filters by bank button b: 0 "All", 1 to 6 the banks; re-applies the search text. */
    virtual void selectBank (int button);

    /** Ctrl+Left (down) and Ctrl+Right (up): the neighbouring bank button that exists, wrapping around. */
    void stepBank (bool up);

    /** Shows the items of the current bank whose name (or number) holds text, ignoring case, and marks the
        current item. */
    void applyFilter (const juce::String& text);

    /** Asks for a text file and writes every item as "first,second" lines. A file that cannot be written is
        reported and left as it was. */
    void exportItems();

    /** Stores the result under the lock, then sends one asynchronous change message to the listener. */
    void postResult (int code, std::uint16_t number);

    /** The last result, read under the lock. */
    Result getResult() const;

    /** The text drawn in the title bar (also the component's accessible title). */
    void setTitle (const juce::String& text);

    /** The dialog rectangle of the current mode; a click outside it cancels. */
    juce::Rectangle<int> getDialogBounds() const noexcept { return mode == saveTo ? saveToDialog : changeToDialog; }

    int getMode() const noexcept { return mode; }
    int getListKind() const noexcept { return listKind; }
    int getBankMode() const noexcept { return bankMode; }
    const juce::Array<std::uint16_t>& getBankSizes() const noexcept { return bankSizes; }
    const juce::Array<ScrollableListItem>& getItems() const noexcept { return items; }
    std::uint16_t getCurrentNumber() const noexcept { return currentNumber; }
    int getCurrentBankButton() const noexcept { return currentBankButton; }
    bool isTitleVisible() const noexcept { return titleVisible; }

    QavScrollableListCtrl& getList() noexcept { return *list; }
    VyrFxReadout* getSearchField() const noexcept { return searchField.get(); }
    QAVDrawableButton* getSearchClearButton() const noexcept { return searchClearButton.get(); }
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QAVDrawableButton* getSaveButton() const noexcept { return saveButton.get(); }
    QAVDrawableButton* getCancelButton() const noexcept { return cancelButton.get(); }
    QAVToggleButton* getPushpin() const noexcept { return pushpin.get(); }

    /** The bank button b (0 to 6); null where the table made none. */
    QAVPaintedButton* getBankButton (int b) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    /** Set: the owner keeps the chooser open after a choice. */
    bool pinned = false;

    /** The bank buttons an opener may rewrite before opening; closeList() puts the defaults back. */
    std::array<BankButtonEntry, 7> bankButtonTable;
    static const std::array<const char*, 7> defaultBankLabels;

private:
    void chooseCell (ScrollableListCell* cell, int kind);
    void rebuildBankButtons();
    int bankOfCurrentItem() const;
    void resetBankButtonTable();
    void showClearButton (bool shown);
    void takeListFocus();
    juce::String searchText() const;

    Services services;

    // Skin values; the defaults are the plain look's.
    int positionX = 0, positionY = 0;
    juce::Image changeToBackground, saveToBackground;
    juce::Rectangle<int> changeToDialog{ 162, 60, 700, 527 }, saveToDialog{ 162, 60, 700, 527 };
    juce::Rectangle<int> saveToStatusBar;
    float numbersFontSize = 0.0f, namesFontSize = 0.0f;
    juce::Font numberFont, nameFont, boldFont, italicFont, italicBoldFont;
    int cellHeight = 0, cellWidth = 0, columnWidthSpacer = 0;
    juce::Rectangle<int> viewportRect;
    juce::Colour mouseOverColour{ 0xff0000ff }, selectionColour{ 0xffadd8e6 }, overlappingColour{ 0xff800080 },
        numbersColour{ 0xff808080 };
    juce::Rectangle<int> titleBarBounds;
    juce::Font titleFont;
    float titleFontSize = 0.0f;
    juce::Colour titleFontColour;
    bool skinned = false;
    std::array<PaintedButtonSpec, 3> bankButtonSpecs; // by size class: small, medium, large

    juce::Array<ScrollableListItem> items;
    std::uint16_t currentNumber = 0;
    int mode = changeTo;
    int listKind = 0;
    int bankMode = 0;
    juce::Array<std::uint16_t> bankSizes;
    bool allBanks = true;
    int currentBankButton = 0;
    bool titleVisible = true;
    std::uint32_t openedAt = 0;

    Result result;
    juce::CriticalSection lock;

    std::unique_ptr<QavScrollableListCtrl> list;
    std::unique_ptr<VyrFxReadout> searchField;
    std::unique_ptr<QAVDrawableButton> searchClearButton, closeButton, saveButton, cancelButton;
    std::unique_ptr<QAVToggleButton> pushpin;
    std::array<std::unique_ptr<QAVPaintedButton>, 7> bankButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListContent)
};
} // namespace zr4
