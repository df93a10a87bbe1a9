#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A cursor over a copy of a blob of messages back to back (a dump, a .syx file's contents).

    The header pattern that marks the start of a message depends on the model selector given with the
    blob: 0x00-0x7F gives F0 + identifier + that model byte, -2 gives F0 + identifier (any model), -1 just
    F0. A message ends at the blob's last byte or at an F7 immediately followed by a whole header, so an
    F7 inside a payload does not cut a message short, and a trailing fragment without F7 is still handed
    out as the last message.

    Thread: owned by one object on one thread.
*/
class SysExMessageStream final
{
public:
    SysExMessageStream() = default;

    /** Copies the blob and counts its messages; false (nothing changed) for null data. */
    bool setBlob (const void* data, size_t length, int modelSelector);

    /** Number of places where the whole header pattern matches, scanning past each match. */
    int countMessages() const;

    /** Appends the next message's bytes to out; false at the end or when no further header exists. */
    bool nextMessage (juce::MemoryBlock& out);

    int getNumMessages() const noexcept { return numMessages; }

    /** True once the read position has reached the end of the blob (at once for an empty blob). */
    bool isAtEnd() const noexcept { return readPosition >= blob.getSize(); }

    /** Rewinds the cursor to the blob's start. */
    void rewind() noexcept { readPosition = 0; }

private:
    bool headerMatchesAt (size_t position) const;

    std::vector<std::uint8_t> header;
    juce::MemoryBlock blob;
    int numMessages = 0;
    size_t readPosition = 0;
};
} // namespace zr4
