/*
 * Builds a fixed catalogue of presets and cabinets with their descriptive fields and file bytes,
 * and turns an entry into the JSON object a search reply carries. Preset files are the virtual
 * units' factory preset dumps. Cabinet files are cabinet IR dumps made from generated words. Every
 * text, count and flag comes from the entry's index through small tables and modulo arithmetic.
 * toJson chooses the preset keys or the cabinet keys by its flag.
 */
#include "platform/exchange/ExchangeCatalogue.h"

#include "link/CabIrDump.h"
#include "link/ProtocolTables.h"
#include "platform/virtualunit/VirtualUnitEngine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zr4
{
namespace
{
const char* const authors[] = { "Mara Quill",  "Tobias Renk", "J. Okafor", "Sven Halloway",
                                "Rita Camber", "Dex Moreau",  "Lena Voss" };
const char* const genres[] = { "Rock", "Blues", "Metal", "Jazz", "Country", "Funk", "Ambient", "Rock & Roll" };
const char* const artists[] = {
    "The Lanterns", "Greyfield", "Copper Saints", "Nova Drift", "Marlow & Finch", "Ashgrove"
};
const char* const songs[] = { "Night Ferry", "Tin Roof", "Slow Orbit", "Dust Road", "Glass Harbour" };
const char* const instruments[] = { "Single-coil guitar", "Humbucker guitar", "Baritone guitar", "Seven-string" };
const char* const cabTypes[] = { "1x12", "2x12", "4x12", "2x10", "1x15" };
const char* const cabVoices[] = { "Open Back", "Closed Back", "Bright", "Dark", "Vintage", "Modern", "Tweed" };

// Cycles through a table by the index modulo its length; for example, index 9 in a table of 7
// gives entry 2. The index must not be negative.
template <size_t n>
const char* pick (const char* const (&texts)[n], int index)
{
    return texts[(size_t) index % n];
}

juce::String dateOf (int index)
{
    // The month cycles through 1 to 12 and the day through 1 to 28. For example, index 5 gives
    // month 6 and day 8, since 35 % 28 is 7.
    return juce::String::formatted ("2024-%02d-%02d", 1 + index % 12, 1 + (index * 7) % 28);
}

/** "CLEAN CHORUS 2" as the exchange lists it: "Clean Chorus 2". */
juce::String titleCase (const juce::String& name)
{
    juce::StringArray words;
    // Everything is lower-cased first, so only the first character of each word ends up
    // upper-case.
    words.addTokens (name.toLowerCase(), " ", "");

    for (auto& word : words)
        word = word.substring (0, 1).toUpperCase() + word.substring (1);

    return words.joinIntoString (" ");
}

juce::MemoryBlock bytesOf (const std::vector<juce::MidiMessage>& messages)
{
    juce::MemoryBlock bytes;
    // Joins each message's raw bytes in order into the single block of bytes that becomes the
    // entry's file.
    for (const auto& message : messages)
        bytes.append (message.getRawData(), (size_t) message.getRawDataSize());

    return bytes;
}

/** A cabinet's 2048 words: its name packed into words 0-7, then a decaying response of its own. */
CabIrWords cabWords (const juce::String& name, int index, bool empty)
{
    // Zero-initialised, so unused name words, and every word after the first in an empty cabinet,
    // stay 0.
    CabIrWords words{};

    if (empty)
    {
        words[0] = 0xffff;
        return words;
    }

    const auto* text = name.toRawUTF8();
    // Packs four characters per word, with the first in the low byte; for example, "AB" gives word
    // 0 = 0x4241. Stopping at 31 characters leaves the top byte of word 7 zero.
    for (int i = 0; i < 31 && text[i] != 0; ++i)
        words[(size_t) i / 4] |= (std::uint32_t) (std::uint8_t) text[i] << (8 * (i % 4));

    // Seeded by index, so each cabinet gets its own response and gets the same one on every build.
    juce::Random random (1000 + index);
    for (size_t i = 8; i < words.size(); ++i)
    {
        // Noise in [-1, 1) is shaped by an envelope whose time constant grows by 10 words per
        // index. Index 0 falls to about 37% by word 60, and index 3 by word 90. Values stay within
        // ±0x3fffffff.
        const auto decay = std::exp (-(double) i / (60.0 + 10.0 * index));
        words[i] = (std::uint32_t) (std::int32_t) (decay * (random.nextFloat() * 2.0f - 1.0f) * 0x3fffffff);
    }

    return words;
}
} // namespace

juce::var ExchangeCatalogueEntry::toJson (bool preset) const
{
    auto* object = new juce::DynamicObject();
    // Keys that every entry has. The flag then adds either the preset keys or the cabinet keys,
    // never both; setup, product and file are never written.
    object->setProperty ("id", id);
    object->setProperty ("name", name);
    object->setProperty ("author", author);
    object->setProperty ("date", date);
    object->setProperty ("description", description);
    object->setProperty ("filename", filename);
    object->setProperty ("downloads", downloads);
    object->setProperty ("timbrix", timbrix);

    if (preset)
    {
        object->setProperty ("fw", fw);
        object->setProperty ("genre", genre);
        object->setProperty ("artist", artist);
        object->setProperty ("song", song);
        object->setProperty ("instrument", instrument);
    }
    else
    {
        object->setProperty ("cabtype", cabtype);
        object->setProperty ("finestep", finestep);
        object->setProperty ("live", live);
    }

    return juce::var (object);
}

ExchangeCatalogue ExchangeCatalogue::build()
{
    ExchangeCatalogue catalogue;

    // One engine per model; each preset is dumped by the engine its index selects.
    const VirtualUnitEngine zr4 (modelZr4), mkII (modelZr4MkII);

    for (int i = 0; i < numPresets; ++i)
    {
        // An index listed in mkIIPresets comes from the MK II engine and gets the MK II firmware
        // text and description ending.
        const bool isMkII = std::find (std::begin (mkIIPresets), std::end (mkIIPresets), i) != std::end (mkIIPresets);
        const auto& unit = isMkII ? mkII : zr4;

        ExchangeCatalogueEntry entry;
        entry.id = firstPresetId + i;
        // The title-cased factory name is also the stem of filename, which file downloads must
        // match exactly.
        entry.name = titleCase (VirtualPreset::makeFactory (i, unit.getModel()).getName());
        entry.author = pick (authors, i);
        entry.date = dateOf (i);
        entry.filename = entry.name + ".syx";
        // For example, preset 9 gets 333 % 250 = 83 downloads and setup 1 + 9 % 7 = 3.
        entry.downloads = (i * 37) % 250;
        entry.timbrix = i % 3 == 0;
        entry.fw = isMkII ? "5.02 MK II" : "5.02";
        entry.genre = pick (genres, i);
        entry.artist = pick (artists, i);
        entry.song = pick (songs, i);
        entry.instrument = pick (instruments, i);
        entry.setup = 1 + i % 7;
        entry.description = entry.name + ": a " + entry.genre.toLowerCase() + " sound in the style of " + entry.artist +
                            (isMkII ? ", made on a ZR4 MK II." : ".");
        entry.file = bytesOf (unit.presetDump (0, i));
        catalogue.presets.push_back (entry);
    }

    // Cabinets as a ZR4 with firmware 5.02 exports them: into slot 0.
    FirmwareVersionInfo firmware;
    firmware.major = 5;
    firmware.minor = 2;
    firmware.modelByte = modelZr4;

    for (int i = 0; i < numCabs; ++i)
    {
        // Only the last cabinet, index 30, is empty.
        const bool empty = i == numCabs - 1;

        ExchangeCatalogueEntry entry;
        entry.id = firstCabId + i;
        entry.cabtype = pick (cabTypes, i);
        entry.name = empty ? juce::String ("Empty Slot")
                           : entry.cabtype + " " + pick (cabVoices, i) + " " + juce::String (1 + i / 7);
        entry.author = pick (authors, i + 3);
        entry.date = dateOf (i + 5);
        entry.filename = entry.name + ".syx";
        entry.downloads = (i * 53) % 400;
        entry.timbrix = i % 4 == 1;
        entry.finestep = i % 2 == 0;
        entry.live = i % 5 == 2;
        entry.description =
            empty ? juce::String ("A cabinet slot with nothing in it.")
                  : "A " + entry.cabtype + " cabinet, " + juce::String (pick (cabVoices, i)).toLowerCase() + ".";

        // The generated words are dumped for slot 0 with the firmware filled in above, and
        // entry.file is passed as the output.
        buildCabIrDump (cabWords (entry.name, i, empty), cabDestinationSlotZero, firmware, nullptr, entry.file);
        catalogue.cabs.push_back (entry);
    }

    return catalogue;
}
} // namespace zr4
