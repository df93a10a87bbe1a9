#include "library/PresetSaveRun.h"

#include "engine/PresetManager.h"
#include "library/PendingChangeList.h"
#include "library/UnitOutputMute.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

namespace zr4
{
PresetSaveRun::PresetSaveRun (PresetManager* presetManager, PendingChangeList& changeList, UnitOutputMute& mute,
                              Callbacks runCallbacks)
    : presets (presetManager)
    , changes (changeList)
    , outputs (mute)
    , callbacks (std::move (runCallbacks))
{
}

void PresetSaveRun::buildEmptyPreset()
{
    emptyPreset.reset();

    std::uint8_t model = activeModelByte.load();
    FirmwareVersionInfo version;
    if (presets != nullptr && presets->getFirmwareVersion (version))
        model = version.modelByte;

    PresetDump dump;
    dump.clear();
    if (! dump.initForModel (model))
        return;

    // Only the two ZR4 models are ever connected; the template is sent under the connected one's model byte.
    if (model == modelZr4 || model == modelZr4MkII)
        dump.convertModel (model == modelZr4MkII);

    dump.build (emptyPreset);
}

bool PresetSaveRun::saveNextChange (bool first)
{
    if (saveIndex >= changes.size())
        saveIndex = 0;

    saveIndex = changes.findNextChanged (first ? 0 : saveIndex + 1);
    if (saveIndex < 0)
    {
        end();
        return false;
    }

    const auto* entry = changes.get (saveIndex);
    outputs.mute();
    callbacks.blockUnitPresetChanges (true);

    juce::MemoryBlock data;
    if ((entry->flags & PendingChange::writeData) != 0)
        data = entry->data;
    else if ((entry->flags & PendingChange::writeEmpty) != 0)
        data = emptyPreset;

    const bool named = (entry->flags & PendingChange::writeName) != 0;
    const bool started = presets != nullptr && presets->managePreset (saveIndex, data.isEmpty() ? nullptr : &data,
                                                                      named ? &entry->name : nullptr);
    callbacks.presetActionMade();

    if (! started)
    {
        // Someone else's "Manage Preset" runs: stop here rather than wait for a done code that is not ours.
        end();
        callbacks.stopped (saveIndex);
        return false;
    }

    savingSlot = saveIndex;
    state = running;
    return true;
}

void PresetSaveRun::managePresetDone()
{
    if (savingSlot < 0 || presets == nullptr)
        return;

    const auto& m = presets->getMachine (NamedRequest::managePreset);
    if (m.isForPreset (savingSlot))
        finishSaveStep();
}

void PresetSaveRun::finishSaveStep()
{
    const int slot = savingSlot;
    savingSlot = -1;
    if (! juce::isPositiveAndBelow (slot, changes.size()))
        return;

    changes.get (slot)->flags = PendingChange::unchanged;
    callbacks.slotWritten (slot);

    if (state == running)
        saveNextChange (false);
}

bool PresetSaveRun::failureReported()
{
    // The failure alert comes before the report, and the failed request never posts its done code.
    if (presets == nullptr || state == idle || savingSlot < 0 ||
        presets->getMachine (NamedRequest::managePreset).running != 0)
        return false;

    const int slot = savingSlot;
    end();
    callbacks.stopped (slot);
    return true;
}

void PresetSaveRun::pause()
{
    state = halted;
    outputs.unmute();
}

void PresetSaveRun::resolvePrompt (bool stop)
{
    if (state != halted)
        return;

    if (stop)
    {
        state = idle;
        callbacks.blockUnitPresetChanges (false);
        return;
    }

    state = running;

    // The step asked about may still run: the run goes on from its own done code, never past it.
    if (savingSlot >= 0 && presets != nullptr && presets->getMachine (NamedRequest::managePreset).running != 0)
    {
        outputs.mute();
        return;
    }

    saveNextChange (false);
}

void PresetSaveRun::reset() noexcept
{
    state = idle;
    saveIndex = 0;
    savingSlot = -1;
}

void PresetSaveRun::end()
{
    state = idle;
    savingSlot = -1;
    outputs.unmute();
    callbacks.blockUnitPresetChanges (false);
}
} // namespace zr4
