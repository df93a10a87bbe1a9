#pragma once

#include "link/UnitSettingsTarget.h"

namespace zr4::test
{
/** Keeps what the device manager's handlers write into the settings; -1 until written. */
struct RecordingSettings final : UnitSettingsTarget
{
    void setUnitMidiChannel (std::uint16_t channel) override { midiChannel = channel; }
    void setUnitConfigValue (std::uint16_t value) override { configValue = value; }

    int midiChannel = -1, configValue = -1;
};
} // namespace zr4::test
