#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zr4
{
//==============================================================================
/** One item the exchange stand-in offers: what its search replies say about it, and its file. */
struct ExchangeCatalogueEntry
{
    int id = 0;
    juce::String name, author, date, description, filename;
    int downloads = 0;
    bool timbrix = false;
    int product = 4; // the ZR4 family's product code

    // Presets.
    juce::String fw, genre, artist, song, instrument;
    int setup = 0; // as a search sends it: 1 Direct/FRFR ... 7 Other

    // Cabinets.
    juce::String cabtype;
    bool finestep = false, live = false;

    juce::MemoryBlock file;

    /** The object a search reply carries for the item, with the keys of its side. */
    juce::var toJson (bool preset) const;
};

//==============================================================================
/**
    What the exchange stand-in offers, made by our own code: 40 presets dumped by the virtual unit's factory
    memory (two of them by a ZR4 MK II), 31 cabinets built as cabinet dumps (the last one empty), and
    invented but stable names, authors, dates, genres and counts. Every build gives the same catalogue.

    Thread: built once on the message thread (building cabinet dumps changes the device link's model byte
    for a moment); a plain value after that.
*/
struct ExchangeCatalogue
{
    static constexpr int numPresets = 40;
    static constexpr int numCabs = 31;
    static constexpr int firstPresetId = 1001;
    static constexpr int firstCabId = 2001;

    /** The catalogue indexes of the presets dumped by a ZR4 MK II. */
    static constexpr int mkIIPresets[] = { 9, 26 };

    static ExchangeCatalogue build();

    std::vector<ExchangeCatalogueEntry> presets, cabs;
};
} // namespace zr4
