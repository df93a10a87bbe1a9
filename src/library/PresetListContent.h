#pragma once

#include "widgets/QAVResizableComponent.h"
#include "widgets/QavScrollableListCtrl.h"
#include "widgets/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The preset chooser: an overlay panel in which the user picks one entry out of a list of numbered names (the
    preset to recall, the slot to save to, a preset of an imported bank) and, for the large drop-downs, one
    choice out of many. It knows nothing of presets.

    Owner's side:
    - The main window creates one, adds it hidden over its content (it covers the whole 1024 x 647 design area
      and dims everything around its dialog) and keeps it for the program's life. Hold it by
      juce::Component::SafePointer where it may go first.
    - Before opening, an owner may set the title (setTitle), the seven search slots and the layout of the list
      (getList(): layoutMode, layoutParameter, fonts, colours).
    - showList() fills it, marks the current entry and shows it. The listener given there hears one change
      message per result; in its callback it reads getResult(): code 1 with the chosen item's id, or code 2
      with 0 when the user closed the chooser (Escape, or a click outside the dialog). A later result replaces
      an unread one.
    - The chooser never closes itself: the owner calls closeList(), unless it wants the chooser to stay open
      while pinned is set.

    This is the chooser's first form: a plain dialog with a title over the list. Its skin, search field, bank
    buttons, pushpin and export come with the preset files.

    Thread: message thread only. The result is written and read under the panel's lock.
*/
class PresetListContent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public QAVResizableComponent
{
public:
    /** What a choice is for. */
    enum Mode
    {
        changeTo = 0, // recall the chosen preset; any click chooses
        saveTo = 1,   // store into the chosen slot; only a double click chooses
        keptData = 2  // one of the presets kept from an imported bank file; opens pinned
    };

    /** What the user did: 1 chose the item with id number, 2 closed the chooser without a choice (number 0). */
    struct Result
    {
        int code = 0;
        std::uint16_t number = 0;

        bool operator== (const Result& other) const noexcept { return code == other.code && number == other.number; }
    };

    /** One search slot: match mode and text. */
    struct SearchField
    {
        int matchMode = 2;
        juce::String text;
    };

    PresetListContent();
    ~PresetListContent() override;

    //==============================================================================
    /** Opens the chooser for listener (which replaces any earlier listener): copies the items, marks the item
        whose id is currentNumber (0 when currentNumber is not below the item count), applies the mode and
        shows the panel with the keyboard focus on the list. listKind, bankMode and bankSizes are kept for the
        owner; the title is drawn only while bankMode is 0. Mode keptData, or changeTo with Ctrl held, pins the
        chooser. */
    virtual void showList (juce::ChangeListener* listener, const juce::Array<ScrollableListItem>& items,
                           std::uint16_t currentNumber, int mode, int listKind, int bankMode,
                           const juce::Array<std::uint16_t>& bankSizes);

    /** Hides the chooser and resets it: items, search texts, list, listener and pin. Nothing while hidden. */
    virtual void closeList();

    /** Stores the result under the lock, then sends one asynchronous change message to the listener. */
    void postResult (int code, std::uint16_t number);

    /** The last result, read under the lock. */
    Result getResult() const;

    /** The text drawn in the title bar (also the component's accessible title). */
    void setTitle (const juce::String& text);

    /** Where the dialog (title bar and list) sits inside the panel; a click outside it closes the chooser. */
    void setDialogBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getDialogBounds() const noexcept { return dialogBounds; }

    int getMode() const noexcept { return mode; }
    int getListKind() const noexcept { return listKind; }
    int getBankMode() const noexcept { return bankMode; }
    const juce::Array<std::uint16_t>& getBankSizes() const noexcept { return bankSizes; }
    const juce::Array<ScrollableListItem>& getItems() const noexcept { return items; }
    std::uint16_t getCurrentNumber() const noexcept { return currentNumber; }

    QavScrollableListCtrl& getList() noexcept { return list; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** Set: the owner keeps the chooser open after a choice. */
    bool pinned = false;

    /** The search slots an opener fills; the first from defaultSearchText. */
    std::array<SearchField, 7> searchFields;
    juce::String defaultSearchText;

    juce::Colour dimColour{ 0x99000000 };
    juce::Colour dialogColour{ 0xff1a1d23 };
    juce::Colour borderColour{ 0xff454c5a };
    juce::Colour titleColour{ 0xffeceff4 };
    juce::Font titleFont{ 15.0f, juce::Font::bold };

    static constexpr int titleBarHeight = 32;

private:
    void applyFilter();
    void chooseCell (ScrollableListCell* cell, int kind);

    juce::Array<ScrollableListItem> items;
    std::uint16_t currentNumber = 0;
    int mode = changeTo;
    int listKind = 0;
    int bankMode = 0;
    juce::Array<std::uint16_t> bankSizes;
    bool titleVisible = true;
    std::uint32_t openedAt = 0;
    juce::Rectangle<int> dialogBounds{ 162, 60, 700, 527 };

    Result result;
    juce::CriticalSection lock;

    QavScrollableListCtrl list{ 0, 0, 10, 10 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListContent)
};
} // namespace zr4
