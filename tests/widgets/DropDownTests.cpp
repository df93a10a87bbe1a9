/*
 * Checks drop-downs made from the shipped skin's records: their layout, the painted name, their
 * items, stepping, values from the unit, the popup, the keys and the large chooser. Each case
 * builds its own drop-down with makeDropDown, fills it with fill, and reads the codes it reports
 * through a CodeListener. Popups are answered by a ScriptedPromptService kept in scope, and the
 * chooser comes from a ChooserServices object, which overrides the application's services while it
 * lives. Chooser results arrive as posted messages, so deliver dispatches the list's and the
 * chooser's pending messages before the listener's codes are read.
 */
#include "library/PresetListContent.h"
#include "link/MillisecondClock.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/StoredDataTestSupport.h"
#include "skin/SkinManager.h"
#include "widgets/ApplicationServices.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/ListTestSupport.h"
#include "widgets/ScriptedPromptService.h"
#include "widgets/ShippedControlsTest.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

/** Drop-downs from the shipped skin's records. */
class ShippedDropDowns : public ShippedControlsTest
{
public:
    // Returns the manager the fixture keeps in shipped, so cases can compare against its drop-down
    // spec and skin.
    static const Zr4ControlManager& shippedControls() { return *shipped; }

    // Takes the layout mode first and hands the three to createLargeDropDown in the other order.
    // The defaults are label above (mode 1) and no extra button (buttons mode 0). fieldSize 1
    // gives the 140-wide field and 0 the 74-wide one, as the layout cases expect.
    static std::unique_ptr<DropDownLargeList> makeDropDown (int layoutMode = 1, int buttonsMode = 0, int fieldSize = 1)
    {
        return shipped->createLargeDropDown (fieldSize, buttonsMode, layoutMode, "Type");
    }
};

using DropDown = ShippedDropDowns;
using LargeDropDown = ShippedDropDowns;

/** Names "Choice 1" ... with values 100, 101 ... */
void fill (QAVDropDownEx& dropDown, int count, int selected = 0)
{
    juce::StringArray names;
    juce::Array<std::uint16_t> values;
    for (int i = 0; i < count; ++i)
    {
        names.add ("Choice " + juce::String (i + 1));
        // Values start at 100 so that a value can't be taken for an index: fill with 4 items puts
        // 103 on index 3.
        values.add ((std::uint16_t) (100 + i));
    }
    // ASSERT_TRUE in a void helper only returns from fill, so a refused list fails the case while
    // the caller carries on. A selected of -1 leaves no item chosen.
    ASSERT_TRUE (dropDown.setItems ({}, names, values, {}, selected));
}

/** The application as the drop-down sees it: only a chooser, which a test may delete or replace. */
struct ChooserServices final : ApplicationServices
{
    // Every service other than the chooser returns nothing or does nothing, and insertion is
    // refused.
    juce::ApplicationCommandManager* getCommandManager() override { return nullptr; }
    // Reads chooser at each call, so after a reset the drop-down is handed nullptr and after a
    // reassignment the new chooser. DeletedAfterTheChooserAndFindingANewOne depends on this.
    PresetListContent* getPresetChooser() override { return chooser.get(); }
    void createInsertBlockMenu (juce::PopupMenu&) override {}
    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override { return nullptr; }
    bool invokeInsertBlock (std::uint16_t) override { return false; }
    void invokeLibraryInsert (std::uint16_t) override {}

    std::unique_ptr<PresetListContent> chooser = std::make_unique<PresetListContent>();
    // Declared after chooser, so by C++ member order it is built after the chooser exists and
    // destroyed before the chooser is.
    ScopedOverride scope{ *this };
};

/** Delivers the chooser's result to the drop-down, then the drop-down's own code to its listener. */
const std::vector<int>& deliver (PresetListContent& chooser, CodeListener<DropDownLargeList>& listener)
{
    // The list is drained before the chooser, so messages the list posts when a cell is pressed
    // are already dispatched when the chooser's queue runs. The listener's codes are read only
    // after both.
    chooser.getList().dispatchPendingMessages();
    chooser.dispatchPendingMessages();
    return listener.deliver();
}

TEST_F (DropDown, LayoutWithTheShippedSizes)
{
    using R = juce::Rectangle<int>;
    // Each case gives the modes, then the expected rectangles relative to the drop-down and its
    // expected size. An empty extra means no Modifier or Plus button is checked.
    struct Case
    {
        const char* what;
        int layoutMode, buttonsMode, fieldSize, fixedLabelWidth;
        bool labelDrop;
        R field, up, extra, down, label;
        int width, height;
    };
    // Field 140 x 24 (74 x 24 small: with its buttons one editor page cell), Up and Down 16 x 18, Modifier and Plus 16
    // x 13, label size 13: lh = 13.
    const Case cases[] = {
        { "label above: field at 18, column at 12", 1, 0, 1, 0, false, R (0, 18, 140, 24), R (140, 12, 16, 18), R(),
          R (140, 30, 16, 18), R (0, 0, 140, 18), 156, 48 },
        { "label above with Modifier: column at 6", 1, 1, 1, 0, false, R (0, 18, 140, 24), R (140, 6, 16, 18),
          R (140, 24, 16, 13), R (140, 37, 16, 18), R (0, 0, 140, 18), 156, 55 },
        { "no label: the taller column starts above the top", 0, 2, 1, 0, false, R (0, 0, 140, 24),
          R (140, -12, 16, 18), R (140, 6, 16, 13), R (140, 19, 16, 18), R (0, 24, 156, 0), 156, 37 },
        { "label left, 60 wide, small field", 4, 0, 0, 60, false, R (60, 6, 74, 24), R (134, 0, 16, 18), R(),
          R (134, 18, 16, 18), R (0, 6, 60, 24), 150, 36 },
        { "label left over the whole width", 4, 0, 0, 0, false, R (90, 6, 74, 24), R (164, 0, 16, 18), R(),
          R (164, 18, 16, 18), R (0, 6, 90, 24), 180, 36 },
        { "label under the field, dropped by a quarter column", 3, 0, 1, 0, true, R (0, 6, 140, 24), R (140, 0, 16, 18),
          R(), R (140, 18, 16, 18), R (0, 39, 156, 13), 156, 52 },
        { "label below at the skin's offsets, two lines", 2, 0, 1, 0, false, R (0, 26, 140, 24), R (140, 20, 16, 18),
          R(), R (140, 38, 16, 18), R (0, 0, 156, 26), 156, 56 },
    };
    // In the first case the Up and Down column is 36 high and centred on the field's centre at 18
    // + 12 = 30, so it runs from 12 to 48, the height. With the 13-high Modifier the column is 49
    // high, from 30 - 24.5 to 55. With no label it is centred on 12, starting at -12.5. The
    // expected 6 and -12 take the .5 upward.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto dropDown = makeDropDown (c.layoutMode, c.buttonsMode, c.fieldSize);
        // The drop-down is placed away from the origin so the last check can show that
        // layoutControls resizes it without moving it.
        dropDown->setTopLeftPosition (30, 40);
        // Set before layoutControls so the layout is computed with them.
        dropDown->fixedLabelWidth = (std::uint16_t) c.fixedLabelWidth;
        dropDown->labelDrop = c.labelDrop;
        dropDown->layoutControls();

        EXPECT_EQ (dropDown->getFieldRect(), c.field);
        EXPECT_EQ (dropDown->getButtonRect (QAVDropDownEx::upButton), c.up);
        // The button's own bounds must match the rectangle the drop-down reports for it, not just
        // the computed value.
        EXPECT_EQ (dropDown->getButton (QAVDropDownEx::upButton).getBounds(), c.up);
        EXPECT_EQ (dropDown->getButtonRect (QAVDropDownEx::downButton), c.down);
        // Only cases with a Modifier or Plus button give an extra rectangle; buttons mode 1
        // selects the Modifier, any other the Plus button.
        if (! c.extra.isEmpty())
        {
            const auto extra = c.buttonsMode == 1 ? QAVDropDownEx::modifierButton : QAVDropDownEx::plusButton;
            EXPECT_EQ (dropDown->getButtonRect (extra), c.extra);
            EXPECT_TRUE (dropDown->getButton (extra).isVisible());
        }
        EXPECT_EQ (dropDown->getLabelRect(), c.label);
        EXPECT_EQ (dropDown->getBounds(), R (30, 40, c.width, c.height)) << "keeps its position";
    }
}

// The field's picture is framed: the chosen name, however long, keeps a margin to the frame at both sides.
TEST_F (DropDown, TheChosenNameKeepsClearOfTheFieldsFrame)
{
    for (const auto* name : { "All", "0 Pre / 8 Post", "A name far too long for any field of this size" })
    {
        SCOPED_TRACE (name);
        auto dropDown = makeDropDown (1, 0, 0);

        // Paints the whole drop-down into a transparent image, once with nothing chosen (-1) and
        // once with the single item chosen. The pixels that differ are then the chosen name's.
        const auto paint = [&] (bool withName)
        {
            EXPECT_TRUE (dropDown->setItems ({}, juce::StringArray (name), { 1 }, {}, withName ? 0 : -1));
            juce::Image image (juce::Image::ARGB, dropDown->getWidth(), dropDown->getHeight(), true);
            juce::Graphics g (image);
            dropDown->paintEntireComponent (g, false);
            return image;
        };
        const auto empty = paint (false), named = paint (true);

        // Grows the bounding box of every changed pixel; each side must then lie at least 3 pixels
        // inside the field rectangle.
        juce::Rectangle<int> drawn;
        for (int y = 0; y < named.getHeight(); ++y)
            for (int x = 0; x < named.getWidth(); ++x)
                if (named.getPixelAt (x, y) != empty.getPixelAt (x, y))
                    drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });

        const auto field = dropDown->getFieldRect();
        ASSERT_FALSE (drawn.isEmpty());
        EXPECT_GE (drawn.getX() - field.getX(), 3) << drawn.toString() << " in " << field.toString();
        EXPECT_GE (field.getRight() - drawn.getRight(), 3) << drawn.toString() << " in " << field.toString();
    }
}

TEST_F (DropDown, LayoutModeChoosesJustificationAndLines)
{
    auto dropDown = makeDropDown();
    const auto& spec = shippedControls().dropDownSpec;
    struct Case
    {
        int mode, justification, lines;
    };
    // Modes 0, 2, 3 and 7 expect the label-below justification, 1 the label-above and 4 the
    // label-left. The line counts expected are 0 for mode 0, 2 for modes 2 and 7, and 1 for the
    // rest.
    const Case cases[] = { { 0, spec.labelBelowTextJustify, 0 }, { 1, spec.labelAboveTextJustify, 1 },
                           { 2, spec.labelBelowTextJustify, 2 }, { 3, spec.labelBelowTextJustify, 1 },
                           { 4, spec.labelLeftTextJustify, 1 },  { 7, spec.labelBelowTextJustify, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        dropDown->setLayoutMode (c.mode, "Drive");
        EXPECT_EQ (dropDown->getLabelJustification(), c.justification);
        EXPECT_EQ (dropDown->labelLineCount, c.lines);
    }
}

TEST_F (DropDown, SetItemsRefusesUnequalListsAndEnablesTheSteps)
{
    auto dropDown = makeDropDown();
    auto& up = dropDown->getButton (QAVDropDownEx::upButton);
    EXPECT_FALSE (up.isEnabled()) << "all buttons start disabled";
    // A disabled button is expected at alpha 0.6 and an enabled one at 1.
    EXPECT_FLOAT_EQ (up.getAlpha(), 0.6f);

    // With groups {"A"} and group indices {0, 1}, item 0 gets group "A" and item 1 an empty group
    // and the italic flag. Item 2, given no index, is neither. Selecting 2 makes the device value
    // the third value, 7.
    EXPECT_TRUE (dropDown->setItems ({ "A" }, { "One", "Two", "Three" }, { 5, 6, 7 }, { 0, 1 }, 2));
    EXPECT_TRUE (up.isEnabled());
    EXPECT_FLOAT_EQ (up.getAlpha(), 1.0f);
    ASSERT_EQ (dropDown->getItems().size(), 3u);
    EXPECT_EQ (dropDown->getItems()[0].group, "A");
    EXPECT_EQ (dropDown->getItems()[1].group, "");
    EXPECT_TRUE (dropDown->getItems()[1].italic);
    EXPECT_FALSE (dropDown->getItems()[2].italic);
    EXPECT_EQ (dropDown->getDeviceValue(), 7);

    struct Case
    {
        int selected, expected;
    };
    // -1 keeps no choice and 0 is kept, while 3 (past three items) and -2 both fall back to index
    // 0.
    for (const auto& c : { Case{ -1, -1 }, Case{ 0, 0 }, Case{ 3, 0 }, Case{ -2, 0 } })
    {
        EXPECT_TRUE (dropDown->setItems ({}, { "One", "Two", "Three" }, { 5, 6, 7 }, {}, c.selected));
        EXPECT_EQ (dropDown->getCurrentIndex(), c.expected) << c.selected;
    }

    // Names and values of unequal length are refused: the items are emptied and the device value
    // reads 0, but the buttons keep their state.
    EXPECT_FALSE (dropDown->setItems ({}, { "One", "Two" }, { 5 }, {}, 0));
    EXPECT_TRUE (dropDown->getItems().empty());
    EXPECT_TRUE (up.isEnabled()) << "the buttons are left as they were";
    EXPECT_EQ (dropDown->getDeviceValue(), 0);

    // Empty lists are accepted, and with no items both stepping buttons are disabled.
    EXPECT_TRUE (dropDown->setItems ({}, {}, {}, {}, 0));
    EXPECT_FALSE (up.isEnabled());
    EXPECT_FALSE (dropDown->getButton (QAVDropDownEx::downButton).isEnabled());
}

TEST_F (DropDown, UpAndDownWrapAndAlwaysReportFour)
{
    struct Case
    {
        const char* what;
        int count, start;
        bool up;
        int expected;
    };
    const Case cases[] = {
        { "up from the first gives the last", 3, 0, true, 2 },
        { "down from the last gives the first", 3, 2, false, 0 },
        { "up in the middle", 3, 2, true, 1 },
        { "a single item stays", 1, 0, true, 0 },
        { "a single item stays going down", 1, 0, false, 0 },
        { "up from no choice gives the last", 3, -1, true, 2 },
        { "down from no choice gives the first", 3, -1, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto dropDown = makeDropDown();
        fill (*dropDown, c.count, c.start);
        CodeListener<DropDownLargeList> listener (*dropDown);
        // Calls buttonClicked as the button's listener would. Each step reports code 4 exactly
        // once, even when a single item stays where it was.
        dropDown->buttonClicked (&dropDown->getButton (c.up ? QAVDropDownEx::upButton : QAVDropDownEx::downButton));
        EXPECT_EQ (dropDown->getCurrentIndex(), c.expected);
        EXPECT_EQ (listener.deliver(), std::vector<int> ({ 4 }));
    }

    // An empty drop-down has disabled buttons, so selectPrevious and selectNext report nothing.
    auto empty = makeDropDown();
    CodeListener<DropDownLargeList> listener (*empty);
    empty->selectPrevious();
    empty->selectNext();
    EXPECT_TRUE (listener.deliver().empty()) << "disabled buttons do nothing";
}

TEST_F (DropDown, ValuesFromTheUnitAndForTheOwner)
{
    auto dropDown = makeDropDown();
    CodeListener<DropDownLargeList> listener (*dropDown);
    juce::String text = "untouched";

    // updateFromDevice matches the value against the items' values, not their indices. With no
    // items nothing changes; after filling 4, the value 103 selects index 3.
    dropDown->updateFromDevice (100, 0, {});
    EXPECT_EQ (dropDown->getCurrentIndex(), 0) << "no items: nothing changes";

    fill (*dropDown, 4, 1);
    dropDown->updateFromDevice (103, 0, {});
    EXPECT_EQ (dropDown->getCurrentIndex(), 3);
    EXPECT_EQ (dropDown->getDeviceValue(), 103);
    EXPECT_FLOAT_EQ (dropDown->getFloatValue(), 103.0f);
    dropDown->getExtraText (text);
    EXPECT_EQ (text, "Choice 4");

    dropDown->updateFromDevice (0x1234, 0, {});
    EXPECT_EQ (dropDown->getCurrentIndex(), 0) << "a value no item has selects the first";
    // None of the values set from the unit's side reached the listener.
    EXPECT_TRUE (listener.deliver().empty()) << "the unit's values report nothing";

    fill (*dropDown, 4, -1);
    text = "untouched";
    dropDown->getExtraText (text);
    EXPECT_EQ (text, "untouched") << "no choice leaves the text alone";
    EXPECT_EQ (dropDown->getDeviceValue(), 0);

    // getAuxValue reads extraValues at extraIndex: index 1 gives 9, and index 2, past the two
    // values, gives 0.
    dropDown->extraValues = { 7, 9 };
    dropDown->extraIndex = 1;
    EXPECT_EQ (dropDown->getAuxValue(), 9);
    dropDown->extraIndex = 2;
    EXPECT_EQ (dropDown->getAuxValue(), 0);

    // The Modifier button's toggle is expected to follow modifierAttached once modifierChanged is
    // called in buttons mode 1.
    dropDown->setButtonsMode (1);
    dropDown->modifierAttached = true;
    dropDown->modifierChanged();
    EXPECT_TRUE (dropDown->getButton (QAVDropDownEx::modifierButton).getToggleState());
}

TEST_F (DropDown, PopupChoiceReportsOnlyAChange)
{
    struct Case
    {
        const char* what;
        int answer;
        bool reselect;
        int index;
        std::vector<int> codes;
    };
    const Case cases[] = {
        { "another item", 3, false, 2, { 4 } },
        { "the current item again", 2, false, 1, {} },
        { "the current item again, re-select reported", 2, true, 1, { 4 } },
        { "dismissed", 0, true, 1, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPromptService prompts;
        PromptService::ScopedOverride scope (prompts);
        auto dropDown = makeDropDown();
        fill (*dropDown, 3, 1);
        dropDown->reselectReported = c.reselect;
        CodeListener<DropDownLargeList> listener (*dropDown);

        // The answer is the chosen item's number counted from 1: 3 picks index 2, 2 the current
        // index 1, and 0 dismisses. Only a change, or a reselect while reselectReported is set,
        // reports code 4.
        prompts.answer (c.answer);
        dropDown->mouseDown (mouseAt (*dropDown, dropDown->getFieldRect().getCentre().toFloat()));
        ASSERT_EQ (prompts.getPrompts().size(), 1u);
        EXPECT_EQ (prompts.getPrompts()[0].choices, juce::StringArray ({ "Choice 1", "Choice 2", "Choice 3" }));
        EXPECT_TRUE (prompts.getPrompts()[0].async) << "no modal loop: the page may be rebuilt meanwhile";
        EXPECT_EQ (dropDown->getCurrentIndex(), c.index);
        EXPECT_EQ (listener.deliver(), c.codes);
    }
}

TEST_F (DropDown, MouseAndKeys)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride scope (prompts);
    auto dropDown = makeDropDown (1, 1);
    fill (*dropDown, 3, 1);
    CodeListener<DropDownLargeList> listener (*dropDown);

    const auto outside = dropDown->getLabelRect().getCentre().toFloat();
    // A single click and then a double click (click count 2) outside the field. Only the second
    // reports code 9, and no popup is opened.
    dropDown->mouseDown (mouseAt (*dropDown, outside));
    dropDown->mouseDown (mouseAt (*dropDown, outside, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 9 })) << "a double click outside the field";
    EXPECT_TRUE (prompts.getPrompts().empty());

    // Return is expected to open the popup, as the prompt count below shows, while keyPressed
    // still returns false.
    EXPECT_FALSE (dropDown->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)))
        << "Return opens the popup but is not used";
    EXPECT_EQ (prompts.getPrompts().size(), 1u);

    const auto key = [&] (const juce::KeyPress& k)
    {
        const auto used = dropDown->keyPressed (k);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the buttons click themselves
        listener.deliver();
        return used;
    };
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (dropDown->getCurrentIndex(), 0);
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dropDown->getCurrentIndex(), 1);
    // Shift+M is used and Ctrl+M and a plain x are not.
    EXPECT_TRUE (key (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_FALSE (key (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 'm')));
    EXPECT_FALSE (key (juce::KeyPress ('x', {}, 'x')));
    // listener.codes keeps every code delivered so far. The 9 comes from the double click, one 4
    // each from Up and Down, and the 3 from Shift+M; the unused keys add nothing.
    EXPECT_EQ (listener.codes, std::vector<int> ({ 9, 4, 4, 3 }));

    // Once disabled, the drop-down is drawn at alpha 0.6. Keys, the Down button and a click on the
    // field leave the index at 1 and open no prompt.
    dropDown->setEnabled (false);
    EXPECT_FLOAT_EQ (dropDown->getAlpha(), 0.6f);
    EXPECT_FALSE (key (juce::KeyPress (juce::KeyPress::upKey)));
    dropDown->buttonClicked (&dropDown->getButton (QAVDropDownEx::downButton));
    dropDown->mouseDown (mouseAt (*dropDown, dropDown->getFieldRect().getCentre().toFloat()));
    EXPECT_EQ (dropDown->getCurrentIndex(), 1) << "a disabled drop-down ignores everything";
    EXPECT_EQ (prompts.getPrompts().size(), 1u);
}

TEST_F (DropDown, PlusButtonOffersTheMenuTableOrTheExtraChoices)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride scope (prompts);
    auto dropDown = makeDropDown (1, 2);
    fill (*dropDown, 2);
    CodeListener<DropDownLargeList> listener (*dropDown);
    auto& plus = dropDown->getButton (QAVDropDownEx::plusButton);

    dropDown->extraTexts = { "Copy", "Paste" };
    dropDown->extraValues = { 40, 41 };
    // The click comes while the Plus button is still disabled, so no popup appears even with extra
    // choices set.
    dropDown->buttonClicked (&plus);
    EXPECT_TRUE (prompts.getPrompts().empty()) << "the Plus button starts disabled: its owner enables it";

    dropDown->setChildEnabled (&plus, true);
    const auto click = [&]
    {
        dropDown->buttonClicked (&plus);
        return listener.deliver().back();
    };
    // Answer 2 is the second extra choice, Paste: extraIndex becomes 1, the aux value 41, and the
    // reported code 11.
    prompts.answer (2);
    EXPECT_EQ (click(), 11);
    EXPECT_EQ (dropDown->extraIndex, 1);
    EXPECT_EQ (dropDown->getAuxValue(), 41);
    // This second prompt comes back dismissed: code 1 is reported and extraIndex stays at 1.
    EXPECT_EQ (click(), 1) << "dismissed";
    EXPECT_EQ (dropDown->extraIndex, 1);
    // With two texts and one value the lists are unequal. No prompt is added, which the count of 2
    // below confirms, yet code 1 is still reported.
    dropDown->extraValues = { 40 };
    EXPECT_EQ (click(), 1) << "unequal lists: no popup";
    EXPECT_EQ (prompts.getPrompts().size(), 2u);
    EXPECT_EQ (prompts.getPrompts()[0].choices, juce::StringArray ({ "Copy", "Paste" }));

    // With a menu table its menu replaces the extra choices; the chosen id becomes the extra index.
    dropDown->menuTable = copyMenuTable();
    ASSERT_NE (dropDown->menuTable, nullptr);
    // The answer is taken from the copied table's first entry, so the chosen id is one the menu
    // surely holds.
    const auto chosenId = dropDown->menuTable[0].id;
    prompts.answer (chosenId);
    EXPECT_EQ (click(), 11);
    EXPECT_EQ (dropDown->extraIndex, chosenId);
    EXPECT_EQ (prompts.getPrompts().size(), 3u);
    EXPECT_FALSE (prompts.getPrompts()[2].choices.isEmpty());
}

TEST_F (LargeDropDown, ManyChoicesOrShiftOpenTheChooser)
{
    struct Case
    {
        const char* what;
        int count;
        bool shift, services, chooser;
    };
    // Forty or more choices, or a held Shift, open the chooser instead of the popup, but only when
    // the application's services supply one.
    const Case cases[] = {
        { "39 choices: the popup", 39, false, true, false },
        { "40 choices: the chooser", 40, false, true, true },
        { "Shift with 2 choices: the chooser", 2, true, true, true },
        { "40 choices without an application: the popup", 40, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPromptService prompts;
        PromptService::ScopedOverride scope (prompts);
        // Left empty in the case without an application, so no ChooserServices overrides the
        // services in that pass.
        std::optional<ChooserServices> services;
        if (c.services)
            services.emplace();
        // A modifier of 0 holds no key, so only the Shift case sees Shift.
        HeldKeys keys (c.shift ? juce::ModifierKeys::shiftModifier : 0);

        auto dropDown = makeDropDown();
        fill (*dropDown, c.count, 1);
        dropDown->showChoices();

        EXPECT_EQ (dropDown->isChoiceWindowOpen(), c.chooser);
        EXPECT_EQ (prompts.getPrompts().size(), c.chooser ? 0u : 1u);
        if (services)
        {
            EXPECT_EQ (services->chooser->isVisible(), c.chooser);
        }
    }
}

TEST_F (LargeDropDown, ChooserIsFilledAndTitled)
{
    TemporaryStorage storage;
    LanguageStore language;
    language.textKeys = textKeys;
    language.defaultTexts = defaultTexts;
    ChooserServices services;
    auto& chooser = *services.chooser;
    // A stale sixth bank entry is planted; after showChoices it is expected to be empty.
    chooser.bankButtonTable[6] = { 0, "stale" };

    const auto& spec = shippedControls().dropDownSpec;
    // Built directly rather than through makeDropDown so it can be given the language store, which
    // supplies the chooser's title text.
    DropDownLargeList dropDown (spec, shippedControls().getSkin(), nullptr, nullptr, nullptr, &language);
    dropDown.setLayoutMode (1, "Amp Type");
    juce::StringArray names;
    juce::Array<std::uint16_t> values;
    // Names carry spaces at both ends so the chooser can be seen trimming them. Values start at
    // 200 to stay apart from the ids, which are indices.
    for (int i = 0; i < 45; ++i)
    {
        names.add ("  Amp " + juce::String (i) + " ");
        values.add ((std::uint16_t) (200 + i));
    }
    // Groups "Clean " and "Crunch " go on items 0 and 1, and index 17 is chosen, which becomes the
    // chooser's current number.
    ASSERT_TRUE (dropDown.setItems ({ "Clean ", "Crunch " }, names, values, { 0, 1 }, 17));
    dropDown.chooserCaptions[0] = "Caption";
    dropDown.showChoices();

    EXPECT_EQ (chooser.getTitle(), "Select an entry from the list : Amp Type");
    EXPECT_EQ (chooser.getCurrentNumber(), 17);
    EXPECT_EQ (chooser.getMode(), PresetListContent::changeTo);
    EXPECT_EQ (chooser.getList().layoutMode, QavScrollableListCtrl::rowsThatFit);
    EXPECT_EQ (chooser.getList().layoutParameter, 1);
    EXPECT_EQ (chooser.bankButtonTable[0].label, "All");
    EXPECT_EQ (chooser.bankButtonTable[1].label, "Caption");
    for (const auto& entry : chooser.bankButtonTable)
        EXPECT_EQ (entry.sizeClass, 2);
    EXPECT_EQ (chooser.bankButtonTable[6].label, "");

    const auto& items = chooser.getItems();
    ASSERT_EQ (items.size(), 45);
    EXPECT_EQ (items[0].firstText, "Clean ");
    // Item 2 has no group, so its first text is empty, while the group names keep their trailing
    // space.
    EXPECT_EQ (items[2].firstText, "");
    EXPECT_EQ (items[1].secondText, "Amp 1") << "names are trimmed";
    EXPECT_TRUE (items[1].alternateFont);
    EXPECT_EQ (items[44].id, 44) << "ids are item indices, not values";

    // Without a language store only " : " and the label text remain of the title.
    DropDownLargeList untitled (spec, shippedControls().getSkin(), nullptr, nullptr, nullptr, nullptr);
    untitled.setLayoutMode (1, "Drive");
    EXPECT_EQ (untitled.getChooserTitle(), " : Drive") << "without a language store";
}

TEST_F (LargeDropDown, ChooserResults)
{
    struct Case
    {
        const char* what;
        int code, number;
        bool pinned, reselect;
        int index;
        std::vector<int> codes;
        bool open;
    };
    // Code 1 carries the chosen item's index as its number, starting from index 5 of 50 items.
    // Code 2 closes without a choice and reports code 1. Code 3 changes nothing and leaves the
    // chooser open.
    const Case cases[] = {
        { "a choice changes the item and closes", 1, 30, false, false, 30, { 4 }, false },
        { "a choice while pinned keeps the chooser open", 1, 30, true, false, 30, { 4 }, true },
        { "the current item again reports nothing", 1, 5, false, false, 5, {}, false },
        { "the current item again with re-select reported", 1, 5, false, true, 5, { 4 }, false },
        { "an id past the items only closes", 1, 60, false, false, 5, {}, false },
        { "closed without a choice", 2, 0, false, false, 5, { 1 }, false },
        { "another result does nothing", 3, 7, false, false, 5, {}, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChooserServices services;
        auto& chooser = *services.chooser;
        auto dropDown = makeDropDown();
        fill (*dropDown, 50, 5);
        dropDown->reselectReported = c.reselect;
        CodeListener<DropDownLargeList> listener (*dropDown);
        dropDown->showChoices();
        ASSERT_TRUE (chooser.isVisible());
        // Set after showChoices, once the chooser is open for this drop-down.
        chooser.pinned = c.pinned;

        // The result is only posted; nothing reaches the drop-down until deliver dispatches the
        // messages.
        chooser.postResult (c.code, (std::uint16_t) c.number);
        EXPECT_EQ (deliver (chooser, listener), c.codes);
        EXPECT_EQ (dropDown->getCurrentIndex(), c.index);
        EXPECT_EQ (dropDown->isChoiceWindowOpen(), c.open);
        EXPECT_EQ (chooser.isVisible(), c.open);
    }
}

TEST_F (LargeDropDown, AClickInTheChooserChoosesThroughTheList)
{
    ManualClock clock;
    ChooserServices services;
    auto& chooser = *services.chooser;
    auto dropDown = makeDropDown();
    fill (*dropDown, 60, 0);
    CodeListener<DropDownLargeList> listener (*dropDown);
    dropDown->showChoices();

    // The clock is moved 501 ms past the opening before the press.
    clock.advance (501);
    // Pressing cell 42 passes index 42 back, so the device value becomes 100 + 42 = 142 and the
    // chooser closes.
    pressCell (chooser.getList(), 42);
    EXPECT_EQ (deliver (chooser, listener), std::vector<int> ({ 4 }));
    EXPECT_EQ (dropDown->getDeviceValue(), 142);
    EXPECT_FALSE (chooser.isVisible());
}

TEST_F (LargeDropDown, DeletedAfterTheChooserAndFindingANewOne)
{
    ChooserServices services;
    auto dropDown = makeDropDown();
    fill (*dropDown, 50);
    dropDown->showChoices();
    ASSERT_TRUE (dropDown->isChoiceWindowOpen());

    // The content deletes the preset list before the effect editor's drop-downs. The next chooser is made while
    // the old one still lives, so it cannot be given the old one's address and pass for it.
    auto next = std::make_unique<PresetListContent>();
    // With the chooser destroyed while open, closeChoiceWindow still reports one close and then
    // none.
    services.chooser.reset();
    EXPECT_TRUE (dropDown->closeChoiceWindow());
    EXPECT_FALSE (dropDown->closeChoiceWindow()) << "closed once";

    services.chooser = std::move (next);
    // getChoiceWindow asks the services again instead of keeping the old address.
    EXPECT_EQ (dropDown->getChoiceWindow(), services.chooser.get()) << "a new chooser is looked up";
    dropDown->showChoices();
    EXPECT_TRUE (services.chooser->isVisible());

    services.chooser.reset();
    dropDown.reset(); // open for this drop-down, chooser gone: nothing to close, nothing touched
}

TEST_F (LargeDropDown, DestructorClosesTheChooserOpenForIt)
{
    ChooserServices services;
    auto& chooser = *services.chooser;
    {
        auto other = makeDropDown();
        fill (*other, 50);
        auto dropDown = makeDropDown();
        fill (*dropDown, 50);
        dropDown->showChoices();
        // Destroying the other drop-down must leave the chooser open, since it was not opened for
        // that one.
        other.reset();
        EXPECT_TRUE (chooser.isVisible()) << "not open for the other one";
    }
    // Leaving the block destroyed the drop-down the chooser was open for, and that closed it.
    EXPECT_FALSE (chooser.isVisible());

    // A result sent after the drop-down is gone reaches nobody.
    chooser.postResult (1, 3);
    // Dispatching this result is the check: it must complete with no drop-down left to receive it.
    chooser.dispatchPendingMessages();
}
} // namespace
} // namespace zr4
