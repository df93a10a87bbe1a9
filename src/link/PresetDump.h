#pragma once

#include "link/ProtocolTables.h"
#include "link/SysExMessageStream.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One preset as a dump: PATCH_START {bank, program, word count W}, ceil (W / dumpDataSlots) PATCH_DATA messages
    of dumpDataSlots words, PATCH_END {XOR of the W words}. Decodes a blob into its 16-bit data words, names the preset,
    converts it between the two ZR4 models and encodes it again.

    A dump whose word count differs from what its PATCH_START announced is refused, whether or not its
    PATCH_END is there; a dump that lacks only its PATCH_END is accepted on its count alone.

    Made on the stack for one operation. Thread: any, but build() changes activeModelByte for its duration,
    so builds belong to the message thread (the virtual unit builds on its own thread only while the
    editor is not building).
*/
class PresetDump final
{
public:
    enum Error : int
    {
        noError = 0,
        noData = 1,
        unexpectedMessage = 2,
        badChecksum = 3,
        wrongModel = 4,
        malformedMessage = 5,
        wordCountMismatch = 6,
    };

    enum Stage : int
    {
        framing = 0,
        patchStart = 1,
        patchData = 2,
        patchEnd = 3,
        finalCheck = 4,
    };

    /** Words of a preset on the models that have the shorter presets. */
    static constexpr int shortPresetWords = shortPresetWordCount;

    PresetDump() = default;
    ~PresetDump() = default;

    /** Clears, then decodes the blob as a dump of the expected model. On failure the error and the stage
        tell why, and the data is not to be used. */
    bool parse (const juce::MemoryBlock& blob, std::uint8_t expectedModel);

    /** Appends the dump of the out data under the out model; false, nothing appended, when there is no out
        data or a message cannot be built. */
    bool build (juce::MemoryBlock& out);

    /** The preset's name ("EMPTY" when it has none); out untouched while the data holds fewer words than its name's
        last. */
    void getName (juce::String& out) const;

    /** Copies the data to the out data for model 10 (toMkII) or 5. Only for data of model 5 or 10; any other
        model is error 4 at the final check. */
    bool convertModel (bool toMkII);

    /** Fills the data with the new-preset template of the model: 2048 words for 3, 6, 7 (which become 3),
        5 and 10; 4096 words of 0xFFFF for 8. Any other model is error 4. */
    bool initForModel (std::uint8_t modelByte);

    void clear();

    //==============================================================================
    int getNumWords() const noexcept { return (int) (data.getSize() / 2); }

    /** Data word at index; 0 outside the data. */
    std::uint16_t getWord (int index) const noexcept;
    const juce::MemoryBlock& getData() const noexcept { return data; }
    std::uint8_t getModel() const noexcept { return model; }

    int getNumOutWords() const noexcept { return (int) (outData.getSize() / 2); }
    std::uint16_t getOutWord (int index) const noexcept;
    std::uint8_t getOutModel() const noexcept { return outModel; }

    std::uint32_t getHeaderWordCount() const noexcept { return headerWordCount; }
    std::uint32_t getHeaderBank() const noexcept { return headerBank; }
    std::uint32_t getHeaderProgram() const noexcept { return headerProgram; }

    int getError() const noexcept { return error; }
    int getStage() const noexcept { return stage; }
    int getNumDataMessages() const noexcept { return numDataMessages; }

private:
    bool fail (int errorCode, int stageOfError);
    void appendWords (const std::uint16_t* words, size_t count);

    SysExMessageStream stream;
    juce::MemoryBlock data;
    std::uint8_t model = 0;
    juce::MemoryBlock outData;
    std::uint8_t outModel = 0;
    std::uint32_t headerWordCount = 0, headerBank = 0, headerProgram = 0;
    int error = noError;
    int stage = framing;
    int numDataMessages = 0;

    JUCE_DECLARE_NON_COPYABLE (PresetDump)
};
} // namespace zr4
