// The reader of a block-library file (.blk), from disk as the library scan reads it.

#include "FuzzSupport.h"
#include "model/BlockLibraryEntry.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    const auto file = fuzz::scratchFolder().getChildFile ("fuzz.blk");
    file.replaceWithData (data, size);

    BlockLibraryEntry entry (0);
    if (entry.read (file.getFullPathName()) == BlockLibraryEntry::readOk)
    {
        juce::MemoryBlock effectData;
        entry.getData (effectData);
        entry.toFileImage();
    }

    return 0;
}
