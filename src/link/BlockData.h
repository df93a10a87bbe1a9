#pragma once

#include "link/MessageRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
/** One block outside any preset: its raw effect data as the unit dumps it (EFFECT_START, EFFECT_DATA...,
    EFFECT_END) and its modifier records. What a block copy keeps and a block paste sends. A plain value. */
struct BlockData
{
    std::uint16_t blockId = 0;
    juce::MemoryBlock data;
    std::vector<ModifierDumpEntry> records;
};
} // namespace zr4
