/*
 * Shows an overlay chooser around a QavScrollableListCtrl. showList loads the items and registers
 * the single listener. The list's change messages come back to changeListenerCallback, which turns
 * a pressed or opened cell into code 1 through chooseCell. Escape and clicks outside the dialog
 * post code 2. postResult stores the result under the lock and broadcasts it; the owner reads it
 * with getResult and decides when to call closeList. For the first 500 ms after opening, clicks
 * are ignored.
 */
#include "library/PresetListContent.h"

#include "link/MillisecondClock.h"

namespace zr4
{
namespace
{
// A click that lands on the list this soon after it opened belongs to the gesture that opened it.
constexpr std::uint32_t choiceGuardMs = 500;
} // namespace

PresetListContent::PresetListContent()
{
    setSize (1024, 647);
    // Focus stays off while hidden. showList turns it on, and closeList turns it off again.
    setWantsKeyboardFocus (false);

    list.getViewport().setScrollBarThickness (18);
    list.setFontAndColour (13.0f, nullptr, juce::Colour (0xffa3abb9));
    list.setCellFonts (nullptr, nullptr, nullptr, nullptr, 14.0f, juce::Colour (0xffeceff4));
    list.setCellColours (juce::Colour (0xff2e3440), juce::Colour (0xff4c566a), juce::Colour (0xff5e6a82));
    list.minimumCellHeight = 22;
    list.extraCellWidth = 12;
    // The panel listens to its own list, and the destructor removes that link.
    list.addChangeListener (this);
    addAndMakeVisible (list);
    setDialogBounds (dialogBounds);
}

PresetListContent::~PresetListContent()
{
    list.removeChangeListener (this);
}

//==============================================================================
void PresetListContent::showList (juce::ChangeListener* listener, const juce::Array<ScrollableListItem>& newItems,
                                  std::uint16_t number, int newMode, int newListKind, int newBankMode,
                                  const juce::Array<std::uint16_t>& newBankSizes)
{
    JUCE_ASSERT_MESSAGE_THREAD
    removeAllChangeListeners();
    if (listener != nullptr)
        addChangeListener (listener);

    mode = newMode;
    listKind = newListKind;
    bankMode = newBankMode;
    bankSizes = newBankSizes;
    items = newItems;
    // With 40 items and number 40, item id 0 is marked.
    currentNumber = number < items.size() ? number : 0;
    titleVisible = bankMode == 0;

    // showList can set pinned but never clears it. Only closeList resets the pin.
    if (mode == keptData || (mode == changeTo && juce::ModifierKeys::currentModifiers.isCtrlDown()))
        pinned = true;

    list.multipleSelection = false;
    // applyFilter hands the list the items as they are and marks the current id. The search texts
    // are not applied.
    applyFilter();

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    // Focus is grabbed only when the list is actually on screen.
    if (list.isShowing())
        list.grabKeyboardFocus();
    // This starts the guard window that chooseCell checks.
    openedAt = MillisecondClock::now();
    repaint();
}

void PresetListContent::closeList()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! isVisible())
        return;

    items.clear();
    for (auto& field : searchFields)
        field.text.clear();
    // With the items cleared, the list is emptied as well.
    applyFilter();
    removeAllChangeListeners();
    pinned = false;
    setWantsKeyboardFocus (false);
    setVisible (false);
}

void PresetListContent::applyFilter()
{
    list.setItems (items);
    list.markById (currentNumber);
}

void PresetListContent::postResult (int code, std::uint16_t number)
{
    {
        const juce::ScopedLock sl (lock);
        // The lock covers only the write. The broadcast is asynchronous, so a second post before
        // the listener reads replaces the first result.
        result = { code, number };
    }
    sendChangeMessage();
}

PresetListContent::Result PresetListContent::getResult() const
{
    const juce::ScopedLock sl (lock);
    return result;
}

void PresetListContent::chooseCell (ScrollableListCell* cell, int kind)
{
    // Opened at 1000 ms, a click at 1300 is dropped and one at 1600 counts.
    if (! MillisecondClock::hasElapsed (openedAt, MillisecondClock::now(), choiceGuardMs))
        return;
    if (cell == nullptr || ! cell->hasText())
        return;
    // In saveTo mode a single press is ignored. Only the opened kind, a double click, chooses.
    if (mode == saveTo && kind != ScrollableListCell::opened)
        return;

    const auto id = cell->getId();
    // The cell's id is narrowed to 16 bits for the result.
    postResult (1, (std::uint16_t) id);
    if (auto* chosen = list.findCellById (id))
        list.setSelected (list.indexOf (chosen), true, true, false);
}

//==============================================================================
void PresetListContent::setTitle (const juce::String& text)
{
    juce::Component::setTitle (text);
    repaint();
}

void PresetListContent::setDialogBounds (juce::Rectangle<int> bounds)
{
    dialogBounds = bounds;
    // The list is laid out again inside the new rectangle.
    resized();
    repaint();
}

void PresetListContent::resized()
{
    // The default bounds (162, 60, 700, 527) give the list x 172, y 92, width 680 and height 485.
    list.setBounds (dialogBounds.withTrimmedTop (titleBarHeight).reduced (10, 0).withTrimmedBottom (10));
    list.layoutCells();
}

void PresetListContent::paint (juce::Graphics& g)
{
    // The whole panel is dimmed first, then the dialog is drawn over it.
    g.fillAll (dimColour);
    g.setColour (dialogColour);
    g.fillRect (dialogBounds);
    g.setColour (borderColour);
    g.drawRect (dialogBounds, 1);

    if (titleVisible)
    {
        g.setColour (titleColour);
        g.setFont (titleFont);
        g.drawFittedText (getTitle(), dialogBounds.withHeight (titleBarHeight).reduced (12, 0),
                          juce::Justification::centredLeft, 1, 0.8f);
    }
}

bool PresetListContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // Escape only reports code 2. The chooser stays visible until the owner closes it.
        postResult (2, 0);
        return true;
    }
    return false;
}

void PresetListContent::mouseDown (const juce::MouseEvent& e)
{
    // A click inside the dialog but off the list, such as on the title bar, posts nothing.
    if (! dialogBounds.contains (e.getPosition()))
        postResult (2, 0);
}

void PresetListContent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    list.scaleFactor = scaleFactor;
    list.applyScale (false);
}

void PresetListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from any other broadcaster are ignored.
    if (source != &list)
        return;

    const int code = list.getEventCode();
    if (code == QavScrollableListCtrl::cellPressedEvent || code == QavScrollableListCtrl::openEvent)
    {
        auto* cell = list.getFirstSelectedCell();
        int kind = 0;
        bool onImage = false;
        // With no selected cell the kind stays 0, and chooseCell rejects the null cell.
        if (cell != nullptr)
            cell->getEvent (kind, onImage);
        chooseCell (cell, kind);
    }

    // Focus returns to the list after every list message, so keys keep reaching it.
    if (list.isShowing())
        list.grabKeyboardFocus();
}
} // namespace zr4
