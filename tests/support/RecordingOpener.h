#pragma once

#include "widgets/SystemOpener.h"

namespace zr4::test
{
//==============================================================================
/** Records what would have been handed to the desktop instead of opening it, for its own lifetime. */
struct RecordingOpener final : SystemOpener
{
    bool open (const juce::File& file) override
    {
        opened.add (file);
        return true;
    }

    void reveal (const juce::File& file) override { revealed.add (file); }

    juce::Array<juce::File> opened, revealed;
    ScopedOverride scope{ *this };
};
} // namespace zr4::test
