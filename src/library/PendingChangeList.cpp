/*
 * Keeps one pending-change record per preset slot, each owned through a pointer, so a swap
 * exchanges pointers and leaves the dumps where they are. resize builds or resets the records, set
 * and swap fill them and mark them to write their data unless the slot is to be emptied, and
 * findNextChanged lets a caller walk every record whose flags are not 0. Side copies for a
 * clipboard or a drop are separate heap records, and PendingOperation::clear returns an operation
 * to its idle values.
 */
#include "library/PendingChangeList.h"

#include "link/CabIrDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFileKind.h"

namespace zr4
{
void PendingChange::reset()
{
    flags = unchanged;
    name = {};
    data.reset();
}

//==============================================================================
PendingChangeList::~PendingChangeList()
{
    clear();
}

void PendingChangeList::resize (int count)
{
    // A negative count is clamped to 0, so the list is emptied.
    count = juce::jmax (0, count);
    // With the same count the existing records are kept, so pointers from get stay valid. With any
    // other count every record is destroyed and rebuilt.
    if (count != size())
    {
        entries.clear();
        entries.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
            entries.push_back (std::make_unique<PendingChange>());
    }

    // Both paths end with every record reset, so resize (size()) drops all pending changes without
    // reallocating.
    for (auto& entry : entries)
        entry->reset();
}

void PendingChangeList::clear()
{
    entries.clear();
}

PendingChange* PendingChangeList::get (int index) noexcept
{
    return juce::isPositiveAndBelow (index, size()) ? entries[(size_t) index].get() : nullptr;
}

const PendingChange* PendingChangeList::get (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, size()) ? entries[(size_t) index].get() : nullptr;
}

bool PendingChangeList::set (int index, const PendingChange* source)
{
    auto* entry = get (index);
    if (entry == nullptr || source == nullptr)
        return false;

    // Passing the entry itself skips the copy and only adds the writeData flag.
    if (entry != source)
        *entry = *source;

    // Source flags 1 stay 1, while source flags 4 (writeName) become 6.
    if ((entry->flags & PendingChange::writeEmpty) == 0)
        entry->flags |= PendingChange::writeData;

    return true;
}

bool PendingChangeList::swap (int i, int j)
{
    if (get (i) == nullptr || get (j) == nullptr)
        return false;

    // The records move with their flags, name and data, so a pointer taken earlier from get (i)
    // now belongs to index j.
    std::swap (entries[(size_t) i], entries[(size_t) j]);

    for (auto* entry : { get (i), get (j) })
        if ((entry->flags & PendingChange::writeEmpty) == 0)
            entry->flags |= PendingChange::writeData;

    return true;
}

bool PendingChangeList::getFlags (int index, int& flags) const
{
    const auto* entry = get (index);
    if (entry == nullptr)
        return false;

    flags = entry->flags;
    return true;
}

int PendingChangeList::findNextChanged (int start) const
{
    // A negative start is read as 0, and a start at or past size() gives -1 at once.
    for (int i = juce::jmax (0, start); i < size(); ++i)
        if (entries[(size_t) i]->flags != PendingChange::unchanged)
            return i;

    return -1;
}

bool PendingChangeList::testCabFormatByte (int index) const
{
    const auto* entry = get (index);
    // Only a blob classified as a cabinet file gets this far, so an entry holding a preset dump
    // returns false.
    if (entry == nullptr || entry->data.isEmpty() || classifySysExFile (entry->data) != sysExFileCab)
        return false;

    CabIrWords words{};
    if (! extractCabIr (entry->data, words))
        return false;

    // The words hold the name field's bytes lowest first.
    const auto format = (words[cabFormatByte / 4] >> (8 * (cabFormatByte % 4))) & 0xff;
    // The byte lies in word cabFormatByte / 4, shifted right by 8 * (cabFormatByte % 4). A byte
    // index of 6, for example, would be read from word 1 shifted right by 16 bits.
    return format == italicCabFormat;
}

//==============================================================================
void clearChangeCopies (PendingChangeCopies& copies)
{
    copies.clear();
}

void appendChangeCopy (PendingChangeCopies& copies, const PendingChange& entry)
{
    // The new record is a separate heap copy, so later edits to the list entry leave the clipboard
    // copy as it was.
    copies.push_back (std::make_unique<PendingChange> (entry));
}

//==============================================================================
void PendingOperation::clear()
{
    active = false;
    queryList.clear();
    kind = none;
    sources.clear();
    target = -1;
}
} // namespace zr4
