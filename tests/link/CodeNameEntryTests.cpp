/*
 * Tests the two lookups over a code/name table ended by a {-1, nullptr} row: the first match wins,
 * and a miss or a null table gives empty text or -1.
 */
#include "link/CodeNameEntry.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
const CodeNameEntry colours[] = {
    { 3, "Red" },
    { 7, "Green" },
    { 3, "Crimson" },
    { -1, nullptr },
};

TEST (CodeNameEntry, LooksUpFirstMatchInEitherDirection)
{
    EXPECT_EQ (nameForCode (colours, 3), "Red");
    EXPECT_EQ (nameForCode (colours, 7), "Green");
    // Crimson shares code 3 with Red, yet its name still maps back to 3.
    EXPECT_EQ (codeForName (colours, "Crimson"), 3);
}

TEST (CodeNameEntry, AbsenceGivesEmptyTextOrMinusOne)
{
    EXPECT_EQ (nameForCode (colours, 4), "");
    EXPECT_EQ (nameForCode (nullptr, 3), "");
    EXPECT_EQ (codeForName (colours, "red"), -1) << "the text lookup is case-sensitive";
    EXPECT_EQ (codeForName (nullptr, "Red"), -1);
}
} // namespace
} // namespace zr4
