/*
 * Checks the slot that keeps the newest completion code with its request and start flags. A store
 * replaces a code that was never broadcast, flags included. read leaves the pending mark in place.
 * takePending clears it, so each code is broadcast once and can still be read afterwards.
 */
#include "engine/CompletionCodeSlot.h"

#include <gtest/gtest.h>

namespace zr4
{
TEST (CompletionCodeSlot, BroadcastsTheNewestCodeOnce)
{
    CompletionCodeSlot slot;
    EXPECT_FALSE (slot.takePending()) << "nothing stored yet";
    EXPECT_EQ (slot.read(), 0);

    // A done code stored over a start code that was never broadcast replaces it, flags included.
    slot.store (12, true, true);
    slot.store (16, false, false);
    EXPECT_TRUE (slot.isPending());

    // Both start at 9, so reading back 0 proves that read wrote each flag from the stored false
    // values.
    std::uint8_t isRequest = 9, isStart = 9;
    EXPECT_EQ (slot.read (isRequest, isStart), 16);
    EXPECT_EQ (isRequest, 0);
    EXPECT_EQ (isStart, 0);
    EXPECT_TRUE (slot.isPending()) << "reading does not take the pending mark";

    EXPECT_TRUE (slot.takePending());
    EXPECT_FALSE (slot.isPending());
    EXPECT_FALSE (slot.takePending()) << "one broadcast per code";
    EXPECT_EQ (slot.read (isRequest, isStart), 16) << "listeners still read the code after the broadcast";

    // A new store marks the slot pending again, with its own flags.
    slot.store (1, true, true);
    EXPECT_EQ (slot.read (isRequest, isStart), 1);
    EXPECT_EQ (isRequest, 1);
    EXPECT_EQ (isStart, 1);
    EXPECT_TRUE (slot.takePending());
}
} // namespace zr4
