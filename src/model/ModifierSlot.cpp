/*
 * Defines the name tables for modifier fields and source controllers, and the slot's field
 * storage. setField copies a field record into the array entry its index names, and
 * clearModifierFields resets every entry to a default record. sourceControllerField looks up the
 * source-controller field by its code name, so that sourceController can read that entry.
 */
#include "model/ModifierSlot.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"

namespace zr4
{
// Closed by a {-1, nullptr} row that marks the end of the table.
const CodeNameEntry modifierFieldNames[] = {
    { 0, "Source Controller" },
    { 1, "Min" },
    { 2, "Max" },
    { 3, "Start" },
    { 4, "Mid" },
    { 5, "End" },
    { 6, "Slope" },
    { 7, "Damping" },
    { 8, "Effect Id" },
    { 9, "Param Id" },
    { 10, "Auto Enage" },
    { 11, "PC Reset" },
    { 12, "Off Val" },
    { 13, "Scale" },
    { 14, "Offset" },
    { -1, nullptr },
};

const CodeNameEntry modifierControllerNames[] = {
    { 0, "none" },
    { 1, "LFO 1A" },
    { 2, "LFO 1B" },
    { 3, "LFO 2A" },
    { 4, "LFO 2B" },
    { 5, "ADSR 1" },
    { 6, "ADSR 2" },
    { 7, "Sequencer" },
    { 8, "Envelope" },
    { 9, "Pitch" },
    { 10, "Extern 1" },
    { 11, "Extern 2" },
    { 12, "Extern 3" },
    { 13, "Extern 4" },
    { 14, "Extern 5" },
    { 15, "Extern 6" },
    { 16, "Extern 7" },
    { 17, "Extern 8" },
    { 18, "Extern 9" },
    { 19, "Extern 10" },
    { 20, "Extern 11" },
    { 21, "Extern 12" },
    { 22, "Scene 1" },
    { 23, "Scene 2" },
    { 24, "Control Switch 1" },
    { 25, "Control Switch 2" },
    { -1, nullptr },
};

ModifierSlot::ModifierSlot (std::uint16_t id)
    : modifierId (id)
{
}

int ModifierSlot::sourceControllerField()
{
    // Looked up on the first call only and kept in a function-local static, so later calls return
    // the stored index without a lookup.
    static const int field = paramIdOf (effectTypeModifierDialog, "MOD_CTRTLID");
    return field;
}

bool ModifierSlot::setField (const ModifierField& field)
{
    // Rejects an index at or past numFields before writing, so such a record leaves the slot
    // unchanged.
    if (field.index >= numFields)
        return false;

    fields[field.index] = field;
    return true;
}

void clearModifierFields (ModifierSlot& slot)
{
    for (auto& field : slot.fields)
        field = ModifierField();
}
} // namespace zr4
