/*
 * Tests for NewFileOutputStream::create, which either returns a stream or gives null and sets
 * error. The first test writes pieces of many sizes and checks their order, the reported position
 * and that the stream cannot seek backwards. The second checks that an existing name, whether a
 * file, a folder or a dangling link, is refused with EEXIST and left untouched.
 */
#include "base/NewFileOutputStream.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

TEST (NewFileOutputStream, PiecesOfEverySizeArriveWholeAndInOrder)
{
    // Small pieces gather in the buffer; one as large as the buffer goes past it, after what the buffer holds.
    const size_t pieces[] = { 1, 100, 16383, 2, 16384, 40000, 7, 16380, 5 };

    TemporaryFolder storage;
    const auto file = storage.root.getChildFile ("written.bin");
    juce::MemoryBlock expected;
    int error = 0;
    {
        auto out = NewFileOutputStream::create (file, error);
        ASSERT_NE (out, nullptr) << error;

        for (size_t n = 0; n < std::size (pieces); ++n)
        {
            juce::MemoryBlock piece (pieces[n]);
            // Filling each piece with its own byte makes a reordered or dropped piece change the
            // file's contents.
            piece.fillWith ((juce::uint8) ('a' + n));
            ASSERT_TRUE (out->write (piece.getData(), piece.getSize()));
            expected.append (piece.getData(), piece.getSize());
            // The position counts every byte written so far, including bytes still held in the
            // buffer.
            EXPECT_EQ (out->getPosition(), (juce::int64) expected.getSize());
        }

        EXPECT_TRUE (out->setPosition (out->getPosition()));
        EXPECT_FALSE (out->setPosition (0)) << "the stream only goes on";
    }

    // The file is read only after the stream is destroyed at the close of the block above.
    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_TRUE (read == expected);
}

TEST (NewFileOutputStream, NothingThatStandsUnderTheNameIsOpened)
{
    TemporaryFolder storage;
    const auto outside = storage.root.getChildFile ("outside");
    const auto dangling = storage.root.getChildFile ("dangling");
    const auto file = storage.root.getChildFile ("file");
    // This makes dangling a link to outside, a path that does not exist.
    ASSERT_TRUE (outside.createSymbolicLink (dangling, true));
    ASSERT_TRUE (file.replaceWithText ("theirs"));

    for (const auto& taken : { dangling, file, storage.root })
    {
        SCOPED_TRACE (taken.getFullPathName());
        int error = 0;
        EXPECT_EQ (NewFileOutputStream::create (taken, error), nullptr);
        EXPECT_EQ (error, EEXIST);
    }

    // outside still missing shows the link was not followed, and the unchanged text shows the
    // existing file was not opened for writing.
    EXPECT_FALSE (outside.exists());
    EXPECT_EQ (file.loadFileAsString(), "theirs");
}
} // namespace
} // namespace zr4
