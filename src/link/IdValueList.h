#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    An ordered list of (id, value) pairs, plus ids without a value appended after them. The device cache
    keeps the blocks of the current preset in one (id = block id).

    Thread: message thread.
*/
class IdValueList final
{
public:
    struct Pair
    {
        std::uint16_t id = 0;
        std::uint16_t value = 0;
    };

    IdValueList() = default;
    ~IdValueList();

    /** Deletes every pair and every plain id. */
    void clear();

    /** Replaces the list with one pair per index; false (list unchanged) when the lengths differ. */
    bool assign (const std::vector<std::uint16_t>& ids, const std::vector<std::uint16_t>& values);

    /** Appends an id without a value. */
    void addPlainId (std::uint16_t id);

    int getNumPairs() const noexcept { return pairs.size(); }
    int getNumPlainIds() const noexcept { return (int) plainIds.size(); }
    std::uint16_t plainIdAt (int index) const;

    /** The pair's id or value; 0 when the index is out of range. */
    std::uint16_t idAt (int index) const;
    std::uint16_t valueAt (int index) const;

    /** True when a pair has that id (plain ids are not searched). */
    bool contains (std::uint16_t id) const;

private:
    juce::OwnedArray<Pair> pairs;
    std::vector<std::uint16_t> plainIds;

    JUCE_LEAK_DETECTOR (IdValueList)
};

//==============================================================================
/** Walks the ids of an IdValueList: mode 1 the pairs only, any other mode the pairs then the plain ids.
    Invalidated by any change to the list. */
struct IdListIterator
{
    std::uint8_t mode = 0;
    std::int32_t position = 0;
    const IdValueList* list = nullptr;

    IdListIterator (const IdValueList& l, std::uint8_t m = 0)
        : mode (m)
        , list (&l)
    {
    }

    /** The next id in walk order; false at the end. */
    bool next (std::uint16_t& id);

    /** The next id that is not 0. */
    bool nextNonZero (std::uint16_t& id);
};

/** Number of non-zero ids a mode-0 walk delivers. */
int countIds (const IdValueList& list);
} // namespace zr4
