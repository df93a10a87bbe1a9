/*
 * Shows a dialog that lists items (presets) grouped into banks, filters them by bank and search
 * text, and reports the user's choice to one change listener. The constructor builds the list,
 * then loadSkin() reads the skin's geometry, fonts, colours and widgets, or falls back to a plain
 * drawn look. showList() or setItems() fills the items and rebuilds the bank buttons; selectBank()
 * and applyFilter() decide which items the list shows. Clicks, keys and button events end in
 * postResult(): code 1 with the chosen item's id, or code 2 to cancel. Listeners read it with
 * getResult(), and closeList() hides the dialog and resets its state.
 */
#include "widgets/PresetListContent.h"

#include "base/AtomicFileWrite.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "model/GlobalConfiguration.h"
#include "model/PromptService.h"
#include "model/StorageFolders.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/ControlManager.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
namespace
{
// A click that lands on the list this soon after it opened belongs to the gesture that opened it.
constexpr std::uint32_t choiceGuardMs = 500;

// Height of the title bar in the plain look; it is trimmed off the dialog for the list and used as
// the title's height.
constexpr int plainTitleBarHeight = 32;

// Characters 32 to 126, the only ones the search field accepts.
juce::String printableAscii()
{
    juce::String s;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        s << juce::String::charToString (c);
    return s;
}
} // namespace

// Index 0 is the "All" button and 1 to 6 are the banks; resetBankButtonTable pairs each label with
// size class 2, the large button spec.
const std::array<const char*, 7> PresetListContent::defaultBankLabels{ "All", "Bank A", "B", "C", "D", "E", "F" };

PresetListContent::PresetListContent()
    : PresetListContent (Services{})
{
}

// The list must exist before loadSkin(), because loadSkin() sets its bounds, fonts and colours.
PresetListContent::PresetListContent (const Services& shellServices)
    : services (shellServices)
{
    setSize (1024, 647);
    setWantsKeyboardFocus (false);
    bankMode = 1;

    // The exchange dialog keeps the defaults for the ZR4 models: they are the table's from the start.
    resetBankButtonTable();

    // Placeholder bounds; loadSkin() gives the list its real viewport.
    list = std::make_unique<QavScrollableListCtrl> (0, 0, 10, 10);
    list->getViewport().setScrollBarThickness (18);
    list->addChangeListener (this);
    addAndMakeVisible (*list);

    loadSkin();

    // A skin background overrides the 1024 x 647 default size.
    if (changeToBackground.isValid())
        setSize (changeToBackground.getWidth(), changeToBackground.getHeight());
}

PresetListContent::~PresetListContent()
{
    // Stops the list from calling back into this object while its members are destroyed.
    list->removeChangeListener (this);
}

//==============================================================================
void PresetListContent::loadSkin()
{
    const auto* skinStore = services.skin;
    // Without a skin store, or without a PresetList element in the skin, the plain look below is
    // used.
    const auto* e = skinStore != nullptr ? skin::findChild (skinStore->getSkinRoot(), "PresetList") : nullptr;

    if (e == nullptr)
    {
        // The plain look: a dark dialog with its title bar over the list.
        viewportRect = changeToDialog.withTrimmedTop (plainTitleBarHeight).reduced (10, 0).withTrimmedBottom (10);
        // With the same dialog the title goes in (12, 0, 376, 32).
        titleBarBounds = changeToDialog.withHeight (plainTitleBarHeight).reduced (12, 0);
        titleFont = juce::Font (15.0f, juce::Font::bold);
        titleFontSize = 15.0f;
        titleFontColour = juce::Colour (0xffeceff4);
        list->setBounds (viewportRect);
        // Given even though they are JUCE's defaults: the list measures its cells only in fonts it was given.
        const juce::Font numbers (13.0f), names (14.0f);
        list->setFontAndColour (13.0f, &numbers, juce::Colour (0xffa3abb9));
        list->setCellFonts (&names, &names, &names, &names, 14.0f, juce::Colour (0xffeceff4));
        list->setCellColours (juce::Colour (0xff2e3440), juce::Colour (0xff4c566a), juce::Colour (0xff5e6a82));
        list->minimumCellHeight = 22;
        list->extraCellWidth = 12;
        // skinned stays false, so paint() draws the plain dialog frame.
        return;
    }

    // From here on paint() never draws the plain frame, even when the skin gives no background
    // image.
    skinned = true;
    // These readers change a value only when the skin gives the attribute, so anything it omits
    // keeps its current value.
    auto readImage = [e] (const char* attribute, juce::Image& image)
    {
        if (auto img = skin::image (*e, attribute); img.isValid())
            image = img;
    };
    auto readRectangle = [e] (const char* attribute, juce::Rectangle<int>& r)
    {
        if (skin::isGiven (*e, attribute))
            r = skin::rectangle (*e, attribute);
    };
    auto readColour = [e] (const char* attribute, juce::Colour& colour)
    {
        if (skin::isGiven (*e, attribute))
            colour = skin::colour (*e, attribute);
    };
    // A font is replaced only when the skin store knows the typeface the attribute names;
    // otherwise the previous font stays.
    auto readFont = [e, skinStore] (const char* attribute, float height, juce::Font& font)
    {
        const auto name = e->getStringAttribute (attribute);
        if (skinStore->getTypeface (name) != nullptr)
            font = skin::font (skinStore, name, height);
    };

    positionX = skin::integer (*e, "positionX");
    positionY = skin::integer (*e, "positionY");
    readImage ("changeToBackground", changeToBackground);
    readRectangle ("changeToDlgBounds", changeToDialog);
    readImage ("saveToBackground", saveToBackground);
    readRectangle ("saveToDlgBounds", saveToDialog);
    readRectangle ("saveToStatusBarBounds", saveToStatusBar);

    numbersFontSize = (float) skin::real (*e, "numbersFontSize");
    namesFontSize = (float) skin::real (*e, "namesFontSize");
    readFont ("fontNumber", numbersFontSize, numberFont);
    readFont ("fontPresetName", namesFontSize, nameFont);
    readFont ("fontBold", namesFontSize, boldFont);
    readFont ("fontItalic", namesFontSize, italicFont);
    readFont ("fontItalicBold", namesFontSize, italicBoldFont);

    cellHeight = skin::integer (*e, "cellHeight");
    cellWidth = skin::integer (*e, "cellWidth");
    columnWidthSpacer = skin::integer (*e, "columnWidthSpacer");
    readRectangle ("viewportRect", viewportRect);

    readColour ("mouseOverColor", mouseOverColour);
    readColour ("selectionColor", selectionColour);
    readColour ("overlappingColor", overlappingColour);
    readColour ("numbersColor", numbersColour);
    // Names are black unless the skin's list is dark and says otherwise.
    auto namesColour = juce::Colours::black;
    readColour ("namesColor", namesColour);

    readRectangle ("titleBarBounds", titleBarBounds);
    titleFontSize = (float) skin::real (*e, "titleFontSize");
    readFont ("titleFont", titleFontSize, titleFont);
    // Unlike the other colours, the title colour is always taken from the skin, given or not.
    titleFontColour = skin::colour (*e, "titleFontColor");

    list->setBounds (viewportRect);
    list->minimumCellWidth = cellWidth;
    list->minimumCellHeight = cellHeight;
    list->extraCellWidth = columnWidthSpacer;
    list->setFontAndColour (numbersFontSize, &numberFont, numbersColour);
    list->setCellFonts (&nameFont, &boldFont, &italicFont, &italicBoldFont, namesFontSize, namesColour);
    list->setCellColours (mouseOverColour, selectionColour, overlappingColour);

    for (auto* w : e->getChildIterator())
    {
        if (! w->getTagName().equalsIgnoreCase ("Widget"))
            continue;

        const auto name = w->getStringAttribute ("name");
        // These four buttons report to buttonClicked() through this object as their listener.
        if (name == "searchClear" || name == "Close" || name == "SaveBtn" || name == "CancelBtn")
        {
            auto button = createDrawableButtonFromSkin (skinStore, w, name, this, false);
            if (button == nullptr)
                continue;

            // Always-on-top keeps these buttons above sibling components such as the list.
            if (name != "Close")
                button->setAlwaysOnTop (true);
            addAndMakeVisible (*button);
            auto& slot = name == "searchClear" ? searchClearButton
                         : name == "Close"     ? closeButton
                         : name == "SaveBtn"   ? saveButton
                                               : cancelButton;
            // If the skin names the same widget twice, the later one replaces the earlier one.
            slot = std::move (button);
        }
        else if (name == "pushpin")
        {
            pushpin = createToggleButtonFromSkin (skinStore, w);
            if (pushpin != nullptr)
            {
                pushpin->addChangeListener (this);
                addAndMakeVisible (*pushpin);
            }
        }
        else if (name == "searchField")
        {
            searchField = createReadoutFromSkin (skinStore, w, name, this);
            if (searchField != nullptr)
            {
                // At most 31 characters, all printable ASCII.
                searchField->setInputRestrictions (31, printableAscii());
                addAndMakeVisible (*searchField);
            }
        }
        else if (name == "btnLarge" || name == "btnMedium" || name == "btnSmall")
        {
            // Index 0 is small, 1 medium and 2 large, matching the clamped sizeClass in
            // rebuildBankButtons().
            auto& spec = bankButtonSpecs[name == "btnSmall" ? 0u : name == "btnMedium" ? 1u : 2u];
            if (services.controls != nullptr)
                services.controls->readPaintedButtonSpec (w, spec);
        }
    }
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
    // The number is checked against the item count; out of range falls back to 0. Example: 40
    // items and number 45 give 0.
    currentNumber = number < items.size() ? number : 0;
    // The title is drawn only when there are no bank buttons.
    titleVisible = bankMode == 0;

    list->multipleSelection = false;
    // Buttons are rebuilt before selectBank(), which sets their states and filters the items.
    rebuildBankButtons();
    selectBank (bankMode != 0 ? bankOfCurrentItem() : 0);

    const bool saving = mode == saveTo;
    for (auto* b : { saveButton.get(), cancelButton.get() })
        if (b != nullptr)
        {
            b->setEnabled (saving);
            b->setVisible (saving);
        }

    if (pushpin != nullptr)
    {
        pushpin->setEnabled (! saving);
        pushpin->setVisible (! saving);
    }

    // Pinning is only switched on here; closeList() is what clears it.
    if (mode == keptData || (mode == changeTo && juce::ModifierKeys::currentModifiers.isCtrlDown()))
        pinned = true;
    if (pinned && pushpin != nullptr)
        pushpin->setToggleState (true);

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    takeListFocus();
    // The start time for chooseCell()'s 500 ms guard.
    openedAt = MillisecondClock::now();
    repaint();
}

// Builds items from parallel arrays; each id is the item's index in names, so the posted number is
// that index. A missing number or emphasis entry reads as an empty string or false.
void PresetListContent::setItems (juce::ChangeListener* listener, const juce::StringArray& numbers,
                                  const juce::StringArray& names, std::uint16_t number,
                                  const juce::Array<bool>& emphasis, int newMode, int newListKind, int newBankMode,
                                  const juce::Array<std::uint16_t>& newBankSizes)
{
    juce::Array<ScrollableListItem> built;
    built.ensureStorageAllocated (names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        ScrollableListItem item;
        item.firstText = numbers[i];
        item.secondText = names[i].trim();
        item.id = i;
        item.alternateFont = emphasis[i];
        built.add (item);
    }

    showList (listener, built, number, newMode, newListKind, newBankMode, newBankSizes);
}

void PresetListContent::closeList()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! isVisible())
        return;

    items.clear();
    if (searchField != nullptr)
        searchField->setText ({});
    // With no items left, the list is emptied.
    applyFilter ({});
    // Later messages no longer reach the previous caller.
    removeAllChangeListeners();

    for (auto& b : bankButtons)
        if (b != nullptr)
        {
            b->setEnabled (false);
            b->setVisible (false);
        }

    pinned = false;
    if (pushpin != nullptr)
        pushpin->setToggleState (false);
    // The bank table goes back to the default labels, all large, for the next showing.
    resetBankButtonTable();
    setWantsKeyboardFocus (false);
    setVisible (false);
}

void PresetListContent::resetBankButtonTable()
{
    for (size_t i = 0; i < bankButtonTable.size(); ++i)
        bankButtonTable[i] = { 2, defaultBankLabels[i] };
}

//==============================================================================
void PresetListContent::rebuildBankButtons()
{
    // Old buttons are destroyed first. An entry with no label, or whose button cannot be made,
    // stays null; getBankButton() and stepBank() skip it.
    for (auto& b : bankButtons)
        b.reset();

    const auto& large = bankButtonSpecs[2];
    // Bank buttons need both the large and the small spec and the control factory.
    if (! large.valid || ! bankButtonSpecs[0].valid || services.controls == nullptr)
        return;

    // Buttons are laid left to right from the large spec's position with 10 px gaps. Example: at x
    // = 100, an 80 px button puts the next one at 190.
    int x = large.positionX;
    const int y = large.positionY;
    for (size_t i = 0; i < bankButtons.size(); ++i)
    {
        const auto& entry = bankButtonTable[i];
        if (entry.label.isEmpty())
            continue;

        const auto& spec = bankButtonSpecs[(size_t) juce::jlimit (0, 2, entry.sizeClass)];
        auto button = services.controls->createPaintedButton (spec);
        if (button == nullptr)
            continue;

        button->setLabelText (entry.label);
        button->setBounds (x, y, spec.width, spec.height);
        // The scale factor is set before applyScale() so the new button matches the dialog's
        // current scale.
        button->scaleFactor = scaleFactor;
        button->applyScale (false);
        button->addChangeListener (this);
        // Shown and enabled only in bank mode; they are always added as children.
        const bool shown = bankMode != 0;
        button->setEnabled (shown);
        addChildComponent (*button);
        button->setVisible (shown);
        x += spec.width + 10;
        bankButtons[i] = std::move (button);
    }
}

QAVPaintedButton* PresetListContent::getBankButton (int b) const
{
    return juce::isPositiveAndBelow (b, (int) bankButtons.size()) ? bankButtons[(size_t) b].get() : nullptr;
}

// Finds the position of the item whose id equals currentNumber, then walks the bank sizes.
// Example: sizes {10, 20, 15} and position 25 fall in bank 1 (positions 10 to 29), which is button
// 2. A bank past the sixth, or no match, gives 0 (All).
int PresetListContent::bankOfCurrentItem() const
{
    int index = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.getReference (i).id == (int) currentNumber)
        {
            index = i;
            break;
        }

    if (index < 0 || bankSizes.isEmpty())
        return 0;

    int start = 0;
    for (int bank = 0; bank < bankSizes.size(); ++bank)
    {
        const int end = start + bankSizes[bank];
        if (index >= start && index < end)
            return bank < 6 ? bank + 1 : 0;
        start = end;
    }

    return 0;
}

void PresetListContent::selectBank (int button)
{
    for (auto& b : bankButtons)
        if (b != nullptr)
            b->setState (0);

    // A button index with no button still selects its bank; only the highlight is missing.
    if (auto* chosen = getBankButton (button))
        chosen->setState (1);

    currentBankButton = juce::jlimit (0, 6, button);
    // allBanks tells applyFilter() whether to limit the items to one bank's range.
    allBanks = currentBankButton == 0;
    applyFilter (searchText());
    takeListFocus();
}

// Cycles 0 to 6 with wrap-around, skipping missing buttons. Example: stepping up from 6 goes to 0.
// If no other button exists, the loop returns to the start button.
void PresetListContent::stepBank (bool up)
{
    const int start = currentBankButton;
    int b = start;
    do
    {
        b = up ? (b == 6 ? 0 : b + 1) : (b == 0 ? 6 : b - 1);
    } while (b != start && getBankButton (b) == nullptr);

    selectBank (b);
}

void PresetListContent::applyFilter (const juce::String& text)
{
    int first = 0, end = items.size();
    if (! allBanks)
    {
        // Button n shows bank n - 1.
        const int bank = currentBankButton - 1;
        if (! bankSizes.isEmpty())
        {
            first = 0;
            // Example: sizes {10, 20, 15} and button 3 give bank 2, first = 30, end = 45.
            for (int k = 0; k < bank && k < bankSizes.size(); ++k)
                first += bankSizes[k];
            // A bank past the listed sizes gives an empty range.
            end = bank < bankSizes.size() ? first + bankSizes[bank] : first;
        }
        else
        {
            // Without sizes the banks are the unit's: the items are numbered as its presets are.
            first = joinProgramNumber (bank, 0);
            end = first + programsPerBank;
        }
    }

    // Without settings, numbers are searched as well as names.
    const bool numbersToo = services.settings == nullptr || services.settings->searchNumberAndName;
    juce::Array<ScrollableListItem> shown;
    // The range is clamped to the items, so a unit-numbered bank past the list shows only what
    // exists.
    for (int i = juce::jmax (0, first); i < juce::jmin (end, items.size()); ++i)
    {
        const auto& item = items.getReference (i);
        if (text.isEmpty() || (numbersToo && item.firstText.containsIgnoreCase (text)) ||
            item.secondText.containsIgnoreCase (text))
            shown.add (item);
    }

    list->setItems (shown);
    // Marks the current item by its id, not its position in the filtered list.
    list->markById (currentNumber);
}

juce::String PresetListContent::searchText() const
{
    return searchField != nullptr ? searchField->getText() : juce::String();
}

//==============================================================================
void PresetListContent::postResult (int code, std::uint16_t number)
{
    {
        // The result is stored under the lock, then broadcast; listeners read it back with
        // getResult().
        const juce::ScopedLock sl (lock);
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
    // A click within 500 ms of opening belongs to the gesture that opened the list and is ignored.
    if (! MillisecondClock::hasElapsed (openedAt, MillisecondClock::now(), choiceGuardMs))
        return;
    if (cell == nullptr || ! cell->hasText())
        return;
    // When saving, only the opened kind of cell event chooses a target; others are ignored.
    if (mode == saveTo && kind != ScrollableListCell::opened)
        return;

    const auto id = cell->getId();
    // Code 1 with the cell's id; the matching cell is then selected in the list.
    postResult (1, (std::uint16_t) id);
    if (auto* chosen = list->findCellById (id))
        list->setSelected (list->indexOf (chosen), true, true, false);
}

//==============================================================================
void PresetListContent::exportItems()
{
    juce::String folder;
    if (services.settings != nullptr)
        folder = services.settings->mruDirectory;
    // Each item is written as "number,name" on its own line. All items are written, not only the
    // filtered ones.
    ensureExistingFolder (folder);

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::save;
    request.title = "Export List Items";
    request.initialFile = fileAtPath (
        folder.endsWith (juce::File::getSeparatorString()) ? folder : folder + juce::File::getSeparatorString());
    request.patterns = "*.txt";

    const auto file = PromptService::getInstance().chooseFile (request);
    // A cancelled chooser returns a default File, and nothing is written.
    if (file == juce::File())
        return;

    juce::String text;
    for (const auto& item : items)
        text << item.firstText.trim() << "," << item.secondText.trim() << "\n";

    // Through a temporary file: a failed write leaves an existing file as it was, and says why.
    const auto written = writeFileAtomically (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    if (written.failed())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                       file.getFullPathName() + ": " + written.getErrorMessage());
}

//==============================================================================
void PresetListContent::setTitle (const juce::String& text)
{
    // The title is drawn in paint(), so the component must repaint when it changes.
    juce::Component::setTitle (text);
    repaint();
}

void PresetListContent::paint (juce::Graphics& g)
{
    // Save mode uses its own background when it has one. Either image is stretched to
    // changeToBackground's size at the skin position.
    const auto& background = mode == saveTo && saveToBackground.isValid() ? saveToBackground : changeToBackground;
    if (background.isValid())
    {
        g.drawImage (background, positionX, positionY, changeToBackground.getWidth(), changeToBackground.getHeight(), 0,
                     0, background.getWidth(), background.getHeight());
    }
    else if (! skinned)
    {
        const auto dialog = getDialogBounds();
        // The plain look dims the whole component and draws the dialog as a framed dark box.
        g.fillAll (juce::Colour (0x99000000));
        g.setColour (juce::Colour (0xff1a1d23));
        g.fillRect (dialog);
        g.setColour (juce::Colour (0xff454c5a));
        g.drawRect (dialog, 1);
    }

    if (titleVisible)
    {
        g.setColour (titleFontColour);
        // A title size of zero or less keeps the font's own height.
        g.setFont (titleFont.withHeight (titleFontSize > 0.0f ? titleFontSize : titleFont.getHeight()));
        g.drawText (getTitle(), titleBarBounds, juce::Justification::centredLeft, true);
    }
}

bool PresetListContent::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Escape cancels with code 2.
    if (code == juce::KeyPress::escapeKey)
    {
        postResult (2, 0);
        return true;
    }

    // Ctrl with Left or Right steps through the bank buttons.
    if (key.getModifiers().isCtrlDown() && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey))
    {
        stepBank (code == juce::KeyPress::rightKey);
        return true;
    }

    if (code == juce::KeyPress::F3Key && searchField != nullptr)
    {
        // F3 opens the search editor and hides the clear button while typing.
        searchField->openTextEditor();
        showClearButton (false);
        return true;
    }

    return false;
}

void PresetListContent::mouseDown (const juce::MouseEvent& e)
{
    const auto mods = e.mods;
    // Ctrl+Shift+Alt click on the title bar exports the items. The outside-click check below still
    // runs after it.
    if (titleBarBounds.contains (e.getPosition()) && mods.isShiftDown() && mods.isCtrlDown() && mods.isAltDown())
        exportItems();

    // A click outside the dialog cancels with code 2.
    if (! getDialogBounds().contains (e.getPosition()))
        postResult (2, 0);
}

void PresetListContent::applyScale (bool apply)
{
    // Scales this component, then passes the scale to each child widget and the list.
    applyScaleTo (*this, apply);
    passScaleTo ({ bankButtons[0].get(), bankButtons[1].get(), bankButtons[2].get(), bankButtons[3].get(),
                   bankButtons[4].get(), bankButtons[5].get(), bankButtons[6].get(), searchClearButton.get(),
                   pushpin.get(), closeButton.get(), searchField.get(), saveButton.get(), cancelButton.get(),
                   list.get() },
                 false);
}

//==============================================================================
void PresetListContent::showClearButton (bool shown)
{
    if (searchClearButton != nullptr)
        searchClearButton->setVisible (shown);
}

void PresetListContent::takeListFocus()
{
    // Focus is taken only while the list is showing.
    if (list->isShowing())
        list->grabKeyboardFocus();
}

void PresetListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // After any event the list takes keyboard focus back, except while the search field is being
    // edited.
    bool focus = true;

    if (source == list.get())
    {
        const int code = list->getEventCode();
        // Only a press or an open on a cell can choose it; other list events just return focus.
        if (code == QavScrollableListCtrl::cellPressedEvent || code == QavScrollableListCtrl::openEvent)
        {
            auto* cell = list->getFirstSelectedCell();
            int kind = 0;
            bool onImage = false;
            if (cell != nullptr)
                cell->getEvent (kind, onImage);
            chooseCell (cell, kind);
        }
    }
    else if (searchField != nullptr && source == static_cast<juce::ChangeBroadcaster*> (searchField.get()))
    {
        const int code = searchField->getEventCode();
        if (code == QAVEffectParam::textCommittedEvent)
        {
            const auto text = searchField->getText();
            // A committed non-empty search switches to All, so it searches every bank.
            if (text.isNotEmpty() && currentBankButton != 0)
                selectBank (0);
            applyFilter (text);
            showClearButton (true);
        }
        else if (code == QAVEffectParam::selectedEvent)
        {
            showClearButton (false);
            // Editing has started; taking focus for the list would end it.
            focus = false;
        }
        else
        {
            showClearButton (true);
        }
    }
    else if (pushpin != nullptr && source == static_cast<juce::ChangeBroadcaster*> (pushpin.get()))
    {
        // The pushpin's selection event is ignored; its other events copy the toggle into pinned.
        if (pushpin->getEventCode() != QAVEffectParam::selectedEvent)
            pinned = pushpin->getToggleState();
    }
    else
    {
        // A bank button's event selects the bank of that button's index.
        for (size_t i = 0; i < bankButtons.size(); ++i)
            if (bankButtons[i] != nullptr && source == static_cast<juce::ChangeBroadcaster*> (bankButtons[i].get()))
                selectBank ((int) i);
    }

    if (focus)
        takeListFocus();
}

void PresetListContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // Close and Cancel both post code 2.
    if (button == closeButton.get() || button == cancelButton.get())
    {
        postResult (2, 0);
    }
    else if (button == saveButton.get())
    {
        // Save goes through chooseCell() as an open, so the click guard and the empty-cell check
        // still apply.
        chooseCell (list->getFirstSelectedCell(), ScrollableListCell::opened);
    }
    else if (button == searchClearButton.get())
    {
        // Clearing the search shows the whole list again with no text filter.
        if (searchField != nullptr)
            searchField->setText ({});
        applyFilter ({});
    }
}
} // namespace zr4
