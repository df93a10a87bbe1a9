/*
 * Turns one object of a search reply's "results" into an ExchangeItem, maps a unit's model code
 * and a side to the exchange's product code, and holds the popup tables for fields, setups and
 * page sizes. fromResult reads the keys both sides share, then either the cabinet keys or the
 * preset keys. Every number goes through toInt32, so an out-of-range or non-numeric reply value
 * cannot overflow an int32 field.
 */
#include "library/ExchangeItem.h"

#include "link/ProtocolTables.h"

#include <cmath>
#include <limits>

namespace zr4
{
std::int32_t ExchangeItem::toInt32 (const juce::var& value)
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();

    // A double is clamped before the cast, so 3e9 reads as 2147483647; NaN has no nearest end and
    // reads as 0.
    if (value.isDouble())
    {
        const auto real = (double) value;
        return std::isnan (real) ? 0 : (std::int32_t) juce::jlimit ((double) lowest, (double) highest, real);
    }

    // A 64-bit integer is clamped the same way, so -5000000000 reads as the lowest int32.
    if (value.isInt64())
        return (std::int32_t) juce::jlimit<juce::int64> (lowest, highest, (juce::int64) value);

    // Any other kind of value (int, text, bool, void) uses var's own int conversion.
    return (int) value;
}

ExchangeItem ExchangeItem::fromResult (const juce::var& result, int rowIndex, int side)
{
    const auto text = [&result] (const char* key) { return result[key].toString(); };
    const auto number = [&result] (const char* key) { return toInt32 (result[key]); };
    const auto flag = [&result] (const char* key) { return (std::uint8_t) ((bool) result[key] ? 1 : 0); };

    ExchangeItem item;
    item.id = number ("id");
    item.author = text ("author");
    item.name = text ("name");
    item.date = text ("date");
    item.downloads = number ("downloads");
    item.description = text ("description");
    item.filename = text ("filename");
    item.timbrix = flag ("timbrix");

    // Any side other than the cabinet side, including 0 and 1, reads the preset keys.
    if (side == exchangeCabsSide)
    {
        item.cabtype = text ("cabtype");
        item.finestep = flag ("finestep");
        item.live = flag ("live");
    }
    else
    {
        item.fw = text ("fw");
        item.genre = text ("genre");
        item.artist = text ("artist");
        item.song = text ("song");
        item.instrument = text ("instrument");
    }

    // The row's position in the side's kept results array, which findItem later indexes by.
    item.rowIndex = rowIndex;
    return item;
}

ExchangeSearchState ExchangeSearchState::forSide (int side)
{
    ExchangeSearchState state;
    // Any side other than the cabinet side gets "preset".
    state.searchType = side == exchangeCabsSide ? "cab" : "preset";
    return state;
}

// The search body sends id - 1, so "All Fields" (id 1) goes out as field=0; each table ends with a
// -1 entry that has no name.
const CodeNameEntry exchangeFieldChoices[] = {
    { 1, "All Fields" },       { 2, "Preset/Cab Name" }, { 3, "Description" }, { 4, "Author" },
    { 5, "Band/Song/Player" }, { 6, "Genre" },           { -1, nullptr },
};

const CodeNameEntry exchangeSetupChoices[] = {
    { 1, "All Setups" },       { 2, "Direct/FRFR" },    { 3, "4-Cable Method" },   { 4, "Power Amp + Cab" },
    { 5, "FX Loop Parallel" }, { 6, "FX Loop Series" }, { 7, "Guitar Amp Input" }, { 8, "Other" },
    { -1, nullptr },
};

// Id 1 stands for "All"; pageSizeToSend turns it into 0 for the request.
const CodeNameEntry exchangePageSizes[] = {
    { 15, "15" }, { 30, "30" }, { 50, "50" }, { 100, "100" }, { 200, "200" }, { 1, "All" }, { -1, nullptr },
};

// The side is not resolved here, so 0 is handled like presets; for example a ZR2 gives
// exchangeProductZr3 on the cabinet side and exchangeProductZr2Presets on the presets side.
int exchangeProductCode (int modelCode, int side)
{
    const bool cabs = side == exchangeCabsSide;

    switch (modelCode)
    {
    case modelZr4:
    case modelZr4MkII:
        return exchangeProductZr4;
    case modelZr2:
        return cabs ? exchangeProductZr3 : exchangeProductZr2Presets;
    case modelZr3:
    case modelZr3Xl:
        return exchangeProductZr3;
    case modelZr8:
        return cabs ? exchangeProductZr3 : exchangeProductZr8Presets;
    default:
        return exchangeProductUnknown;
    }
}
} // namespace zr4
