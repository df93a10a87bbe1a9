// The effect editor's reactions: completion codes of the named requests, the block grid's events, the dialogs'
// results, the X/Y switch and the main window's pause switch, and the refreshes they lead to.

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/CommandIds.h"
#include "model/EditorControl.h"
#include "model/LanguageStore.h"
#include "model/PromptService.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EditorParamRules.h"
#include "panels/EditorSiblings.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/SequencerContent.h"
#include "panels/ShellPort.h"
#include "panels/TunerContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/QAVDropDownEx.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/XYToggleComponent.h"
#include "widgets/Zr4ControlManager.h"

#include <cstring>
#include <utility>

namespace zr4
{
namespace
{
using Reaction = EffectEditorContent::Reaction;

// Pairs any number of completion codes with the one reaction they all share, so a whole group of
// codes takes a single table row.
struct CodeReaction
{
    std::initializer_list<int> codes;
    Reaction reaction;
};

// Searched from the top by reactionForCode, so the first entry that lists a code decides its
// reaction. Most "Started" codes turn the controls off and most "Done" codes turn them back on.
// The rest lead to their own refresh. A code that no entry lists maps to Reaction::nothing.
// failureReported is one such code, and handleCompletionCode checks it before the switch.
const CodeReaction codeReactions[] = {
    { { completion::bypassBlockStarted,
        completion::bypassAllBlocksStarted,
        completion::initializeBlockStarted,
        completion::queryDeviceVersionStarted,
        completion::initializationStarted,
        completion::loadPresetStarted,
        completion::changeSceneStarted,
        completion::savePresetStarted,
        completion::changePresetStarted,
        completion::recallPresetStarted,
        completion::setNameStarted,
        completion::deleteBlockStarted,
        completion::insertBlockStarted,
        completion::moveBlockStarted,
        completion::blockSwapStarted,
        completion::blockConnectStarted,
        completion::clearPresetStarted,
        completion::initializePresetStarted,
        completion::pastePresetStarted,
        completion::blockCopyStarted,
        completion::blockPasteStarted,
        completion::blockLibraryQueryStarted,
        completion::blockLibraryQueryAllStarted,
        completion::blockLibraryLoadStarted,
        completion::queryParamDefinitionsStarted,
        completion::queryEffectAllParamsStarted,
        completion::scenePasteStarted,
        completion::sceneSwapStarted,
        completion::sceneBlockEditStarted,
        completion::setXYStarted,
        completion::xyCopyStarted,
        completion::xyPasteStarted,
        completion::modifierIdQueryAllStarted,
        completion::modifierIdQueryValuesStarted,
        completion::setTempoStarted,
        completion::setTempoToUseStarted,
        completion::fileExportStarted,
        completion::fileExportToTemplatesStarted,
        completion::getPresetDataStarted,
        completion::fileSnapshotStarted,
        completion::fileExportCsvStarted,
        completion::managePresetStarted,
        completion::editorDisconnectStarted,
        completion::editEffectStarted,
        completion::retriggerMidiTrafficStarted,
        completion::setFootswitchGridStarted,
        completion::getFootswitchGridStarted },
      Reaction::disable },
    { { completion::bypassBlockDone,
        completion::bypassAllBlocksDone,
        completion::queryDeviceVersionDone,
        completion::savePresetDone,
        completion::setNameDone,
        completion::deleteBlockDone,
        completion::insertBlockDone,
        completion::moveBlockDone,
        completion::blockSwapDone,
        completion::blockConnectDone,
        completion::clearPresetDone,
        completion::initializePresetDone,
        completion::pastePresetDone,
        completion::blockCopyDone,
        completion::sceneBlockEditDone,
        completion::xyCopyDone,
        completion::setTempoToUseDone,
        completion::fileExportDone,
        completion::fileExportToTemplatesDone,
        completion::getPresetDataDone,
        completion::fileSnapshotDone,
        completion::fileExportCsvDone,
        completion::managePresetDone,
        completion::editorDisconnectDone,
        completion::editEffectDone,
        completion::retriggerMidiTrafficDone,
        completion::setFootswitchGridDone,
        completion::getFootswitchGridDone },
      Reaction::enable },
    { { completion::initializeBlockDone }, Reaction::blockInitialized },
    { { completion::initializationDone }, Reaction::initialized },
    { { completion::loadPresetDone }, Reaction::presetLoaded },
    { { completion::resyncPresetStarted }, Reaction::resyncStarted },
    { { completion::resyncPresetDone }, Reaction::resyncDone },
    { { completion::changeSceneDone, completion::blockPasteDone, completion::xyPasteDone },
      Reaction::showCurrentAgain },
    { { completion::changePresetDone, completion::recallPresetDone }, Reaction::presetChanged },
    { { completion::blockLibraryQueryDone }, Reaction::libraryQueried },
    { { completion::blockLibraryQueryAllDone }, Reaction::libraryQueriedAll },
    { { completion::blockLibraryLoadDone }, Reaction::libraryLoaded },
    { { completion::queryParamDefinitionsDone }, Reaction::definitionsRead },
    { { completion::queryEffectAllParamsDone, completion::setXYDone }, Reaction::fullRefresh },
    { { completion::queryEffectSubsetParamsDone }, Reaction::dependentsRead },
    { { completion::setParamDone }, Reaction::paramSet },
    { { completion::queryEffectGraphDone }, Reaction::graphRead },
    { { completion::scenePasteDone, completion::sceneSwapDone }, Reaction::scenePasted },
    { { completion::modifierIdQueryAllDone }, Reaction::modifiersRead },
    { { completion::modifierIdQueryValuesDone }, Reaction::modifierValuesRead },
    { { completion::setTempoDone }, Reaction::tempoSet },
    { { completion::setLayoutDone, completion::getLayoutDone }, Reaction::layoutChanged },
};

// Returns the float's bit pattern unchanged as a 32-bit word; 1.0f, for instance, gives the
// IEEE-754 word 0x3F800000. memcpy does this without breaking aliasing rules, and it copies sizeof
// (word) bytes out of the float.
std::uint32_t wordOf (float value)
{
    // Starts at zero so that every bit of the result comes from the copy that follows.
    std::uint32_t word = 0;
    std::memcpy (&word, &value, sizeof (word));
    return word;
}

} // namespace

// A plain linear scan over every row and every code in it, in table order; a code listed twice
// takes the earlier row's reaction.
EffectEditorContent::Reaction EffectEditorContent::reactionForCode (int code)
{
    for (const auto& entry : codeReactions)
        for (auto c : entry.codes)
            if (c == code)
                return entry.reaction;

    // Codes in no row, setParamStarted and queryEffectSubsetParamsStarted among them, leave the
    // controls as they are.
    return Reaction::nothing;
}

//==============================================================================
void EffectEditorContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A null broadcaster matches nothing below, so it is dropped at once.
    if (source == nullptr)
        return;

    auto* siblings = findSiblings();
    // Cross-casts the broadcaster to a Component so it can be compared with a dialog pointer. A
    // dialog that does not exist never matches.
    const auto isDialog = [source] (juce::Component* dialog)
    { return dialog != nullptr && dynamic_cast<juce::Component*> (source) == dialog; };

    // The branches are tried in order and only the first match runs. Page widgets come last, so
    // the library drop-down and the dialogs are never handled as plain page widgets.
    if (services.presets != nullptr && source == services.presets)
    {
        // The presets object broadcasts its completion codes; getNotification hands over the code
        // it posted.
        handleCompletionCode (services.presets->getNotification());
    }
    else if (window != nullptr && source == window)
    {
        // The main window broadcasts for its pause switch.
        onPauseToggled();
    }
    else if (auto* grid = getGrid(); grid != nullptr && source == grid)
    {
        // The grid posts its event code, and it is read here as the change arrives.
        onGridEvent (grid->getGridEvent());
    }
    else if (xyToggle != nullptr && source == xyToggle.get())
    {
        // The X/Y switch tells apart a plain switch from a request for its menu.
        onXYToggleEvent (xyToggle->getEventCode());
    }
    else if (auto* libraryDropDown = library.getDropDown();
             libraryDropDown != nullptr && source == static_cast<QAVEffectParam*> (libraryDropDown))
    {
        // The library drop-down is a QAVEffectParam as well, so it must be caught here before the
        // generic widget branch below takes it.
        library.onLibraryDropDownEvent();
    }
    else if (siblings != nullptr && isDialog (siblings->getPreferences()))
    {
        // The preferences dialog's result tells which setting changed: 1 for knob tracking, 2 for
        // wheel direction.
        onDialogResult (Dialog::preferences, siblings->getPreferences()->getResult());
    }
    else if (siblings != nullptr && isDialog (siblings->getBlockLibNameDialog()))
    {
        // The name dialog's result codes are compared against BlockLibNameDialog's own constants
        // in onDialogResult.
        onDialogResult (Dialog::blockLibraryName, siblings->getBlockLibNameDialog()->getResult());
    }
    else if (siblings != nullptr && isDialog (siblings->getModifierDialog()))
    {
        // Result 1 refreshes the controls; result 2 first returns to the page the modifier dialog
        // was opened from.
        onDialogResult (Dialog::modifier, siblings->getModifierDialog()->getResult());
    }
    else if (siblings != nullptr && isDialog (siblings->getTuner()))
    {
        // The tuner reports no result of its own, so its visibility gives one: 1 when shown, 2
        // when hidden. Either value leads to a refresh.
        onDialogResult (Dialog::tuner, siblings->getTuner()->isVisible() ? 1 : 2);
    }
    else if (siblings != nullptr && isDialog (siblings->getSequencer()))
    {
        // Result 2 brings back the page shown before the sequencer opened.
        onDialogResult (Dialog::sequencer, siblings->getSequencer()->getResult());
    }
    else if (auto* widget = dynamic_cast<QAVEffectParam*> (source))
    {
        // Any other broadcaster that is a page parameter widget passes its own change on.
        handleWidgetEvent (*widget);
    }
}

// Turns one completion code into the refresh it calls for. Most branches re-enable the controls
// because the matching "Started" code turned them off.
void EffectEditorContent::handleCompletionCode (int code)
{
    // A "Load Preset" that timed out posts failureReported, never loadPresetDone: the reads it held back go now. One
    // that ended with the link is run again by the next "Initialization", which decides about them afresh.
    if (code == completion::failureReported)
        if (const auto* load = machine ((int) NamedRequest::loadPreset);
            load != nullptr && load->running == 0 && load->endState == QavStateMachine::timedOut)
            heldReads.startHeldReads();

    // Every Reaction value has its own case, so no default is needed.
    switch (reactionForCode (code))
    {
    case Reaction::nothing:
        break;

    // The controls stay off while a request runs, so the user cannot start a second one on top of
    // it.
    case Reaction::disable:
        setControlsEnabled (false);
        break;

    case Reaction::enable:
        setControlsEnabled (true);
        break;

    // Initializing a block changes its values, so the grid's selected block is shown again and its
    // parameters read afresh.
    case Reaction::blockInitialized:
    {
        setControlsEnabled (true);
        auto* grid = getGrid();
        // With no grid, 0 is shown, which brings up the routing picture.
        const auto selected = grid != nullptr ? grid->getSelectedEffectId() : (std::uint16_t) 0;
        showEffect (selected, false);
        // clearLinkFlag returns true only when the block really was linked to a library entry, so
        // the drop-down is recoloured only when that changed.
        if (services.blockLibrary != nullptr && services.blockLibrary->clearLinkFlag ((std::int16_t) selected))
            library.updateLibraryColour();
        break;
    }

    // The firmware version is read before the controls come back. A version that cannot be read
    // stops the check, and nothing else changes.
    case Reaction::initialized:
        checkBlockDefinitions();
        setControlsEnabled (true);
        break;

    // A freshly loaded preset makes every cached block state stale. The routing picture is allowed
    // and redrawn, block 0 brings it to the front, and the reads held back during loading now go
    // out.
    case Reaction::presetLoaded:
        setControlsEnabled (true);
        if (services.effects != nullptr)
            services.effects->resetEffectStates();
        routingPictureAllowed = true;
        redrawRoutingPictures();
        showEffect (0, false);
        heldReads.startHeldReads();
        break;

    // This is the only "Started" code that enables rather than disables; the type choice window
    // closes so it shows no stale list.
    case Reaction::resyncStarted:
        setControlsEnabled (true);
        if (typeDropDown != nullptr)
            typeDropDown->closeChoiceWindow();
        break;

    case Reaction::resyncDone:
        redrawRoutingPictures();
        setControlsEnabled (true);
        break;

    // showEffect with the same block keeps the built page and only reads its values again.
    case Reaction::showCurrentAgain:
        setControlsEnabled (true);
        showEffect (currentBlock, false);
        break;

    // Library links belong to the preset that was left, so they are dropped before the drop-down
    // is filled for the new one.
    case Reaction::presetChanged:
        if (services.blockLibrary != nullptr)
            services.blockLibrary->clearLinks();
        library.fillLibraryDropDown();
        setControlsEnabled (true);
        break;

    case Reaction::libraryQueried:
        library.storeQueriedBlock();
        setControlsEnabled (true);
        break;

    case Reaction::libraryQueriedAll:
        library.saveAllLibraryBlocks();
        setControlsEnabled (true);
        break;

    case Reaction::libraryLoaded:
        library.reportLibraryErrors();
        setControlsEnabled (true);
        break;

    // The looper's position parameter is defined before the definitions cache is written, under
    // the model byte kept by checkBlockDefinitions.
    case Reaction::definitionsRead:
        defineLooperPosition();
        setControlsEnabled (true);
        if (services.effects != nullptr && services.settings != nullptr)
            services.effects->writeDefinitionsCache (services.settings->effectDefsDir, unitVersion.modelByte);
        break;

    // Both a full parameter read and an X/Y change need the whole page rebuilt from the unit's
    // values.
    case Reaction::fullRefresh:
        setControlsEnabled (true);
        refreshEffect();
        break;

    // No enable here, as the subset query has no "Started" row that would have turned the controls
    // off.
    case Reaction::dependentsRead:
        refreshDependentParams();
        break;

    // Same for "Set Param": knobs stay live while values go to the unit.
    case Reaction::paramSet:
        onSetParamDone();
        break;

    case Reaction::graphRead:
        showGraphPoints();
        break;

    case Reaction::scenePasted:
    {
        setControlsEnabled (true);
        if (services.effects != nullptr)
            services.effects->resetEffectStates();
        auto* grid = getGrid();
        showEffect (grid != nullptr ? grid->getSelectedEffectId() : (std::uint16_t) 0, false);
        break;
    }

    case Reaction::modifiersRead:
        setControlsEnabled (true);
        updateModifierFlags();
        break;

    // Opens a modifier dialog only if one was asked for before these values arrived. The same
    // parameter id is passed for both parameter arguments.
    case Reaction::modifierValuesRead:
        setControlsEnabled (true);
        updateModifierFlags();
        if (std::uint16_t blockId = 0, paramId = 0; modifierReturn.takeDialogToOpen (blockId, paramId))
            openModifierDialog (blockId, paramId, paramId);
        break;

    case Reaction::tempoSet:
        onTempoSet();
        setControlsEnabled (true);
        break;

    // A routing change leaves the controls enabled and only redraws values and pictures.
    case Reaction::layoutChanged:
        refreshPageValues();
        redrawRoutingPictures();
        break;
    }
}

// Turns the editor's interactive controls on or off together. Label widgets are left alone, and
// the sequencer follows only while it is shown.
void EffectEditorContent::setControlsEnabled (bool enabled)
{
    // setEnabled is called only when the state really differs. This avoids enablement
    // notifications and repaints for controls already in that state.
    const auto set = [enabled] (juce::Component* component)
    {
        if (component != nullptr && component->isEnabled() != enabled)
            component->setEnabled (enabled);
    };

    set (xyToggle.get());
    set (typeDropDown.get());
    set (library.getDropDown());
    for (auto* tab : tabs.getButtons())
        set (tab);
    // Labels are skipped; componentOf yields the Component behind each other page widget, and set
    // ignores a null one.
    for (auto& widget : pageWidgets)
        if (dynamic_cast<QAVLabelComponent*> (widget.get()) == nullptr)
            set (componentOf (widget.get()));

    // A hidden sequencer is not touched; it picks up the state through commonRefresh when it is
    // shown again.
    if (auto* siblings = findSiblings())
        if (auto* sequencer = siblings->getSequencer(); sequencer != nullptr && sequencer->isVisible())
            sequencer->setControlsEnabled (enabled);
}

//==============================================================================
void EffectEditorContent::showEffect (std::uint16_t blockId, bool bypassAfter)
{
    // Shows a block's page: a new block clears the page and its state first, and every call then
    // asks the unit for the block's values. Block 0 has no page and shows the routing picture.
    auto* siblings = findSiblings();
    auto* modifierDialog = siblings != nullptr ? siblings->getModifierDialog() : nullptr;
    auto* sequencer = siblings != nullptr ? siblings->getSequencer() : nullptr;
    const bool modifierVisible = modifierDialog != nullptr && modifierDialog->isVisible();
    const bool sequencerVisible = sequencer != nullptr && sequencer->isVisible();

    // A new block drops the old page, its focus request, its tab buttons and any values still
    // waiting to be sent for it. The header goes back to the empty state until refreshEffect fills
    // it.
    if (blockId != currentBlock)
    {
        currentBlock = blockId;
        focusAfterRefresh = -1;
        tabs.hideAll();
        pageBackground = false;
        pageIndex = 0;
        updateHeader (0);
        clearPage();
        pendingValues.clear();
    }

    if (blockId != 0)
    {
        // The second argument is true only while the modifier dialog is hidden and the block id is
        // available.
        if (services.presets != nullptr)
            services.presets->queryEffectAllParams (blockId, ! modifierVisible && isBlockIdAvailable (blockId));
        queryGraphIndex();

        // queryBlockModifiers returns true while a modifier reply is awaited. The bypass then
        // waits for updateModifierFlags, so it is sent after the modifiers are known.
        const bool waiting = queryBlockModifiers (blockId);
        if (bypassAfter)
        {
            if (waiting)
                deferredBypass = true;
            else
                invokeCommand (CommandIds::bypassEngage);
        }

        // The looper view is turned on for the looper block and off for any other block that finds
        // it on.
        if (blockId == looperBlockId)
            setLooperView (true);
        else if (directMessages.isLooperViewOn())
            setLooperView (false);
    }
    else
    {
        // With no block shown, dialogs tied to a block make no sense and are closed.
        if (modifierVisible)
            modifierDialog->close();
        if (sequencerVisible)
            sequencer->close();
        if (directMessages.isLooperViewOn())
            setLooperView (false);
    }

    if (directMessages.isWatchingKnobs())
        requestPageValues (true);

    // The library drop-down and the routing picture follow the shown block every time, even when
    // it did not change.
    library.fillLibraryDropDown();
    setRoutingPictureVisible (blockId == 0);
}

// Builds the page from the values just read. buildPage has to come before the focus lookup,
// because findPageWidget searches the built page.
void EffectEditorContent::refreshEffect()
{
    setupPages();
    updateHeader (currentBlock);
    updateTypeAndXY();
    buildPage();
    // std::exchange resets focusAfterRefresh to -1 while it reads it, so a requested focus is used
    // only once.
    if (focusAfterRefresh >= 0)
        if (auto* widget = findPageWidget ((std::uint16_t) std::exchange (focusAfterRefresh, -1)))
            highlightWidget (widget);
    refreshPageValues();
    queryGraphIndex();
    // pageBackground is set only after the page is built, so the background is drawn only behind a
    // finished page.
    requestPageValues (false);
    pageBackground = true;
    repaint();
}

// Copies cached values onto the page widgets. A real block reads its effect state for its current
// side; the layout page reads the local configuration instead. Both paths end by recolouring scene
// controls and the routing labels.
void EffectEditorContent::refreshPageValues()
{
    if (services.effects == nullptr)
        return;

    if (isBlockIdAvailable (currentBlock))
    {
        // The local mix id is looked up only when the block has a global mix parameter; -1 means
        // there is none. The global mix value is then shown as the mix widget's aux state.
        const int mixPairing = globalMixParamId (currentBlock);
        const int mix = mixPairing >= 0 ? mixParamId (currentBlock) : -1;
        const int side = blockSide (currentBlock);

        if (const auto* state = services.effects->findEffectState (currentBlock))
        {
            ParamValueEntry globalMix;
            const bool hasGlobalMix = mixPairing >= 0 && state->getParamValue (mixPairing, side, globalMix);

            for (auto* widget : widgetsOfBlock (currentBlock))
            {
                ParamValueEntry value;
                // A parameter with no cached value leaves its widget as it was.
                if (state->getParamValue (widget->paramId, side, value))
                    applyValueToWidget (*widget, value);
                if (hasGlobalMix && widget->paramId == mix)
                    widget->setAuxState ((std::int16_t) globalMix.value);
            }

            if (graph != nullptr && services.presets != nullptr)
                showGraphPoints();
        }
    }
    else if (auto* config = dynamic_cast<Zr4EffectManager*> (services.effects))
    {
        // Only widgets that carry a layout id and have a stored configuration value are filled;
        // each value is tagged with layoutPageBlockId.
        for (auto& widget : pageWidgets)
        {
            std::uint16_t raw = 0;
            if (! widget->hasLayoutId || ! config->getConfigValue (widget->layoutId, widget->paramId, raw))
                continue;

            ParamValueEntry value;
            value.blockId = layoutPageBlockId;
            value.paramId = widget->paramId;
            value.value = raw;
            applyValueToWidget (*widget, value);
        }
    }

    highlightSceneControls();
    updateRoutingLabels();
}

void EffectEditorContent::redrawRoutingPictures()
{
    // The pictures read the routing values as they draw and are bound to no value of their own, so nothing
    // else tells them that the unit's routing changed.
    if (routingGraphic != nullptr)
        routingGraphic->updateFromDevice (0, 0, {});

    // Routing pictures placed on the page itself need the same nudge as the main one.
    for (auto& widget : pageWidgets)
        if (auto* picture = dynamic_cast<FxConfigGraphic*> (widget.get()))
            picture->updateFromDevice (0, 0, {});
}

// Colours the controls that a scene drives on the current page. On the layout page, that is the
// drop-down of the current scene instead.
void EffectEditorContent::highlightSceneControls()
{
    if (services.presets == nullptr || services.controls == nullptr)
        return;

    // Both stay -1 unless the presets object fills them in.
    std::int16_t preset = -1, scene = -1;
    services.presets->getCurrentPresetAndScene (preset, scene);

    const auto* page = getCurrentPage();
    const auto pageName = page != nullptr ? page->name : juce::String();
    const auto knobColour = services.controls->knobSpec.fieldFontColor;
    const auto dropDownColour = services.controls->dropDownSpec.fieldFontColor;

    // On the layout page a drop-down is highlighted when its layout id equals the current scene;
    // all others get the normal field colour.
    if (currentBlock == layoutPageBlockId)
    {
        for (auto& widget : pageWidgets)
            if (auto* dropDown = dynamic_cast<QAVDropDownEx*> (widget.get());
                dropDown != nullptr && widget->hasLayoutId)
            {
                dropDown->fieldColour = widget->layoutId == scene ? sceneHighlightColour : dropDownColour;
                dropDown->repaint();
            }
        return;
    }

    juce::Array<std::uint16_t> highlightedIds;
    // When sceneControlParams finds no list for this block and page, the colours are left exactly
    // as they were.
    if (! sceneControlParams (currentBlock, pageName, scene, highlightedIds))
        return;

    for (auto& widget : pageWidgets)
    {
        const bool lit = highlightedIds.contains (widget->paramId);
        // Knobs show the highlight on their readout text and drop-downs on their field, so each
        // type is coloured its own way.
        if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
        {
            if (auto* readout = knob->getReadout())
                readout->setTextColour (lit ? sceneHighlightColour : knobColour);
            knob->repaint();
        }
        else if (auto* dropDown = dynamic_cast<QAVDropDownEx*> (widget.get()))
        {
            dropDown->fieldColour = lit ? sceneHighlightColour : dropDownColour;
            dropDown->repaint();
        }
    }
}

// Applies only to the layout page. It marks the routing toggles of the two cells that cannot run
// in parallel as "NA" and hides their images.
void EffectEditorContent::updateRoutingLabels()
{
    if (currentBlock != layoutPageBlockId)
        return;

    auto* config = dynamic_cast<Zr4EffectManager*> (services.effects);
    // With no Zr4EffectManager, c is 1, so c - 1 is 0 and only the first cell is marked. With c =
    // 4, cells 0 and 3 are marked.
    const int c = config != nullptr ? config->routingConfiguration() : 1;

    for (auto& widget : pageWidgets)
        if (auto* toggle = dynamic_cast<QAVToggleButton*> (widget.get()))
        {
            // The first slot, and the first one after the loop, follow nothing they could run beside: no
            // switch, and in the local model they run in series, so the routing picture never stacks them.
            if (const int cell = layoutCellOf (widget->paramId); cell == 0 || cell == c - 1)
            {
                toggle->imagesShown = false;
                toggle->setLabelText ("NA");
                if (config != nullptr)
                    config->setConfigValue ({ 1, 0, widget->paramId, 0 });
            }
            else
            {
                toggle->imagesShown = true;
                toggle->setLabelText ({});
            }
            toggle->repaint();
        }
}

//==============================================================================
void EffectEditorContent::showValueOnWidgets (std::uint16_t blockId, std::uint16_t paramId,
                                              const ParamValueEntry& value)
{
    // One parameter may sit on several widgets, and all of them get the value.
    for (auto* widget : widgetsOfBlock (blockId))
        if (widget->paramId == paramId)
            applyValueToWidget (*widget, value);
}

// Handles the unit's answer to one "Set Param". It shows the value, then, unless another change to
// the same parameter is still waiting, rebuilds the page or reads its dependents again. Finally it
// sends the next waiting value.
void EffectEditorContent::onSetParamDone()
{
    if (services.presets == nullptr)
        return;

    const auto r = services.presets->getLastParamValue();
    // When a newer value for this parameter is still queued, the answer is already out of date:
    // the control keeps its place and dependents wait for the last answer.
    const bool same = pendingValues.contains (r.blockId, r.paramId);
    // When the answered parameter is the block's global mix, the local mix widget shows the new
    // value as its aux state.
    const int mix = globalMixParamId (r.blockId) == (int) r.paramId ? mixParamId (r.blockId) : -1;

    for (auto* widget : widgetsOfBlock (r.blockId))
    {
        if (widget->paramId == r.paramId)
        {
            // A control still moving keeps its place; only its text follows the unit.
            const bool held = widget->holdPosition;
            // holdPosition is forced on only while the value is applied, then set back, so the
            // widget's own hold is not lost.
            widget->holdPosition = held || same;
            applyValueToWidget (*widget, r);
            widget->holdPosition = held;
        }
        if (mix >= 0 && widget->paramId == mix)
            widget->setAuxState ((std::int16_t) r.value);
    }

    if (! same)
    {
        juce::Array<std::uint16_t> dependents;
        const bool gathered = collectDependentParams (r.blockId, r.paramId, r.value, dependents);

        // pageRebuildFor decides, from the effect type and the changed parameter, whether the page
        // is rebuilt, whether all values are read again, and which control keeps the focus.
        const auto page = pageRebuildFor (effectTypeForBlock (r.blockId), r.paramId, typeParamIdForBlock (r.blockId));
        if (page.rebuild)
            rebuildAndFocus (page.focusParam);

        if (page.fullRead)
        {
            // The values read again rebuild the page once more: the control just changed keeps the focus.
            focusAfterRefresh = page.focusParam;
            // Marks only the side in use as stale: side 1 is Y, anything else X.
            if (auto* state = services.effects != nullptr ? services.effects->findEffectState (r.blockId) : nullptr)
                (blockSide (r.blockId) == 1 ? state->yStale : state->xStale) = true;
            services.presets->queryEffectAllParams (r.blockId, false);
        }
        else if (gathered)
        {
            // The ids are also kept in pageRefreshList, which refreshDependentParams reads and
            // clears when the subset reply arrives.
            std::vector<ParamSetArgs> queries;
            for (auto id : dependents)
            {
                pageRefreshList.addIfNotAlreadyThere (id);
                queries.push_back ({ currentBlock, id, 0, paramModeQuery });
            }
            services.presets->queryEffectSubsetParams (queries);
        }

        // A changed value breaks the block's link to its library entry, so the drop-down colour
        // may change.
        if (services.blockLibrary != nullptr && services.blockLibrary->clearLinkFlag ((std::int16_t) r.blockId))
            library.updateLibraryColour();
    }

    // Every end of "Set Param" sends one waiting value, whatever parameter it is for: oldest first.
    flushPendingParam();

    // Graph points may depend on the new value, so the graph is asked for them again.
    if (currentBlock != 0 && graph != nullptr)
        queryGraphIndex();
}

// Rebuilds the pages from scratch; focusParam below 0 means nothing is focused afterwards.
void EffectEditorContent::rebuildAndFocus (int focusParam)
{
    setupPages();
    buildPage();
    refreshPageValues();
    if (focusParam >= 0)
        if (auto* widget = findPageWidget ((std::uint16_t) focusParam))
            highlightWidget (widget);
}

// Finds which page parameters follow paramId and so must be read again. It returns true only when
// at least one of them is shown on a widget of the block. The value argument is not used.
bool EffectEditorContent::collectDependentParams (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t,
                                                  juce::Array<std::uint16_t>& out) const
{
    // A parameter driven by a modifier moves all the time: its dependents are not read again on every move.
    if (services.effects != nullptr)
        if (const auto* slot = services.effects->findModifier (blockId, paramId);
            slot != nullptr && slot->sourceController() != 0)
            return false;

    // Candidates come from controls that name paramId as their controlling parameter and from
    // widgets that list it among their attached ids.
    juce::Array<std::uint16_t> candidates;
    // Relies on pageControls running in step with pageWidgets, index for index.
    const auto pageControlOf = [this] (const QAVEffectParam* widget) -> const EditorControl*
    {
        for (size_t i = 0; i < pageWidgets.size(); ++i)
            if (pageWidgets[i].get() == widget)
                return pageControls[i].control;
        return nullptr;
    };

    for (auto* widget : widgetsOfBlock (blockId))
    {
        const auto* control = pageControlOf (widget);
        const bool controlled = control != nullptr && control->controlled && control->controllingParamId == paramId;
        if (controlled || widget->attachedIds.contains ((std::int16_t) paramId))
            candidates.add (widget->paramId);
    }

    // Dependents fixed by the effect type are added as well, even when no widget names them.
    addFixedDependents (effectTypeForBlock (blockId), paramId, candidates);

    // Keeps only ids that some widget shows, each once: candidates {12, 12, 40} with only 12 on
    // the page give {12}.
    const auto widgets = widgetsOfBlock (blockId);
    for (auto id : candidates)
        for (auto* widget : widgets)
            if (widget->paramId == id)
            {
                out.addIfNotAlreadyThere (id);
                break;
            }

    return ! out.isEmpty();
}

// Shows the values just read for the ids queued by onSetParamDone. The list is cleared even when
// there is no effects object, so ids never pile up.
void EffectEditorContent::refreshDependentParams()
{
    if (services.effects != nullptr)
    {
        const int side = blockSide (currentBlock);
        for (auto id : pageRefreshList)
        {
            ParamValueEntry value;
            if (services.effects->getParamValue (currentBlock, id, side, value))
                showValueOnWidgets (currentBlock, id, value);
        }
    }
    pageRefreshList.clear();
}

// Marks each page widget whose modifier attachment changed; modifierChanged is called only on a
// real change.
void EffectEditorContent::updateModifierFlags()
{
    if (services.effects != nullptr)
        for (auto& widget : pageWidgets)
        {
            const auto* slot = services.effects->findModifier (currentBlock, widget->modifierParamId);
            const bool attached = slot != nullptr && slot->sourceController() != 0;
            if (widget->modifierAttached != attached)
            {
                widget->modifierAttached = attached;
                widget->modifierChanged();
            }
        }

    // Page values are asked for unless the modifier dialog is open.
    auto* siblings = findSiblings();
    if (siblings == nullptr || siblings->getModifierDialog() == nullptr || ! siblings->getModifierDialog()->isVisible())
        requestPageValues (false);

    // Sends the bypass that showEffect put off while modifiers were being read.
    if (deferredBypass)
    {
        deferredBypass = false;
        invokeCommand (CommandIds::bypassEngage);
    }
}

// Copies the unit's graph points into the editor's own array and hands that array to the graph
// display.
void EffectEditorContent::showGraphPoints()
{
    if (graph == nullptr || services.presets == nullptr)
        return;

    UnitStateCache::GraphPoints points = {};
    services.presets->getGraphPoints (points);
    // Fails to compile if the two point arrays ever differ in size, so the memcpy below cannot
    // overrun.
    static_assert (sizeof (points) == sizeof (graphPoints));
    std::memcpy (graphPoints, points, sizeof (graphPoints));
    graph->getDisplay().setPoints (graphPoints);
}

// Asks for the current page's graph; with no page, graph index 0 is asked for.
void EffectEditorContent::queryGraphIndex()
{
    if (currentBlock == 0 || graph == nullptr || services.presets == nullptr)
        return;

    const auto* page = getCurrentPage();
    services.presets->queryEffectGraphIndex (currentBlock, page != nullptr ? page->graphIndex : (std::uint8_t) 0);
}

//==============================================================================
void EffectEditorContent::checkBlockDefinitions()
{
    // Keeps the version in unitVersion for later use: definitionsRead writes the cache under its
    // model byte.
    FirmwareVersionInfo version;
    if (services.presets == nullptr || ! services.presets->getFirmwareVersion (version))
        return;

    unitVersion = version;
    heldReads.checkBlockDefinitions (version);
}

// Stores a parameter definition for the looper's own value parameter. The first word is a plain
// integer, and the other four are floats stored bit for bit through wordOf.
void EffectEditorContent::defineLooperPosition()
{
    if (services.effects == nullptr)
        return;

    ParamInfoRecord record;
    record.blockId = looperBlockId;
    record.paramId = ownValueParam;
    record.words[0] = 3;
    record.words[1] = wordOf (0.0f);
    record.words[2] = wordOf (127.0f);
    record.words[3] = wordOf (1.0f);
    record.words[4] = wordOf (1.0f);
    services.effects->storeParamInfo (record);
}

// Collects, for every block in the preset except id 0, the parameters that must be read again
// after a tempo change. It sends them all in one subset query, and none at all when the list is
// empty.
void EffectEditorContent::onTempoSet()
{
    if (services.presets == nullptr)
        return;

    IdValueList blocks;
    services.presets->collectBlockIds (blocks);

    std::vector<ParamSetArgs> queries;
    // next fills blockId and returns false once the list is used up.
    IdListIterator it (blocks);
    for (std::uint16_t blockId = 0; it.next (blockId);)
    {
        juce::Array<std::uint16_t> paramIds;
        if (blockId != 0 && refreshParamIdsForBlock (blockId, paramIds))
            for (auto id : paramIds)
                queries.push_back ({ blockId, id, 0, paramModeQuery });
    }

    if (! queries.empty())
        services.presets->queryEffectSubsetParams (queries);
}

//==============================================================================
void EffectEditorContent::onGridEvent (int event)
{
    // Every grid event is resolved against the block selected at this moment; 0 when there is no
    // grid.
    auto* grid = getGrid();
    const auto selected = grid != nullptr ? grid->getSelectedEffectId() : (std::uint16_t) 0;

    switch (event)
    {
    case GridUnitContent::gridEventSelectedBlock:
        showEffect (selected, false);
        // The grid takes the keyboard back only when no dialog is open and it is on screen.
        if (grid != nullptr && ! isDialogVisible() && grid->isShowing())
            grid->grabKeyboardFocus();
        break;
    case GridUnitContent::gridEventToggleBypass:
        // The bypass is sent after the block is shown, or after its modifiers arrive.
        showEffect (selected, true);
        break;
    // The cases below show fixed pages that belong to no grid slot.
    case GridUnitContent::gridEventControllers:
        showEffect (controllersBlockId, false);
        break;
    case GridUnitContent::gridEventRouting:
        showEffect (layoutPageBlockId, false);
        break;
    case GridUnitContent::gridEventFootswitches:
        showEffect (globalBlockId, false);
        break;
    case GridUnitContent::gridEventGateOut:
        showEffect (inputNoiseGateBlockId, false);
        break;
    case GridUnitContent::gridEventLooper:
        showEffect (looperBlockId, false);
        break;
    default:
        break;
    }
}

// Applies a dialog's result; each dialog uses its own set of result codes.
void EffectEditorContent::onDialogResult (Dialog dialog, int result)
{
    switch (dialog)
    {
    case Dialog::preferences:
        // Knob tracking setting 2 selects drag mode 1; every other setting selects 0.
        if (result == 1 && services.settings != nullptr)
        {
            for (auto& widget : pageWidgets)
                if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
                    knob->dragMode = services.settings->knobTracking == 2 ? 1 : 0;
        }
        else if (result == 2 && services.settings != nullptr)
        {
            // Wheel direction changes only on widgets whose setting differs, and each of them is
            // told.
            const bool reversed = services.settings->mouseScrolling == 2;
            for (auto& widget : pageWidgets)
                if (widget->reverseWheel != reversed)
                {
                    widget->reverseWheel = reversed;
                    widget->reverseWheelChanged();
                }
        }
        break;

    case Dialog::blockLibraryName:
        // Relies on the name dialog's result constants running in order from resultSaved to
        // resultRenamed. applyLibraryName and cancelLibraryName return true when the editor must
        // refresh.
        if (result >= BlockLibNameDialog::resultSaved && result <= BlockLibNameDialog::resultRenamed)
        {
            if (library.applyLibraryName())
                commonRefresh();
        }
        else if (result == BlockLibNameDialog::resultCancelled)
        {
            if (library.cancelLibraryName())
                commonRefresh();
        }
        else if (result == BlockLibNameDialog::resultOpened)
            commonRefresh();
        break;

    case Dialog::modifier:
        // Result 2 restores the page before the refresh that both results share.
        if (result == 2)
            returnFromDialogPage();
        if (result == 1 || result == 2)
            commonRefresh();
        break;

    case Dialog::tuner:
        if (result == 1 || result == 2)
            commonRefresh();
        break;

    case Dialog::sequencer:
        if (result == 2)
            showPage (previousPageIndex);
        break;
    }
}

// Brings controls and menus in line with the dialogs after one opens or closes. An open dialog
// other than the sequencer turns the controls off, and closing it turns them back on.
void EffectEditorContent::commonRefresh()
{
    auto* siblings = findSiblings();
    const bool sequencerVisible =
        siblings != nullptr && siblings->getSequencer() != nullptr && siblings->getSequencer()->isVisible();

    // The menus follow a dialog's opening and closing too: naming a library entry sends the unit nothing, so no
    // completion code would bring them up to date, and they kept every command off after the dialog had gone.
    if (siblings != nullptr && siblings->getControlUnit() != nullptr)
        siblings->getControlUnit()->getMenuBarModel().refreshMenus();

    // The sequencer is the one dialog that lets the page stay live beside it.
    if (isDialogVisible() && ! sequencerVisible)
    {
        setControlsEnabled (false);
        requestPageValues (true);
        return;
    }

    setControlsEnabled (true);
    // Focus returns only when a widget was highlighted and the sequencer is not open.
    if (! sequencerVisible && highlighted != nullptr)
        takeKeyboardFocus();
    requestPageValues (false);
}

// After the modifier dialog closes from its own page, the target widget's modifier mark is set,
// values, block states and graph are read again, and the page it asked for is shown.
void EffectEditorContent::returnFromDialogPage()
{
    auto* siblings = findSiblings();
    auto* dialog = siblings != nullptr ? siblings->getModifierDialog() : nullptr;
    if (dialog != nullptr && services.effects != nullptr)
    {
        const auto blockId = dialog->getTargetBlock();
        const auto paramId = dialog->getTargetParam();
        const auto* slot = services.effects->findModifier (blockId, dialog->getTargetModifierParam());
        const bool attached = slot != nullptr && slot->sourceController() != 0;

        for (auto* widget : widgetsOfBlock (blockId))
            if (widget->paramId == paramId && widget->modifierAttached != attached)
            {
                widget->modifierAttached = attached;
                widget->modifierChanged();
            }
    }

    requestPageValues (false);
    if (services.presets != nullptr)
        services.presets->queryBlockStates();
    queryGraphIndex();

    // takePageToShow hands over the page name once. A name with no matching tab, -1 from
    // findPageTab, leaves the current page.
    if (const auto page = modifierReturn.takePageToShow(); page.isNotEmpty())
        if (const int tab = findPageTab (page); tab >= 0)
            showPage (tab);
}

void EffectEditorContent::onXYToggleEvent (int event)
{
    // The command id carries the block in its upper 16 bits: block 5 gives (5 << 16) + toggleXY.
    // Blocks outside firstBlockInstanceId to lastFootswitchFunctionId send nothing, but the graph
    // is read either way.
    if (event == XYToggleComponent::switchedEvent)
    {
        if (currentBlock >= firstBlockInstanceId && currentBlock <= lastFootswitchFunctionId)
            invokeCommand (((int) currentBlock << 16) + CommandIds::toggleXY);
        queryGraphIndex();
    }
    else if (event == XYToggleComponent::menuWantedEvent)
    {
        showClipboardLabel();
    }
}

// Builds the X/Y menu of copy, swap and clipboard commands, and puts the clipboard's block name at
// its foot.
void EffectEditorContent::showClipboardLabel()
{
    auto* commands = services.commands;
    if (commands == nullptr || xyToggle == nullptr)
        return;

    juce::PopupMenu menu;
    using namespace CommandIds;
    // Zero works as the separator marker because JUCE never uses 0 as a command id.
    constexpr int separator = 0;
    const int items[] = { copyXToY,         copyYToX,  swapXAndY,         separator,        copyXToClipboard,
                          copyYToClipboard, separator, pasteClipboardToX, pasteClipboardToY };
    for (int id : items)
    {
        if (id == separator)
            menu.addSeparator();
        else
            menu.addCommandItem (commands, id);
    }

    // An empty name gives the "[Clipboard empty]" header.
    juce::String clipboard;
    if (services.presets != nullptr)
        services.presets->formatBlockName (clipboard);
    menu.addSeparator();
    menu.addSectionHeader (clipboard.isNotEmpty() ? "[Clipboard: " + clipboard + "]" : "[Clipboard empty]");

    // The menu's own command items run through the command manager when chosen.
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (xyToggle.get()),
                                                [] (int) {});
}

// Enables the controls only while the link is not paused; with no MIDI service they are always
// enabled.
void EffectEditorContent::onPauseToggled()
{
    if (window == nullptr || ! window->hasPauseToggled())
        return;

    setControlsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
}
} // namespace zr4
