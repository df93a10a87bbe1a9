#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One row of a vocabulary table: a code and its text. A table is a constant array of rows ended
    by a row whose code is -1; codes are unique, and the text lookup takes the first match.

    Thread: any; the tables are constant.
*/
struct CodeNameEntry
{
    std::int32_t code;
    const char* name;
};

/** Text of the first row with that code; empty when the table is null or has no such code. */
juce::String nameForCode (const CodeNameEntry* table, int code);

/** The same, into an out text, as the protocol's callers use it. */
void nameForCode (juce::String& out, const CodeNameEntry* table, int code);

/** Code of the first row whose text equals the given text exactly (case-sensitive); -1 when absent. */
int codeForName (const CodeNameEntry* table, const juce::String& name);
} // namespace zr4
