/*
 * Runs the query that fills an active PendingOperation's missing dumps. start gathers the slots
 * still needing data into the operation's query list, mutes the unit and sends one exportPreset.
 * Each done code files the manager's last dump into that slot's entry, removes the slot from the
 * list, and either starts the next fetch or unmutes and asks the owner to apply. fetchingSlot
 * marks the single request in flight, and state decides whether another may begin. failureReported
 * and pause stop or halt the run, and reset forgets it.
 */
#include "library/PresetFetchRun.h"

#include "engine/PresetManager.h"
#include "library/UnitOutputMute.h"
#include "link/ProtocolTables.h"

namespace zr4
{
PresetFetchRun::PresetFetchRun (PresetManager* presetManager, PendingChangeList& changeList, UnitOutputMute& mute,
                                Callbacks runCallbacks)
    : presets (presetManager)
    , changes (changeList)
    , outputs (mute)
    , callbacks (std::move (runCallbacks))
{
}

void PresetFetchRun::start()
{
    if (! operation.active)
        return;

    // A slot is fetched once however often the operation names it; a resumed run keeps the slots it still needs.
    auto needsData = [this] (int slot)
    {
        const auto* entry = changes.get (slot);
        // An index outside the change list gives null and is never queued.
        return entry != nullptr && (entry->flags & PendingChange::writeEmpty) == 0 && entry->data.isEmpty();
    };

    for (auto slot : operation.sources)
        if (needsData (slot))
            operation.queryList.addIfNotAlreadyThere (slot);

    // The targets run from target to target + sources.size() - 1. A target of 10 with three
    // sources checks 10, 11 and 12.
    if (operation.target >= 0)
        for (int i = 0; i < operation.sources.size(); ++i)
            if (needsData (operation.target + i))
                operation.queryList.addIfNotAlreadyThere (operation.target + i);

    if (operation.queryList.isEmpty())
    {
        // With nothing to fetch the unit is never muted, so the run goes straight to applying.
        continuePendingOperation();
        return;
    }

    outputs.mute();
    if (operation.kind == PendingOperation::exportSlots)
        callbacks.blockUnitPresetChanges (true);

    // Only a running state lets continuePendingOperation start later fetches.
    state = running;
    startNextFetch();
}

void PresetFetchRun::startNextFetch()
{
    // A fetchingSlot of 0 or more keeps at most one of the run's own requests in flight.
    if (presets == nullptr || fetchingSlot >= 0 || operation.queryList.isEmpty())
        return;

    // Another caller's fetch: ours starts once its done code has passed.
    if (presets->getMachine (NamedRequest::getPresetData).running != 0)
        return;

    const int slot = operation.queryList.getFirst();
    int bank = 0, program = 0;
    // When the number does not split or the request is not sent, fetchingSlot stays -1 and the
    // slot stays first in the list for the next call.
    if (splitProgramNumber (slot, bank, program) &&
        presets->exportPreset ((std::uint8_t) bank, (std::uint8_t) program, PresetManager::ExportKind::presetData))
        fetchingSlot = slot;
}

void PresetFetchRun::getPresetDataDone()
{
    // The finished slot leaves the query list before continuePendingOperation checks whether the
    // list is empty.
    takeFetchedPreset();
    continuePendingOperation();
}

void PresetFetchRun::takeFetchedPreset()
{
    // A fetchingSlot of -1 means the done code was another caller's. continuePendingOperation may
    // then start the run's own fetch.
    if (presets == nullptr || fetchingSlot < 0)
        return;

    // Filed under the slot this request named, whatever else happened meanwhile.
    const auto& m = presets->getMachine (NamedRequest::getPresetData);
    if (! m.isForPreset (fetchingSlot))
        return;

    if (auto* entry = changes.get (fetchingSlot))
        entry->data = presets->getLastPresetDump();

    // The list holds no duplicates, because start adds slots with addIfNotAlreadyThere.
    operation.queryList.removeFirstMatchingValue (fetchingSlot);
    fetchingSlot = -1;
}

void PresetFetchRun::continuePendingOperation()
{
    if (! operation.active)
        return;

    if (! operation.queryList.isEmpty())
    {
        // A halted run starts nothing. The remaining slots stay listed for a resume.
        if (state == running)
            startNextFetch();
        return;
    }

    state = idle;
    outputs.unmute();

    if (operation.kind == PendingOperation::exportSlots)
        callbacks.blockUnitPresetChanges (false);

    callbacks.applyOperation();
}

bool PresetFetchRun::failureReported()
{
    // The failure alert comes before the report, and the failed request never posts its done code.
    if (presets == nullptr || state == idle || fetchingSlot < 0 ||
        presets->getMachine (NamedRequest::getPresetData).running != 0)
        return false;

    // The slot is kept before fetchingSlot is cleared, so stopped can report it. The operation
    // stays active with its unfetched slots.
    const int slot = fetchingSlot;
    state = idle;
    fetchingSlot = -1;
    outputs.unmute();
    callbacks.blockUnitPresetChanges (false);
    callbacks.stopped (slot);
    return true;
}

void PresetFetchRun::pause()
{
    // fetchingSlot is left set, so an answer already in flight is still filed.
    state = halted;
    outputs.unmute();
}

bool PresetFetchRun::resolvePrompt (bool stop)
{
    if (state != halted)
        return false;

    state = idle;
    // On true the owner calls start() again, which re-adds only the slots still without data.
    return ! stop;
}

void PresetFetchRun::reset() noexcept
{
    // The unit is not unmuted and no callback runs.
    state = idle;
    fetchingSlot = -1;
}
} // namespace zr4
