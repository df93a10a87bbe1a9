/*
 * Tests PresetListContent, the preset chooser: showList fills its ScrollableList with items, marks
 * the current one and opens in a mode (changeTo, saveTo or keptData) that decides how a choice is
 * made and whether it opens pinned. Choices and cancels are posted as a Result of code and number,
 * and a ChangeBroadcaster tells the listener, who reads the Result with getResult; code 1 chooses
 * a number and code 2 with 0 cancels. The first tests use a chooser without a skin. SkinnedChooser
 * builds it from the shipped skin and checks the layout per mode, bank buttons, the committed
 * search, Ctrl+arrow bank stepping, every cancel path, the Save button, the pushpin and exporting
 * the items to a text file.
 */
#include "library/PresetListContent.h"

#include "link/MillisecondClock.h"
#include "model/GlobalConfiguration.h"
#include "model/StoredDataTestSupport.h"
#include "widgets/ListTestSupport.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/ScriptedPromptService.h"
#include "widgets/ShippedControlsTest.h"
#include "widgets/VyrFxReadout.h"

#include <gtest/gtest.h>

namespace zr4
{
// Lets gtest print a Result as {code, number} when an expectation on one fails.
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

    // Reads the result inside the callback, as an owner must, so a result posted later can replace
    // it.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { results.push_back (chooser.getResult()); }

    const std::vector<PresetListContent::Result>& deliver()
    {
        // Clicks reach the chooser through the list's own messages, so those are dispatched before
        // the chooser's change message.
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
    // numberedItems gives ids 128 to 139, so cell 11 has id 139 and a cell's position differs from
    // its id.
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
    // Marking is kept apart from selection: nothing is selected, so a click on the marked cell is
    // still a fresh choice.
    EXPECT_EQ (list.getNumSelected(), 0) << "the current entry is marked, so a click on it still chooses";

    // The drop-down passes item indices: 5 marks nothing here (no item has id 5)...
    EXPECT_EQ (list.getFirstMarkedIndex(), -1);

    // ...but a number the list holds is marked, and one past the end becomes 0.
    chooser.showList (&listener, numberedItems (12), 5, PresetListContent::changeTo, 1, 0, {});
    EXPECT_EQ (list.getFirstMarkedIndex(), 5);
    // Current number 12 with items 0 to 11 is past the end, so the chooser takes 0 and marks the
    // first cell.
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

    // At exactly 500 ms after opening the click is still inside the guard and chooses nothing; one
    // more millisecond passes it.
    clock.advance (500);
    pressCell (list, 3);
    EXPECT_TRUE (listener.deliver().empty()) << "500 ms after opening the click still belongs to the opener";

    clock.advance (1);
    pressCell (list, 4);
    // Cell 4 of a bank starting at 128 has id 132, and that id is what is reported.
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 1, 132 } }));
    EXPECT_EQ (list.getFirstSelectedCell()->getId(), 132);
}

TEST (PresetListContent, SaveToChoosesOnlyWithADoubleClick)
{
    ManualClock clock;
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::saveTo, 1, 0, {});
    // Moves past the opening guard so the clicks below count.
    clock.advance (1000);
    auto& list = chooser.getList();

    pressCell (list, 2);
    releaseCell (list, 2);
    EXPECT_TRUE (listener.deliver().empty()) << "a single click only selects";

    // A press with click count 2 is a double click, which in saveTo mode chooses cell 2's id 130.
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

    // The dialog's centre is inside it and is ignored; (5, 5) lies outside the dialog bounds and
    // cancels.
    chooser.mouseDown (mouseAt (chooser, chooser.getDialogBounds().getCentre().toFloat()));
    EXPECT_EQ (listener.deliver().size(), 1u) << "a click inside the dialog does nothing";
    chooser.mouseDown (mouseAt (chooser, { 5.0f, 5.0f }));
    EXPECT_EQ (listener.deliver().size(), 2u);
    EXPECT_EQ (listener.results.back(), (PresetListContent::Result{ 2, 0 }));
    // Cancelling only posts a result; hiding is left to the owner.
    EXPECT_TRUE (chooser.isVisible()) << "the owner closes it";
}

TEST (PresetListContent, LaterResultReplacesAnUnreadOne)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    chooser.postResult (1, 130);
    chooser.postResult (2, 0);
    // Both results are posted before delivery, and the change messages coalesce into one callback
    // that reads only the later result.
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
    // The first listener was removed when the second showList replaced it, so it hears nothing.
    EXPECT_TRUE (first.results.empty());
    EXPECT_EQ (second.results.size(), 1u);
}

TEST (PresetListContent, CloseListHidesAndResets)
{
    PresetListContent chooser;
    ResultListener listener (chooser);
    chooser.showList (&listener, bankItems(), 0, PresetListContent::keptData, 0, 0, {});
    // keptData mode opens pinned without any modifier held.
    EXPECT_TRUE (chooser.pinned) << "kept data opens pinned";
    chooser.bankButtonTable[3].label = "caption";

    chooser.closeList();
    EXPECT_FALSE (chooser.isVisible());
    EXPECT_FALSE (chooser.pinned);
    EXPECT_TRUE (chooser.getItems().isEmpty());
    EXPECT_EQ (chooser.getList().getNumCells(), 0);
    // closeList also restores the bank button captions, so the changed label goes back to "C".
    EXPECT_EQ (chooser.bankButtonTable[3].label, "C");

    chooser.postResult (1, 3);
    EXPECT_TRUE (listener.deliver().empty()) << "the listener was removed";

    chooser.pinned = true;
    chooser.closeList();
    // A hidden chooser's closeList returns early, so pinned is not cleared.
    EXPECT_TRUE (chooser.pinned) << "closing a hidden chooser does nothing";
}

TEST (PresetListContent, CtrlAtOpeningPinsAChangeTo)
{
    PresetListContent chooser;
    {
        // Ctrl is read while showList runs; the scope ends before the checks so later openings see
        // no modifier.
        HeldKeys held (juce::ModifierKeys::ctrlModifier);
        chooser.showList (nullptr, bankItems(), 0, PresetListContent::changeTo, 1, 0, {});
    }
    EXPECT_TRUE (chooser.pinned);
    chooser.closeList();
    chooser.showList (nullptr, bankItems(), 0, PresetListContent::saveTo, 1, 0, {});
    // Ctrl was released, and saveTo does not open pinned by itself.
    EXPECT_FALSE (chooser.pinned);
}

TEST (PresetListContent, WithoutASkinItsCellsAreMeasuredInTheFontsTheyAreDrawnIn)
{
    PresetListContent chooser;
    auto items = bankItems();
    items.getReference (3).secondText = "A preset name as long as the unit allows";
    chooser.showList (nullptr, items, 0, PresetListContent::changeTo, 1, 0, {});

    auto& list = chooser.getList();
    const auto drawnWidth = [] (const ScrollableListItem& item)
    {
        // The number is drawn at 13 points and the name at 14 points with a "W" before it; cells
        // must be at least the widest item's sum.
        return juce::roundToInt (juce::Font (13.0f).getStringWidthFloat (item.firstText)) +
               juce::roundToInt (juce::Font (14.0f).getStringWidthFloat ("W" + item.secondText));
    };

    for (const auto& item : items)
        EXPECT_GE (list.getCellWidth() - list.extraCellWidth, drawnWidth (item)) << item.secondText;
    // The width matches the longest name exactly, without padding beyond extraCellWidth.
    EXPECT_EQ (list.getCellWidth() - list.extraCellWidth, drawnWidth (items[3])) << "as wide as the widest";
}

TEST (PresetListContent, CanBeHeldBySafePointer)
{
    auto chooser = std::make_unique<PresetListContent>();
    juce::Component::SafePointer<PresetListContent> held (chooser.get());
    // The chooser is a Component, so a SafePointer to it becomes null once it is destroyed.
    EXPECT_EQ (held.getComponent(), chooser.get());
    chooser.reset();
    EXPECT_EQ (held.getComponent(), nullptr);
}

//==============================================================================
// The chooser as the program builds it: the shipped skin's "PresetList" section and the bank buttons made by the
// widget factory.
class SkinnedChooser : public ShippedControlsTest
{
protected:
    // Numbers are searched too by default; the search test switches this per case.
    SkinnedChooser() { settings.searchNumberAndName = true; }

    std::unique_ptr<PresetListContent> makeChooser()
    {
        return std::make_unique<PresetListContent> (
            PresetListContent::Services{ skin.get(), shipped.get(), &settings });
    }

    /** Items whose ids equal their indexes, named "Preset <i>", numbered "<i>". */
    static juce::Array<ScrollableListItem> indexedItems (int count)
    {
        juce::Array<ScrollableListItem> items;
        for (int i = 0; i < count; ++i)
        {
            ScrollableListItem item;
            item.firstText = juce::String (i);
            item.secondText = "Preset " + juce::String (i);
            item.id = i;
            items.add (item);
        }
        return items;
    }

    // Cells whose id is negative do not stand for an item and are skipped, so only item ids are
    // listed.
    static std::vector<int> shownIds (PresetListContent& chooser)
    {
        std::vector<int> ids;
        auto& list = chooser.getList();
        for (int i = 0; i < list.getNumCells(); ++i)
            if (list.getCell (i)->getId() >= 0)
                ids.push_back (list.getCell (i)->getId());
        return ids;
    }

    // Both ends are included, so range (256, 383) holds 128 ids.
    static std::vector<int> range (int first, int last)
    {
        std::vector<int> ids;
        for (int i = first; i <= last; ++i)
            ids.push_back (i);
        return ids;
    }

    /** The search field's text committed, as Return in its editor reports it. */
    static void commitSearch (PresetListContent& chooser, const juce::String& text)
    {
        auto* field = chooser.getSearchField();
        field->setText (text);
        // Event code 10 is what the field reports for Return; dispatching the field's messages
        // makes the chooser handle the commit before the call returns.
        field->setEventCode (10);
        field->dispatchPendingMessages();
    }

    TemporaryStorage storage;
    GlobalConfiguration settings{ "in", "out" };
    // Six banks of 128 items each, matching the bank buttons the skin provides.
    juce::Array<std::uint16_t> sixBanks{ 128, 128, 128, 128, 128, 128 };
};

TEST_F (SkinnedChooser, ReadsItsSkinAndShowsWhatTheModeShows)
{
    auto chooser = makeChooser();
    EXPECT_EQ (chooser->getWidth(), 1024) << "the change-to background's size";
    EXPECT_EQ (chooser->getHeight(), 646);
    ASSERT_NE (chooser->getSearchField(), nullptr);
    ASSERT_NE (chooser->getCloseButton(), nullptr);
    ASSERT_NE (chooser->getSaveButton(), nullptr);
    ASSERT_NE (chooser->getCancelButton(), nullptr);
    ASSERT_NE (chooser->getPushpin(), nullptr);
    // Size and list bounds come from the skin's change-to background and list section, not from
    // the items.
    EXPECT_EQ (chooser->getList().getBounds(), juce::Rectangle<int> (28, 80, 968, 476));

    struct Case
    {
        int mode, bankMode;
        bool saveButtons, pushpin, title, bankButtons;
    };
    // saveTo shows Save and enables Cancel but hides the pushpin; bank mode 1 hides the title and
    // shows the bank buttons.
    const Case cases[] = {
        { PresetListContent::changeTo, 0, false, true, true, false },
        { PresetListContent::saveTo, 0, true, false, true, false },
        { PresetListContent::keptData, 0, false, true, true, false },
        { PresetListContent::saveTo, 1, true, false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("mode ") + juce::String (c.mode) + ", bank mode " + juce::String (c.bankMode));
        chooser->showList (nullptr, indexedItems (300), 0, c.mode, 1, c.bankMode, sixBanks);
        EXPECT_EQ (chooser->getSaveButton()->isVisible(), c.saveButtons);
        EXPECT_EQ (chooser->getCancelButton()->isEnabled(), c.saveButtons);
        EXPECT_EQ (chooser->getPushpin()->isVisible(), c.pushpin);
        EXPECT_EQ (chooser->isTitleVisible(), c.title);
        ASSERT_NE (chooser->getBankButton (6), nullptr);
        EXPECT_EQ (chooser->getBankButton (6)->isVisible(), c.bankButtons);
        // Button 0 is the "All" button; numbered banks start at button 1.
        EXPECT_EQ (chooser->getBankButton (0)->getLabelText(), "All");
        // The saveTo dialog is taller, 574 against 532, leaving room for its buttons.
        EXPECT_EQ (chooser->getDialogBounds(), c.mode == PresetListContent::saveTo
                                                   ? juce::Rectangle<int> (16, 36, 992, 574)
                                                   : juce::Rectangle<int> (16, 36, 992, 532));
        chooser->closeList();
    }
}

TEST_F (SkinnedChooser, SetItemsNumbersNamesAndItalics)
{
    auto chooser = makeChooser();
    // Two numbers, three names and two emphasis flags: item 2 falls past both shorter lists.
    chooser->setItems (nullptr, { "00", "01" }, { "  Clean ", "Lead", "Extra" }, 1, { false, true },
                       PresetListContent::keptData, 0, 0, {});

    const auto& items = chooser->getItems();
    ASSERT_EQ (items.size(), 3);
    EXPECT_EQ (items[0].firstText, "00");
    // Names are trimmed of surrounding spaces; numbers are kept as given.
    EXPECT_EQ (items[0].secondText, "Clean");
    EXPECT_EQ (items[2].firstText, "") << "past the numbers";
    // Ids are positions in the name list.
    EXPECT_EQ (items[2].id, 2);
    EXPECT_FALSE (items[0].alternateFont);
    EXPECT_TRUE (items[1].alternateFont);
    EXPECT_FALSE (items[2].alternateFont) << "past the emphasis";
    EXPECT_EQ (chooser->getList().getFirstMarkedIndex(), 1);
    // keptData pins, and the pushpin's toggle state follows.
    EXPECT_TRUE (chooser->pinned);
    EXPECT_TRUE (chooser->getPushpin()->getToggleState()) << "a pinned chooser shows the pin pressed";
}

TEST_F (SkinnedChooser, BanksAndTheSearchNarrowTheList)
{
    auto chooser = makeChooser();

    // Bank sizes of six banks: the current item's bank opens.
    chooser->showList (nullptr, indexedItems (768), 300, PresetListContent::saveTo, 1, 1, sixBanks);
    // Item 300 lies in the third run of 128 (256 to 383), shown by button 3 because button 0 is
    // "All".
    EXPECT_EQ (chooser->getCurrentBankButton(), 3);
    EXPECT_EQ (shownIds (*chooser), range (256, 383));
    EXPECT_EQ (chooser->getBankButton (3)->getState(), 1);
    EXPECT_EQ (chooser->getBankButton (1)->getState(), 0);

    // Without bank sizes, banks are runs of 128; a bank past the items is empty.
    chooser->showList (nullptr, indexedItems (200), 0, PresetListContent::saveTo, 1, 1, {});
    chooser->selectBank (1);
    EXPECT_EQ (shownIds (*chooser), range (0, 127));
    chooser->selectBank (2);
    // Bank 2 holds 128 to 255 but only 200 items exist, so it shows 128 to 199, and bank 3 shows
    // none.
    EXPECT_EQ (shownIds (*chooser), range (128, 199));
    chooser->selectBank (3);
    EXPECT_TRUE (shownIds (*chooser).empty());

    // A committed search leaves the bank for "All" and matches names, and numbers while the setting says so.
    juce::Array<ScrollableListItem> named;
    const char* const names[] = { "Clean", "CLAMP Lead", "aMPed", "Ramped", "Crunch" };
    for (int i = 0; i < 5; ++i)
    {
        ScrollableListItem item;
        item.firstText = i == 4 ? "AMP4" : juce::String (i);
        item.secondText = names[i];
        item.id = i;
        named.add (item);
    }

    struct Case
    {
        bool numbersToo;
        std::vector<int> ids;
    };
    for (const auto& c : { Case{ true, { 1, 2, 3, 4 } }, Case{ false, { 1, 2, 3 } } })
    {
        SCOPED_TRACE (c.numbersToo ? "numbers and names" : "names only");
        settings.searchNumberAndName = c.numbersToo;
        // Bank sizes 2, 2 and 1 put item 4 alone in bank 3.
        chooser->showList (nullptr, named, 0, PresetListContent::saveTo, 1, 1, { 2, 2, 1 });
        chooser->selectBank (3);
        EXPECT_EQ (shownIds (*chooser), std::vector<int> ({ 4 }));
        // Matching ignores case and finds the text inside names: "CLAMP Lead", "aMPed" and
        // "Ramped"; with numbers searched, item 4's number "AMP4" matches too.
        commitSearch (*chooser, "amp");
        // A committed search switches to the "All" button so matches from every bank are shown.
        EXPECT_EQ (chooser->getCurrentBankButton(), 0);
        EXPECT_EQ (shownIds (*chooser), c.ids);
        chooser->closeList();
        EXPECT_EQ (chooser->getSearchField()->getText(), "") << "closing empties the search";
    }
}

TEST_F (SkinnedChooser, CtrlArrowsStepThroughTheBanksAndWrap)
{
    auto chooser = makeChooser();
    // Banks D to F blanked, as an owner does for a unit with fewer banks.
    chooser->bankButtonTable[4].label = {};
    chooser->bankButtonTable[5].label = {};
    chooser->bankButtonTable[6].label = {};
    chooser->showList (nullptr, indexedItems (400), 0, PresetListContent::saveTo, 1, 1, { 128, 128, 144 });
    ASSERT_EQ (chooser->getBankButton (4), nullptr);

    const juce::KeyPress right (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress left (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0);
    struct Case
    {
        int from;
        const juce::KeyPress& key;
        int to;
    };
    // With buttons 0 to 3, Ctrl+Right from 3 wraps to "All" and Ctrl+Left from "All" wraps to 3.
    const Case cases[] = { { 1, right, 2 }, { 3, right, 0 }, { 0, left, 3 }, { 1, left, 0 }, { 0, right, 1 } };
    for (const auto& c : cases)
    {
        chooser->selectBank (c.from);
        EXPECT_TRUE (chooser->keyPressed (c.key));
        EXPECT_EQ (chooser->getCurrentBankButton(), c.to) << "from " << c.from;
    }

    // Buttons are laid out 10 pixels apart.
    EXPECT_EQ (chooser->getBankButton (3)->getX() - chooser->getBankButton (2)->getRight(), 10);
}

TEST_F (SkinnedChooser, EveryCancelReportsTwoAndZero)
{
    auto chooser = makeChooser();
    ResultListener listener (*chooser);

    const std::pair<const char*, std::function<void()>> cancels[] = {
        { "Escape", [&] { chooser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Close", [&] { chooser->buttonClicked (chooser->getCloseButton()); } },
        { "Cancel", [&] { chooser->buttonClicked (chooser->getCancelButton()); } },
        { "outside",
          [&] {
              // (20, 620) is left of and below the saveTo dialog, which ends at 610, so the click
              // falls outside it.
              chooser->mouseDown (mouseAt (*chooser, { 20.0f, 620.0f }));
          } },
    };

    for (const auto& [what, cancel] : cancels)
    {
        SCOPED_TRACE (what);
        listener.results.clear();
        // Each case reopens the chooser, since the previous case closed it.
        chooser->showList (&listener, indexedItems (10), 0, PresetListContent::saveTo, 1, 0, {});
        cancel();
        EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 2, 0 } }));
        chooser->closeList();
    }
}

TEST_F (SkinnedChooser, SaveButtonChoosesTheSelectedCellAndThePushpinPins)
{
    ManualClock clock;
    auto chooser = makeChooser();
    ResultListener listener (*chooser);
    chooser->showList (&listener, indexedItems (10), 0, PresetListContent::saveTo, 1, 0, {});
    // 600 ms is past the opening guard, so the Save button is heard.
    clock.advance (600);
    chooser->getList().setSelected (4, true, true, false);
    // Save reports the selected cell's id, here 4 because ids equal indexes.
    chooser->buttonClicked (chooser->getSaveButton());
    EXPECT_EQ (listener.deliver(), (std::vector<PresetListContent::Result>{ { 1, 4 } }));

    chooser->closeList();
    chooser->showList (&listener, indexedItems (10), 0, PresetListContent::changeTo, 1, 0, {});
    EXPECT_FALSE (chooser->pinned);
    auto* pin = chooser->getPushpin();
    pin->mouseDown (mouseAt (*pin, { 5.0f, 5.0f }));
    pin->mouseUp (mouseAt (*pin, { 5.0f, 5.0f }));
    // The pin's own messages are dispatched so the chooser sees the toggle before the check.
    pin->dispatchPendingMessages();
    EXPECT_TRUE (chooser->pinned);

    chooser->closeList();
    EXPECT_FALSE (chooser->pinned);
    // closeList clears pinned and the pin's toggle state together.
    EXPECT_FALSE (pin->getToggleState()) << "closing releases the pin";
}

TEST_F (SkinnedChooser, ExportWritesEveryItemAsALine)
{
    auto chooser = makeChooser();
    juce::Array<ScrollableListItem> items;
    // Numbers and names carry extra spaces to show the export trims both.
    for (auto [number, name] : { std::pair{ " 001 ", "  Clean " }, std::pair{ "002", "Lead  " } })
    {
        ScrollableListItem item;
        item.firstText = number;
        item.secondText = name;
        item.id = items.size();
        items.add (item);
    }
    chooser->showList (nullptr, items, 0, PresetListContent::changeTo, 1, 0, {});
    commitSearch (*chooser, "Lead");
    // The search narrows the shown cells to one, but the export below still writes both items.
    ASSERT_EQ (shownIds (*chooser), std::vector<int> ({ 1 }));

    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);
    const auto target = storage.documents().getChildFile ("list.txt");
    prompts.answerFile (target);

    // Shift, Ctrl and Alt held on the title bar.
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier |
                                          juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    // A left click at (100, 50) with Shift, Ctrl and Alt lands on the title bar and opens the save
    // prompt for the export.
    chooser->mouseDown (mouseAt (*chooser, { 100.0f, 50.0f }, mods));
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].file.title, "Export List Items");
    EXPECT_EQ (prompts.getPrompts()[0].file.mode, PromptService::FileMode::save);
    EXPECT_EQ (prompts.getPrompts()[0].file.patterns, "*.txt");

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    // Each item is written as trimmed number, a comma and trimmed name, ending with a newline.
    EXPECT_EQ (written.toString(), "001,Clean\n002,Lead\n") << "every item, not only the shown ones";

    // A file that cannot be written is reported and nothing is left behind.
    const auto blocked = storage.documents().getChildFile ("plain").getChildFile ("list.txt");
    // The target's parent is made a plain file, so the export cannot write there.
    ASSERT_TRUE (blocked.getParentDirectory().replaceWithText ("not a folder"));
    prompts.answerFile (blocked);
    chooser->exportItems();
    // Three prompts so far: the first export's file prompt, this one's file prompt, and the error
    // message.
    ASSERT_EQ (prompts.getPrompts().size(), 3u);
    EXPECT_EQ (prompts.getPrompts()[2].title, "ZR4-Edit");
    EXPECT_TRUE (prompts.getPrompts()[2].message.startsWith (blocked.getFullPathName() + ": "));
    // The failing export leaves the earlier file as it was.
    EXPECT_TRUE (target.existsAsFile());
}
} // namespace
} // namespace zr4
