// The exchange browser's actions on the selected item: audition, save to disk and store in the unit, as short
// chains of preset-manager requests followed through their completion codes.

#include "engine/NamedRequests.h"
#include "engine/PresetManager.h"
#include "library/VyrChangeDetailsComponent.h"
#include "library/VyrChangeDlg.h"
#include "library/VyrChangeTableListBox.h"
#include "link/BlockVocabulary.h"
#include "link/CabIrDump.h"
#include "link/FileNames.h"
#include "link/PresetLabels.h"
#include "link/ProtocolTables.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "widgets/PresetListContent.h"

namespace zr4
{
namespace
{
// True while the preset manager's machine for that named request reports a non-zero running state.
// endStalledChains uses it to tell a request that is still under way from one that failed without
// sending its done code.
bool isRunning (PresetManager& presets, NamedRequest request)
{
    return presets.getMachine (request).running != 0;
}
} // namespace

//==============================================================================
bool VyrChangeDlg::downloadPreset (juce::MemoryBlock& data, juce::String& filename)
{
    return downloadSelected (false, data, filename);
}

bool VyrChangeDlg::downloadCab (juce::MemoryBlock& data, juce::String& filename)
{
    return downloadSelected (true, data, filename);
}

// Downloads the session's selected row, as a cabinet or a preset depending on the flag. A failed
// download returns false and changes nothing else. A successful one searches the showing side
// again before returning true.
bool VyrChangeDlg::downloadSelected (bool cab, juce::MemoryBlock& data, juce::String& filename)
{
    // Read before the download and the re-search. The skip flag is raised only when auto-audition
    // was on, and auditionSelected then swallows exactly one call.
    const bool autoAudition = details != nullptr && details->isAutoAudition();
    const bool downloaded = cab ? session.downloadCab (selectedRow(), data, filename)
                                : session.downloadPreset (selectedRow(), data, filename);
    if (! downloaded)
        return false;

    // The page is searched again so the new download count shows; that refresh is no reason to audition.
    if (autoAudition)
        pending.skipNextAutoAudition = true;
    // Page 0 repeats the current page, and false keeps the selection instead of jumping to the
    // first row, so the user stays where they were.
    runSearch (0, exchangeShowingSide, false);
    return true;
}

void VyrChangeDlg::onDetailsEvent()
{
    // Acts on the details pane's last event code; any code not listed is ignored.
    switch (details->getEventCode())
    {
    case VyrChangeDetailsComponent::previousItem:
        previousItem();
        break;
    case VyrChangeDetailsComponent::nextItem:
        nextItem();
        break;
    case VyrChangeDetailsComponent::audition:
        auditionSelected();
        break;
    case VyrChangeDetailsComponent::saveToDisk:
        // Cabinet or preset is chosen by the side that is showing, not by anything in the details
        // pane.
        if (session.getShowingSide() == exchangeCabsSide)
            saveCabToDisk();
        else
            savePresetToDisk();
        break;
    case VyrChangeDetailsComponent::saveToDevice:
        sendSelectedToUnit();
        break;
    default:
        break;
    }
}

//==============================================================================
void VyrChangeDlg::auditionSelected()
{
    // Consumes the one-shot skip raised by downloadSelected, so the next call runs normally.
    if (pending.skipNextAutoAudition)
    {
        pending.skipNextAutoAudition = false;
        return;
    }

    auto* presets = services.presets;
    if (presets == nullptr)
        return;

    // Controls stay disabled for the whole chain. Every branch below that fails at once re-enables
    // them. A request that did start leaves that to its done code or to endStalledChains.
    setControlsEnabled (false);

    if (session.getShowingSide() == exchangeCabsSide)
    {
        // With the offer turned off, the cabinet is downloaded and imported straight away. Its end
        // then comes through importPending.
        if (! pending.easySetupWanted)
            return importSelectedCab();

        // The flag is raised before the request and lowered if the request is refused. When the
        // request is accepted, the chain continues at loadPresetDone, then queries both cabinet
        // blocks, then opens the easy setup.
        pending.cabFlowActive = true;
        if (! presets->queryCurrentPresetNumber())
        {
            pending.cabFlowActive = false;
            setControlsEnabled (true);
        }
        return;
    }

    juce::MemoryBlock data;
    juce::String filename;
    if (! downloadPreset (data, filename))
        return setControlsEnabled (true);

    // The flag goes up before the call and down again if the call is refused, so a refused paste
    // leaves no chain behind. pastePresetDone ends an accepted one.
    pending.pastePending = true;
    if (! presets->pastePreset (0, 0, &data, false))
    {
        pending.pastePending = false;
        return setControlsEnabled (true);
    }

    // The next cabinet audition offers the easy setup for this preset.
    pending.easySetupWanted = true;
    // These two lines arm the offer for the next cabinet audition. Unless the confirmed record
    // comes back with dontShowAgain set to 0, onEasySetupResult reads 1 and turns the offer off
    // again.
    easySetup.dontShowAgain = 1;
}

void VyrChangeDlg::importSelectedCab()
{
    juce::MemoryBlock data;
    juce::String filename;
    // One is added to the pane's target, so a pane target of 0, or no pane at all, gives target 1.
    const int target = (details != nullptr ? details->getAuditionTarget() : 0) + 1;
    // The import is tried only after a successful download. Either failure ends the cabinet flow
    // and re-enables controls; a started import is ended later by importUserCabDone.
    if (! downloadCab (data, filename) || ! importCabDump (data, target))
    {
        pending.cabFlowActive = false;
        setControlsEnabled (true);
    }
}

bool VyrChangeDlg::importCabDump (const juce::MemoryBlock& data, int target)
{
    if (services.presets == nullptr)
        return false;

    juce::MemoryBlock converted;
    // The conversion takes the target and the unit's firmware version. A failed conversion returns
    // false before any flag is raised.
    if (! convertCabIrDump (data, target, unitVersion, nullptr, converted))
        return false;

    // Raised before the call and lowered if it is refused, so only an accepted import waits for
    // importUserCabDone.
    pending.importPending = true;
    if (! services.presets->importUserCab (&converted, target))
    {
        pending.importPending = false;
        return false;
    }
    return true;
}

void VyrChangeDlg::openEasySetup()
{
    auto* presets = services.presets;
    if (presets == nullptr || easySetupDialog == nullptr)
        return;

    // An unreadable current preset counts as 0. The shown number adds displayOffset, so with an
    // offset of 1, preset 0 appears as 1.
    std::int16_t preset = 0, scene = 0;
    if (! presets->getCurrentPresetAndScene (preset, scene))
        preset = 0;
    easySetup.presetNumber = preset + displayOffset;
    presets->getCurrentPresetName (easySetup.presetName);

    // Each row reads as the cabinet's label, then ": ", then its name, as the preset manager
    // reports them for that number.
    auto cabinetText = [presets] (int number)
    {
        juce::String name, label;
        presets->getCabNameText (number, name, label);
        return label + ": " + name;
    };

    // All rows are cleared first, so a block whose numbers cannot be read shows empty rows rather
    // than leftovers from an earlier opening.
    for (auto& row : easySetup.rows)
        row = {};

    // Each block holds two cabinets. Block 0 (cab1BlockId) fills rows 0 and 1, and block 1
    // (cab2BlockId) fills rows 2 and 3. For example, first = 3 and second = -1 on block 1 fills
    // row 2 and leaves row 3 empty.
    for (int block = 0; block < 2; ++block)
    {
        int first = -1, second = -1;
        if (! presets->getBlockCabNumbers ((std::uint16_t) (block == 0 ? cab1BlockId : cab2BlockId), first, second))
            continue;

        for (const auto& [number, row] : { std::pair<int, int>{ first, block * 2 }, { second, block * 2 + 1 } })
            if (number >= 0)
                easySetup.rows[(size_t) row] = { 1, cabinetText (number) };
    }

    // Kept on top while it is open; onEasySetupResult drops that once a final answer arrives.
    easySetupDialog->setAlwaysOnTop (true);
    easySetupDialog->toFront (true);
    easySetupDialog->open (easySetup);
}

void VyrChangeDlg::onEasySetupResult()
{
    const int result = easySetupDialog->getResult();
    // Only cancelled or confirmed acts here; any other result leaves both the dialog and the chain
    // as they are.
    if (result != CabEasySetupDlg::cancelled && result != CabEasySetupDlg::confirmed)
        return;

    easySetupDialog->setAlwaysOnTop (false);
    // With no cabinet flow running, the answer only re-enables controls.
    if (! pending.cabFlowActive)
        return setControlsEnabled (true);

    // The audition ends with the dialog: Cancel stops it, OK goes on to the import. The confirmed targets are
    // kept for the next time the dialog opens; nothing applies them to the unit's blocks.
    pending.cabFlowActive = false;
    if (result == CabEasySetupDlg::cancelled)
        return setControlsEnabled (true);

    // The confirmed record becomes the kept one. An unchecked dontShowAgain (0) keeps the offer
    // for the next audition; any other value ends it.
    easySetup = easySetupDialog->getRecord();
    pending.easySetupWanted = easySetup.dontShowAgain == 0;
    importSelectedCab();
}

//==============================================================================
void VyrChangeDlg::savePresetToDisk()
{
    juce::MemoryBlock data;
    juce::String filename;
    if (! downloadPreset (data, filename))
        return;

    saveDownloadToDisk (data, filename, "Save Preset to Disk");
}

void VyrChangeDlg::saveCabToDisk()
{
    juce::MemoryBlock data;
    juce::String filename;
    if (! downloadCab (data, filename))
        return;

    saveDownloadToDisk (data, filename, "Save Cab to Disk");
}

void VyrChangeDlg::saveDownloadToDisk (const juce::MemoryBlock& data, const juce::String& filename,
                                       const juce::String& title)
{
    // Starts from the remembered folder in the settings, or from an empty string when there are no
    // settings, and hands it to ensureExistingFolder before proposing it.
    juce::String folder = services.settings != nullptr ? services.settings->mruDirectory : juce::String();
    ensureExistingFolder (folder);

    // Joined by hand: the name came from the exchange (checked to hold no separator), and getChildFile would
    // read a leading "~" as a home folder.
    const auto proposed =
        folder.trimCharactersAtEnd (juce::File::getSeparatorString()) + juce::File::getSeparatorString() + filename;

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::save;
    request.title = title;
    request.initialFile = juce::File (proposed);
    request.patterns = "*.syx";

    // The chooser answers later. The SafePointer lets the callback see whether the browser still
    // exists, and the data is captured by value so it outlives this call.
    juce::Component::SafePointer<VyrChangeDlg> safe (this);
    PromptService::getInstance().chooseFileAsync (
        request,
        [safe, data] (const juce::File& chosen)
        {
            // A default File means the chooser was cancelled, so nothing is written.
            if (chosen == juce::File())
                return;

            auto path = chosen.getFullPathName();
            // The extension check ignores case: "a.SYX" is kept as it is, while "a" becomes
            // "a.syx".
            if (! path.endsWithIgnoreCase (".syx"))
                path += ".syx";

            juce::String status;
            // The write does not depend on the browser still existing. A non-empty status is shown
            // as a warning, and both the remembered folder and the notice stay unchanged.
            writeBlockToFile (status, path, data);
            if (status.isNotEmpty())
            {
                PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Vyr-Change",
                                                               status);
                return;
            }

            if (safe == nullptr)
                return;

            if (safe->services.settings != nullptr)
                safe->services.settings->mruDirectory =
                    juce::File (path).getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
            safe->showSaveNotice ("Saved to " + path);
        });
}

void VyrChangeDlg::showSaveNotice (const juce::String& text)
{
    // Stored even when no bubble can show (no pane, no button, or a hidden panel), so
    // getSaveNotice always holds the last save's text.
    saveNotice = text;

    auto* target = details != nullptr ? static_cast<juce::Component*> (details->findButton ("btnSaveToDisk")) : nullptr;
    if (target == nullptr || ! isShowing())
        return;

    // The bubble is added as a child only on first use.
    if (saveBubble.getParentComponent() != this)
        addChildComponent (saveBubble);

    const auto& style = saveBubbleStyle;
    juce::AttributedString message;
    message.setJustification (juce::Justification::centred);
    message.setWordWrap (juce::AttributedString::byChar);
    message.append (text, style.font.withHeight (style.fontSize), style.textColour);

    saveBubble.setColour (juce::BubbleComponent::backgroundColourId, style.backgroundColour);
    saveBubble.setColour (juce::BubbleComponent::outlineColourId, style.backgroundColour.darker (0.4f));
    saveBubble.setAlwaysOnTop (true);
    // The pop time has a floor of 1000 ms, so a skin value of 200 still shows the bubble for 1000
    // ms.
    saveBubble.showAt (target, message, juce::jmax (1000, style.popTimeMs), true, false);
}

//==============================================================================
void VyrChangeDlg::sendSelectedToUnit()
{
    auto* presets = services.presets;
    if (presets == nullptr)
        return;

    // Cabinets go through a names refresh; refreshCabNamesDone then opens the cabinet chooser. The
    // flag is lowered again if the refresh is refused.
    if (session.getShowingSide() == exchangeCabsSide)
    {
        pending.cabNamesForCabSend = true;
        bool factory = false, user = false, third = false;
        presets->getCabNameListsLoaded (factory, user, third);
        if (! presets->refreshCabNames (0, 0, 0))
            pending.cabNamesForCabSend = false;
        return;
    }

    // When every preset name is already known, the chooser opens at once. Otherwise a names
    // refresh runs first, and refreshPresetNamesDone opens the chooser.
    if (presets->hasAllPresetNames())
        return openPresetChooser();

    pending.namesForPresetSend = true;
    if (! presets->refreshPresetNames())
        pending.namesForPresetSend = false;
}

void VyrChangeDlg::openPresetChooser()
{
    auto* presets = services.presets;
    if (presets == nullptr || presetChooser == nullptr)
        return;

    juce::StringArray names, labels;
    presets->getPresetNameList (names);
    // The label style depends on the unit model. Any model not listed gets numbered labels
    // starting at displayOffset.
    switch (unitModel)
    {
    case modelZr4:
    case modelZr4MkII:
        presetLabelsLetterDigit ({}, labels);
        break;
    case modelZr8:
        presetLabelsBankPreset ({}, labels);
        break;
    default:
        makeNumberedNames (displayOffset, names.size(), {}, {}, labels);
        break;
    }

    std::int16_t current = 0, scene = 0;
    // A current preset that is unreadable or negative is highlighted as row 0.
    if (! presets->getCurrentPresetAndScene (current, scene) || current < 0)
        current = 0;

    // One chooser serves both presets (1) and user cabinets (2); onChooserResult uses this value
    // to pick which send to start.
    chooserKind = 1;
    presetChooser->getList().layoutMode = QavScrollableListCtrl::rowsThatFit;
    presetChooser->getList().layoutParameter = 1;
    presetChooser->setTitle ("Choose Preset");
    presetChooser->toFront (true);
    presetChooser->setItems (this, labels, names, (std::uint16_t) current, {}, PresetListContent::saveTo, 1, 1, {});
}

void VyrChangeDlg::openCabChooser()
{
    auto* presets = services.presets;
    if (presets == nullptr || presetChooser == nullptr)
        return;

    juce::StringArray names, labels;
    juce::Array<std::uint16_t> numbers;
    presets->getUserCabNames (names, numbers);
    // With no user cabinets, an info box replaces the chooser.
    if (names.isEmpty())
        return showNoCabinetsBox();

    // Labels are numbered from 1 with the prefix "U".
    makeNumberedNames (1, names.size(), "U", {}, labels);
    chooserKind = 2;
    presetChooser->getList().layoutMode = QavScrollableListCtrl::rowsThatFit;
    presetChooser->getList().layoutParameter = 1;
    presetChooser->setTitle ("Choose User Cab slot");
    presetChooser->toFront (true);
    presetChooser->setItems (this, labels, names, 0, {}, PresetListContent::saveTo, 2, 0, {});
}

void VyrChangeDlg::onChooserResult()
{
    const auto result = presetChooser->getResult();
    // Code 1 is a pick and code 2 closes without one; any other code leaves the chooser open. For
    // cabinets the picked number is not passed on.
    if (result.code == 1)
    {
        presetChooser->closeList();
        if (chooserKind == 1)
            sendPresetToSlot (result.number);
        else if (chooserKind == 2)
            sendCabToUnit();
    }
    else if (result.code == 2)
    {
        presetChooser->closeList();
        setControlsEnabled (true);
    }
}

void VyrChangeDlg::sendPresetToSlot (int slot)
{
    auto* presets = services.presets;
    juce::MemoryBlock data;
    juce::String filename;
    if (presets == nullptr || ! downloadPreset (data, filename))
        return;

    // While the unit stores, its own preset changes must not start a load that would overwrite the buffer.
    pending.presetSendActive = true;
    // The holds go up before managePreset. A refused request releases them at once; otherwise
    // managePresetDone or a failure releases them.
    presets->resyncBlocked = 1;
    presets->presetLoadBlocked = 1;
    if (! presets->managePreset (slot, &data, nullptr))
        releaseStoreHolds();
}

void VyrChangeDlg::sendCabToUnit()
{
    juce::MemoryBlock data;
    juce::String filename;
    // Always imports into target 5. An accepted import is ended by importUserCabDone.
    if (downloadCab (data, filename) && ! importCabDump (data, 5))
        setControlsEnabled (true);
}

void VyrChangeDlg::showNoCabinetsBox()
{
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::InfoIcon, "Vyr-Change", noCabinetsMessage);
}

//==============================================================================
void VyrChangeDlg::handleAsyncUpdate()
{
    // The queue is copied and cleared before the codes run, so anything queued meanwhile lands in
    // a fresh list for the next update rather than in the one being walked.
    const auto codes = queuedCodes;
    queuedCodes.clear();
    for (auto code : codes)
        onCompletionCode (code);
    // Reported after the whole batch, so one round of codes gives at most one warning.
    reportWarning();
}

void VyrChangeDlg::onCompletionCode (int code)
{
    auto* presets = services.presets;
    if (presets == nullptr)
        return;

    switch (code)
    {
    case completion::failureReported:
        endStalledChains();
        break;
    case completion::refreshPresetNamesDone:
        // Only a store the user asked for opens the chooser; a names refresh that ends during a running
        // store (the program's own, on a link-up) is not a request to choose again.
        if (pending.namesForPresetSend)
        {
            pending.namesForPresetSend = false;
            openPresetChooser();
        }
        break;
    // Continues a cabinet audition. With the offer wanted, block cab1 is queried first, and a
    // refused query is handed back to this method as code 61.
    case completion::loadPresetDone:
        if (pending.cabFlowActive)
        {
            if (pending.easySetupWanted)
            {
                pending.queriedCabBlock = cab1BlockId;
                if (! presets->queryEffectAllParams (cab1BlockId, false))
                    onCompletionCode (61);
            }
            else
            {
                importSelectedCab();
            }
        }
        break;
    case completion::pastePresetDone:
        if (pending.pastePending)
        {
            pending.pastePending = false;
            setControlsEnabled (true);
        }
        break;
    case completion::queryEffectAllParamsDone:
        if (pending.cabFlowActive)
        {
            // The two queries run in turn: cab1, then cab2, then the easy setup or the import.
            // queriedCabBlock records which answer is due and returns to 0 at the end.
            if (pending.queriedCabBlock == cab1BlockId)
            {
                pending.queriedCabBlock = cab2BlockId;
                if (! presets->queryEffectAllParams (cab2BlockId, false))
                    onCompletionCode (61);
            }
            else if (pending.queriedCabBlock == cab2BlockId)
            {
                pending.queriedCabBlock = 0;
                if (pending.easySetupWanted)
                    openEasySetup();
                else
                    importSelectedCab();
            }
        }
        break;
    case completion::managePresetDone:
        // Either flag's chain ends through releaseStoreHolds. Only a real store then reloads the
        // preset, and only after the holds are released.
        if (pending.namesForPresetSend || pending.presetSendActive)
        {
            const bool wasStoring = pending.presetSendActive;
            releaseStoreHolds();
            if (wasStoring)
                presets->loadPreset();
        }
        break;
    case completion::refreshCabNamesDone:
        if (pending.cabNamesForCabSend)
        {
            pending.cabNamesForCabSend = false;
            openCabChooser();
        }
        break;
    case completion::importUserCabDone:
        // Either flag ends here, so a direct import and a full audition flow close the same way.
        if (pending.cabFlowActive || pending.importPending)
        {
            pending.cabFlowActive = false;
            pending.importPending = false;
            setControlsEnabled (true);

            // The link's import exchanges nothing with the unit: every request that ends here is told so, or a
            // second audition would end in silence as if the cabinet had reached the unit.
            showNoCabinetsBox();
        }
        break;
    default:
        break;
    }
}

void VyrChangeDlg::endStalledChains()
{
    // A failed request never sends its done code: every chain whose request no longer runs ends here.
    auto& presets = *services.presets;
    bool ended = false;
    // Records whether any flag was actually set before clearing it, so controls re-enable only
    // when some chain really ended.
    auto end = [&ended] (bool& flag)
    {
        ended = ended || flag;
        flag = false;
    };

    if (pending.pastePending && ! isRunning (presets, NamedRequest::pastePreset))
        end (pending.pastePending);
    if (pending.importPending && ! isRunning (presets, NamedRequest::importUserCab))
        end (pending.importPending);
    if (pending.namesForPresetSend && ! isRunning (presets, NamedRequest::refreshPresetNames))
        end (pending.namesForPresetSend);
    if (pending.cabNamesForCabSend && ! isRunning (presets, NamedRequest::refreshCabNames))
        end (pending.cabNamesForCabSend);
    // The cabinet flow ends only when none of its three requests is running and the easy setup is
    // not showing, since an open dialog still belongs to the flow and its answer ends it.
    if (pending.cabFlowActive && ! isRunning (presets, NamedRequest::queryCurrentPresetNumber) &&
        ! isRunning (presets, NamedRequest::loadPreset) && ! isRunning (presets, NamedRequest::queryEffectAllParams) &&
        (easySetupDialog == nullptr || ! easySetupDialog->isVisible()))
    {
        end (pending.cabFlowActive);
        pending.queriedCabBlock = 0;
    }
    // A store with no managePreset running lifts its holds here and counts as ended, so controls
    // come back.
    if (pending.presetSendActive && ! isRunning (presets, NamedRequest::managePreset))
    {
        ended = true;
        releaseStoreHolds();
    }

    if (ended)
        setControlsEnabled (true);
}
} // namespace zr4
