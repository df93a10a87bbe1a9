/*
 * Prepares a preset file for import. It reads the whole file under the SysEx size cap into one of
 * three outcomes, takes the model byte from the SysEx header, finds the connected unit's model,
 * and checks a single dump against that model, converting it when needed. Callers go through these
 * steps in that order: read, file model, unit model, prepare.
 */
#include "library/PresetFileImport.h"

#include "base/RegularFileRead.h"
#include "engine/PresetManager.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFileKind.h"
#include "link/SysExFrame.h"

namespace zr4
{
PresetFileRead readPresetFile (const juce::File& file, juce::MemoryBlock& out)
{
    // An empty file is read too; what it holds is nothing the program knows. A pipe or a device, which says it is
    // empty as well, is never opened.
    switch (readRegularFile (file, maxSysExFileSize, out))
    {
    // Every failure kind other than an oversize file is reported as unreadable.
    case RegularFileOutcome::read:
        return PresetFileRead::read;
    case RegularFileOutcome::tooLarge:
        return PresetFileRead::tooLarge;
    case RegularFileOutcome::missing:
    case RegularFileOutcome::folder:
    case RegularFileOutcome::notRegular:
    case RegularFileOutcome::kernelFile:
    case RegularFileOutcome::unreadable:
        break;
    }

    return PresetFileRead::unreadable;
}

std::uint8_t presetFileModel (const juce::MemoryBlock& blob)
{
    std::uint8_t model = 0;
    // At most sysExHeaderSize bytes are passed, so only the header is examined. A blob that is too
    // short fails there and gives 0.
    if (! getSysExModel (static_cast<const std::uint8_t*> (blob.getData()),
                         (int) juce::jmin<size_t> (blob.getSize(), sysExHeaderSize), model))
        return 0;

    return model;
}

std::uint8_t connectedUnitModel (const PresetManager* presets)
{
    FirmwareVersionInfo version;
    // A firmware model byte of 0 counts as unknown, so the last model seen by the link is used
    // instead.
    if (presets != nullptr && presets->getFirmwareVersion (version) && version.modelByte != 0)
        return version.modelByte;

    return activeModelByte.load();
}

bool preparePresetDump (const juce::MemoryBlock& dump, std::uint8_t fileModel, std::uint8_t unitModel,
                        juce::MemoryBlock& out, juce::String* name)
{
    bool needsConversion = false;
    // Models that do not fit are rejected before the dump is parsed.
    if (! isFileModelCompatible (unitModel, fileModel, needsConversion))
        return false;

    PresetDump preset;
    if (! preset.parse (dump, fileModel))
        return false;

    juce::MemoryBlock prepared;
    if (needsConversion)
    {
        // The argument chooses the direction of conversion: true when the unit is a modelZr4MkII.
        if (! preset.convertModel (unitModel == modelZr4MkII) || ! preset.build (prepared))
            return false;
    }
    else
    {
        // For the same model the dump is copied unchanged. It was still parsed whole above.
        prepared = dump;
    }

    if (name != nullptr)
        preset.getName (*name);
    // out and name are written only here, so any earlier false leaves them untouched.
    out = prepared;
    return true;
}
} // namespace zr4
