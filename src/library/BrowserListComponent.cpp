/*
 * Implements the disk browser pane. The skin is read once to build the search field, its clear
 * button and the cell list. The pane owns the current mode's entries as BrowserEntry objects, and
 * after every change it rebuilds the list's cells from them with rebuildRows. Such changes are
 * sorting, a search, the favourites filter, removal, in-list reordering and taking scan results.
 * Events from the list and the search field arrive through changeListenerCallback; list events
 * then go to handleListEvent, which handles audition, drops, file drops, the context menu and
 * favourite toggling. A cell's id is its entry's running number, and findEntry maps it back to the
 * entry.
 */
#include "library/BrowserListComponent.h"

#include "engine/PresetManager.h"
#include "library/BrowserChooserDlg.h"
#include "library/PresetFileImport.h"
#include "link/CodeNameEntry.h"
#include "link/FileNames.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/PresetManagerSiblings.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/CommandTables.h"
#include "widgets/MenuTables.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QavScrollableListCtrl.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/SystemOpener.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
namespace
{
// A list longer than this is refused by saveSelectionAs unless Shift is held at that moment.
constexpr int maxBankEntries = programsPerBank;
// The most characters the search field accepts.
constexpr int searchLength = 31;

const char* const alertTitle = "ZR4-Edit";
// Shown for any drop on the pane that is not an in-list reorder: from handleDrop for a foreign
// drag and from itemDropped.
const char* const memoryDragRefusal = "Dragging from the memory locations to the Browser is not currently supported.";

// The cells' context menu, in its order; the ids are the browser commands of the same names.
const CommandTableRow contextMenuTable[] = {
    { CommandIds::markFavorites, "Mark selected as Favorite(s)", "", "Browser", 1 },
    { CommandIds::unmarkFavorites, "Unmark selected as Favorite(s)", "", "Browser", 1 },
    { CommandIds::toggleFavorites, "Toggle Mark/Unmark Favorites", "", "Browser", 1 },
    { CommandTableRow::separatorId, "", "", "", 1 },
    { CommandIds::audition, "Audition", "", "Browser", 1 },
    { CommandTableRow::separatorId, "", "", "", 1 },
    { CommandIds::clearSelectedEntries, "Clear selected entries", "", "Browser", 1 },
    { CommandTableRow::separatorId, "", "", "", 1 },
    { CommandIds::showInFolder, "Show in folder", "", "Browser", 1 },
    { CommandTableRow::endId, "", "", "", 0 },
};

// Builds a string of character codes 32 through 126, the printable ASCII range, so that only these
// can be typed into the search field.
juce::String printableCharacters()
{
    juce::String s;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        s << juce::String::charToString (c);
    return s;
}

// Reads the modifier state at the moment of the call, not the state of the event that led to it.
bool shiftHeld()
{
    return juce::ModifierKeys::getCurrentModifiers().isShiftDown();
}

// A dump's model is its first message's model byte.
int modelOfDump (const juce::MemoryBlock& dump)
{
    // Yields 0 when the block is too short to hold the model byte; saveSelectionAs treats 0 as "no
    // model", so such an entry is never written as is.
    return dump.getSize() > (size_t) sysExModelIndex
               ? (int) static_cast<const std::uint8_t*> (dump.getData())[sysExModelIndex]
               : 0;
}

// Only preset and user-cabinet entries that carry bytes count as dumps. .ir and .wav entries, and
// dumps with no data, are never asked for a model.
bool isDumpEntry (const BrowserEntry& entry)
{
    return (entry.code == browserEntryPreset || entry.code == browserEntryUserCab) && ! entry.data.isEmpty();
}
} // namespace

// The skin is read here, so the search field, clear button and list exist, or are known to be
// missing, before the first layout.
BrowserListComponent::BrowserListComponent (const ShellServices& s)
    : services (s)
{
    loadSkin();
}

// Detaches from the list before the members are destroyed, so the list no longer calls back into
// this pane.
BrowserListComponent::~BrowserListComponent()
{
    if (list != nullptr)
        list->removeChangeListener (this);
}

//==============================================================================
void BrowserListComponent::loadSkin()
{
    // With no skin, or no "BrowserList" element, the defaults from the header remain and no search
    // field, clear button or list is made. Every method therefore tests those pointers for null.
    const auto* skin = services.skin;
    const auto* e = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "BrowserList") : nullptr;
    if (e == nullptr)
        return;

    if (const auto* w = skin::findWidget (e, "backgroundFill"))
        backgroundColour = skin::colour (*w, "color");

    if (const auto* w = skin::findWidget (e, "searchBackground"))
    {
        searchBarColour = skin::colour (*w, "color");
        searchBarHeight = skin::integer (*w, "height");
    }

    // The button is added before the search field but kept always on top, so siblings added after
    // it, such as the field, do not cover it.
    searchClear = createDrawableButtonFromSkin (skin, skin::findWidget (e, "searchClear"), "searchClear", this, false);
    if (searchClear != nullptr)
    {
        searchClear->setAlwaysOnTop (true);
        addAndMakeVisible (*searchClear);
    }

    searchField = createReadoutFromSkin (skin, skin::findWidget (e, "searchField"), "searchField", this);
    if (searchField != nullptr)
    {
        // Limits the field to searchLength characters, all of them from the printable ASCII set.
        searchField->setInputRestrictions (searchLength, printableCharacters());
        addAndMakeVisible (*searchField);
    }

    loadListSkin (skin::findWidget (e, "list"));
}

// Without a "list" element no cell list is made; the pane then shows no cells and getNumRows
// returns 0.
void BrowserListComponent::loadListSkin (const juce::XmlElement* e)
{
    if (e == nullptr)
        return;

    const auto* skin = services.skin;
    // The sizes are read first because the fonts are built with them. The fonts are members, not
    // locals, because the list is given their addresses below.
    numbersFontSize = (float) skin::real (*e, "numbersFontSize");
    namesFontSize = (float) skin::real (*e, "namesFontSize");
    numberFont = skin::font (skin, e->getStringAttribute ("fontNumber"), numbersFontSize);
    nameFont = skin::font (skin, e->getStringAttribute ("fontPresetName"), namesFontSize);
    boldFont = skin::font (skin, e->getStringAttribute ("fontBold"), namesFontSize);
    italicFont = skin::font (skin, e->getStringAttribute ("fontItalic"), namesFontSize);
    italicBoldFont = skin::font (skin, e->getStringAttribute ("fontItalicBold"), namesFontSize);

    // An attribute the skin leaves out gives the fallback colour, so skin::colour is only asked
    // for attributes that exist.
    auto colourOr = [e] (const char* attribute, juce::Colour fallback)
    { return skin::isGiven (*e, attribute) ? skin::colour (*e, attribute) : fallback; };
    const juce::Colour blue (0xff0000ff);
    const auto mouseOver = colourOr ("mouseOverColor", blue);
    const auto selection = colourOr ("selectionColor", blue);
    const auto overlapping = colourOr ("overlappingColor", blue);
    const auto numbers = colourOr ("numbersColor", juce::Colour (0xff808080));
    colourOr ("nameSearchMatchColor", blue); // read, and unused: the filter shows only matches
    // Names are black unless the skin's list is dark and says otherwise.
    const auto names = colourOr ("namesColor", juce::Colours::black);
    likeImage = skin::image (*e, "imageLike");

    // The viewport rectangle sets the list's starting bounds; later, resized changes only the
    // width.
    const auto vp = skin::rectangle (*e, "viewportRect");
    list = std::make_unique<QavScrollableListCtrl> (vp.getX(), vp.getY(), vp.getWidth(), vp.getHeight());
    list->layoutMode = QavScrollableListCtrl::fixedColumns;
    list->layoutParameter = 1;
    list->minimumCellWidth = skin::integer (*e, "cellWidth");
    list->minimumCellHeight = skin::integer (*e, "cellHeight");
    list->extraCellWidth = skin::integer (*e, "columnWidthSpacer");
    // A cellWidth of 0 switches the list to autoFit.
    list->autoFit = list->minimumCellWidth == 0;
    list->setImage (likeImage);
    list->setFontAndColour (numbersFontSize, &numberFont, numbers);
    list->setCellFonts (&nameFont, &boldFont, &italicFont, &italicBoldFont, namesFontSize, names);
    list->setCellColours (mouseOver, selection, overlapping);
    // The first description labels drags that start in this list; the accepted description lets
    // cells of the manager land on it. handleDrop then refuses any drop that is not internal.
    list->setDragDescription ("Vyr-Manage Browser");
    list->acceptedDescriptions.add ("Vyr-Manage Cell");
    list->multipleSelection = true;
    list->autoScrollEnabled = true;
    // The pane listens to the list, so the list's events reach changeListenerCallback.
    list->addChangeListener (this);
    addAndMakeVisible (*list);
}

// Looks in the language store first and falls back to the built-in default table when there is no
// store or it lacks the id.
juce::String BrowserListComponent::getText (int textId) const
{
    juce::String text;
    if (services.texts != nullptr && services.texts->getText (textId, text))
        return text;

    return nameForCode (defaultTexts, textId);
}

// The folder is taken by value because ensureExistingFolder may rewrite it before it becomes the
// chooser's start. An empty folder, which comes from missing settings, takes the same path.
juce::File BrowserListComponent::chooseSysExFile (PromptService::FileMode fileMode, int titleId,
                                                  juce::String folder) const
{
    ensureExistingFolder (folder);

    PromptService::FileRequest request;
    request.mode = fileMode;
    request.title = getText (titleId);
    request.initialFile = juce::File (folder);
    request.patterns = "*.syx";
    return PromptService::getInstance().chooseFile (request);
}

// Counts cells, that is, shown entries only; a search or the favourites filter makes this smaller
// than getEntries().size().
int BrowserListComponent::getNumRows() const
{
    return list != nullptr ? list->getNumCells() : 0;
}

int BrowserListComponent::getNumSelectedRows() const
{
    return list != nullptr ? list->getNumSelected() : 0;
}

// A linear search over the current mode's list. It returns null when the entry was removed or the
// id belongs to the other mode's list.
BrowserEntry* BrowserListComponent::findEntry (int runningNumber) const
{
    for (auto* entry : getEntries())
        if (entry->runningNumber == runningNumber)
            return entry;

    return nullptr;
}

// The scan dialog is reached through the PresetManagerSiblings ancestor. Outside one this returns
// null, and the scan methods then do nothing.
BrowserChooserDlg* BrowserListComponent::findScanDialog() const
{
    if (auto* siblings = findParentComponentOfClass<PresetManagerSiblings>())
        return siblings->getDiskBrowser();

    return nullptr;
}

//==============================================================================
void BrowserListComponent::sortAndRefresh (int kind)
{
    // Sorting moves only the owned pointers. compareNatural puts "Amp 2" before "Amp 10". Kind 0
    // keeps the order and only refilters with the field's current text.
    JUCE_ASSERT_MESSAGE_THREAD

    auto& entries = getEntries();
    if (kind == 1)
        std::sort (entries.begin(), entries.end(),
                   [] (const BrowserEntry* a, const BrowserEntry* b) { return a->name.compareNatural (b->name) < 0; });
    else if (kind == 2)
        std::sort (entries.begin(), entries.end(),
                   [] (const BrowserEntry* a, const BrowserEntry* b) { return a->runningNumber < b->runningNumber; });

    rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
}

// rowNumber is the 1-based position in the whole list, hidden entries included, so a filter leaves
// gaps. Example: 12 entries with only rows 3, 7 and 12 matching give largestShown 12, width 2, and
// the cells "03", "07" and "12".
void BrowserListComponent::rebuildRows (const juce::String& searchText)
{
    auto& entries = getEntries();

    int largestShown = 0;
    for (int i = 0; i < entries.size(); ++i)
    {
        auto& entry = *entries.getUnchecked (i);
        entry.rowNumber = i + 1;
        entry.shown = (searchText.isEmpty() || entry.name.containsIgnoreCase (searchText)) &&
                      (! favoritesOnly || entry.favourite != 0);
        if (entry.shown)
            largestShown = entry.rowNumber;
    }

    // The number of digits of the largest shown row number, so all shown numbers pad to the same
    // width.
    const int width = juce::String (largestShown).length();

    juce::Array<ScrollableListItem> items;
    for (const auto* entry : entries)
    {
        if (! entry->shown)
            continue;

        ScrollableListItem item;
        item.firstText = juce::String (entry->rowNumber).paddedLeft ('0', width) + "  ";
        item.secondText = entry->name;
        item.tooltip = entry->path;
        // The running number is the cell's id; findEntry uses it to get from a cell back to its
        // entry.
        item.id = entry->runningNumber;
        item.alternateFont = false;
        item.showImage = entry->favourite != 0;
        // Only in-list reordering (kind 1, with the insert line) is a drop of the pane's own cells.
        item.dropKind3 = false;
        item.dropKind2 = false;
        item.dropKind1 = true;
        item.insertIndicator = true;
        items.add (item);
    }

    // With no list, each entry's rowNumber and shown flag are still brought up to date.
    if (list != nullptr)
        list->setItems (items);
}

//==============================================================================
void BrowserListComponent::openScanDialog (const juce::StringArray& paths, bool append)
{
    auto* dialog = findScanDialog();
    if (dialog == nullptr)
        return;

    // Without a preset manager, the record stays as default-constructed.
    FirmwareVersionInfo record;
    if (services.presets != nullptr)
        services.presets->getFirmwareVersion (record);

    // Scans recurse into subfolders by default when there are no settings.
    const bool recursive = services.settings == nullptr || services.settings->browserRecurseDirectories;
    dialog->open (record, mode, paths, recursive, append);
}

void BrowserListComponent::openSysexFile()
{
    // The chooser starts in the last import folder.
    const auto chosen =
        chooseSysExFile (PromptService::FileMode::open, PROMPT_FILE_IMPORT_TITLE,
                         services.settings != nullptr ? services.settings->mruDirImport : juce::String());
    // A cancelled chooser returns juce::File(), and nothing happens. A chosen file replaces the
    // list, because append is false.
    if (chosen != juce::File())
        openScanDialog (juce::StringArray (chosen.getFullPathName()), false);
}

void BrowserListComponent::takeScanResults()
{
    auto* dialog = findScanDialog();
    if (dialog == nullptr)
        return;

    // Keeps the dialog's recursion choice for the next scan.
    if (services.settings != nullptr)
        services.settings->browserRecurseDirectories = dialog->isRecursive();

    auto& entries = getEntries();
    if (! dialog->isAppend())
        entries.clear();

    // removeAndReturn takes each entry out of the dialog's array without deleting it, so ownership
    // passes to this list and the dialog's list ends up empty.
    auto& found = dialog->getFoundItems();
    while (! found.isEmpty())
        entries.add (found.removeAndReturn (0));

    // The search is cleared and the rows rebuilt without sorting, so every new entry shows, in the
    // order found.
    if (searchField != nullptr)
        searchField->setText ({});
    rebuildRows ({});
}

//==============================================================================
void BrowserListComponent::saveSelectionAs()
{
    // Every entry of the current list is written, selected or not.
    const auto& entries = getEntries();
    if (entries.size() > maxBankEntries && ! shiftHeld())
    {
        PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, alertTitle,
                                                  getText (BROWSER_WARN_BANK_SIZE));
        return;
    }

    auto chosen = chooseSysExFile (PromptService::FileMode::save, BROWSER_TITLE_SAVE_BANK,
                                   services.settings != nullptr ? services.settings->mruDirectory : juce::String());
    if (chosen == juce::File())
        return;
    // A name chosen without the extension gets ".syx" appended.
    if (! chosen.hasFileExtension (".syx"))
        chosen = juce::File (chosen.getFullPathName() + ".syx");

    // A bank file is read for the model of its first message: a member of any other model would be lost on
    // reading, so presets of the pair's other model are converted and what cannot be converted is left out.
    int bankModel = 0;
    // The bank takes the model of the first dump entry. When there is none, bankModel stays 0, no
    // entry matches it, and every entry is counted as left out.
    for (const auto* entry : entries)
        if (isDumpEntry (*entry))
        {
            bankModel = modelOfDump (entry->data);
            break;
        }

    juce::MemoryBlock bank;
    int leftOut = 0;
    for (const auto* entry : entries)
    {
        // .ir and .wav entries get model 0 and so end up in the left-out count.
        const int model = isDumpEntry (*entry) ? modelOfDump (entry->data) : 0;
        if (model != 0 && model == bankModel)
        {
            bank.append (entry->data.getData(), entry->data.getSize());
            continue;
        }

        juce::MemoryBlock converted;
        // Only presets are converted; a cabinet of another model is left out. A conversion counts
        // only when it succeeds and the result reports the bank's model. Example: for a bank of
        // model A, a preset of model B whose conversion fails, or still reports B, is left out.
        if (entry->code == browserEntryPreset && model != 0 &&
            preparePresetDump (entry->data, (std::uint8_t) model, (std::uint8_t) bankModel, converted) &&
            modelOfDump (converted) == bankModel)
            bank.append (converted.getData(), converted.getSize());
        else
            ++leftOut;
    }

    juce::String status;
    // writeBlockToFile reports a failure through a non-empty status. On failure the last folder is
    // not updated and the left-out note is not shown.
    writeBlockToFile (status, chosen.getFullPathName(), bank);
    if (status.isNotEmpty())
    {
        PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, alertTitle, status);
        return;
    }

    if (services.settings != nullptr)
        services.settings->mruDirectory = chosen.getParentDirectory().getFullPathName();

    // The note is shown asynchronously, so the save returns first.
    if (leftOut > 0)
        PromptService::getInstance().showMessageAsync (
            juce::MessageBoxIconType::InfoIcon, alertTitle,
            juce::String (leftOut) + (leftOut == 1 ? " entry was" : " entries were") +
                " left out of the bank: a bank holds presets or cabinets of one model only.");
}

// Reveals one file per selected entry; the context menu offers this only with a single selection.
void BrowserListComponent::showSelectedInFolder()
{
    juce::Array<const BrowserEntry*> selected;
    getSelectedEntries (selected);
    for (const auto* entry : selected)
        SystemOpener::getInstance().reveal (juce::File (entry->path));
}

//==============================================================================
void BrowserListComponent::setFavoriteMark (int mark)
{
    // Each changed cell is refilled in place rather than rebuilt, which keeps the selection. Mode
    // 2 flips every entry on its own, so in a mixed selection some are set and some cleared.
    if (list == nullptr)
        return;

    juce::Array<ScrollableListCell*> cells;
    list->getSelectedCells (cells);
    for (auto* cell : cells)
        if (auto* entry = findEntry (cell->getId()))
        {
            entry->favourite = (std::uint8_t) (mark == 2 ? (entry->favourite != 0 ? 0 : 1) : (mark != 0 ? 1 : 0));
            ScrollableListItem item;
            cell->getItem (item);
            item.showImage = entry->favourite != 0;
            cell->fill (item);
        }

    // With favourites-only on, unmarked entries must leave the list, so the cells are rebuilt and
    // the scroll position captured beforehand is restored.
    if (favoritesOnly && ! cells.isEmpty())
    {
        const auto position = list->getViewport().getViewPosition();
        rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
        restoreScrollPosition (position);
    }
}

// Only entries that are shown are cleared, so an entry hidden by the search text keeps its flag.
void BrowserListComponent::clearFavorites()
{
    for (auto* entry : getEntries())
        if (entry->shown)
            entry->favourite = 0;

    // Turned off so the rebuilt list does not come up empty now that the flags are cleared.
    if (favoritesOnly)
        favoritesOnly = false;

    rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
}

void BrowserListComponent::clearSelectedEntries()
{
    if (list == nullptr)
        return;

    juce::Array<ScrollableListCell*> cells;
    list->getSelectedCells (cells);
    auto& entries = getEntries();
    // Each selected cell's entry is looked up and deleted, since removeObject deletes by default.
    // The cells stay valid for getId until rebuildRows replaces them.
    for (int i = cells.size(); --i >= 0;)
        if (auto* entry = findEntry (cells.getUnchecked (i)->getId()))
            entries.removeObject (entry);

    // The view position is taken before the cells are replaced and then set back.
    const auto position = list->getViewport().getViewPosition();
    rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
    restoreScrollPosition (position);
}

// Deletes only the current mode's entries; the other mode's list stays.
void BrowserListComponent::clearAllEntries()
{
    getEntries().clear();
    rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
}

void BrowserListComponent::restoreScrollPosition (juce::Point<int> position)
{
    if (list != nullptr)
        list->setViewPosition (position);
}

//==============================================================================
void BrowserListComponent::requestAudition()
{
    if (list == nullptr)
        return;

    auto* cell = list->getFirstSelectedCell();
    auto* entry = cell != nullptr ? findEntry (cell->getId()) : nullptr;
    // Nothing is marked or requested when there is no selection, the entry is gone, or its file no
    // longer exists on disk.
    if (entry == nullptr || ! juce::File (entry->path).existsAsFile())
        return;

    list->markById (cell->getId());
    list->scrollToCell (cell);

    {
        // The flag is written under the same lock that getAuditionRequest reads it with.
        const juce::ScopedLock sl (lock);
        auditionRequest = 1;
    }
    // JUCE delivers change messages asynchronously; listeners then read the flag through
    // getAuditionRequest.
    sendChangeMessage();
}

int BrowserListComponent::getAuditionRequest() const
{
    const juce::ScopedLock sl (lock);
    return auditionRequest;
}

// Appends to result without clearing it first, and skips any cell whose entry is gone.
void BrowserListComponent::getSelectedEntries (juce::Array<const BrowserEntry*>& result) const
{
    if (list == nullptr)
        return;

    juce::Array<ScrollableListCell*> cells;
    list->getSelectedCells (cells);
    for (const auto* cell : cells)
        if (const auto* entry = findEntry (cell->getId()))
            result.add (entry);
}

// Removes the marks that requestAudition sets.
void BrowserListComponent::clearMarks()
{
    if (list != nullptr)
        list->clearMarks();
}

// Only the text changes; callers rebuild the cells themselves, as buttonClicked does.
void BrowserListComponent::clearSearchText()
{
    if (searchField != nullptr)
        searchField->setText ({});
}

// The clear button stays hidden until changeListenerCallback receives an event from the field
// other than selectedEvent.
void BrowserListComponent::openSearchEditor()
{
    if (searchField != nullptr)
        searchField->openTextEditor();
    if (searchClear != nullptr)
        searchClear->setVisible (false);
}

//==============================================================================
void BrowserListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Keyboard focus returns to the list after each event, except file drops and the search
    // field's selectedEvent.
    bool focus = true;

    if (list != nullptr && source == list.get())
    {
        const int event = list->getEventCode();
        handleListEvent (event);
        // File drops open the scan dialog, so the list does not take focus after them.
        focus = event != QavScrollableListCtrl::filesOnCellEvent && event != QavScrollableListCtrl::filesOnListEvent;
    }
    else if (searchField != nullptr && source == searchField.get())
    {
        const int event = searchField->getEventCode();
        // A committed search refilters the list without reordering it.
        if (event == QAVEffectParam::textCommittedEvent)
            sortAndRefresh (0);
        if (searchClear != nullptr)
            searchClear->setVisible (event != QAVEffectParam::selectedEvent);
        focus = event != QAVEffectParam::selectedEvent;
    }

    // Focus is grabbed only while the list is on screen.
    if (focus && list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

void BrowserListComponent::handleListEvent (int event)
{
    switch (event)
    {
    // A press or a change of selection auditions only when autoAudition is set; an open event
    // always auditions.
    case QavScrollableListCtrl::cellPressedEvent:
    case QavScrollableListCtrl::selectionEvent:
        if (autoAudition)
            requestAudition();
        break;
    case QavScrollableListCtrl::openEvent:
        requestAudition();
        break;
    // All three drop kinds go to handleDrop, which acts only on dropKind01Event and refuses any
    // drop that is not internal.
    case QavScrollableListCtrl::dropKind2Event:
    case QavScrollableListCtrl::dropKind01Event:
    case QavScrollableListCtrl::dropKind3Event:
        handleDrop();
        break;
    case QavScrollableListCtrl::filesOnCellEvent:
    case QavScrollableListCtrl::filesOnListEvent:
        handleFileDrop (event);
        break;
    case QavScrollableListCtrl::rightReleaseEvent:
        showContextMenu();
        break;
    // Space, or a click on the favourite image, toggles each selected entry.
    case QavScrollableListCtrl::spaceOrImageEvent:
        setFavoriteMark (2);
        break;
    default:
        break;
    }
}

// Reorders entries for an internal drop with insert position 1 (before the target) or 2 (after
// it). Example: A B C D, with B and D dropped after C, becomes A C after the removal; C is at
// index 1, so the insert starts at 2, giving A C B D.
void BrowserListComponent::handleDrop()
{
    if (! list->isInternalDrop())
    {
        refusePaneDrop();
        return;
    }

    juce::Array<int> dragged;
    int dropIndex = -1;
    const int side = list->getInsertPosition();
    if (list->getEventCode() != QavScrollableListCtrl::dropKind01Event || (side != 1 && side != 2) ||
        ! list->getDraggedIndices (dragged, dropIndex))
        return;

    auto* targetCell = list->getCell (dropIndex);
    auto* target = targetCell != nullptr ? findEntry (targetCell->getId()) : nullptr;
    if (target == nullptr)
        return;

    auto& entries = getEntries();
    juce::Array<BrowserEntry*> moved;
    for (auto index : dragged)
        if (auto* cell = list->getCell (index))
            if (auto* entry = findEntry (cell->getId()); entry != nullptr && entry != target)
                moved.add (entry);

    for (auto* entry : moved)
        entries.removeObject (entry, false);

    // The target's index is taken after the removal, because removing entries before it shifts it.
    int insertAt = entries.indexOf (target) + (side == 2 ? 1 : 0);
    for (auto* entry : moved)
        entries.insert (insertAt++, entry);

    rebuildRows (searchField != nullptr ? searchField->getText() : juce::String());
}

// Files dropped on a cell are read from that cell, and files dropped on the list background from
// the list. Holding Shift appends the scan results instead of replacing the list.
void BrowserListComponent::handleFileDrop (int event)
{
    juce::StringArray files;
    if (event == QavScrollableListCtrl::filesOnCellEvent)
    {
        if (auto* cell = list->getCell (list->getDropIndex()))
            cell->getDroppedFiles (files);
    }
    else
    {
        list->getDroppedFiles (files);
    }

    if (! files.isEmpty())
        openScanDialog (files, shiftHeld());
}

// The alert is shown asynchronously, so the drop callback returns before it appears.
void BrowserListComponent::refusePaneDrop()
{
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, alertTitle,
                                                   memoryDragRefusal);
}

// Audition and Show in folder need exactly one selected row; the other items need at least one.
// Example: with two rows selected, those two items are greyed out. Shortcut text comes from the
// default key table.
void BrowserListComponent::showContextMenu()
{
    const int n = getNumSelectedRows();
    const KeyTableRow* keys = getDefaultKeyTable();

    juce::PopupMenu menu;
    for (const auto* row = contextMenuTable; row->id != CommandTableRow::endId; ++row)
    {
        if (row->id == CommandTableRow::separatorId)
        {
            menu.addSeparator();
            continue;
        }

        juce::PopupMenu::Item item (row->name);
        item.itemID = row->id;
        item.isEnabled = row->id == CommandIds::audition || row->id == CommandIds::showInFolder ? n == 1 : n >= 1;
        juce::KeyPress key;
        if (findIdPairEntry (keys, row->id, &key))
            item.shortcutKeyDescription = key.getTextDescriptionWithIcons().trim();
        menu.addItem (item);
    }

    // Any other result, including a dismissed menu, runs nothing.
    switch (PromptService::getInstance().showMenu (menu, juce::PopupMenu::Options()))
    {
    case CommandIds::markFavorites:
        setFavoriteMark (1);
        break;
    case CommandIds::unmarkFavorites:
        setFavoriteMark (0);
        break;
    case CommandIds::toggleFavorites:
        setFavoriteMark (2);
        break;
    case CommandIds::audition:
        requestAudition();
        break;
    case CommandIds::clearSelectedEntries:
        clearSelectedEntries();
        break;
    case CommandIds::showInFolder:
        showSelectedInFolder();
        break;
    default:
        break;
    }
}

//==============================================================================
void BrowserListComponent::buttonClicked (juce::Button* button)
{
    // Only the search clear button is handled here.
    if (button != searchClear.get())
        return;

    // The rows are rebuilt with an empty text directly instead of reading it back from the field.
    clearSearchText();
    rebuildRows ({});
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

bool BrowserListComponent::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Without a selection, Delete and Backspace fall through to return false, so other components
    // can handle the key.
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && getNumSelectedRows() > 0)
    {
        clearSelectedEntries();
        return true;
    }

    if (code == juce::KeyPress::F3Key && key.getModifiers().isShiftDown())
    {
        openSearchEditor();
        return true;
    }

    return false;
}

// Matching drags are accepted only so that itemDropped can refuse them with the alert; the pane
// never takes their content.
bool BrowserListComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return details.sourceComponent != nullptr && acceptedDescriptions.contains (details.description.toString());
}

void BrowserListComponent::itemDropped (const SourceDetails&)
{
    refusePaneDrop();
}

//==============================================================================
void BrowserListComponent::paint (juce::Graphics& g)
{
    // Fills the background, then a search bar strip across the full width at the top, with the
    // skin's height.
    g.fillAll (backgroundColour);
    g.setColour (searchBarColour);
    g.fillRect (0, 0, getWidth(), searchBarHeight);
}

void BrowserListComponent::resized()
{
    // Only the width follows the pane; x, y and height keep the values from viewportRect.
    if (list != nullptr)
        list->setBounds (list->getX(), list->getY(), getWidth(), list->getHeight());
}

// The pane follows apply while the search field, clear button and list are always passed false.
// Any of the three may be null when the skin lacks it.
void BrowserListComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    passScaleTo ({ searchField.get(), searchClear.get(), list.get() }, false);
}
} // namespace zr4
