#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    Reads JSON text from outside the program (the exchange's replies) into a juce::var, with bounds that
    JUCE's own parser lacks: it refuses text nested deeper than maxDepth arrays and objects (JUCE's parser
    descends once per level, so a reply of "[" overflows the stack, and its single-quoted strings can hide
    brackets from any count made beside it), and it keeps at most maxElements elements of any array and
    maxMembers members of any object. What lies beyond is still read, so that malformed text is refused all
    the same, but nothing is built for it; getElementsLeftOut() counts the array elements left out.

    Strict JSON: strings in double quotes only, no comments, no trailing commas, one value and nothing
    after it. Numbers become int when they fit 32 bits, int64 when they fit 64, otherwise double; a member
    with an empty name is read and dropped (juce::Identifier cannot hold one); of two members with the same
    name the later counts.

    Thread: any; one reader per thread.
*/
class BoundedJsonReader final
{
public:
    BoundedJsonReader (int maxDepth, int maxElements, int maxMembers);

    /** Parses the whole text; on failure result is void and the error says where and why. */
    juce::Result parse (const juce::String& text, juce::var& result);

    /** Array elements read but not kept by the last parse (not counting those inside them). */
    std::int64_t getElementsLeftOut() const noexcept { return elementsLeftOut; }

private:
    // Each reader returns false once the text has failed; the error then says why. With keep false the
    // value is checked but not built.
    bool fail (const char* what);

    void skipSpace() noexcept;
    char peek() const noexcept { return at < size ? text[at] : 0; }

    bool readValue (int depth, bool keep, juce::var& value);
    bool readArray (int depth, bool keep, juce::var& value);
    bool readObject (int depth, bool keep, juce::var& value);
    bool readString (bool keep, juce::String& value);
    bool readNumber (bool keep, juce::var& value);
    bool readWord (const char* word);
    bool readHexQuad (std::uint32_t& value);

    const int maxDepth;
    const int maxElements;
    const int maxMembers;

    const char* text = nullptr;
    size_t size = 0, at = 0;
    juce::String error;
    std::int64_t elementsLeftOut = 0;
};
} // namespace zr4
