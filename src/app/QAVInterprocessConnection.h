#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    A status record of the interprocess protocol: thirteen little-endian signed 32-bit words, 52 bytes.
    Word 0 the sender (1-4), word 1 the addressee (0-4), word 2 the kind (1-3; 0 marks an empty record),
    words 3-10 the payload, word 11 the sender's millisecond time stamp, word 12 the check value.

    Thread: a plain value.
*/
struct InterprocessStatusRecord
{
    static constexpr size_t numWords = 13;
    static constexpr size_t numBytes = numWords * 4;

    std::array<std::int32_t, numWords> words{};

    bool isEmpty() const noexcept { return words[2] == 0; }
    void clear() noexcept { words.fill (0); }

    /** The exclusive-or of the 24 unsigned 16-bit little-endian words of bytes 0-47; its upper 16 bits are 0. */
    static std::uint32_t checkValue (const std::uint8_t* bytes) noexcept;

    /** The 52 bytes on the wire, the check word as given. */
    juce::MemoryBlock toBytes() const;
};

//==============================================================================
/**
    The receiving end of the status protocol between processes. The application creates it as one of its
    singletons (getInstance()) and deletes it at shutdown, but never connects it; it exists so that the record
    format, its checks and the acceptance rules are there. Tests construct their own.

    A received block counts when it is exactly 52 bytes, its check word equals the check value and its words
    0-2 are in range. The first such record is kept as the peer record, every later one is ignored; while
    the own record's state is 1, records addressed to another sender are ignored too. The own record's state
    turns from 1 to 2 when the program clock is more than 3000 ms from its time stamp.

    Thread: the callbacks arrive on the message thread. The own record and its state share one lock (taken
    again by updateState inside it: a re-entrant CriticalSection), the peer record and its flag another.
*/
class QAVInterprocessConnection final : public juce::InterprocessConnection
{
public:
    /** The header magic of this protocol's messages ("ZR4S"). */
    static constexpr juce::uint32 messageMagic = 0x5a523453;

    QAVInterprocessConnection();
    ~QAVInterprocessConnection() override;

    // juce::InterprocessConnection
    void connectionMade() override {}
    void connectionLost() override {}
    void messageReceived (const juce::MemoryBlock& message) override;

    /** 0 while the own record is empty; otherwise its state, which turns from 1 to 2 once the clock is more
        than 3000 ms away from the own record's time stamp. */
    int updateState();

    /** True when the block is a valid record; record then holds it (it is copied in before the range checks,
        so a block refused for its words leaves them there too). */
    static bool validateRecord (const juce::MemoryBlock& message, InterprocessStatusRecord& record);

    //==============================================================================
    /** Nothing in the program fills the own record; tests set it, with its state. */
    void setOwnRecord (const InterprocessStatusRecord& record, int state);

    bool hasPeerRecord() const;
    InterprocessStatusRecord getPeerRecord() const;

    JUCE_DECLARE_SINGLETON (QAVInterprocessConnection, true)

private:
    mutable juce::CriticalSection ownLock;
    InterprocessStatusRecord ownRecord;
    int state = 0;

    mutable juce::CriticalSection peerLock;
    InterprocessStatusRecord peerRecord;
    int peerReceived = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVInterprocessConnection)
};
} // namespace zr4
