#pragma once

#include "model/StorageFolders.h"
#include "model/WebRequest.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

namespace zr4::fuzz
{
/** The message manager the timers and fonts need, for the whole run. JUCE is never shut down: at exit its
    shutdown would run after the statics it needs are gone. */
inline void keepMessageManagerForTheRun()
{
    juce::MessageManager::getInstance();
}

/** One system-exclusive frame around the bytes: F0, the bytes, F7, as the transport hands a reader only whole
    frames. */
inline juce::MidiMessage frameOf (const std::uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve (size + 2);
    bytes.push_back (0xf0);
    bytes.insert (bytes.end(), data, data + size);
    bytes.push_back (0xf7);
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

/** The bytes cut into frames, each starting at an F0 and ending at the next F7 (one is added to a frame that
    lacks it); bytes before the first F0 are dropped. */
inline std::vector<juce::MidiMessage> framesOf (const std::uint8_t* data, size_t size)
{
    std::vector<juce::MidiMessage> frames;
    size_t i = 0;

    while (i < size)
    {
        while (i < size && data[i] != 0xf0)
            ++i;

        if (i == size)
            break;

        size_t end = i + 1;
        while (end < size && data[end] != 0xf7 && data[end] != 0xf0)
            ++end;

        frames.push_back (frameOf (data + i + 1, end - i - 1));
        i = end < size && data[end] == 0xf7 ? end + 1 : end;
    }

    return frames;
}

inline juce::MemoryBlock blockOf (const std::uint8_t* data, size_t size)
{
    return juce::MemoryBlock (data, size);
}

/** The bytes as the text of a web answer, read as the program reads one (WebFetchResult::getText): false for
    bytes that are not UTF-8 or hold a zero. */
inline bool webTextOf (const std::uint8_t* data, size_t size, juce::String& text)
{
    WebFetchResult reply;
    reply.outcome = WebFetchResult::Outcome::ok;
    reply.body = blockOf (data, size);
    return reply.getText (text);
}

/** A folder of the process's own for targets whose reader takes a file, removed when the process ends. */
inline const juce::File& scratchFolder()
{
    static const juce::TemporaryFile folder;
    static const bool made = folder.getFile().createDirectory().wasOk();
    juce::ignoreUnused (made);
    return folder.getFile();
}

/** Points the program's storage roots into the scratch folder, as tests do, and gives the program's own folder
    there, where the settings and the language files live. */
inline juce::File redirectStorageToScratch()
{
    const auto& root = scratchFolder();
    StorageFolders::redirect (
        { root.getChildFile ("config"), root.getChildFile ("Documents"), root.getChildFile ("data") });
    const auto folder = StorageFolders::current().applicationFolder();
    folder.createDirectory();
    return folder;
}
} // namespace zr4::fuzz
