#include "library/PresetFileImport.h"

#include "engine/PresetManager.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFileKind.h"
#include "link/SysExFrame.h"

namespace zr4
{
PresetFileRead readPresetFile (const juce::File& file, juce::MemoryBlock& out)
{
    // readSysExFile refuses an oversized file too, but cannot tell it from a missing one.
    if (file.existsAsFile() && file.getSize() > maxSysExFileSize)
        return PresetFileRead::tooLarge;

    // An empty file was read; what it holds is nothing the program knows.
    if (file.existsAsFile() && file.getSize() == 0)
    {
        out.reset();
        return PresetFileRead::read;
    }

    return readSysExFile (file, out) ? PresetFileRead::read : PresetFileRead::unreadable;
}

std::uint8_t presetFileModel (const juce::MemoryBlock& blob)
{
    std::uint8_t model = 0;
    if (! getSysExModel (static_cast<const std::uint8_t*> (blob.getData()),
                         (int) juce::jmin<size_t> (blob.getSize(), sysExHeaderSize), model))
        return 0;

    return model;
}

std::uint8_t connectedUnitModel (const PresetManager* presets)
{
    FirmwareVersionInfo version;
    if (presets != nullptr && presets->getFirmwareVersion (version) && version.modelByte != 0)
        return version.modelByte;

    return activeModelByte.load();
}

bool preparePresetDump (const juce::MemoryBlock& dump, std::uint8_t fileModel, std::uint8_t unitModel,
                        juce::MemoryBlock& out, juce::String* name)
{
    bool needsConversion = false;
    if (! isFileModelCompatible (unitModel, fileModel, needsConversion))
        return false;

    PresetDump preset;
    if (! preset.parse (dump, fileModel))
        return false;

    juce::MemoryBlock prepared;
    if (needsConversion)
    {
        if (! preset.convertModel (unitModel == modelZr4MkII) || ! preset.build (prepared))
            return false;
    }
    else
    {
        prepared = dump;
    }

    if (name != nullptr)
        preset.getName (*name);
    out = prepared;
    return true;
}
} // namespace zr4
