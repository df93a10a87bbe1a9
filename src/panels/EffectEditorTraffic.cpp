// The effect editor's traffic with the unit for single parameters: widget events become requests, fast controls
// are held to one "Set Param" in flight plus pending values, unit values are shown on widgets, and the editor's
// own messages (control changes, the knob watch, the looper view) go through its direct-message queue.

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/EditorControl.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ContentPort.h"
#include "panels/EditorParamRules.h"
#include "panels/EditorSiblings.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/SequencerContent.h"
#include "panels/ShellPort.h"
#include "widgets/QAVDropDownEx.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/Zr4BlockComponent.h"

#include <cmath>

namespace zr4
{
//==============================================================================
PresetStateMachine* EffectEditorContent::machine (int request) const
{
    // Returns null when there is no preset manager; otherwise it returns the address of the
    // manager's machine for the named request, with the int cast back to NamedRequest.
    return services.presets != nullptr ? &services.presets->getMachine ((NamedRequest) request) : nullptr;
}

// This reads as busy when there is no preset manager, so a true result also means both
// services.presets and the Set Param machine exist. flushPendingParam and resetParam rely on that
// before they dereference either one.
bool EffectEditorContent::setParamIdle() const
{
    auto* m = machine ((int) NamedRequest::setParam);
    return m != nullptr && m->running == 0;
}

bool EffectEditorContent::invokeCommand (int commandId)
{
    return services.commandTarget != nullptr && services.commandTarget->invokeCommand (commandId);
}

std::vector<QAVEffectParam*> EffectEditorContent::sequencerWidgets() const
{
    // The list stays empty unless the sequencer exists and is visible, so a hidden sequencer adds
    // nothing to widgetsOfBlock or requestPageValues.
    std::vector<QAVEffectParam*> widgets;
    auto* siblings = findSiblings();
    if (auto* sequencer = siblings != nullptr ? siblings->getSequencer() : nullptr;
        sequencer != nullptr && sequencer->isVisible())
        sequencer->collectControls (SequencerContent::blockId, SequencerContent::anyParam, widgets);
    return widgets;
}

bool EffectEditorContent::isSequencerWidget (const QAVEffectParam& widget) const
{
    auto* siblings = findSiblings();
    auto* sequencer = siblings != nullptr ? siblings->getSequencer() : nullptr;
    // componentOf takes a non-const pointer, so the const is cast away only to look the component
    // up.
    return sequencer != nullptr && sequencer->ownsWidget (componentOf (const_cast<QAVEffectParam*> (&widget)));
}

void EffectEditorContent::openSequencer()
{
    auto* siblings = findSiblings();
    if (auto* sequencer = siblings != nullptr ? siblings->getSequencer() : nullptr)
        sequencer->open (this);
}

std::vector<QAVEffectParam*> EffectEditorContent::widgetsOfBlock (std::uint16_t blockId) const
{
    // Sequencer widgets come first and are kept whatever block is asked for. Page widgets follow,
    // and a page widget with blockId 0 counts as part of the current block.
    auto widgets = sequencerWidgets();
    for (auto& widget : pageWidgets)
        if (widget->blockId == blockId || (widget->blockId == 0 && blockId == currentBlock))
            widgets.push_back (widget.get());
    return widgets;
}

//==============================================================================
void EffectEditorContent::handleWidgetEvent (QAVEffectParam& widget)
{
    const int code = widget.getEventCode();
    // A non-negative position means the widget is one of the page tabs, which are handled
    // differently below.
    const int tab = tabs.positionOf (&widget);

    // The sequencer marks its own widgets.
    if (tab < 0 && &widget != highlighted && componentOf (&widget) != nullptr && ! isSequencerWidget (widget))
        highlightWidget (&widget);

    // A blockId of 0 on a widget means it belongs to whatever block is currently shown.
    const std::uint16_t blockId = widget.blockId != 0 ? widget.blockId : currentBlock;
    const int type = effectTypeForBlock (blockId);

    // A widget with no parameter that is not a tab has nothing to send or show.
    if (widget.paramId == QAVEffectParam::noParamId && tab < 0)
        return;

    // The pitch key is handled before the event code is looked at, so every event from that widget
    // only re-keys the note names.
    if (type == effectTypePitch && widget.paramId == ownValueParam)
    {
        applyPitchKey (widget, blockId);
        return;
    }

    switch (code)
    {
    case QAVEffectParam::selectedEvent:
        // Only a label on the Modifiers page of the controllers block opens a modifier this way.
        if (blockId == controllersBlockId && findPageTab ("Modifiers") == pageIndex &&
            dynamic_cast<QAVLabelComponent*> (&widget) != nullptr)
            openModifierFromLabel (widget);
        break;

    case QAVEffectParam::toggledEvent:
        if (tab >= 0)
            onPageTabClicked (tab);
        else
            sendParamValue (widget);
        break;

    case QAVEffectParam::modifierRequestedEvent:
        if (isBlockIdAvailable (blockId))
            openModifierDialog (blockId, widget.paramId, widget.modifierParamId);
        break;

    case QAVEffectParam::valueChangedEvent:
        sendParamValue (widget);
        break;

    case QAVEffectParam::stepUpEvent:
    case QAVEffectParam::largeStepUpEvent:
    case QAVEffectParam::stepDownEvent:
    case QAVEffectParam::largeStepDownEvent:
        nudge (widget, blockId, QAVEffectParam::isUpStep (code), QAVEffectParam::isLargeStep (code));
        break;

    case QAVEffectParam::doubleClickedEvent:
        if (tab < 0)
            resetParam (widget, blockId);
        break;

    case QAVEffectParam::textCommittedEvent:
        sendTypedValue (widget, blockId);
        break;

    case QAVEffectParam::secondaryActionEvent:
        if (auto* knob = dynamic_cast<QAVRotaryKnob*> (&widget))
            if (knob->getGlobalMixButton() != nullptr && isBlockIdAvailable (blockId) && services.presets != nullptr)
                services.presets->setParam (blockId, knob->globalMixParamId, (std::uint16_t) knob->getAuxValue());
        break;

    default:
        break;
    }
}

void EffectEditorContent::sendParamValue (QAVEffectParam& widget)
{
    // The device value is cut to 16 bits before any other use.
    auto value = (std::uint16_t) widget.getDeviceValue();

    if (widget.sendsControlChange)
    {
        // Any nonzero value is sent as controller value 127, and zero is sent as 0.
        sendControlChange (widget.controlChangeNumber, value != 0 ? 127 : 0);
        return;
    }

    const std::uint16_t blockId = widget.blockId != 0 ? widget.blockId : currentBlock;
    if (blockId == layoutPageBlockId)
    {
        if (services.presets != nullptr)
            services.presets->setLayout (widget.hasLayoutId ? (int) widget.layoutId : -1, widget.paramId, value);
        markRoutingCellStale (widget.paramId);
        return;
    }

    // The unit takes only a few values for these; the step is the value range over the widget's range.
    if (isSynthSteppedParam (effectTypeForBlock (blockId), widget.paramId) && widget.displayMax != widget.displayMin)
    {
        const double step = (double) maxContinuousValue / (double) (widget.displayMax - widget.displayMin);
        // The value is truncated down to a whole number of steps. For example, with a step of
        // 250.5, a value of 620 gives trunc(2.47) = 2 steps, and 2 × 250.5 truncates to 501.
        value = (std::uint16_t) ((int) std::trunc (std::trunc (value / step) * step) & 0xffff);
    }

    postParamValue (blockId, widget.paramId, value);
}

void EffectEditorContent::markRoutingCellStale (std::uint16_t paramId)
{
    const int cellIndex = layoutCellOf (paramId);
    if (cellIndex < 0 || services.effects == nullptr)
        return;

    auto* grid = getGrid();
    auto* cell = grid != nullptr ? grid->getCell (cellIndex) : nullptr;
    if (cell == nullptr)
        return;

    if (auto* state = services.effects->findEffectState (cell->getIndex()))
        state->xStale = state->yStale = true;
}

void EffectEditorContent::postParamValue (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value)
{
    if (blockId == 0)
    {
        // Block 0 sends nothing and discards every parked value, not only this parameter's.
        pendingValues.clear();
        return;
    }

    // Parameters at or above firstUnsendableParam are never sent to the unit.
    if (paramId >= firstUnsendableParam || services.presets == nullptr)
        return;

    if (setParamIdle())
    {
        // The value is sent at once when no Set Param is running. Any older parked value for the
        // same block and parameter is dropped, so a later flush cannot overwrite the newer value.
        services.presets->setParam (blockId, paramId, value);
        pendingValues.drop (blockId, paramId); // the newer value has gone out
        return;
    }

    // While a Set Param is in flight, the value waits here instead, so fast controls never start a
    // second request.
    pendingValues.park (blockId, paramId, value);
}

void EffectEditorContent::flushPendingParam()
{
    // Each call sends at most one parked value, the oldest. Draining the queue takes one call per
    // value, each made while the machine is idle.
    if (pendingValues.isEmpty() || ! setParamIdle())
        return;

    PendingParamValues::Value oldest;
    if (pendingValues.takeOldest (oldest))
        services.presets->setParam (oldest.blockId, oldest.paramId, oldest.value);
}

void EffectEditorContent::nudge (QAVEffectParam& widget, std::uint16_t blockId, bool up, bool coarse)
{
    if (! isBlockIdAvailable (blockId) || services.presets == nullptr || widget.paramId >= firstUnsendableParam)
        return;

    // Stepped synth parameters only ever move by the fine step.
    if (isSynthSteppedParam (effectTypeForBlock (blockId), widget.paramId))
        coarse = false;

    services.presets->nudgeParam (blockId, widget.paramId, up, coarse);
}

void EffectEditorContent::resetParam (QAVEffectParam& widget, std::uint16_t blockId)
{
    if (services.presets == nullptr || widget.paramId >= firstUnsendableParam)
        return;

    if (blockId == layoutPageBlockId)
    {
        // On the layout page, a reset puts MIDI-channel parameters to 1 and all others to 0. It
        // does not wait for the Set Param machine.
        const auto value = (std::uint16_t) (isLayoutMidiChannel (widget.paramId) ? 1 : 0);
        services.presets->setLayout (widget.hasLayoutId ? (int) widget.layoutId : -1, widget.paramId, value);
        return;
    }

    // A reset that arrives while Set Param is busy is dropped, not parked.
    if (blockId == 0 || ! setParamIdle())
        return;

    // "Set Param" in reset mode: the unit's double-click action, without a value.
    auto& m = *machine ((int) NamedRequest::setParam);
    m.start();
    m.blockId = blockId;
    m.paramId = widget.paramId;
    m.value = 0;
    m.paramMode = paramModeReset;
}

void EffectEditorContent::sendTypedValue (QAVEffectParam& widget, std::uint16_t blockId)
{
    if (services.presets == nullptr || widget.paramId >= firstUnsendableParam)
        return;

    float x = widget.getFloatValue();
    if (isBlockIdAvailable (blockId))
    {
        const int type = effectTypeForBlock (blockId);
        if (isPitchCustomScale (type, widget.paramId))
        {
            // For pitch custom-scale parameters, a positive typed number is lowered by one, while
            // zero and negative numbers are kept.
            if (x > 0.0f)
                x -= 1.0f;
        }
        else if (services.effects != nullptr)
        {
            // For other parameters, the typed number is replaced by the index of the unit's value
            // at or below it. A result of -1 leaves the typed number unchanged.
            const int index = services.effects->valueIndexAtOrBelow (blockId, widget.paramId, x);
            if (index >= 0)
                x = (float) index;
        }
    }

    auto* m = machine ((int) NamedRequest::setParamDirect);
    // A typed value is dropped if a Set Param Direct is already running or the block is 0.
    if (blockId == 0 || m == nullptr || m->running != 0)
        return;

    // "Set Param Direct" has no starter of its own: the arguments follow start(), which clears them.
    m->start();
    m->blockId = blockId;
    m->paramId = widget.paramId;
    m->directValue = x;
}

void EffectEditorContent::applyPitchKey (QAVEffectParam& widget, std::uint16_t blockId)
{
    if (services.effects == nullptr)
        return;

    // The key only rotates the note names on screen; the unit never hears of it.
    ParamValueEntry key;
    key.blockId = blockId;
    key.paramId = ownValueParam;
    key.value = (std::uint16_t) widget.getDeviceValue();
    // The key is stored first, because applyValueToWidget reads it back from the effect store for
    // each note.
    services.effects->storeParamValue (blockSide (blockId), key);

    const int side = blockSide (blockId);
    // The range is inclusive, so both the first and the last note parameters are re-applied.
    for (auto note = (std::uint16_t) firstPitchNoteParam(); note <= lastPitchNoteParam(); ++note)
    {
        ParamValueEntry value;
        if (! services.effects->getParamValue (blockId, note, side, value))
            continue;
        // Every widget of the block that shows this note, including sequencer widgets, gets the
        // re-keyed value.
        for (auto* w : widgetsOfBlock (blockId))
            if (w->paramId == note)
                applyValueToWidget (*w, value);
    }
}

//==============================================================================
void EffectEditorContent::openModifierDialog (std::uint16_t blockId, std::uint16_t paramId,
                                              std::uint16_t modifierParamId)
{
    juce::String title ("Edit Modifier");
    // The title takes the form "Edit Modifier: <block> - <label>". The label is added only when
    // the block name is not empty.
    const auto blockText = blockId != 0 ? nameForCode (blockNames, blockId) : juce::String();
    if (blockText.isNotEmpty())
    {
        title << ": " << blockText;
        juce::String label;
        if (services.effects != nullptr && services.layouts != nullptr)
            services.effects->paramLabel (blockId, paramId, *services.layouts, label);
        if (label.isNotEmpty())
            title << " - " << label;
    }

    // Stopping the knob watch sends an empty list, so no knob values arrive while the dialog is
    // open.
    requestPageValues (true);

    auto* siblings = findSiblings();
    // Whether the sequencer was showing is recorded so that modifierReturn knows where the dialog
    // was opened from.
    if (siblings != nullptr && siblings->getSequencer() != nullptr && siblings->getSequencer()->isVisible())
        modifierReturn.openedOverSequencer();
    if (auto* content = findContent())
        content->closeVisibleDialogs();

    if (auto* dialog = siblings != nullptr ? siblings->getModifierDialog() : nullptr)
        dialog->open (title, blockId, paramId, modifierParamId);
}

void EffectEditorContent::openModifierFromLabel (QAVEffectParam& label)
{
    auto* slot = services.effects != nullptr ? services.effects->findModifierById (label.paramId) : nullptr;
    if (slot == nullptr || slot->blockId == 0 || services.presets == nullptr)
        return;

    // The slot is recorded before the query is sent, so the answer can be matched to this label.
    modifierReturn.openFromModifiersPage (slot->blockId, slot->paramId);
    services.presets->queryModifierValues (slot->blockId, { slot->paramId });
}

bool EffectEditorContent::queryBlockModifiers (std::uint16_t blockId)
{
    if (services.effects == nullptr || services.presets == nullptr)
        return false;

    juce::Array<ModifierSlot*> slots;
    services.effects->collectModifiersOfBlock (blockId, slots);

    std::vector<std::uint16_t> paramIds;
    for (auto* slot : slots)
    {
        // A slot counts as unknown when it is marked changed or when any of its fields has no
        // block yet.
        bool unknown = slot->changed == 1;
        for (const auto& field : slot->fields)
            unknown = unknown || field.blockId == 0;
        if (unknown)
            paramIds.push_back (slot->paramId);
    }

    // Returns false without querying when nothing is unknown; otherwise it returns the result of
    // the query.
    return ! paramIds.empty() && services.presets->queryModifierValues (blockId, paramIds);
}

//==============================================================================
void EffectEditorContent::applyValueToWidget (QAVEffectParam& widget, const ParamValueEntry& value)
{
    const int type = effectTypeForBlock (value.blockId);
    // The knob position normally comes from field3. Multi-delay taps instead derive it from the
    // raw value.
    auto position = value.field3;
    auto raw = value.value;

    widget.setUnitType (unitCodeForText (value.text));

    if (isMultiDelayTapValue (type, value.paramId))
        position = (std::uint16_t) std::trunc (raw / (double) maxContinuousValue * (double) maxKnobPosition);

    if (isPitchNote (type, value.paramId))
    {
        std::uint16_t key = 0;
        if (services.effects != nullptr)
        {
            const int side = blockSide (value.blockId);
            ParamValueEntry tonic;
            // If no key is stored yet, an entry for it is stored, so later lookups find one and
            // the key here stays 0.
            if (services.effects->getParamValue (value.blockId, ownValueParam, side, tonic))
                key = tonic.value;
            else
            {
                tonic.blockId = value.blockId;
                tonic.paramId = ownValueParam;
                services.effects->storeParamValue (side, tonic);
            }
        }
        // The note is rotated by the key: a raw value of 10 with a key of 5 gives (10 + 5) % 12 =
        // 3.
        raw = (std::uint16_t) ((raw + key) % 12);

        if (auto* component = componentOf (&widget))
            component->setEnabled (value.text.trim().isNotEmpty());

        if (auto* dropDown = dynamic_cast<QAVDropDownEx*> (&widget))
        {
            juce::StringArray numbers, labels;
            juce::Array<std::uint16_t> values;
            juce::Array<std::uint8_t> italics;
            // A drop-down is refilled with the block's current choices, so its names follow the
            // new key.
            if (fillValueChoices (value.blockId, value.paramId, numbers, labels, values, italics))
                dropDown->setItems (numbers, labels, values, italics, 0);
        }
    }

    widget.updateFromDevice (raw, position, value.text);
}

//==============================================================================
void EffectEditorContent::sendControlChange (int controller, int value)
{
    // Nothing is sent without both MIDI and settings; the channel comes from the settings.
    if (services.midi == nullptr || services.settings == nullptr)
        return;

    directMessages.sendControlChange (services.settings->midiChannel, controller, value);
}

void EffectEditorContent::requestPageValues (bool stop)
{
    // With stop set, the list stays empty and is always sent, which ends the watch.
    std::vector<std::uint16_t> ids;
    if (! stop)
    {
        auto widgets = sequencerWidgets();
        for (auto& widget : pageWidgets)
            widgets.push_back (widget.get());

        // Sequencer widgets come before page widgets, so they are the ones kept when the list
        // reaches maxWatchedKnobs.
        for (auto* widget : widgets)
            if (widget->modifierAttached && widget->paramId < firstUnsendableParam &&
                ids.size() < (size_t) maxWatchedKnobs)
                ids.push_back (widget->paramId);

        // An empty list is sent only to stop a watch already running; otherwise nothing is sent.
        if (ids.empty() && ! directMessages.isWatchingKnobs())
            return;
    }

    directMessages.watchKnobs (ids);
}

void EffectEditorContent::setLooperView (bool on)
{
    directMessages.setLooperView (on);
}

void EffectEditorContent::applyKnobBroadcast (const BroadcastKnobRecord& record)
{
    // Broadcast knob values are applied only to the block currently shown.
    auto* state = services.effects != nullptr ? services.effects->findEffectState (currentBlock) : nullptr;
    if (state == nullptr)
        return;

    const int side = blockSide (currentBlock);
    juce::Array<std::uint16_t> dependents;

    // The count is clamped to the record's capacity, so a larger count cannot read past the
    // arrays.
    for (int i = 0; i < juce::jmin (record.count, BroadcastKnobRecord::capacity); ++i)
    {
        ParamValueEntry value;
        // An id with no stored value is skipped entirely: it is neither shown, stored nor checked
        // for dependents.
        if (! state->getParamValue (record.ids[i], side, value))
            continue;

        const auto v = record.values[i];
        value.field3 = v;

        if (auto* widget = findPageWidget (record.ids[i]))
        {
            if (dynamic_cast<QAVToggleButton*> (widget) != nullptr)
            {
                // A toggle is off below half of the knob range and on from half upward.
                value.value = v < maxKnobPosition / 2 ? 0 : 1;
            }
            else if (auto* dropDown = dynamic_cast<QAVDropDownEx*> (widget))
            {
                const int n = (int) dropDown->getItems().size();
                // The knob range is split into n slices, each at least 1 wide. For example, if
                // maxKnobPosition were 1000 and there were 4 items, s = 250, and a position of 620
                // selects item 2. The last item catches the top of the range.
                const int s = juce::jmax (1, (int) std::trunc ((double) maxKnobPosition / juce::jmax (1, n) + 0.5));
                value.value = (std::uint16_t) (n == 0 ? 0 : juce::jmin (v / s, n - 1));
            }
            applyValueToWidget (*widget, value);
        }

        // The value is stored even when no page widget shows it.
        state->setParamValue (side, value);
        collectDependentParams (currentBlock, value.paramId, value.value, dependents);
    }

    if (dependents.isEmpty() || services.presets == nullptr)
        return;

    std::vector<ParamSetArgs> queries;
    for (auto id : dependents)
    {
        pageRefreshList.addIfNotAlreadyThere (id);
        // Each dependent parameter is added once to the refresh list, and all of them are queried
        // with value 0 in query mode in a single batch.
        queries.push_back ({ currentBlock, id, 0, paramModeQuery });
    }
    services.presets->queryEffectSubsetParams (queries);
}

void EffectEditorContent::applyLooperState (const LooperStateRecord& record)
{
    // Looper records are ignored unless the looper view was turned on through the direct-message
    // queue.
    if (! directMessages.isLooperViewOn() || services.effects == nullptr)
        return;

    const int side = blockSide (looperBlockId);
    const bool hadState = services.effects->findEffectState (looperBlockId) != nullptr;

    // The table is built once, on the first call, from the looper's parameter names.
    static const std::pair<int, int> bits[] = {
        { paramIdOf (effectTypeLooper, "LOOPER_RECORD"), 0x01 },
        { paramIdOf (effectTypeLooper, "LOOPER_PLAY"), 0x02 },
        { paramIdOf (effectTypeLooper, "LOOPER_ONCE"), 0x04 },
        { paramIdOf (effectTypeLooper, "LOOPER_DUB"), 0x08 },
        { paramIdOf (effectTypeLooper, "LOOPER_REVERSE"), 0x10 },
        { paramIdOf (effectTypeLooper, "LOOPER_HALFSPEED"), 0x20 },
        { paramIdOf (effectTypeLooper, "LOOPER_UNDO"), 0x40 },
    };
    for (const auto& [paramId, mask] : bits)
    {
        ParamValueEntry value;
        value.blockId = looperBlockId;
        value.paramId = (std::uint16_t) paramId;
        // The stored value is the masked bit itself, not 0 or 1. For example, the dub bit is
        // stored as 8 when it is set.
        value.value = (std::uint16_t) (record.stateA & mask);
        services.effects->storeParamValue (side, value);
    }

    ParamValueEntry position;
    position.blockId = looperBlockId;
    position.paramId = ownValueParam;
    position.value = record.stateB;
    // The second state word is stored both as the value and as the knob position of the looper's
    // own-value parameter.
    position.field3 = record.stateB;
    services.effects->storeParamValue (side, position);

    // The page is refreshed only after all the values above have been stored.
    refreshPageValues();

    // A state made here holds only these values: the block's own are still to be read.
    if (! hadState)
        if (auto* state = services.effects->findEffectState (looperBlockId))
            (side == 1 ? state->yStale : state->xStale) = true;
}

void EffectEditorContent::checkPendingMessage()
{
    // The message at the front of the queue goes to applyLooperState if it is a looper record, or
    // to applyKnobBroadcast if it is a knob record.
    directMessages.checkFront ([this] (const LooperStateRecord& looper) { applyLooperState (looper); },
                               [this] (const BroadcastKnobRecord& knobs) { applyKnobBroadcast (knobs); });
}
} // namespace zr4
