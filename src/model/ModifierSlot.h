#pragma once

#include "link/CodeNameEntry.h"
#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/** One field of a modifier: block, parameter, field index 0 to 14, raw value and the unit's display text;
    the same record the MODIFIER_SET reply fills. */
using ModifierField = ModifierEntry;

/** Modifier field index to name ("Source Controller" to "Offset"; the unit's own spelling "Auto Enage"). */
extern const CodeNameEntry modifierFieldNames[];

/** The 26 modifier sources by controller id: 0 "none", the LFOs, ADSRs, sequencer, envelope, pitch, the
    twelve external controllers, the two scene controllers and the two control switches. */
extern const CodeNameEntry modifierControllerNames[];

//==============================================================================
/**
    One of the preset's 16 modifiers (ids 100 to 115): the parameter it drives, if any, and its 15 fields.
    A slot that drives the block's bypass mode names it by bypassParamId (255). A slot whose block id is 0 is free.

    Owned by the effect model. Thread: message thread.
*/
class ModifierSlot final
{
public:
    static constexpr int numFields = numModifierFields;

    /** The field of the source controller (MOD_CTRTLID), by its code name. */
    static int sourceControllerField();

    explicit ModifierSlot (std::uint16_t id);

    /** Copies the field into the entry of its index; false for an index past the last field. */
    bool setField (const ModifierField& field);

    /** The source controller; 0 when the modifier has none. */
    std::uint16_t sourceController() const noexcept { return fields[sourceControllerField()].value; }

    std::uint16_t modifierId;
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint8_t changed = 0; // set by the modifier reply handlers
    ModifierField fields[numFields];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierSlot)
};

/** Clears every field of the slot: block, parameter, index and value 0, empty text. */
void clearModifierFields (ModifierSlot& slot);
} // namespace zr4
