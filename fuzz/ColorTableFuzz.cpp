// The reader of "color-assignments.dat".

#include "FuzzSupport.h"
#include "model/ColorAssignmentTable.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    ColorAssignmentTable table;
    // Only a table that deserialised is serialised again, so the writer runs on every table the
    // reader accepts.
    if (table.deserialise (fuzz::blockOf (data, size)))
    {
        juce::MemoryBlock again;
        table.serialise (again);
    }

    return 0;
}
