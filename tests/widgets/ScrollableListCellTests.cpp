/*
 * Checks ScrollableListCell: how it picks a drop kind and an insert position, which event codes it
 * broadcasts for presses, keys and over-long texts, what it paints, and renaming through its
 * editor inside a list. CellListener reads the cell's latest event on each change message, so the
 * tests call dispatchPendingMessages after each step to read every event before the next replaces
 * it. The rename tests put a list in a visible window and send warnings to a scripted prompt
 * service.
 */
#include "widgets/ListTestSupport.h"
#include "widgets/ScriptedPromptService.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

/** The cell events a cell sent, each read under the cell's lock when its change message arrived. */
struct CellListener : juce::ChangeListener
{
    // The destructor calls back into the cell, so the cell must outlive the listener; each test
    // declares the listener after the cell for that reason.
    explicit CellListener (ScrollableListCell& c)
        : cell (c)
    {
        cell.addChangeListener (this);
    }
    ~CellListener() override { cell.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        // Change messages can merge, so each callback reads only the latest code and whether that
        // press hit the image column.
        int code = 0;
        bool onImage = false;
        cell.getEvent (code, onImage);
        events.push_back ({ code, onImage });
    }

    ScrollableListCell& cell;
    std::vector<std::pair<int, bool>> events;
};

// A 200 × 20 cell at the origin holding the two texts given, wide enough for the defaults to fit.
std::unique_ptr<ScrollableListCell> makeCell (const juce::String& first = "001", const juce::String& second = "Clean")
{
    auto cell = std::make_unique<ScrollableListCell> (0, 0);
    cell->setBounds (0, 0, 200, 20);
    ScrollableListItem item;
    item.firstText = first;
    item.secondText = second;
    cell->fill (item);
    return cell;
}

TEST (ScrollableListCell, DropKindFollowsTheFlagsAndKeys)
{
    constexpr int none = 0, shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    struct Case
    {
        const char* what;
        bool k3, k2, k1;
        int keys, kind;
    };
    // The table works out to: Shift picks kind 2 when K2 is allowed, Ctrl picks kind 1 when K1 is
    // allowed, and otherwise, with Ctrl and Shift together included, the first allowed of K3, K1,
    // K2 is taken, or 0. For example, "K2 only, Ctrl" has no K1, so Ctrl is ignored and K2 gives
    // 2.
    const Case cases[] = {
        { "K3, no key", true, true, true, none, 3 },
        { "K3, Shift with K2", true, true, true, shift, 2 },
        { "K3, Shift without K2", true, false, true, shift, 3 },
        { "K3, Ctrl with K1", true, true, true, ctrl, 1 },
        { "K3, Ctrl without K1", true, true, false, ctrl, 3 },
        { "K3, Ctrl and Shift", true, true, true, ctrl | shift, 3 },
        { "K1, Shift with K2", false, true, true, shift, 2 },
        { "K1, Shift without K2", false, false, true, shift, 1 },
        { "K1, Ctrl and Shift", false, true, true, ctrl | shift, 1 },
        { "K1, no key", false, true, true, none, 1 },
        { "K2 only, no key", false, true, false, none, 2 },
        { "K2 only, Ctrl", false, true, false, ctrl, 2 },
        { "no kind, Shift", false, false, false, shift, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (ScrollableListCell::dropKindFor (c.k3, c.k2, c.k1, juce::ModifierKeys (c.keys)), c.kind);

        // The cell reads its own flags and the keys held at the moment.
        auto cell = makeCell();
        ScrollableListItem item;
        item.firstText = "1";
        item.dropKind3 = c.k3;
        item.dropKind2 = c.k2;
        item.dropKind1 = c.k1;
        cell->fill (item);
        // getDropKind runs while held is in scope, so the cell sees c.keys as the modifiers held.
        HeldKeys held (c.keys);
        EXPECT_EQ (cell->getDropKind(), c.kind);
    }
}

TEST (ScrollableListCell, InsertLineInTheTopAndBottomThirds)
{
    struct Case
    {
        float share;
        int position;
    };
    // Times a height of 30: 9.6 falls in the top third and gives 1, 10.2 and 19.5 fall in the
    // middle and give 0, and 20.1 falls in the bottom third and gives 2.
    const Case cases[] = {
        { 0.0f, 1 }, { 0.32f, 1 }, { 0.34f, 0 }, { 0.5f, 0 }, { 0.65f, 0 }, { 0.67f, 2 }, { 1.0f, 2 }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.share);
        EXPECT_EQ (ScrollableListCell::insertPositionAt (c.share * 30.0f, 30), c.position);
    }
    EXPECT_EQ (ScrollableListCell::insertPositionAt (5.0f, 0), 0) << "a cell without height has no third";
}

TEST (ScrollableListCell, DoubleClickSendsPressReleaseOpen)
{
    auto cell = makeCell();
    CellListener listener (*cell);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // Dispatching after each call delivers that step's message, so press 1, release 2 and open 3
    // are read in turn; the second press carries a click count of 2, which is what makes it an
    // open.
    cell->mouseDown (mouseAt (*cell, { 50, 5 }, left, 1));
    cell->dispatchPendingMessages();
    cell->mouseUp (mouseAt (*cell, { 50, 5 }, left, 1));
    cell->dispatchPendingMessages();
    cell->mouseDown (mouseAt (*cell, { 50, 5 }, left, 2));
    cell->dispatchPendingMessages();
    cell->mouseUp (mouseAt (*cell, { 50, 5 }, left, 2));
    cell->dispatchPendingMessages();

    const std::vector<std::pair<int, bool>> expected = { { 1, false }, { 2, false }, { 3, false } };
    EXPECT_EQ (listener.events, expected) << "the second release sends nothing";
}

TEST (ScrollableListCell, PressesOnTheImageColumnSayWhere)
{
    auto cell = makeCell();
    cell->cellImage = solid (juce::Colours::red, 10, 10);
    cell->textMargin = 16;
    ScrollableListItem item;
    item.firstText = "001";
    item.showImage = true;
    cell->fill (item);
    CellListener listener (*cell);

    // The image column lies inside the 16 pixel text margin, so the right press at x 4 reports
    // code 6 with onImage set, while the left press at x 40 is a plain press with code 1.
    cell->mouseDown (mouseAt (*cell, { 4, 5 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    cell->dispatchPendingMessages();
    cell->mouseDown (mouseAt (*cell, { 40, 5 }));
    cell->dispatchPendingMessages();

    const std::vector<std::pair<int, bool>> expected = { { 6, true }, { 1, false } };
    EXPECT_EQ (listener.events, expected);
}

TEST (ScrollableListCell, EmptyCellIgnoresPressesButShowsHover)
{
    // With both texts empty the cell sends nothing for presses, yet its hover state still changes.
    auto cell = makeCell ("", "");
    CellListener listener (*cell);
    cell->mouseEnter (mouseAt (*cell));
    cell->mouseDown (mouseAt (*cell));
    cell->mouseUp (mouseAt (*cell));
    cell->dispatchPendingMessages();
    EXPECT_TRUE (listener.events.empty());
    EXPECT_TRUE (cell->isHovered());
}

TEST (ScrollableListCell, TextsWiderThanTheCellInTheFontsGivenAreReported)
{
    const juce::Font font (14.0f);
    const auto longText = juce::String ("A text far too long to be shown whole in a cell two hundred pixels wide");

    // The first text in its font and the second in the plain font; a font nobody gave counts 0 wide.
    struct Case
    {
        const char* what;
        const juce::Font *first, *plain, *emphasised;
        juce::String firstText, secondText;
        bool reported;
    };
    // "both fonts, each text fitting alone" is reported because the two texts together overflow
    // the 200 pixel cell; "only an emphasised font" is not, since the second text is measured in
    // the plain font, which is missing here and so counts 0 wide.
    const Case cases[] = {
        { "short texts", &font, &font, nullptr, "001", "Short", false },
        { "no fonts", nullptr, nullptr, nullptr, longText, longText, false },
        { "a long first text in its font", &font, nullptr, nullptr, longText, "Short", true },
        { "a long second text in the plain font", nullptr, &font, nullptr, "001", longText, true },
        { "a long second text, only an emphasised font", nullptr, nullptr, &font, "001", longText, false },
        { "both fonts, each text fitting alone", &font, &font, nullptr, "001 Clean Lead Tone", "Crunch Ambient", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto cell = makeCell();
        // The first text's font comes from setFontAndColour, and the plain and emphasised fonts
        // from setFonts; any of them may be null.
        cell->setFontAndColour (14.0f, c.first, juce::Colours::black);
        cell->setFonts (c.plain, c.emphasised, nullptr, nullptr, 14.0f, juce::Colours::black);
        CellListener listener (*cell);

        cell->setTexts (c.firstText, c.secondText);
        cell->dispatchPendingMessages();
        // ASSERT stops the case before events[0] is read from an empty list.
        ASSERT_EQ (listener.events.size(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            EXPECT_EQ (listener.events[0].first, ScrollableListCell::textsTooWide);
        }
    }
}

TEST (ScrollableListCell, ReturnOpensOnlyACellWithText)
{
    auto cell = makeCell();
    auto empty = makeCell ("", "");
    // Return is consumed only by a cell holding text, and space is left unconsumed.
    EXPECT_TRUE (cell->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (empty->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (cell->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
}

TEST (ScrollableListCell, ItemReadBackCarriesTheRenameSettings)
{
    auto cell = makeCell();
    ScrollableListItem item;
    item.firstText = "007";
    item.secondText = "Lead";
    item.tooltip = "tip";
    item.id = 42;
    item.alternateFont = true;
    item.insertIndicator = true;
    item.ownColourShown = true;
    item.ownColour = juce::Colour (0xff102030);
    item.badge = true;
    item.badgeColour = juce::Colour (0xff405060);
    item.renameSettings = true;
    item.renameAllowed = true;
    item.renameMaximumLength = 31;
    item.renameAllowedCharacters = "abc";
    cell->fill (item);

    // getItem fills a fresh item, so each field checked comes from what fill stored, the rename
    // settings included.
    ScrollableListItem back;
    cell->getItem (back);
    EXPECT_EQ (back.firstText, "007");
    EXPECT_EQ (back.secondText, "Lead");
    EXPECT_EQ (back.tooltip, "tip");
    EXPECT_EQ (back.id, 42);
    EXPECT_TRUE (back.alternateFont);
    EXPECT_TRUE (back.insertIndicator);
    EXPECT_EQ (back.ownColour, item.ownColour);
    EXPECT_EQ (back.badgeColour, item.badgeColour);
    EXPECT_TRUE (back.renameSettings);
    EXPECT_TRUE (back.renameAllowed);
    EXPECT_EQ (back.renameMaximumLength, 31);
    EXPECT_EQ (back.renameAllowedCharacters, "abc");
}

TEST (ScrollableListCell, PaintsSelectionOverHoverAndOwnColour)
{
    const juce::Colour hover (0xff112233), selection (0xff445566), selectedHover (0xff778899), own (0xff0a0b0c);
    struct Case
    {
        const char* what;
        bool text, selected, hovered, ownColour;
        juce::Colour expected;
    };
    // The cases fix the order: selected and hovered beats selected, selected beats hovered, and
    // hovered beats the item's own colour. An empty cell shows no background even when hovered.
    // Pixel (190, 10) is near the right end, clear of the short text.
    const Case cases[] = {
        { "plain", true, false, false, false, juce::Colours::transparentBlack },
        { "own colour", true, false, false, true, own },
        { "hovered", true, false, true, true, hover },
        { "selected", true, true, false, true, selection },
        { "selected and hovered", true, true, true, false, selectedHover },
        { "empty and hovered", false, false, true, false, juce::Colours::transparentBlack },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto cell = makeCell();
        ScrollableListItem item;
        item.firstText = c.text ? "001" : "";
        item.ownColourShown = c.ownColour;
        item.ownColour = own;
        cell->fill (item);
        cell->setColours (hover, selection, selectedHover);
        cell->setSelected (c.selected);
        if (c.hovered)
            cell->mouseEnter (mouseAt (*cell));
        EXPECT_TRUE (pixelIs (snapshot (*cell), 190, 10, c.expected));
    }
}

//==============================================================================
TEST (ScrollableListCell, ReservedNameInAnotherCaseIsRefusedAndTheEditorReopens)
{
    // The scripted service records each prompt instead of showing it, and the scoped override
    // sends prompts to it until the test ends.
    ScriptedPromptService prompts;
    PromptService::ScopedOverride scoped (prompts);

    ScreenWindow window;
    auto list = makeList (4);
    list->renameAllowed = true;
    window.addAndMakeVisible (*list);
    list->setItems (numberedItems (3));
    auto* cell = list->getCell (1);
    // Only "Clean" is reserved, yet "CLEAN" is refused below, so the check ignores case.
    cell->reservedNames.add ("Clean");
    ListListener listener (*list);

    ASSERT_TRUE (cell->beginRename());
    EXPECT_FALSE (cell->beginRename()) << "one editor at a time";
    auto* editor = cell->getRenameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("CLEAN");
    cell->getRenameLabel().hideEditor (false); // what Return does, without waiting for its posted message

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Warning");
    EXPECT_EQ (prompts.getPrompts()[0].message, "This name is reserved.\nPlease enter a different name.");
    EXPECT_TRUE (cell->isRenaming()) << "the editor reopens";
    // After the refusal the editor reopens with the refused text, and the second text still holds
    // the old name "Preset 2".
    EXPECT_EQ (cell->getRenameLabel().getText(), "CLEAN");
    juce::String first, second;
    cell->getTexts (first, second);
    EXPECT_EQ (second, "Preset 2");

    cell->getRenameLabel().getCurrentTextEditor()->setText ("Crunch");
    cell->getRenameLabel().hideEditor (false);
    EXPECT_FALSE (cell->isRenaming());
    cell->getTexts (first, second);
    EXPECT_EQ (second, "Crunch");

    // The list passes the rename on at once, not after the message loop runs.
    cell->dispatchPendingMessages();
    // One renamedEvent reaches the list's listener, for the accepted name; the refused one sent
    // none.
    EXPECT_EQ (listener.codes, std::vector<int>{ QavScrollableListCtrl::renamedEvent });
}

TEST (ScrollableListCell, RenameEditorTakesTheListsLimits)
{
    ScreenWindow window;
    auto list = makeList (4);
    list->renameAllowed = true;
    list->renameMaximumLength = 4;
    list->renameAllowedCharacters = "abc";
    window.addAndMakeVisible (*list);
    list->setItems (numberedItems (2));
    auto* cell = list->getCell (0);

    ASSERT_TRUE (cell->beginRename());
    auto* editor = cell->getRenameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (cell->getRenameLabel().isVisible());
    editor->setText ({});
    // The x is not among "abc" and is dropped, and the remaining "abcabc" is cut to the maximum of
    // four, leaving "abca".
    editor->insertTextAtCaret ("abxcabc");
    EXPECT_EQ (editor->getText(), "abca");

    cell->getRenameLabel().hideEditor (true); // Escape
    EXPECT_FALSE (cell->getRenameLabel().isVisible()) << "visible only while editing";
    EXPECT_TRUE (list->hasKeyboardFocus (false)) << "the focus goes back to the list";
}

TEST (ScrollableListCell, RenameNeedsPermission)
{
    auto cell = makeCell();
    // A bare cell without rename permission refuses to open the editor.
    EXPECT_FALSE (cell->beginRename());
}
} // namespace
} // namespace zr4
