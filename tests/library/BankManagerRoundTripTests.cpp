/*
 * Follows a user's whole session on the main window over three rounds, each with its own block of
 * 12 slots. In every round the test edits by drops, keys and renames, then saves, closes and
 * reopens the manager. One round saves uninterrupted; one has the unit refuse a preset partway
 * through; one loses the link partway through. An interrupted save is finished by a second save.
 * Afterwards every cell must show the name the unit stores, and each edited slot must hold the
 * words recorded before the edits.
 */
#include "library/PresetManagerTestSupport.h"

#include <map>

namespace zr4::test
{
namespace
{
enum class Interruption
{
    none,
    unitRefusesData,
    linkLost,
};

struct Round
{
    const char* what;
    Interruption interruption;
    // Rounds start at 0, 24 and 48, so their blocks (0 to 11, 24 to 35, 48 to 59) never overlap.
    int first; // the round edits slots first to first + 11
};

/** The user's whole path on the main window: open with 1302, edit by drops, keys and in-place renames, save,
    close and open again. What the cells show must be what the unit holds, an interrupted save included. */
class BankManagerRoundTrip : public PresetManagerTest
{
};

TEST_F (BankManagerRoundTrip, WhatTheCellsShowIsWhatTheUnitHolds)
{
    const Round rounds[] = {
        { "an uninterrupted save", Interruption::none, 0 },
        { "the unit refuses a preset halfway", Interruption::unitRefusesData, 24 },
        { "the link is lost halfway", Interruption::linkLost, 48 },
    };

    connectIdle();

    for (const auto& r : rounds)
    {
        SCOPED_TRACE (r.what);
        openManager();
        const int s = r.first;

        // The words are recorded before any edit so each slot's later contents can be compared
        // with the slot it took from.
        std::map<int, VirtualPreset::Words> before;
        for (int slot = s; slot < s + 12; ++slot)
            before[slot] = storedWords (slot);

        drop ({ s + 0 }, s + 1, QavScrollableListCtrl::dropKind01Event); // move
        settle();
        drop ({ s + 2 }, s + 3, QavScrollableListCtrl::dropKind2Event); // copy
        settle();
        drop ({ s + 4 }, s + 5, QavScrollableListCtrl::dropKind3Event); // swap
        settle();
        renameInPlace (s + 6, "ROUND " + juce::String (s));
        settle();
        select ({ s + 7 });
        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
        select ({ s + 8, s + 9 });
        ASSERT_TRUE (press (ctrl ('C')));
        settle();
        select ({ s + 10 });
        ASSERT_TRUE (press (ctrl ('V')));

        // What the unit must hold once saved: the slot whose preset each slot takes (-1 the empty preset).
        const std::map<int, int> takes{ { s + 1, s + 0 },  { s + 3, s + 2 },  { s + 4, s + 5 }, { s + 5, s + 4 },
                                        { s + 10, s + 8 }, { s + 11, s + 9 }, { s + 0, -1 },    { s + 7, -1 } };

        prompts.answer (0);
        ASSERT_TRUE (press (ctrl ('S')));
        // The interruption is injected only once the save is partway, so some slots are written
        // and some are not.
        ASSERT_TRUE (stepUntil ([&] { return codeCount (107) > 0 && manager().getSlotLook (s + 3) == 2; }))
            << "halfway";

        if (r.interruption == Interruption::unitRefusesData)
        {
            // A fault on the patch data code makes the unit answer a preset with an error status,
            // which stops the save.
            unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::errorStatus, SYSEX_PATCH_DATA, 1));
            settle();
            EXPECT_TRUE (manager().getStatusLine().text.startsWith ("Save stopped at "));
        }
        if (r.interruption == Interruption::linkLost)
        {
            loseLink();
            // Losing the link leaves the manager open, so the same edits can be saved again after
            // reconnecting.
            EXPECT_TRUE (manager().isVisible());
            reconnect();
        }
        settle();
        ASSERT_FALSE (manager().isRunActive());
        EXPECT_FALSE (unitMuted());

        if (r.interruption != Interruption::none)
        {
            // An interrupted save must leave some slots pending, and a second save is needed to
            // finish them.
            ASSERT_NE (manager().getPendingChanges().findNextChanged (0), -1) << "some slots are still red";
            prompts.answer (0);
            ASSERT_TRUE (press (ctrl ('S')));
            settle();
        }
        EXPECT_EQ (manager().getPendingChanges().findNextChanged (0), -1);

        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
        settle();
        ASSERT_FALSE (manager().isVisible());
        openManager();

        for (int slot = 0; slot < 128; ++slot)
            ASSERT_EQ (cellName (slot), storedName (slot)) << "slot " << slot;

        // Slots mapped to -1 have no recorded words to compare, so they are checked through their
        // shared empty-preset name below.
        for (const auto& [slot, from] : takes)
            if (from >= 0)
            {
                EXPECT_EQ (storedWords (slot), before[from]) << "slot " << slot << " holds slot " << from << "'s";
            }
        EXPECT_EQ (storedName (s + 6), "ROUND " + juce::String (s));
        EXPECT_EQ (storedName (s + 0), storedName (s + 7)) << "both hold the empty preset";

        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
        settle();
    }
}
} // namespace
} // namespace zr4::test
