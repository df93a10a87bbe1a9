// The readers of stored preset and cabinet dumps: a blob as a .syx file or the clipboard holds it.

#include "FuzzSupport.h"
#include "link/CabIrDump.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    const auto blob = fuzz::blockOf (data, size);

    // The same bytes are tried as each of three models; a blob that one model's parser refuses is
    // skipped for that model only, and the next model still runs.
    for (std::uint8_t model : { modelZr4, modelZr4MkII, modelZr3Xl })
    {
        PresetDump dump;
        if (! dump.parse (blob, model))
            continue;

        juce::String name;
        dump.getName (name);

        // build is reached only with a dump that both parsed and converted, and its output is not
        // checked.
        if (dump.convertModel (model == modelZr4))
        {
            juce::MemoryBlock rebuilt;
            dump.build (rebuilt);
        }
    }

    CabIrWords words;
    // The cabinet readers below run only on a blob from which extractCabIr took the words, and
    // their results are not checked.
    if (extractCabIr (blob, words))
    {
        bool empty = false;
        isCabIrEmpty (blob, empty);
        juce::String name;
        readCabIrName (blob, name);

        FirmwareVersionInfo target;
        target.modelByte = 10;
        target.major = 5;
        juce::MemoryBlock converted;
        convertCabIrDump (blob, 3, target, nullptr, converted);
    }

    return 0;
}
