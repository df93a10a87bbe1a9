/*
 * Linear lookups over code-name tables ended by a -1 code, in both directions; the out-parameter
 * overload wraps the returning one.
 */
#include "link/CodeNameEntry.h"

namespace zr4
{
juce::String nameForCode (const CodeNameEntry* table, int code)
{
    if (table == nullptr)
        return {};

    // The -1 row must end the table, since nothing else stops the scan; each name is decoded as
    // UTF-8.
    for (auto* row = table; row->code != -1; ++row)
        if (row->code == code)
            return juce::String::fromUTF8 (row->name);

    return {};
}

void nameForCode (juce::String& out, const CodeNameEntry* table, int code)
{
    out = nameForCode (table, code);
}

int codeForName (const CodeNameEntry* table, const juce::String& name)
{
    if (table == nullptr)
        return -1;

    for (auto* row = table; row->code != -1; ++row)
        if (name == juce::String::fromUTF8 (row->name))
            return row->code;

    return -1;
}
} // namespace zr4
