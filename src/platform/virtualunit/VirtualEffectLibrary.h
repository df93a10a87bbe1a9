#pragma once

#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    How the virtual unit describes, shows and moves one parameter of an effect type.

    A continuous parameter travels as a raw value 0 to maxContinuousValue spread evenly over minimum to maximum (in
    the unit of its display text); a stepped one travels as the value itself, minimum to maximum, and
    when it has labels minimum is 0 and label i names value i. The unit shows labels in capitals, as
    the editor expects.

    Thread: a plain value, read from any thread once the library has built it.
*/
struct VirtualParamDefinition
{
    static constexpr std::uint16_t continuousMaxRaw = maxContinuousValue;

    int paramId = 0;
    juce::String codeName; // from the parameter-name tables; "PARAM_<id>" for ids no table names
    bool stepped = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    int decimals = 0;
    juce::String unit;        // appended to the number after a blank; one of the unit texts or empty
    juce::StringArray labels; // stepped only
    juce::String lowestText;  // stepped numbers only: shown instead of the number at the ends
    juce::String highestText;
    std::uint16_t defaultRaw = 0;
    std::uint16_t field4 = 0; // note range of the pitch note parameters, 0 elsewhere
    std::uint16_t field5 = 0;

    /** The first word of GET_PARAM_INFO: the value kind in bits 4 to 7 (1 stepped, 0 continuous), the
        code of the display unit in bits 0 to 3. */
    std::uint32_t getKindWord() const;

    std::uint16_t getMinRaw() const;
    std::uint16_t getMaxRaw() const;
    std::uint16_t clampRaw (std::int64_t raw) const;

    /** The value in display units (continuous) or the value itself (stepped). */
    float toDisplay (std::uint16_t raw) const;
    std::uint16_t fromDisplay (float value) const;

    /** The text the unit shows for the value, with its unit. */
    juce::String formatText (std::uint16_t raw) const;

    /** The knob position 0 to 127; a stepped value sits where the editor's drop-downs decode it. */
    std::uint8_t getPosition (std::uint16_t raw) const;

    /** One fine step (1 % or one value) or one coarse step (10 %, or a tenth of the values) up or down. */
    std::uint16_t nudge (std::uint16_t raw, bool up, bool coarse) const;
};

//==============================================================================
/**
    The virtual unit's effect definitions: for every effect type that has parameters (and the global
    block), one definition per parameter id a complete block state holds. The ids 0xF000 of the name
    tables (the pitch tonic, the looper position) are the editor's own: a parameter id travels in 14 bits.

    Generated from the parameter-name tables: the code name picks the kind, range, unit and labels,
    with an override for every parameter a page shows as a drop-down or a switch, so that the editor's
    pages built from the shipped block layout find each of their parameters with a sensible kind.

    Thread: built once on first use, constant afterwards; any thread may read it.
*/
class VirtualEffectLibrary final
{
public:
    static const VirtualEffectLibrary& getInstance();

    /** Null when the type has no such parameter. */
    const VirtualParamDefinition* find (int effectType, int paramId) const;

    /** The parameters of the type in id order; empty for a type without any. */
    const std::vector<VirtualParamDefinition>& paramsOf (int effectType) const;

    /** The number of values of a complete state of the type. */
    int storedCount (int effectType) const;

    /** The effect types that have definitions (the global block's pseudo-type included). */
    std::vector<int> getEffectTypes() const;

private:
    VirtualEffectLibrary();

    struct TypeDefinitions
    {
        std::vector<VirtualParamDefinition> params;
        int storedCount = 0;
    };

    std::map<int, TypeDefinitions> types;

    JUCE_DECLARE_NON_COPYABLE (VirtualEffectLibrary)
};
} // namespace zr4
