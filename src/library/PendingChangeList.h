#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    What the preset manager will do to one preset slot when the user saves: empty it, write a preset dump held
    here, and/or give it a new name. Nothing reaches the unit before the save run turns the entry into a
    request.

    Thread: message thread (a plain value).
*/
struct PendingChange
{
    enum Flags
    {
        unchanged = 0,
        writeEmpty = 1, // the slot was cleared, cut or moved away: the manager's empty preset is written
        writeData = 2,  // the entry's own dump is written
        writeName = 4,  // the slot is renamed to the entry's name
    };

    PendingChange() = default;
    PendingChange (const PendingChange&) = default;
    PendingChange (PendingChange&&) = default;
    PendingChange& operator= (PendingChange&&) = default;

    /** Copies field by field: JUCE's MemoryBlock assignment hands memcpy a null when the source is empty. */
    PendingChange& operator= (const PendingChange& other)
    {
        if (this != &other)
        {
            flags = other.flags;
            name = other.name;
            data.replaceAll (other.data.getData(), other.data.getSize());
        }

        return *this;
    }

    /** Flags 0, empty name, no data. */
    void reset();

    int flags = unchanged;
    juce::String name;
    juce::MemoryBlock data; // empty, or one complete preset dump as the unit sends it
};

//==============================================================================
/**
    One PendingChange per preset slot, indexed by preset number. Operations on an index outside the list
    change nothing and report false.

    Thread: message thread.
*/
class PendingChangeList final
{
public:
    PendingChangeList() = default;
    ~PendingChangeList();

    /** With a new count the entries are made again; then every entry is reset. 0 empties the list. */
    void resize (int count);

    /** Deletes every entry. */
    void clear();

    int size() const noexcept { return (int) entries.size(); }

    /** Null outside 0..size()-1. */
    PendingChange* get (int index) noexcept;
    const PendingChange* get (int index) const noexcept;

    /** Copies the source's flags, name and data into the entry; the entry then writes the copied data (flag 2)
        unless it is to be emptied (flag 1). */
    bool set (int index, const PendingChange* source);

    /** Exchanges two entries; each then writes its data unless it is to be emptied. */
    bool swap (int i, int j);

    bool getFlags (int index, int& flags) const;

    /** The first index at or after start whose flags are not 0; -1 when none. */
    int findNextChanged (int start) const;

    /** True only for an entry holding a single user-cabinet dump whose format byte (cabFormatByte of its name) is
        italicCabFormat: such cabinets are shown in the italic fonts. Preset dumps are never italic. */
    bool testCabFormatByte (int index) const;

private:
    std::vector<std::unique_ptr<PendingChange>> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PendingChangeList)
};

//==============================================================================
/** Copies of entries kept aside: the manager's clipboard and the scratch list of a drop. */
using PendingChangeCopies = std::vector<std::unique_ptr<PendingChange>>;

void clearChangeCopies (PendingChangeCopies& copies);
void appendChangeCopy (PendingChangeCopies& copies, const PendingChange& entry);

//==============================================================================
/**
    An edit that needs the data of the slots it moves, which only the unit has: it waits, set up, while the
    manager fetches each slot still without data (the query run), and is applied when the last answer is in.

    Thread: message thread (a plain value).
*/
struct PendingOperation
{
    enum Kind
    {
        none = 0, // a rename: the slot's data is only fetched
        copy = 1,
        cut = 3,
        copyDrop = 4,
        moveDrop = 5,
        swapDrop = 6,
        exportSlots = 7,
    };

    /** Inactive, kind 0, both lists empty, no target. */
    void clear();

    bool active = false;
    juce::Array<int> queryList; // slots still to fetch, in fetch order
    int kind = none;
    juce::Array<int> sources;
    int target = -1; // the first target slot, -1 when the operation has none
};
} // namespace zr4
