// The preset manager's save run: one "Manage Preset" per changed slot, the unit muted and deaf to its own
// preset changes meanwhile.

#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "link/MillisecondClock.h"
#include "link/PresetDump.h"
#include "link/SysExFrame.h"
#include "model/LanguageTexts.h"
#include "widgets/QavScrollableListCtrl.h"

namespace zr4
{
void BankManagerListContent::buildEmptyPreset()
{
    emptyPreset.reset();

    std::uint8_t model = activeModelByte.load();
    FirmwareVersionInfo version;
    if (services.presets != nullptr && services.presets->getFirmwareVersion (version))
        model = version.modelByte;

    PresetDump dump;
    dump.clear();
    if (! dump.initForModel (model))
        return;

    // Only the two ZR4 models are ever connected; the template is sent under the connected one's model byte.
    if (model == 5 || model == 10)
        dump.convertModel (model == 10);

    dump.build (emptyPreset);
}

void BankManagerListContent::confirmSave()
{
    if (! canEdit())
        return;

    if (changes.findNextChanged (0) < 0)
    {
        showWarning (PROMPT_MANAGER_NOTHING_TO_SAVE);
        return;
    }

    if (! askOkCancel (PROMPT_MANAGER_SAVE))
        return;

    syncNamesFromCells();
    saveNextChange (true);
}

void BankManagerListContent::syncNamesFromCells()
{
    for (int slot = 0; slot < slotNames.size(); ++slot)
        if (auto* cell = getCellForSlot (slot))
        {
            juce::String number, name;
            cell->getTexts (number, name);
            slotNames.set (slot, name.trim());
        }
}

bool BankManagerListContent::saveNextChange (bool first)
{
    if (saveIndex >= changes.size())
        saveIndex = 0;

    saveIndex = changes.findNextChanged (first ? 0 : saveIndex + 1);
    if (saveIndex < 0)
    {
        saveRunState = idle;
        savingSlot = -1;
        outputs.unmute();
        setBlockFlags (false);
        return false;
    }

    const auto* entry = changes.get (saveIndex);
    outputs.mute();
    setBlockFlags (true);

    juce::MemoryBlock data;
    if ((entry->flags & PendingChange::writeData) != 0)
        data = entry->data;
    else if ((entry->flags & PendingChange::writeEmpty) != 0)
        data = emptyPreset;

    const bool named = (entry->flags & PendingChange::writeName) != 0;
    const bool started =
        services.presets != nullptr &&
        services.presets->managePreset (saveIndex, data.isEmpty() ? nullptr : &data, named ? &entry->name : nullptr);
    lastOwnPresetAction = MillisecondClock::now();

    if (! started)
    {
        // Someone else's "Manage Preset" runs: stop here rather than wait for a done code that is not ours.
        saveRunState = idle;
        savingSlot = -1;
        outputs.unmute();
        setBlockFlags (false);
        setStatusText (true, "Save stopped at " + labelOfSlot (saveIndex) + "; red slots were not written.");
        return false;
    }

    savingSlot = saveIndex;
    saveRunState = running;
    return true;
}

void BankManagerListContent::finishSaveStep()
{
    const int slot = savingSlot;
    savingSlot = -1;
    if (! juce::isPositiveAndBelow (slot, changes.size()))
        return;

    changes.get (slot)->flags = PendingChange::unchanged;
    setSlotLook (slot, writtenLook);
    refreshNamesOnClose = true;

    if (saveRunState == running)
        saveNextChange (false);
}

void BankManagerListContent::pauseSaveRun()
{
    saveRunState = halted;
    outputs.unmute();
}

void BankManagerListContent::resolveSaveRunPrompt (bool ok)
{
    if (saveRunState != halted)
        return;

    if (ok)
    {
        saveRunState = idle;
        setBlockFlags (false);
        return;
    }

    saveRunState = running;

    // The step asked about may still run: the run goes on from its own done code, never past it.
    if (savingSlot >= 0 && services.presets != nullptr &&
        services.presets->getMachine (NamedRequest::managePreset).running != 0)
    {
        outputs.mute();
        return;
    }

    saveNextChange (false);
}
} // namespace zr4
