/*
 * Browses exchange search results for presets and cabs, with one result table per side and only
 * the current side's table showing. The widgets are built from the skin section, and every click,
 * editor or change broadcast is routed to a handler. Each handler asks ExchangeSession to search,
 * then pushes the stored results into the showing table, its count label, the pagination strip and
 * the details pane. The session owns each side's search state (page number, page size, filter
 * text), and the dialog reads and rewrites it as the user pages or resizes pages. While shown, the
 * dialog listens to the preset manager and queues its notifications for an async update, and most
 * handlers end in reportWarning so a session warning surfaces once.
 */
#include "library/VyrChangeDlg.h"

#include "engine/PresetManager.h"
#include "library/VyrChangeDetailsComponent.h"
#include "library/VyrChangeTableListBox.h"
#include "library/VyrChangeWindow.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaginationComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Character appended after the page-size number on the results-per-page button; see pageSizeLabel.
const juce::juce_wchar dropDownMark = 214;

// Skin widget names that buildWidget creates as drawable buttons with this dialog as their
// listener, so buttonClicked dispatches on these same strings.
const char* const drawableButtonNames[] = { "closeSmallX",
                                            "helpSearch",
                                            "searchBackground",
                                            "searchFieldsBackground",
                                            "searchSetupsBackground",
                                            "tabPreset",
                                            "tabPresetBack",
                                            "tabCab",
                                            "tabCabBack",
                                            "iconPresets",
                                            "iconCabs",
                                            "filterBackground" };

// Skin widget names that buildWidget creates as label components; matching is exact string
// equality against the element's "name" attribute.
const char* const labelNames[] = { "labelSearchText",
                                   "labelClearSearchText",
                                   "labelSearchFields",
                                   "labelSearchSetups",
                                   "labelTabPresets",
                                   "labelTabCabs",
                                   "labelTabNumPresets",
                                   "labelTabNumCabs",
                                   "labelTabOverlayPreset",
                                   "labelTabOverlayCab",
                                   "labelFilterResults",
                                   "labelResultsPerPage",
                                   "labelFilterText",
                                   "labelClearFilterText",
                                   "labelColumnHeaderId",
                                   "labelColumnHeaderName",
                                   "labelColumnHeaderGenre",
                                   "labelColumnHeaderArtist",
                                   "labelColumnHeaderFW",
                                   "labelColumnHeaderDate",
                                   "labelColumnHeaderAuthor",
                                   "labelColumnHeaderTimbrix",
                                   "labelColumnHeaderDownloads",
                                   "labelTableListBoxHeaderOverlay" };

// Labels a click acts on.
const char* const clickableLabels[] = { "labelSearchText",   "labelClearSearchText",  "labelSearchFields",
                                        "labelSearchSetups", "labelTabOverlayPreset", "labelTabOverlayCab",
                                        "labelFilterText",   "labelClearFilterText" };

// Message body that showHelp displays when the "helpSearch" button is clicked.
const char* const helpText =
    "The \"Setup\" filter helps you to focus on those presets best-suited for how you use your Vyr-Fx.\n\n"
    "Direct/FRFR presets (like all of the Factory presets) are designed for \"full-range flat-response\" systems "
    "such as studio monitors, PAs, headphones, etc.\n\n"
    "Power Amp + Cab presets use real power amps and guitar speakers.\n\n"
    "4-Cable Method (aka, 4CM) presets require a special setup with connectors both in front of and in the effects "
    "loop of a real amp.\n\n"
    "FX Loop presets in the loop of a real amp. A loop may be SERIES or PARALLEL and the preset needs to be built "
    "accordingly.\n\n"
    "Guitar Amp Input presets should be used in front of a (real) head or combo. Guitar->Vyr-Fx->Amp Input.\n\n"
    "Other setups also exist (e.g. combinations of the above).\n\n"
    "The Vyr-Fx II manual (chapter three) includes more information about setups.\n\n"
    "\"Cab\" search results ignore the settings of this filter.";

// Index into tables for a side: the cabs side gives 1 and any other value gives 0, which is why
// getTable resolves exchangeShowingSide before calling this.
int tableIndex (int side)
{
    return side == exchangeCabsSide ? 1 : 0;
}

// The label and the clear label an editor stands in for while it is open. An array, not a conditional between
// two braced lists: the lists' elements would not outlive the condition.
std::array<const char*, 2> editorLabels (bool search)
{
    // openEditor hides this pair while an editor is open and endEdit shows it again, so both must
    // agree on which pair belongs to which editor.
    if (search)
        return { "labelSearchText", "labelClearSearchText" };
    return { "labelFilterText", "labelClearFilterText" };
}
} // namespace

//==============================================================================
VyrChangeDlg::VyrChangeDlg (const Services& servicesToUse)
    : services (servicesToUse)
{
    // Runs before loadSkin, so the widget updates inside showResetState find no widgets,
    // pagination or tables yet. Only the session and pending state are actually reset here, and
    // loadSkin then sets the initial widget state itself.
    resetSearchState (true);
    loadSkin();

    // Created after loadSkin, so this popup and the preset chooser are added after every skin
    // widget and start hidden; closeDialog hides them again if they are open.
    easySetupDialog = std::make_unique<CabEasySetupDlg> (services.skin);
    easySetupDialog->addChangeListener (this);
    addChildComponent (*easySetupDialog);

    presetChooser = std::make_unique<PresetListContent> (
        PresetListContent::Services{ services.skin, services.controls, services.settings });
    addChildComponent (*presetChooser);

    // The dialog starts hidden and disabled; setConnectedUnit is what shows and enables it.
    setWantsKeyboardFocus (true);
    setVisible (false);
    setEnabled (false);
}

VyrChangeDlg::~VyrChangeDlg()
{
    // Dropping the queued update and unregistering from the preset manager come first, so no
    // notification reaches a dialog that is being torn down.
    cancelPendingUpdate();
    followPresetManager (false);
    // The owned children go before widgets, which is cleared last because searchEditor,
    // filterEditor, tables, splitter and the button pointers all point into it.
    presetChooser.reset();
    easySetupDialog.reset();
    details.reset();
    pagination.reset();
    widgets.clear();
}

void VyrChangeDlg::loadSkin()
{
    // With no skin or no "VyrChangeDlg" section the dialog keeps no widgets and no pagination, and
    // every later use checks those pointers for null.
    auto* section = services.skin != nullptr ? skin::findChild (services.skin->getSkinRoot(), "VyrChangeDlg") : nullptr;
    if (section == nullptr)
        return;

    const auto bounds = skin::rectangle (*section, "backgroudBounds");
    setBounds (bounds);
    setDesignBounds (bounds);
    background = skin::image (*section, "backgroundVyrChange");
    logo = skin::image (*section, "logoVyrChange");
    logoRect = { skin::integer (*section, "logoPositionX"), skin::integer (*section, "logoPositionY"),
                 skin::integer (*section, "logoWidth"), skin::integer (*section, "logoHeight") };

    // Skin order is drawing order: the column captions sit under the tables' headers.
    for (auto* e : section->getChildWithTagNameIterator ("Widget"))
        buildWidget (*e, e->getStringAttribute ("name"));

    // The initial count of 0 items at 15 per page matches the "15" that the page-size button is
    // given below.
    pagination =
        std::make_unique<QAVPaginationComponent> (services.skin, skin::findChild (section, "PaginationWidget"));
    pagination->addChangeListener (this);
    pagination->setItemCount (0, 15);
    addChildComponent (*pagination);

    // Initial faces match showSide for the presets side: the presets tab and the cab tab's back
    // face stay visible.
    for (auto* name : { "tabPresetBack", "tabCab" })
        if (auto* c = findWidget (name))
            c->setVisible (false);
    // The header overlay is shown only while controls are disabled; see setControlsEnabled.
    if (auto* overlay = findWidget ("labelTableListBoxHeaderOverlay"))
        overlay->setVisible (false);
    if (pageSizeButton != nullptr)
        pageSizeButton->setLabelText (pageSizeLabel (15));
    // Only the presets table starts visible, and showingTable, the table that selectedRow and
    // selectRow act on, points at it.
    if (tables[1] != nullptr)
        tables[1]->setVisible (false);
    showingTable = tables[0];
    if (splitter != nullptr)
        splitter->setPositionRatio (splitter->defaultRatio, false);
    if (details != nullptr)
        details->showCabControls (false);
    // The search editor is still empty here, so the label gets the default text and colour read in
    // buildWidget.
    showSearchText();
}

void VyrChangeDlg::buildWidget (const juce::XmlElement& e, const juce::String& name)
{
    // Names the widget, adds it as a visible child, transfers ownership to widgets and returns the
    // raw pointer; a null factory result adds nothing and returns null.
    auto add = [this, &name] (std::unique_ptr<juce::Component> widget) -> juce::Component*
    {
        if (widget == nullptr)
            return nullptr;
        auto* raw = widget.get();
        raw->setName (name);
        addAndMakeVisible (*raw);
        widgets.push_back (std::move (widget));
        return raw;
    };

    const auto* skin = services.skin;

    // The name lists are checked in order and the first match wins, so a name must appear in only
    // one list to get its intended type.
    for (auto* drawable : drawableButtonNames)
        if (name == drawable)
        {
            add (createDrawableButtonFromSkin (skin, &e, name, this, false));
            return;
        }

    for (auto* labelName : labelNames)
        if (name == labelName)
        {
            // A clickable label broadcasts to this dialog, and changeListenerCallback passes it to
            // onLabelClicked, which dispatches on the same names.
            auto* label = static_cast<QAVLabelComponent*> (add (createLabelFromSkin (skin, &e, name)));
            for (auto* clickable : clickableLabels)
                if (name == clickable)
                {
                    label->clickable = true;
                    label->addChangeListener (this);
                }

            // The search label's element also carries the placeholder text and the two colours
            // that showSearchText switches between.
            if (name == "labelSearchText")
            {
                searchDefaultText = e.getStringAttribute ("defaultText");
                searchDefaultColour = skin::colour (e, "defaultTextColor");
                searchTextColour = skin::colour (e, "fontColor");
            }
            return;
        }

    if (name == "editSearchTerms" || name == "editFilterTerms")
    {
        // Both editors start hidden; openEditor shows one in place of its labels, and this
        // listener routes return, escape and focus loss to endEdit.
        auto* editor = static_cast<juce::TextEditor*> (add (createTextEditorFromSkin (skin, &e, name)));
        if (editor == nullptr)
            return;
        editor->addListener (this);
        editor->setVisible (false);
        (name == "editSearchTerms" ? searchEditor : filterEditor) = editor;
    }
    else if (name == "btnSearch" || name == "btnResultsPerPage")
    {
        // changeListenerCallback recognises these two buttons by comparing the broadcast source
        // with the stored pointers.
        auto* button = static_cast<QAVPaintedButton*> (add (createPaintedButtonFromSkin (skin, &e)));
        button->addChangeListener (this);
        (name == "btnSearch" ? searchButton : pageSizeButton) = button;
    }
    else if (name == "searchHeader")
    {
        // The search header is not a component; paint draws this image into the stored rectangle.
        searchHeaderImage = skin::image (e, "image");
        searchHeaderRect = { skin::integer (e, "positionX"), skin::integer (e, "positionY"), skin::integer (e, "width"),
                             skin::integer (e, "height") };
    }
    else if (name == "tableListBoxPresets" || name == "tableListBoxCabs")
    {
        // The table is owned through widgets, and tables keeps a raw pointer in slot 1 for cabs
        // and slot 0 for presets, matching tableIndex.
        auto table = std::make_unique<VyrChangeTableListBox> (&e, skin);
        table->setBounds (skin::rectangle (e, "bounds"));
        auto& scrollbar = table->getViewport()->getVerticalScrollBar();
        juce::ignoreUnused (scrollbar);
        table->getViewport()->setScrollBarThickness (skin::integer (e, "scrollbarThickness"));
        table->getViewport()->setSingleStepSizes (skin::integer (e, "scrollbarStepSizeX"),
                                                  skin::integer (e, "scrollbarStepSizeY"));
        if (skin::isGiven (e, "backgroundColor"))
            table->setColour (juce::ListBox::backgroundColourId, skin::colour (e, "backgroundColor"));
        // Both tables broadcast here, but onTableEvent ignores every table except showingTable.
        table->addChangeListener (this);
        tables[name == "tableListBoxCabs" ? 1 : 0] = table.get();
        add (std::move (table));
    }
    else if (name == "saveBubble")
    {
        // Only the style values are stored for this element; no component is created for it.
        saveBubbleStyle.fontSize = (float) skin::real (e, "fontSize");
        saveBubbleStyle.font = skin::font (services.skin, e.getStringAttribute ("font"), saveBubbleStyle.fontSize);
        saveBubbleStyle.textColour = skin::colour (e, "fontColor");
        saveBubbleStyle.backgroundColour = skin::colour (e, "backgroundColor");
        saveBubbleStyle.popTimeMs = skin::integer (e, "bubblePopTime");
    }
    else if (name == "scrollbarBackground")
    {
        // Drawn by paint as a plain filled rectangle behind the tables' scrollbars.
        scrollbarBackgroundRect = skin::rectangle (e, "bounds");
        scrollbarBackgroundColour = skin::colour (e, "color");
    }
    else if (name == "windowSplitter")
    {
        // Splitter moves reach onSplitterMoved, which resizes the tables above it and the details
        // pane below it.
        splitter = static_cast<QAVWindowSplitter*> (add (createWindowSplitterFromSkin (&e)));
        splitter->addChangeListener (this);
    }
    else if (name == "detailsComponent")
    {
        // The details pane is owned by its own pointer rather than widgets, so findWidget never
        // returns it, and setControlsEnabled enables it separately.
        details = std::make_unique<VyrChangeDetailsComponent> (skin, skin::rectangle (e, "bounds"));
        details->addChangeListener (this);
        addAndMakeVisible (*details);
    }
}

// Linear search by component name that returns the first match, or null when no widget has that
// name.
juce::Component* VyrChangeDlg::findWidget (const juce::String& name) const
{
    for (auto& w : widgets)
        if (w->getName() == name)
            return w.get();

    return nullptr;
}

QAVLabelComponent* VyrChangeDlg::findLabel (const juce::String& name) const
{
    // The dynamic_cast gives null when the name belongs to a widget that is not a label, as well
    // as when the name is absent.
    return dynamic_cast<QAVLabelComponent*> (findWidget (name));
}

VyrChangeTableListBox* VyrChangeDlg::getTable (int side) const
{
    // exchangeShowingSide resolves to whichever table is currently shown; any other side maps
    // through tableIndex.
    if (side == exchangeShowingSide)
        return showingTable;
    return tables[(size_t) tableIndex (side)];
}

juce::String VyrChangeDlg::pageSizeLabel (int size)
{
    // A size of 1 is shown as "All", matching showSide and applyPageSize, which treat a page size
    // of 1 as a single page. Sizes below 100 get two spaces before the mark and larger ones one,
    // so 15 gives "15", two spaces and the mark, while 100 gives "100", one space and the mark.
    const auto number = size == 1 ? juce::String ("All") : juce::String (size);
    return number + (size < 100 ? "  " : " ") + juce::String::charToString (dropDownMark);
}

//==============================================================================
void VyrChangeDlg::setConnectedUnit (const FirmwareVersionInfo& version, std::uint8_t model, int offset)
{
    // Must run on the message thread, since it touches components and listener registration.
    JUCE_ASSERT_MESSAGE_THREAD
    unitVersion = version;
    unitModel = model;
    displayOffset = offset;
    if (services.settings != nullptr)
        session.setOrigin (services.settings->getExchangeOrigin());

    // Only the first open with a session that has not searched runs both searches and selects row
    // 0 in each table; later opens keep the earlier results and selections.
    if (! session.hasSearched())
    {
        runSearch (1, exchangeCabsSide, true);
        runSearch (1, exchangePresetsSide, true);
        for (auto* table : tables)
            if (table != nullptr)
                table->selectRow (0);
        refreshDetails();
        refreshIndexLabel();
    }

    // Listening to the preset manager starts only once the dialog is shown; followPresetManager
    // ignores a repeat call.
    setEnabled (true);
    setVisible (true);
    followPresetManager (true);
}

void VyrChangeDlg::closeDialog()
{
    // Hiding happens first. Listening continues past this point while a preset store is running,
    // and releaseStoreHolds ends it once the store is over.
    setEnabled (false);
    setVisible (false);

    // A store under way keeps the browser listening until it ends, so its holds are lifted.
    if (! pending.presetSendActive)
        followPresetManager (false);

    if (presetChooser != nullptr && presetChooser->isVisible())
        presetChooser->closeList();
    // An open cab setup popup is hidden and given the cancelled result, so its owner sees the
    // close as a cancel.
    if (easySetupDialog != nullptr && easySetupDialog->isVisible())
    {
        easySetupDialog->setVisible (false);
        easySetupDialog->setResult (CabEasySetupDlg::cancelled);
    }

    // A partial end: pending actions are cleared, but the queried cab block, the skip-audition
    // flag and a running store's flag survive.
    endChains (false);
}

void VyrChangeDlg::linkDropped()
{
    // Holds from a running store are lifted before the full reset, because endChains (true)
    // discards the store flag that releaseStoreHolds checks.
    releaseStoreHolds();
    resetSearchState (true);
}

void VyrChangeDlg::followPresetManager (bool follow)
{
    // Repeating the current state does nothing, so the dialog is never registered twice or removed
    // when not registered; with no preset manager nothing happens.
    if (services.presets == nullptr || follow == followingPresets)
        return;

    followingPresets = follow;
    if (follow)
        services.presets->addChangeListener (this);
    else
        services.presets->removeChangeListener (this);
}

void VyrChangeDlg::setControlsEnabled (bool enabled)
{
    // Tables and the splitter stay enabled as components, and the tables get setTableEnabled
    // instead; the overlay is also skipped because its visibility is set below.
    for (auto& w : widgets)
        if (w->getName() != "labelTableListBoxHeaderOverlay" &&
            dynamic_cast<VyrChangeTableListBox*> (w.get()) == nullptr &&
            dynamic_cast<QAVWindowSplitter*> (w.get()) == nullptr)
            w->setEnabled (enabled);

    for (auto* table : tables)
        if (table != nullptr)
            table->setTableEnabled (enabled);
    if (pagination != nullptr)
        pagination->setEnabled (enabled);
    if (details != nullptr)
        details->setPaneEnabled (enabled);
    if (auto* overlay = findWidget ("labelTableListBoxHeaderOverlay"))
        overlay->setVisible (! enabled);
}

void VyrChangeDlg::resetSearchState (bool full)
{
    // A full reset clears the session's search state and the remembered filter, so the next filter
    // edit counts as a change. It also discards every pending action, including the store flag,
    // and shows the presets side.
    if (full)
    {
        session.resetSearchState();
        rememberedFilter.clear();
        endChains (true);
        showResetState();
    }
    else
    {
        endChains (false);
    }
}

void VyrChangeDlg::endChains (bool full)
{
    // A store that still runs keeps its flag: its 107 (or failure) lifts the holds.
    const bool storing = pending.presetSendActive && ! full;
    // Assigning a default PendingActions clears every pending field, and the three values copied
    // first are put back as set out below. For example, with full false and a store running,
    // presetSendActive stays true and the queried cab block and skip flag are restored. With full
    // true, all three end up at their defaults.
    const auto queried = pending.queriedCabBlock;
    const auto skip = pending.skipNextAutoAudition;
    pending = PendingActions();
    pending.presetSendActive = storing;
    if (! full)
    {
        pending.queriedCabBlock = queried;
        pending.skipNextAutoAudition = skip;
    }
    easySetup.dontShowAgain = 1;
    chooserKind = 0;
}

void VyrChangeDlg::releaseStoreHolds()
{
    // The preset manager's two blocking flags are zeroed only when this dialog had a store
    // running, so holds set by others are left alone.
    if (pending.presetSendActive && services.presets != nullptr)
    {
        services.presets->resyncBlocked = 0;
        services.presets->presetLoadBlocked = 0;
    }
    pending.presetSendActive = false;
    // closeDialog kept listening for a running store; once the holds are lifted, a hidden dialog
    // stops listening.
    if (! isVisible())
        followPresetManager (false);
}

void VyrChangeDlg::showResetState()
{
    // The reset state as a click on the presets tab shows it; the search field keeps its terms.
    showSide (exchangePresetsSide);
    if (auto* label = findLabel ("labelSearchFields"))
        label->setText (nameForCode (exchangeFieldChoices, 1), juce::dontSendNotification);
    if (auto* label = findLabel ("labelSearchSetups"))
        label->setText (nameForCode (exchangeSetupChoices, 1), juce::dontSendNotification);
}

//==============================================================================
void VyrChangeDlg::runSearch (int page, int side, bool selectFirstRow)
{
    // Negative pages are ignored. previousItem and nextItem pass 0 after they have already changed
    // the side's stored pageNumber.
    if (page < 0)
        return;

    juce::MouseCursor::showWaitCursor();

    ExchangeSession::SearchInputs inputs;
    // Terms come from the editors even while they are hidden; an editor absent from the skin
    // contributes empty text.
    inputs.terms = searchEditor != nullptr ? searchEditor->getText() : juce::String();
    inputs.filterText = filterEditor != nullptr ? filterEditor->getText() : juce::String();
    inputs.modelCode = unitModel;

    // outcome.side is the side the session actually searched, and results reach the table only
    // when the session reports the request as sent.
    const auto outcome = session.runSearch (page, side, inputs);
    if (outcome.sent)
    {
        if (auto* table = getTable (outcome.side))
        {
            // The results lock is held while the table reads the stored results; refreshIndexLabel
            // takes the same lock to count them.
            const juce::ScopedLock sl (session.getResultsLock());
            table->setResults (session.getStoredResults (outcome.side), selectFirstRow);
        }

        // Row 0 may have been selected already, so no selection change would bring the new page's item.
        if (outcome.side == session.getShowingSide())
            refreshDetails();

        // Turns a total of 42 into "(42)" on that side's tab count label.
        setCountLabel (outcome.side, outcome.totalResults);
        if (pagination != nullptr)
        {
            // Pagination is recomputed from this outcome's item count and page size, then its
            // buttons are laid out and redrawn.
            pagination->setItemCount (outcome.pagingItemCount, outcome.pagingPageSize);
            pagination->layoutPageButtons();
            pagination->updatePageButtons();
        }
    }

    juce::MouseCursor::hideWaitCursor();
}

void VyrChangeDlg::setCountLabel (int side, int total)
{
    if (auto* label = findLabel (side == exchangeCabsSide ? "labelTabNumCabs" : "labelTabNumPresets"))
        label->setText ("(" + juce::String (total) + ")", juce::dontSendNotification);
}

void VyrChangeDlg::setPagingPage (int page)
{
    // Without a pagination widget there is nothing to move, and the session's stored page number
    // is left untouched.
    if (pagination == nullptr)
        return;

    pagination->setCurrentPage (page);
    pagination->layoutPageButtons();
    pagination->updatePageButtons();
}

void VyrChangeDlg::searchBothSides()
{
    // The hidden side is searched first and the showing side last, because each runSearch rewrites
    // pagination. The strip therefore ends up describing the showing side; for example, with
    // presets showing, cabs run first and presets last.
    const int showing = session.getShowingSide();
    runSearch (1, showing == exchangePresetsSide ? exchangeCabsSide : exchangePresetsSide, true);
    runSearch (1, showing, true);
    setPagingPage (1);
    refreshIndexLabel();
}

void VyrChangeDlg::runFilterSearch()
{
    // Reruns only the showing side from page 1, since each side keeps its own filter text.
    runSearch (1, exchangeShowingSide, true);
    setPagingPage (1);
}

void VyrChangeDlg::reportWarning()
{
    // takeWarning hands the warning over, so each warning is shown once; an empty string means
    // there is nothing to report.
    const auto warning = session.takeWarning();
    if (warning.isNotEmpty())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Vyr-Change", warning);
}

int VyrChangeDlg::selectedRow() const
{
    // Returns -1 when no table is showing or nothing is selected, and the callers treat -1 as no
    // item.
    return showingTable != nullptr ? showingTable->getSelectedRow() : -1;
}

void VyrChangeDlg::selectRow (int row)
{
    if (showingTable != nullptr)
        showingTable->selectRow (row);
}

void VyrChangeDlg::refreshDetails()
{
    if (details == nullptr)
        return;

    const int side = session.getShowingSide();
    // The item is looked up by the showing side and the selected row. If there is none, including
    // for row -1, the pane is cleared; otherwise it gets the cab or the preset view.
    if (const auto* item = session.findItem (side, selectedRow()))
    {
        if (side == exchangeCabsSide)
            details->showCabItem (*item);
        else
            details->showPresetItem (*item);
    }
    else
    {
        details->clearItem();
    }
}

void VyrChangeDlg::refreshIndexLabel()
{
    if (details == nullptr)
        return;

    const int side = session.getShowingSide();
    const int total = session.getTotalResults (side);
    // With no results the label reads "0 of 0". A selected row that lies outside the stored page
    // gives empty text instead.
    if (total < 1)
        return details->setIndexText ("0 of 0");

    const int row = selectedRow();
    int entries = 0;
    {
        const juce::ScopedLock sl (session.getResultsLock());
        entries = session.getNumStoredResults (side);
    }

    if (row < 0 || row >= entries)
        return details->setIndexText ({});

    // The page comes from the pagination widget, not the session. Page 3 at 15 per page with row 4
    // selected gives 2 * 15 + 4 + 1 = 35, shown as "35 of 120" when the total is 120. With "All"
    // the size is 1 and the page 1, so the index is just the row plus 1.
    const int page = pagination != nullptr ? pagination->getCurrentPage() : 1;
    const int index = (page - 1) * session.getSearchState (side).itemsPerPage + row + 1;
    details->setIndexText (juce::String (index) + " of " + juce::String (total));
}

//==============================================================================
void VyrChangeDlg::switchTab (int side)
{
    // The session side and the widgets change only when the side differs, but the index label and
    // details are refreshed on every call.
    if (side != session.getShowingSide())
    {
        session.setShowingSide (side);
        showSide (side);
    }

    refreshIndexLabel();
    refreshDetails();
}

void VyrChangeDlg::showSide (int side)
{
    const auto& state = session.getSearchState (side);
    // The side's own filter text is restored into the hidden editor and its label; passing false
    // to setText sends no change message to the editor's listeners.
    if (filterEditor != nullptr)
        filterEditor->setText (state.filterText, false);
    if (auto* label = findLabel ("labelFilterText"))
        label->setText (state.filterText, juce::dontSendNotification);
    if (pageSizeButton != nullptr)
        pageSizeButton->setLabelText (pageSizeLabel (state.itemsPerPage));

    if (pagination != nullptr)
    {
        const int total = session.getTotalResults (side);
        // For "All", stored as a page size of 1, the page size is set to the total, so everything
        // fits on one page.
        pagination->setItemCount (total, state.itemsPerPage == 1 ? total : state.itemsPerPage);
        setPagingPage (state.pageNumber);
    }

    const bool cabs = side == exchangeCabsSide;
    // Each tab has a front and a back face, and exactly one face of each tab is visible for the
    // chosen side.
    for (const auto& [name, shown] : { std::pair<const char*, bool>{ "tabPreset", ! cabs },
                                       { "tabCabBack", ! cabs },
                                       { "tabPresetBack", cabs },
                                       { "tabCab", cabs } })
        if (auto* c = findWidget (name))
            c->setVisible (shown);

    if (details != nullptr)
        details->showCabControls (cabs);

    // showingTable is switched last, after visibility, so later selection calls act on the table
    // that is now on screen.
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i] != nullptr)
            tables[i]->setVisible ((int) i == tableIndex (side));
    showingTable = tables[(size_t) tableIndex (side)];
}

void VyrChangeDlg::applyPageSize (int size)
{
    const int side = session.getShowingSide();
    auto& state = session.getSearchState (side);
    const int page = pagination != nullptr ? pagination->getCurrentPage() : 1;
    // Zero-based position of the selected item across all pages, with no selection counted as row
    // 0. For example, page 3 at 15 per page with row 4 selected gives 34.
    const int absolute = juce::jmax (0, selectedRow()) + (page - 1) * state.itemsPerPage;

    state.itemsPerPage = size;
    // Keeps the same item in view across the size change. With absolute 34, a new size of 50 gives
    // page 1, row 34; a size of 10 gives page 4, row 34 - 30 = 4; and "All" gives page 1, row 34.
    state.pageNumber = size == 1 ? 1 : absolute / size + 1;
    if (pageSizeButton != nullptr)
        pageSizeButton->setLabelText (pageSizeLabel (size));

    // Before any search only the stored state and the button label change; the next search uses
    // them.
    if (! session.hasSearched())
        return;

    // The selectRow below fires a selection event. This flag makes onTableEvent skip auto-audition
    // once, so resizing pages does not play the item.
    if (details != nullptr && details->isAutoAudition())
        pending.skipNextAutoAudition = true;

    juce::MouseCursor::showWaitCursor();
    // The first row is not auto-selected because the row computed from absolute is selected right
    // after the search.
    runSearch (state.pageNumber, side, false);
    selectRow (absolute - (state.pageNumber - 1) * (size == 1 ? 0 : size));
    if (size == 15 && showingTable != nullptr)
        showingTable->scrollToEnsureRowIsOnscreen (0);
    refreshDetails();
    setPagingPage (state.pageNumber);
    refreshIndexLabel();
    juce::MouseCursor::hideWaitCursor();
}

void VyrChangeDlg::previousItem()
{
    const int row = selectedRow();
    // Inside a page, moving up only changes the selection. A previous page is loaded only from row
    // 0.
    if (row > 0)
    {
        selectRow (row - 1);
        refreshDetails();
        refreshIndexLabel();
        return;
    }

    if (row < 0)
        return;

    auto& state = session.getSearchState (exchangeShowingSide);
    // At page 1, row 0 the decrement is undone and nothing is loaded. Otherwise the previous page
    // is fetched and its last row, itemsPerPage - 1, is selected.
    if (--state.pageNumber < 1)
    {
        state.pageNumber = 1;
        return;
    }

    juce::MouseCursor::showWaitCursor();
    runSearch (0, exchangeShowingSide, true);
    setPagingPage (state.pageNumber);
    selectRow (state.itemsPerPage - 1);
    if (state.itemsPerPage == 15 && showingTable != nullptr)
        showingTable->scrollToEnsureRowIsOnscreen (0);
    refreshDetails();
    refreshIndexLabel();
    juce::MouseCursor::hideWaitCursor();
}

void VyrChangeDlg::nextItem()
{
    const int row = selectedRow();
    // Does nothing without a selection or a table model, and the row count comes from the model
    // rather than the session.
    if (row < 0 || showingTable == nullptr || showingTable->getTableModel() == nullptr)
        return;

    const int rows = showingTable->getTableModel()->getResultCount();
    if (row < rows - 1)
    {
        selectRow (row + 1);
        refreshDetails();
        refreshIndexLabel();
        return;
    }

    // Only the last row moves on to the next page; a selected row past the count does nothing.
    if (row != rows - 1)
        return;

    auto& state = session.getSearchState (exchangeShowingSide);
    const int pages = pagination != nullptr ? pagination->getPageCount() : 1;
    // Past the last page the stored page is clamped back and nothing is loaded; otherwise
    // runSearch selects the new page's first row.
    if (++state.pageNumber > pages)
    {
        state.pageNumber = pages;
        return;
    }

    juce::MouseCursor::showWaitCursor();
    runSearch (0, exchangeShowingSide, true);
    setPagingPage (state.pageNumber);
    refreshDetails();
    refreshIndexLabel();
    juce::MouseCursor::hideWaitCursor();
}

//==============================================================================
void VyrChangeDlg::openEditor (juce::TextEditor& editor)
{
    // The editor takes keyboard focus, so a later focus loss reaches endEdit and restores the
    // labels.
    const bool search = &editor == searchEditor;
    editor.setVisible (true);
    editor.grabKeyboardFocus();
    for (auto* name : editorLabels (search))
        if (auto* c = findWidget (name))
            c->setVisible (false);
}

void VyrChangeDlg::showSearchText()
{
    auto* label = findLabel ("labelSearchText");
    if (label == nullptr)
        return;

    const auto text = searchEditor != nullptr ? searchEditor->getText() : juce::String();
    // An empty search shows the placeholder text in the default colour; otherwise the terms are
    // shown in the normal text colour.
    label->setText (text.isEmpty() ? searchDefaultText : text, juce::dontSendNotification);
    label->setColour (juce::Label::textColourId, text.isEmpty() ? searchDefaultColour : searchTextColour);
}

void VyrChangeDlg::endEdit (juce::TextEditor& editor, bool returnPressed)
{
    const bool search = &editor == searchEditor;
    // The editor is still visible only on the first end. If hiding it takes its focus, the
    // focus-lost callback re-enters here and skips this block. That second pass then runs no
    // search either, because the filter already matches rememberedFilter and a search edit needs a
    // return key.
    if (editor.isVisible())
    {
        if (search)
        {
            showSearchText();
        }
        else if (auto* label = findLabel ("labelFilterText"))
        {
            label->setText (editor.getText(), juce::dontSendNotification);
            label->setColour (juce::Label::textColourId, searchTextColour);
        }

        for (auto* name : editorLabels (search))
            if (auto* c = findWidget (name))
                c->setVisible (true);
        editor.setVisible (false);
    }

    if (search)
    {
        // Search terms run a search only on return; escape and focus loss just show the text.
        if (returnPressed)
            searchBothSides();
    }
    else if (editor.getText() != rememberedFilter)
    {
        rememberedFilter = editor.getText();
        runFilterSearch();
    }
}

void VyrChangeDlg::clearSearchText()
{
    // Clears the terms without searching; the next search button press or return uses the empty
    // terms.
    if (searchEditor != nullptr)
        searchEditor->clear();
    showSearchText();
}

void VyrChangeDlg::clearFilter()
{
    if (filterEditor != nullptr)
        filterEditor->clear();
    if (auto* label = findLabel ("labelFilterText"))
        label->setText ({}, juce::dontSendNotification);
    // Unlike clearing the search text, clearing the filter always reruns the showing side's
    // search.
    rememberedFilter.clear();
    runFilterSearch();
}

void VyrChangeDlg::showChoiceMenu (bool setups)
{
    const auto* table = setups ? exchangeSetupChoices : exchangeFieldChoices;
    juce::PopupMenu menu;
    // Choice tables end at an entry whose code is -1, and each item id is the entry's code.
    for (auto* entry = table; entry->code != -1; ++entry)
        menu.addItem (entry->code, entry->name);

    auto* label = findLabel (setups ? "labelSearchSetups" : "labelSearchFields");
    juce::Component::SafePointer<VyrChangeDlg> safe (this);
    PromptService::getInstance().showMenuAsync (
        menu, juce::PopupMenu::Options().withTargetComponent (label),
        [safe, setups, table] (int chosen)
        {
            // The SafePointer turns null if the dialog was deleted while the menu was open. A
            // dismissed menu gives an id below 1, and a code with no name in the table is ignored.
            if (safe == nullptr || chosen < 1 || nameForCode (table, chosen).isEmpty())
                return;

            if (setups)
                safe->session.setSetupChoice (chosen);
            else
                safe->session.setFieldChoice (chosen);

            if (auto* l = safe->findLabel (setups ? "labelSearchSetups" : "labelSearchFields"))
                l->setText (nameForCode (table, chosen), juce::dontSendNotification);
        });
}

void VyrChangeDlg::showPageSizeMenu()
{
    juce::PopupMenu menu;
    // Item ids are the page sizes themselves, and applyPageSize takes the chosen id directly as
    // the new size.
    for (auto* entry = exchangePageSizes; entry->code != -1; ++entry)
        menu.addItem (entry->code, entry->name);

    juce::Component::SafePointer<VyrChangeDlg> safe (this);
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (pageSizeButton),
                                                [safe] (int chosen)
                                                {
                                                    // Any id that exchangePageSizes does not name is
                                                    // ignored, and the size is applied before reporting
                                                    // a warning the search may have left.
                                                    if (safe == nullptr ||
                                                        nameForCode (exchangePageSizes, chosen).isEmpty())
                                                        return;
                                                    safe->applyPageSize (chosen);
                                                    safe->reportWarning();
                                                });
}

void VyrChangeDlg::showHelp()
{
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::InfoIcon, "Determining Your Setup",
                                                   helpText);
}

void VyrChangeDlg::closeFromPanel()
{
    // Inside a VyrChangeWindow the window handles the close; otherwise the dialog closes itself.
    if (auto* window = findParentComponentOfClass<VyrChangeWindow>())
        window->closeButtonPressed();
    else
        closeDialog();
}

//==============================================================================
void VyrChangeDlg::buttonClicked (juce::Button* button)
{
    // Dispatches on the skin name given in buildWidget. The two editor entries check for an editor
    // because the skin may not define one.
    const auto name = button->getName();
    if (name == "closeSmallX")
        closeFromPanel();
    else if (name == "helpSearch")
        showHelp();
    else if (name == "searchBackground" && searchEditor != nullptr)
        openEditor (*searchEditor);
    else if (name == "filterBackground" && filterEditor != nullptr)
        openEditor (*filterEditor);
    else if (name == "searchFieldsBackground")
        showChoiceMenu (false);
    else if (name == "searchSetupsBackground")
        showChoiceMenu (true);
    // Runs whichever branch matched, so a warning left by any search is shown.
    reportWarning();
}

void VyrChangeDlg::onLabelClicked (QAVLabelComponent& label)
{
    const auto name = label.getName();
    if (name == "labelSearchText" && searchEditor != nullptr)
        openEditor (*searchEditor);
    else if (name == "labelClearSearchText")
        clearSearchText();
    else if (name == "labelSearchFields")
        showChoiceMenu (false);
    else if (name == "labelSearchSetups")
        showChoiceMenu (true);
    else if (name == "labelTabOverlayPreset")
        switchTab (exchangePresetsSide);
    else if (name == "labelTabOverlayCab")
        switchTab (exchangeCabsSide);
    else if (name == "labelFilterText" && filterEditor != nullptr)
        openEditor (*filterEditor);
    else if (name == "labelClearFilterText")
        clearFilter();
}

void VyrChangeDlg::onTableEvent (VyrChangeTableListBox& table)
{
    // Events from the hidden table are ignored, so only the showing side drives the details pane
    // and searches.
    if (&table != showingTable)
        return;

    const bool autoAudition = details != nullptr && details->isAutoAudition();
    const auto event = table.getEvent();
    switch (event.code)
    {
    case VyrChangeTableListBox::rowSelectedEvent:
    case VyrChangeTableListBox::clickEvent:
        refreshDetails();
        refreshIndexLabel();
        break;
    case VyrChangeTableListBox::doubleClickEvent:
        refreshDetails();
        refreshIndexLabel();
        // A double click auditions directly and returns early, bypassing the auto-audition step
        // and leaving the skip flag untouched.
        auditionSelected();
        return;
    case VyrChangeTableListBox::sortChangedEvent:
    {
        juce::String identifier;
        bool forwards = false;
        // The table reports its sort column and direction, the session stores them, and the
        // showing side is searched again from page 1.
        table.getSortColumn (identifier, forwards);
        session.setSortColumn (identifier, forwards);
        runSearch (1, exchangeShowingSide, true);
        setPagingPage (1);
        break;
    }
    default:
        return;
    }

    // After a select, click or sort, auto-audition plays the item unless the skip flag is set; the
    // flag is used up by one such event.
    if (autoAudition && ! pending.skipNextAutoAudition)
        auditionSelected();
    else if (pending.skipNextAutoAudition)
        pending.skipNextAutoAudition = false;
}

void VyrChangeDlg::onPagingEvent()
{
    const auto event = pagination->getEvent();
    // Only event codes 1 to 5 trigger a search, of the page carried by the event on the showing
    // side.
    if (event.code < 1 || event.code > 5)
        return;

    juce::MouseCursor::showWaitCursor();
    runSearch (event.page, exchangeShowingSide, true);
    refreshIndexLabel();
    juce::MouseCursor::hideWaitCursor();
}

void VyrChangeDlg::onSplitterMoved()
{
    if (splitter == nullptr)
        return;

    const int code = splitter->getEventCode();
    if (code != QAVWindowSplitter::movedEvent && code != QAVWindowSplitter::settledEvent)
        return;

    // Both tables, the hidden one included, end at the splitter's top edge. For example, a table
    // at y 100 and a splitter at y 400 give a height of 300, and the height is clamped at 0.
    for (auto* table : tables)
        if (table != nullptr)
            table->setSize (table->getWidth(), juce::jmax (0, splitter->getY() - table->getY()));

    if (details != nullptr)
    {
        // The details pane starts at the splitter's bottom edge and keeps its own bottom edge, so
        // it grows as the splitter moves up.
        const int top = splitter->getBottom();
        details->setPaneBounds (details->getX(), top, details->getWidth(), juce::jmax (0, details->getBottom() - top));
    }
}

void VyrChangeDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (services.presets != nullptr && source == services.presets)
    {
        // Inside the tick's broadcast: act just after it.
        queuedCodes.add (services.presets->getNotification());
        triggerAsyncUpdate();
        return;
    }

    // Sources with a stored pointer are matched first. Tables and labels, which are many, are
    // recognised by dynamic_cast last.
    if (source == searchButton)
        searchBothSides();
    else if (source == pageSizeButton)
        showPageSizeMenu();
    else if (details != nullptr && source == details.get())
        onDetailsEvent();
    else if (pagination != nullptr && source == pagination.get())
        onPagingEvent();
    else if (splitter != nullptr && source == splitter)
        onSplitterMoved();
    else if (easySetupDialog != nullptr && source == easySetupDialog.get())
        onEasySetupResult();
    else if (presetChooser != nullptr && source == presetChooser.get())
        onChooserResult();
    else if (auto* table = dynamic_cast<VyrChangeTableListBox*> (source))
        onTableEvent (*table);
    else if (auto* label = dynamic_cast<QAVLabelComponent*> (source))
        onLabelClicked (*label);

    reportWarning();
}

void VyrChangeDlg::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return is the only end of edit that searches with the search terms; see endEdit.
    endEdit (editor, true);
    reportWarning();
}

void VyrChangeDlg::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Escape keeps the typed text and only closes the editor, so a changed filter still runs its
    // search.
    endEdit (editor, false);
    reportWarning();
}

void VyrChangeDlg::textEditorFocusLost (juce::TextEditor& editor)
{
    // Focus loss ends the edit like escape; for example, clicking elsewhere in the dialog commits
    // a changed filter.
    endEdit (editor, false);
    reportWarning();
}

//==============================================================================
void VyrChangeDlg::paint (juce::Graphics& g)
{
    // Drawing order is background over the full bounds, logo, search header, then the scrollbar
    // background, all beneath the child widgets.
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
    if (logo.isValid())
        g.drawImage (logo, logoRect.toFloat(), juce::RectanglePlacement::centred);
    if (searchHeaderImage.isValid())
        g.drawImage (searchHeaderImage, searchHeaderRect.toFloat(), juce::RectanglePlacement::centred);
    g.setColour (scrollbarBackgroundColour);
    g.fillRect (scrollbarBackgroundRect);
}

void VyrChangeDlg::mouseDown (const juce::MouseEvent&) {}

bool VyrChangeDlg::keyPressed (const juce::KeyPress& key)
{
    // Escape closes the dialog the same way as the close button; other keys return false so the
    // parent can handle them.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        closeFromPanel();
        return true;
    }
    return false;
}

void VyrChangeDlg::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
} // namespace zr4
