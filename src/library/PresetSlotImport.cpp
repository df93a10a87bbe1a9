/*
 * Decides whether a blob offered to a slot may become its pending preset and prepares what the
 * slot takes. checkPresetImport classifies the blob and checks its model against the unit's, and a
 * compatible preset must also pass preparePresetDump; otherwise it picks the id of the refusal
 * text. convertPresetData succeeds only for a compatible preset that needs converting.
 * preparePresetForSlot uses the converted dump or else the blob itself, and takes it only when it
 * parses for the unit's model.
 */
#include "library/PresetSlotImport.h"

#include "library/PresetFileImport.h"
#include "link/PresetDump.h"
#include "link/SysExFileKind.h"
#include "model/LanguageTexts.h"

namespace zr4
{
bool checkPresetImport (const juce::MemoryBlock& blob, std::uint8_t unitModel, bool several, int& refusalText)
{
    const auto kind = classifySysExFile (blob);
    const auto fileModel = presetFileModel (blob);
    bool needsConversion = false;
    const bool compatible = isFileModelCompatible (unitModel, fileModel, needsConversion);

    if (kind == sysExFilePreset && compatible)
    {
        // Counting its start and end messages does not make a preset: it must decode whole (checksums, word
        // count) and convert, or it never becomes a pending change.
        juce::MemoryBlock prepared;
        if (preparePresetDump (blob, fileModel, unitModel, prepared))
            return true;

        // A preset of a fitting model that does not decode or convert is refused as not a preset.
        refusalText = several ? PROMPT_MULTI_FILE_IMPORT_NOT_PRESET : PROMPT_FILE_IMPORT_WARN_INVALID;
        return false;
    }

    // The order picks the text: system data wins even among several files, then several files
    // share one text, then cabinets, then presets of an incompatible model. Any other kind keeps
    // the generic text; a cabinet dropped with other files gets the multi-file text.
    refusalText = PROMPT_MANAGER_WARN_IMPORT;
    if (kind == sysExFileSystem)
        refusalText = PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK;
    else if (several)
        refusalText = PROMPT_MULTI_FILE_IMPORT_NOT_PRESET;
    else if (kind == sysExFileCab)
        refusalText = PROMPT_FILE_IMPORT_WARN_CAB_IR;
    else if (kind == sysExFilePreset)
        refusalText = PROMPT_FILE_IMPORT_WARN_WRONG_MODEL;

    return false;
}

bool convertPresetData (const juce::MemoryBlock& blob, std::uint8_t unitModel, juce::MemoryBlock& converted)
{
    if (classifySysExFile (blob) != sysExFilePreset)
        return false;

    const auto fileModel = presetFileModel (blob);
    bool needsConversion = false;
    // False both for an incompatible model and for one that needs no conversion; the caller then
    // uses the blob as it is.
    if (! isFileModelCompatible (unitModel, fileModel, needsConversion) || ! needsConversion)
        return false;

    return preparePresetDump (blob, fileModel, unitModel, converted);
}

bool preparePresetForSlot (const juce::MemoryBlock& blob, std::uint8_t unitModel, juce::MemoryBlock& data,
                           juce::String& name)
{
    juce::MemoryBlock prepared;
    // When there is nothing to convert, the raw blob is what gets parsed.
    if (! convertPresetData (blob, unitModel, prepared))
        prepared = blob;

    // Only a preset the unit can take becomes a pending change, whatever its source.
    PresetDump preset;
    if (! preset.parse (prepared, unitModel))
        return false;

    // The outputs are written only after the parse succeeded, so a refused blob leaves data and
    // name as they were.
    juce::String presetName;
    preset.getName (presetName);
    name = presetName;
    data = prepared;
    return true;
}
} // namespace zr4
