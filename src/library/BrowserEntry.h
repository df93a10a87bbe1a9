#pragma once

#include "link/FileNames.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/** What a disk-browser entry holds. The values are stored with the entries and tested by the preset
    manager when it auditions or drops them, so they never change. */
enum BrowserEntryCode : std::int32_t
{
    browserEntryPreset = 1,   // a preset dump from a .syx file
    browserEntryUserCab = 2,  // a user-cabinet dump from a .syx file
    browserEntryIrFile = 3,   // a whole .ir file
    browserEntryMonoWav = 5,  // a mono .wav file (no data)
    browserEntryLeftWav = 6,  // the left channel of a stereo .wav file (no data)
    browserEntryRightWav = 7, // the right channel of a stereo .wav file (no data)
};

//==============================================================================
/**
    One preset or cabinet found on disk by the scan worker, listed by the disk browser.

    Made on the worker thread and handed over whole (the worker's result list, then the scan dialog's found
    entries, then the browser list, each owning it in turn); from the hand-over on it belongs to the message
    thread.
*/
struct BrowserEntry
{
    BrowserEntry() { initFileInfoStrings (fileInfo); }

    juce::String path;      // full path of the file the entry came from
    juce::String name;      // what the list shows
    juce::MemoryBlock data; // the entry's own bytes: preset dump, cabinet dump or whole .ir file; empty for .wav
    std::int32_t code = 0;  // a BrowserEntryCode
    juce::String fileInfo[fileInfoStringCount];
    std::int32_t runningNumber = 0; // distinct for every entry of the program's run, in the order found
    std::uint8_t favourite = 0;

    // Kept by the browser list while it shows the entry.
    std::int32_t rowNumber = 0;
    std::uint8_t shown = 1;
};
} // namespace zr4
