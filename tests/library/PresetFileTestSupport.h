#pragma once

#include "library/PresetFileImport.h"
#include "library/PresetManagerTestSupport.h"
#include "link/PresetDump.h"
#include "link/SysExFileKind.h"
#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"
#include "widgets/ListTestSupport.h"

#include <filesystem>

namespace zr4::test
{
//==============================================================================
/**
    Preset files for the import tests: the unit's own dumps written to disk, and the files an import must
    refuse (another unit's preset, a damaged dump, an oversized file, system data, cabinets), each from bytes of
    the unit or typed by the message layout.
*/
class PresetFileTest : public PresetManagerTest
{
protected:
    /** The dump the unit sends for a preset of its memory, as a .syx file holds it. */
    juce::MemoryBlock unitDump (int program) { return unitPresetDump (*unit, program); }

    juce::MemoryBlock unitBank (std::initializer_list<int> programs)
    {
        juce::MemoryBlock bytes;
        for (auto p : programs)
            bytes.append (unitDump (p).getData(), unitDump (p).getSize());
        return bytes;
    }

    /** The unit's dump with one data message's checksum wrong: still one start and one end message. */
    juce::MemoryBlock damagedDump (int program)
    {
        auto bytes = unitDump (program);
        auto* b = static_cast<std::uint8_t*> (bytes.getData());
        int messages = 0;
        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (b[i] == 0xf7 && ++messages == 3)
            {
                b[i - 1] ^= 0x01;
                break;
            }
        return bytes;
    }

    /** The unit's dump under another model's byte (each message's checksum recomputed). */
    juce::MemoryBlock otherModelDump (int program, std::uint8_t model)
    {
        juce::MemoryBlock out;
        setStreamModel (unitDump (program), model, out);
        return out;
    }

    static juce::MemoryBlock bytesOf (const fixtures::Bytes& bytes) { return fixtures::blob (bytes); }

    static juce::MemoryBlock systemFile()
    {
        using namespace fixtures;
        auto b = message (5, 97, fields ({ { 3, 2 } }));
        append (b, presetDump (5, presetWords ("SYSTEM")));
        return blob (b);
    }

    static juce::MemoryBlock cabFile (int cabinets)
    {
        using namespace fixtures;
        Bytes b;
        for (int i = 0; i < cabinets; ++i)
            append (b, cabDump (5, cabWords ((std::uint32_t) i + 3)));
        return blob (b);
    }

    juce::File folder() const { return storage.documents().getChildFile ("presets"); }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = folder().getChildFile (name);
        file.getParentDirectory().createDirectory();
        if (bytes.isEmpty())
            file.create(); // replaceWithData would delete it
        else
            file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** A file larger than any the unit could send, without the disk space (sparse). */
    juce::File oversizedFile (const juce::String& name)
    {
        auto file = writeFile (name, unitDump (0));
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) maxSysExFileSize + 1);
        return file;
    }

    /** Messages of a preset upload the unit received since the mark. */
    int uploadsSince (size_t mark)
    {
        const auto log = unit->getLog();
        int n = 0;
        for (size_t i = mark; i < log.size(); ++i)
            n += log[i].functionCode == SYSEX_PATCH_START ? 1 : 0;
        return n;
    }

    VirtualPreset::Words editBufferWords()
    {
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBufferWords(); });
    }

    /** The words a dump carries, as the unit reads them. */
    static VirtualPreset::Words wordsOf (const juce::MemoryBlock& dump)
    {
        PresetDump parsed;
        VirtualPreset::Words words;
        if (parsed.parse (dump, presetFileModel (dump)))
            for (int i = 0; i < parsed.getNumWords(); ++i)
                words.push_back (parsed.getWord (i));
        return words;
    }

    const ScriptedPromptService::Prompt* lastPrompt() const
    {
        return prompts.getPrompts().empty() ? nullptr : &prompts.getPrompts().back();
    }
};
} // namespace zr4::test
