#pragma once

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    Where the device manager leaves the two unit values the program keeps with its settings: the unit's
    MIDI channel (1-based) and its configuration value. The application hands the settings object, or an
    adapter over it, to the device manager; without one the values are not kept.

    Thread: message thread.
*/
class UnitSettingsTarget
{
public:
    virtual ~UnitSettingsTarget() = default;

    virtual void setUnitMidiChannel (std::uint16_t channel) = 0;
    virtual void setUnitConfigValue (std::uint16_t value) = 0;
};
} // namespace zr4
