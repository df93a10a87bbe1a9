#pragma once

#include "link/ProtocolTables.h"

#include <cstdint>

namespace zr4
{
/*
    Argument records of the editing requests: what a named request queues in its argument lists and what
    the device manager's builders take. Plain values.
*/

/** PARAM_SET: the mode says what the unit does with the value; bypassParamId is the block's bypass. */
struct ParamSetArgs
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t value = 0;
    std::uint8_t mode = paramModeSet;
};

/** SET_PARAM_DIRECT: the value as a real number, sent as its 32 bits. */
struct ParamDirectArgs
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    float value = 0.0f;
};

/** XY: side 0 = X, 1 = Y; set 1 selects that side, 0 asks which side is active. */
struct XyArgs
{
    std::uint16_t blockId = 0;
    std::uint8_t side = 0;
    std::uint8_t set = 0;
};

/** MODIFIER_SET: field 0-14 of the modifier attached to a parameter (255 = the bypass mode). */
struct ModifierSetArgs
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t fieldIndex = 0;
    std::uint16_t value = 0;
    std::uint8_t mode = paramModeSet;
};

/** SET_MODPARAM_DIRECT: a modifier field as a real number, sent as its 32 bits. */
struct ModParamDirectArgs
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t fieldIndex = 0;
    float value = 0.0f;
};

/** MODIFIER: up to numModifierFields values of one modifier. */
struct ModifierArgs
{
    std::uint16_t modifierId = 0;
    std::uint8_t count = 0;
    std::uint32_t values[numModifierFields] = {};
};
} // namespace zr4
