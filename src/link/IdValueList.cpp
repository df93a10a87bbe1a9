/*
 * Holds id-value pairs beside a list of plain ids. Accessors return 0 for an index out of range.
 * IdListIterator walks the pairs' ids first, then the plain ids unless its mode is 1, and countIds
 * uses it to count nonzero ids.
 */
#include "link/IdValueList.h"

namespace zr4
{
IdValueList::~IdValueList()
{
    clear();
}

void IdValueList::clear()
{
    pairs.clear();
    plainIds.clear();
}

bool IdValueList::assign (const std::vector<std::uint16_t>& ids, const std::vector<std::uint16_t>& values)
{
    if (ids.size() != values.size())
        return false;

    // Mismatched lengths are refused before clearing, so old contents survive a refused call; a
    // successful call also empties plainIds.
    clear();
    for (size_t i = 0; i < ids.size(); ++i)
        pairs.add (new Pair{ ids[i], values[i] });

    return true;
}

void IdValueList::addPlainId (std::uint16_t id)
{
    plainIds.push_back (id);
}

std::uint16_t IdValueList::plainIdAt (int index) const
{
    return juce::isPositiveAndBelow (index, (int) plainIds.size()) ? plainIds[(size_t) index] : 0;
}

std::uint16_t IdValueList::idAt (int index) const
{
    // A null pair gives 0 rather than failing.
    auto* pair = pairs[index];
    return pair != nullptr ? pair->id : 0;
}

std::uint16_t IdValueList::valueAt (int index) const
{
    auto* pair = pairs[index];
    return pair != nullptr ? pair->value : 0;
}

bool IdValueList::contains (std::uint16_t id) const
{
    for (auto* pair : pairs)
        if (pair->id == id)
            return true;

    return false;
}

//==============================================================================
bool IdListIterator::next (std::uint16_t& id)
{
    // A missing list or a negative position ends the walk at once.
    if (list == nullptr || position < 0)
        return false;

    const int numPairs = list->getNumPairs();
    if (position < numPairs)
    {
        id = list->idAt (position++);
        return true;
    }

    if (mode != 1 && position < numPairs + list->getNumPlainIds())
    {
        // Plain ids follow the pairs: with 3 pairs, position 4 reads plain id 1.
        id = list->plainIdAt (position++ - numPairs);
        return true;
    }

    return false;
}

bool IdListIterator::nextNonZero (std::uint16_t& id)
{
    std::uint16_t candidate = 0;
    // Zero ids are skipped, not returned.
    while (next (candidate))
    {
        if (candidate != 0)
        {
            id = candidate;
            return true;
        }
    }

    return false;
}

int countIds (const IdValueList& list)
{
    // Mode 0 includes the plain ids: pair ids {5, 0} and plain id {7} count as 2.
    IdListIterator it (list, 0);
    int count = 0;
    std::uint16_t id = 0;

    while (it.nextNonZero (id))
        ++count;

    return count;
}
} // namespace zr4
