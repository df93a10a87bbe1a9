#pragma once

#include "widgets/SystemOpener.h"

namespace zr4::test
{
//==============================================================================
/** Records what would have been handed to the desktop instead of opening it, for its own lifetime. */
struct RecordingOpener final : SystemOpener
{
    /** Recorded as opened, and the outcome told at once. */
    void open (const juce::File& file, Outcome outcome) override
    {
        opened.add (file);
        if (outcome)
            outcome (juce::Result::ok());
    }

    void reveal (const juce::File& file) override { revealed.add (file); }

    juce::Array<juce::File> opened, revealed;
    ScopedOverride scope{ *this };
};
} // namespace zr4::test
