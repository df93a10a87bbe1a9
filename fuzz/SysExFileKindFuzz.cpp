// The classification of a .syx file and the readers that split it: presets, banks, cabinets, presets with
// their cabinets.

#include "FuzzSupport.h"
#include "link/SysExFileKind.h"
#include "link/SysExFrame.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    const auto blob = fuzz::blockOf (data, size);
    classifySysExFile (blob);
    juce::String description;
    describeSysExFile (blob, description);

    juce::OwnedArray<juce::MemoryBlock> presets;
    splitSysExStream (blob, 119, 5, presets);
    juce::StringArray names;
    presetNamesFromDumps (presets, names);

    for (std::uint8_t model : { 5, 10 })
    {
        PresetPlusCabInfo info;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        decodePresetCabBlob (blob, model, info, dumps);
    }

    return 0;
}
