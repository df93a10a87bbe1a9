#include "library/PresetListContent.h"

#include "link/MillisecondClock.h"
#include "widgets/ListTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
void PrintTo (const PresetListContent::Result& r, std::ostream* os)
{
    *os << "{" << r.code << ", " << r.number << "}";
}

namespace
{
using namespace zr4::testing;

/** The results the chooser announced, each read under its lock in the change callback. */
struct ResultListener : juce::ChangeListener
{
    explicit ResultListener (PresetListContent& c)
        : chooser (c)
    {
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { results.push_back (chooser.getResult()); }

    const std::vector<PresetListContent::Result>& deliver()
    {
        chooser.getList().dispatchPendingMessages();
        chooser.dispatchPendingMessages();
        return results;
    }

    PresetListContent& chooser;
    std::vector<PresetListContent::Result> results;
};

/** Presets 128 to 139, as a bank list shows them: ids are preset numbers, not positions. */
juce::Array<ScrollableListItem> bankItems()
{
    return numberedItems (12, 128);
}

TEST (PresetListContent, ShowListFillsMarksAndShows)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.setTitle ("Select an entry from the list : Type");
    chooser.showList (&listener, bankItems(), 5, PresetListContent::changeTo, 1, 0, {});

    EXPECT_TRUE (chooser.isVisible());
    EXPECT_EQ (chooser.getTitle(), "Select an entry from the list : Type");
    EXPECT_EQ (chooser.getItems().size(), 12);
    auto& list = chooser.getList();
    EXPECT_EQ (list.getNumCells() >= 12, true);
    EXPECT_EQ (list.getCell (11)->getId(), 139);
    EXPECT_FALSE (list.multipleSelection);
    EXPECT_EQ (list.getNumSelected(), 0) << "the current entry is marked, so a click on it still chooses";

    // The drop-down passes item indices: 5 marks nothing here (no item has id 5)...
    EXPECT_EQ (list.getFirstMarkedIndex(), -1);

    // ...but a number the list holds is marked, and one past the end becomes 0.
    chooser.showList (&listener, numberedItems (12), 5, PresetListContent::changeTo, 1, 0, {});
    EXPECT_EQ (list.getFirstMarkedIndex(), 5);
    chooser.showList (&listener, numberedItems (12), 12, PresetListContent::changeTo, 1, 0, {});
    EXPECT_EQ (chooser.getCurrentNumber(), 0);
    EXPECT_EQ (list.getFirstMarkedIndex(), 0);
}

TEST (PresetListContent, ClickChoosesTheCellsIdAfterTheGuard)
{
    ManualClock clock;
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    auto& list = chooser.getList();

    clock.advance (500);
    pressCell (list, 3);
    EXPECT_TRUE (listener.deliver().empty()) << "500 ms after opening the click still belongs to the opener";

    clock.advance (1);
    pressCell (list, 4);
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 1, 132 } }));
    EXPECT_EQ (list.getFirstSelectedCell()->getId(), 132);
}

TEST (PresetListContent, SaveToChoosesOnlyWithADoubleClick)
{
    ManualClock clock;
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::saveTo, 1, 0, {});
    clock.advance (1000);
    auto& list = chooser.getList();

    pressCell (list, 2);
    releaseCell (list, 2);
    EXPECT_TRUE (listener.deliver().empty()) << "a single click only selects";

    pressCell (list, 2, 2);
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 1, 130 } }));
}

TEST (PresetListContent, EscapeAndAClickOutsideTheDialogCancel)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});

    EXPECT_TRUE (chooser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 2, 0 } }));

    chooser.mouseDown (mouseAt (chooser, chooser.getDialogBounds().getCentre().toFloat()));
    EXPECT_EQ (listener.deliver().size(), 1u) << "a click inside the dialog does nothing";
    chooser.mouseDown (mouseAt (chooser, { 5.0f, 5.0f }));
    EXPECT_EQ (listener.deliver().size(), 2u);
    EXPECT_EQ (listener.results.back(), (PresetListContent::Result{ 2, 0 }));
    EXPECT_TRUE (chooser.isVisible()) << "the owner closes it";
}

TEST (PresetListContent, LaterResultReplacesAnUnreadOne)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    chooser.postResult (1, 130);
    chooser.postResult (2, 0);
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 2, 0 } }));
}

TEST (PresetListContent, ShowListReplacesTheListener)
{
    PresetListContent chooser;
    ResultListener first (chooser), second (chooser);
    chooser.showList (&first, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    chooser.showList (&second, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    chooser.postResult (1, 128);
    second.deliver();
    EXPECT_TRUE (first.results.empty());
    EXPECT_EQ (second.results.size(), 1u);
}

TEST (PresetListContent, CloseListHidesAndResets)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::keptData, 0, 0, {});
    EXPECT_TRUE (chooser.pinned) << "kept data opens pinned";
    chooser.searchFields[0].text = "amp";
    chooser.searchFields[3].text = "caption";

    chooser.closeList();
    EXPECT_FALSE (chooser.isVisible());
    EXPECT_FALSE (chooser.pinned);
    EXPECT_TRUE (chooser.getItems().isEmpty());
    EXPECT_EQ (chooser.getList().getNumCells(), 0);
    for (const auto& field : chooser.searchFields)
        EXPECT_TRUE (field.text.isEmpty());

    chooser.postResult (1, 3);
    EXPECT_TRUE (listener.deliver().empty()) << "the listener was removed";

    chooser.pinned = true;
    chooser.closeList();
    EXPECT_TRUE (chooser.pinned) << "closing a hidden chooser does nothing";
}

TEST (PresetListContent, CtrlAtOpeningPinsAChangeTo)
{
    PresetListContent chooser;
    {
        HeldKeys held (juce::ModifierKeys::ctrlModifier);
        chooser.showList (nullptr, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    }
    EXPECT_TRUE (chooser.pinned);
    chooser.closeList();
    chooser.showList (nullptr, bankItems(), 0, PresetListContent::saveTo, 1, 0, {});
    EXPECT_FALSE (chooser.pinned);
}

TEST (PresetListContent, CanBeHeldBySafePointer)
{
    auto chooser = std::make_unique<PresetListContent>();
    juce::Component::SafePointer<PresetListContent> held (chooser.get());
    EXPECT_EQ (held.getComponent(), chooser.get());
    chooser.reset();
    EXPECT_EQ (held.getComponent(), nullptr);
}
} // namespace
} // namespace zr4
