#pragma once

#include "link/CodeNameEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/** The exchange browser's sides, as the exchange operations take them: 0 is the side whose tab shows. */
enum ExchangeSide : int
{
    exchangeShowingSide = 0,
    exchangePresetsSide = 1,
    exchangeCabsSide = 2,
};

//==============================================================================
/**
    One search result of the online exchange, filled from one object of a search reply's "results" array.
    Texts take the value's text (empty when the key is missing), numbers its integer (0 when missing) and
    flags its boolean (false when missing).

    Thread: a plain value.
*/
struct ExchangeItem
{
    std::int32_t id = -1;
    juce::String author, name, date;
    std::int32_t downloads = -1;
    juce::String fw, genre, artist, song, instrument; // presets only
    juce::String cabtype;                             // cabinets only
    std::uint8_t finestep = 0;                        // cabinets only
    std::uint8_t timbrix = 0;
    std::uint8_t live = 0; // cabinets only
    juce::String description, filename;
    std::int32_t rowIndex = 0;

    /** The record of one element of "results" at rowIndex, with the keys of the given side (1 presets,
        2 cabinets). */
    static ExchangeItem fromResult (const juce::var& result, int rowIndex, int side);

    /** The value's integer, as a number of the reply is read: a number beyond the 32-bit range reads as the
        nearest end of it (JUCE's own conversion of such a double is undefined), one that is not a number
        as 0. */
    static std::int32_t toInt32 (const juce::var& value);
};

//==============================================================================
/**
    The search state of one side of the exchange browser; every search of the side is built from it.

    Thread: a plain value of the browser (message thread).
*/
struct ExchangeSearchState
{
    juce::String searchType;        // "preset" or "cab"; never changes
    std::int32_t itemsPerPage = 15; // 15, 30, 50, 100, 200, or 1 for all results on one page
    std::int32_t pageNumber = 0;    // the page last asked for, from 1; 0 before the side's first search
    juce::String sortBy;
    std::uint8_t sortForwards = 0;
    juce::String filterText;

    /** The reset state of the side (1 presets, 2 cabinets). */
    static ExchangeSearchState forSide (int side);

    /** The page size a search sends: itemsPerPage, but 0 for "All". */
    int pageSizeToSend() const noexcept { return itemsPerPage == 1 ? 0 : itemsPerPage; }
};

//==============================================================================
/** The exchange's search fields: popup item id and text; the search body carries id - 1. */
extern const CodeNameEntry exchangeFieldChoices[];

/** The exchange's setup filters: popup item id and text; the search body carries id - 1. */
extern const CodeNameEntry exchangeSetupChoices[];

/** The page sizes offered: item id (the page size, 1 for all) and text. */
extern const CodeNameEntry exchangePageSizes[];

/** The exchange's product codes (sent as "product"): the exchange's own numbers, not the units' model bytes. */
enum ExchangeProduct : int
{
    exchangeProductUnknown = 0,
    exchangeProductZr2Presets = 3,
    exchangeProductZr4 = 4, // both ZR4 models, presets and cabinets
    exchangeProductZr8Presets = 5,
    exchangeProductZr3 = 10, // the ZR3 line; the other older units' cabinets are filed under it too
};

/** The exchange's product code for the connected unit's model code on a side (1 presets, 2 cabinets);
    0 for a model the exchange does not know. */
int exchangeProductCode (int modelCode, int side);
} // namespace zr4
