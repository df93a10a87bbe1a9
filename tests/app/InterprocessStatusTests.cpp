/*
 * Checks the status records exchanged between program instances: the 13-word record's check value,
 * the rules that accept or reject an incoming block, and how a connection's own state ages against
 * the clock. makeRecord sets the leading words and the stamp, with fixed payload words that show
 * the payload passes through unchanged. sealed writes a correct check word, so each case fails
 * only on the field it changes. A ManualClock sets the millisecond time the connection reads.
 */
#include "app/QAVInterprocessConnection.h"
#include "link/MillisecondClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
// Words 0 to 2 take sender, addressee and kind. Words 3 to 10 hold the payload 11 to 18, word 11
// the stamp, and word 12 the check, left 0.
InterprocessStatusRecord makeRecord (std::int32_t sender, std::int32_t addressee, std::int32_t kind,
                                     std::int32_t stamp = 0)
{
    InterprocessStatusRecord record;
    record.words = { sender, addressee, kind, 11, 12, 13, 14, 15, 16, 17, 18, stamp, 0 };
    return record;
}

/** The record's bytes with its check word made right. */
juce::MemoryBlock sealed (InterprocessStatusRecord record)
{
    // The check is computed from the bytes as given, written into word 12, and the bytes are taken
    // again. checkValue leaves the check word out, so its old value does not matter.
    auto bytes = record.toBytes();
    record.words[12] =
        (std::int32_t) InterprocessStatusRecord::checkValue (static_cast<const std::uint8_t*> (bytes.getData()));
    return record.toBytes();
}

TEST (InterprocessStatus, CheckValueIsTheXorOfTheFirst24HalfWords)
{
    // Typed from the layout: two half-words 0x0201 and 0x0403, every other byte zero.
    std::uint8_t bytes[52] = {};
    // Bytes 0–1 form the first half-word, low byte first, and bytes 46–47 form the 24th, the last
    // one counted; byte 48 starts the check word.
    bytes[0] = 0x01;
    bytes[1] = 0x02;
    bytes[46] = 0x03;
    bytes[47] = 0x04;
    bytes[48] = 0xff; // the check word itself is not part of the value
    EXPECT_EQ (InterprocessStatusRecord::checkValue (bytes), 0x0201u ^ 0x0403u);
}

TEST (InterprocessStatus, OnlyWholeRecordsWithTheirWordsInRangeAreValid)
{
    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock()> block;
        bool valid;
    };

    // Writes any value into the four check bytes at offset 48, low byte first, to make a block
    // whose check is wrong in a chosen way.
    const auto withCheck = [] (juce::MemoryBlock block, std::uint32_t check)
    {
        auto* bytes = static_cast<std::uint8_t*> (block.getData());
        for (int b = 0; b < 4; ++b)
            bytes[48 + b] = (std::uint8_t) (check >> (8 * b));
        return block;
    };

    const auto good = sealed (makeRecord (1, 0, 1));
    const auto goodCheck = InterprocessStatusRecord::checkValue (static_cast<const std::uint8_t*> (good.getData()));

    // The cases cover the length (52 bytes accepted, 51, 56 and 0 not), the check (wrong low bits
    // or any upper bit set) and the ranges: sender 1 to 4, addressee 0 to 4, kind 1 to 3.
    const Case cases[] = {
        { "a good record", [&] { return good; }, true },
        { "the highest words", [] { return sealed (makeRecord (4, 4, 3)); }, true },
        { "51 bytes",
          [&]
          {
              auto b = good;
              b.setSize (51);
              return b;
          },
          false },
        { "56 bytes, checked over the first 48",
          [&]
          {
              auto b = good;
              b.setSize (56, true);
              return b;
          },
          false },
        { "an empty block", [] { return juce::MemoryBlock(); }, false },
        { "a wrong check", [&] { return withCheck (good, goodCheck ^ 1); }, false },
        { "upper check bits set", [&] { return withCheck (good, goodCheck | 0x10000); }, false },
        { "sender 0", [] { return sealed (makeRecord (0, 1, 1)); }, false },
        { "sender 5", [] { return sealed (makeRecord (5, 1, 1)); }, false },
        { "sender -1", [] { return sealed (makeRecord (-1, 1, 1)); }, false },
        { "addressee 5", [] { return sealed (makeRecord (1, 5, 1)); }, false },
        { "addressee -1", [] { return sealed (makeRecord (1, -1, 1)); }, false },
        { "kind 0: empty", [] { return sealed (makeRecord (1, 1, 0)); }, false },
        { "kind 4", [] { return sealed (makeRecord (1, 1, 4)); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InterprocessStatusRecord record;
        EXPECT_EQ (QAVInterprocessConnection::validateRecord (c.block(), record), c.valid);

        QAVInterprocessConnection connection;
        // A fresh connection must keep the block as its peer record exactly when validateRecord
        // accepts it.
        connection.messageReceived (c.block());
        EXPECT_EQ (connection.hasPeerRecord(), c.valid);
    }

    InterprocessStatusRecord record;
    ASSERT_TRUE (QAVInterprocessConnection::validateRecord (good, record));
    EXPECT_EQ (record.words[3], 11) << "the payload is carried unchanged";
    EXPECT_EQ (record.words[10], 18);
}

TEST (InterprocessStatus, TheFirstRecordStays)
{
    QAVInterprocessConnection connection;
    EXPECT_EQ (connection.updateState(), 0) << "the own record is empty";

    connection.messageReceived (sealed (makeRecord (2, 0, 1)));
    // The second valid record, with another sender and kind, is ignored: the peer keeps sender 2
    // and kind 1.
    connection.messageReceived (sealed (makeRecord (3, 0, 2)));

    ASSERT_TRUE (connection.hasPeerRecord());
    EXPECT_EQ (connection.getPeerRecord().words[0], 2);
    EXPECT_EQ (connection.getPeerRecord().words[2], 1);
}

TEST (InterprocessStatus, WhileTheOwnStateIsFreshOnlyRecordsForUsCount)
{
    ManualClock clock (50000);
    const auto own = makeRecord (2, 0, 1, 50000);

    {
        QAVInterprocessConnection connection;
        // With the own record stamped at the clock's current time the state is 1. A record is then
        // taken only when its addressee equals the own sender word.
        connection.setOwnRecord (own, 1);
        connection.messageReceived (sealed (makeRecord (1, 3, 1)));
        EXPECT_FALSE (connection.hasPeerRecord()) << "addressed to sender 3, not to us (2)";

        connection.messageReceived (sealed (makeRecord (1, 2, 1)));
        EXPECT_TRUE (connection.hasPeerRecord());
    }

    // 3000 ms away in either direction keeps the state; one more turns it to 2, and then any addressee counts.
    for (const auto offset : { 3000, -3000 })
    {
        QAVInterprocessConnection connection;
        connection.setOwnRecord (own, 1);
        clock.set ((std::uint32_t) (50000 + offset));
        EXPECT_EQ (connection.updateState(), 1);

        // One millisecond further from the stamp, in the offset's direction: 53001 or 46999.
        clock.set ((std::uint32_t) (50000 + offset + (offset > 0 ? 1 : -1)));
        EXPECT_EQ (connection.updateState(), 2);

        connection.messageReceived (sealed (makeRecord (1, 3, 1)));
        EXPECT_TRUE (connection.hasPeerRecord());
    }

    // The time stamp is read on the wrapping counter.
    QAVInterprocessConnection connection;
    // Stamp 0xfffffa00 lies 0x600 = 1536 ms before the counter wraps. With the clock at 0x200 =
    // 512, the distance is 2048 ms, inside 3000, so the state stays 1.
    connection.setOwnRecord (makeRecord (2, 0, 1, (std::int32_t) 0xfffffa00u), 1);
    clock.set (0x00000200);
    EXPECT_EQ (connection.updateState(), 1);
}
} // namespace
} // namespace zr4
