// Where the editor goes when the modifier dialog closes. The way through the editor, from a label of the "Modifiers"
// page and back, is tested in EffectEditorEndToEndTests.cpp.

#include "panels/ModifierDialogReturn.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
TEST (ModifierDialogReturn, TheDialogOpensOnceAndTheSequencerComesBackBeforeTheList)
{
    ModifierDialogReturn way;
    std::uint16_t blockId = 0, paramId = 0;
    EXPECT_FALSE (way.takeDialogToOpen (blockId, paramId));
    EXPECT_TRUE (way.takePageToShow().isEmpty()) << "a dialog opened from a knob leaves the page as it is";

    way.openFromModifiersPage (112, 7);
    ASSERT_TRUE (way.takeDialogToOpen (blockId, paramId));
    EXPECT_EQ (blockId, 112);
    EXPECT_EQ (paramId, 7);
    EXPECT_FALSE (way.takeDialogToOpen (blockId, paramId)) << "values read again open nothing";

    way.openedOverSequencer();
    EXPECT_EQ (way.takePageToShow(), "Sequencer");
    EXPECT_EQ (way.takePageToShow(), "Modifiers") << "kept for the next close";
    EXPECT_TRUE (way.takePageToShow().isEmpty());
}
} // namespace
} // namespace zr4
