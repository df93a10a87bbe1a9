/*
 * Exchanges fixed-size status records with another process over a single JUCE interprocess
 * connection. Outgoing records are turned into little-endian bytes by toBytes, and incoming ones
 * must pass validateRecord: the exact size, an XOR check and range limits. The first record that
 * passes is kept as the peer record. setOwnRecord stores this side's record and state under
 * ownLock; updateState reads that state and turns state 1 into 2 after a time-out. The peer record
 * is read and written under peerLock.
 */
#include "app/QAVInterprocessConnection.h"

#include "link/MillisecondClock.h"

namespace zr4
{
namespace
{
constexpr std::uint32_t stateTimeoutMs = 3000;

// Little-endian: the bytes 01 02 00 00 read as 0x0201.
std::uint32_t readWord (const std::uint8_t* bytes) noexcept
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16) |
           ((std::uint32_t) bytes[3] << 24);
}
} // namespace

std::uint32_t InterprocessStatusRecord::checkValue (const std::uint8_t* bytes) noexcept
{
    std::uint32_t check = 0;

    // XORs the 24 little-endian 16-bit halves of the first 48 bytes; validateRecord compares the
    // result with the word stored at byte 48.
    for (size_t i = 0; i < 48; i += 2)
        check ^= (std::uint32_t) bytes[i] | ((std::uint32_t) bytes[i + 1] << 8);

    return check;
}

juce::MemoryBlock InterprocessStatusRecord::toBytes() const
{
    juce::MemoryBlock bytes (numBytes);
    auto* out = static_cast<std::uint8_t*> (bytes.getData());

    // Least significant byte first, matching readWord, so a record goes through toBytes and then
    // validateRecord unchanged.
    for (size_t w = 0; w < numWords; ++w)
        for (size_t b = 0; b < 4; ++b)
            out[w * 4 + b] = (std::uint8_t) ((std::uint32_t) words[w] >> (8 * b));

    return bytes;
}

//==============================================================================
JUCE_IMPLEMENT_SINGLETON (QAVInterprocessConnection)

QAVInterprocessConnection::QAVInterprocessConnection()
    : juce::InterprocessConnection (true, messageMagic)
{
}

QAVInterprocessConnection::~QAVInterprocessConnection()
{
    // JUCE requires it here, before this object's callbacks are gone.
    disconnect (4000);
    clearSingletonInstance();
}

bool QAVInterprocessConnection::validateRecord (const juce::MemoryBlock& message, InterprocessStatusRecord& record)
{
    if (message.getSize() != InterprocessStatusRecord::numBytes)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (message.getData());

    if (readWord (bytes + 48) != InterprocessStatusRecord::checkValue (bytes))
        return false;

    // Decoded only once the check matches; the ranges then allowed are word 0 in 1..4, word 1 in
    // 0..4 and word 2 in 1..3.
    for (size_t w = 0; w < InterprocessStatusRecord::numWords; ++w)
        record.words[w] = (std::int32_t) readWord (bytes + 4 * w);

    // Unsigned, so that negative words fail as too large.
    return (std::uint32_t) record.words[0] - 1 <= 3 && (std::uint32_t) record.words[1] <= 4 &&
           (std::uint32_t) record.words[2] - 1 <= 2;
}

int QAVInterprocessConnection::updateState()
{
    const juce::ScopedLock sl (ownLock);
    const auto now = MillisecondClock::now();

    // With no own record set, the state reads as 0 whatever setOwnRecord stored.
    if (ownRecord.isEmpty())
        return 0;

    // Word 11 holds the start time of state 1; once stateTimeoutMs (3000) has passed since then,
    // state 1 lapses to 2 for good.
    if (state == 1 && MillisecondClock::hasElapsed ((std::uint32_t) ownRecord.words[11], now, stateTimeoutMs))
        state = 2;

    return state;
}

void QAVInterprocessConnection::messageReceived (const juce::MemoryBlock& message)
{
    InterprocessStatusRecord record;

    if (! validateRecord (message, record))
        return;

    bool addressedElsewhere = false;

    {
        const juce::ScopedLock sl (ownLock);
        // In state 1, a record whose word 1 is not this side's word 0 is dropped; ownLock is
        // released before peerLock is taken.
        addressedElsewhere = updateState() == 1 && record.words[1] != ownRecord.words[0];
    }

    const juce::ScopedLock sl (peerLock);

    // The first valid record stays: nothing clears the flag.
    const bool alreadyHeld = ! peerRecord.isEmpty() && peerReceived == 1;

    if (addressedElsewhere || alreadyHeld)
        return;

    peerRecord = record;
    peerReceived = 1;
}

void QAVInterprocessConnection::setOwnRecord (const InterprocessStatusRecord& record, int newState)
{
    const juce::ScopedLock sl (ownLock);
    ownRecord = record;
    state = newState;
}

bool QAVInterprocessConnection::hasPeerRecord() const
{
    const juce::ScopedLock sl (peerLock);
    return peerReceived == 1;
}

InterprocessStatusRecord QAVInterprocessConnection::getPeerRecord() const
{
    const juce::ScopedLock sl (peerLock);
    return peerRecord;
}
} // namespace zr4
