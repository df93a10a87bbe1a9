/*
 * Checks the effect editor on its own in two ways. First, every completion code from 0 to 128 must
 * map to exactly one reaction through reactionForCode. Second, showing the Delay on a connected,
 * settled fixture must build its name, icon, type and library drop-downs, its tabs, its page
 * widgets and the keyboard highlight from the unit's values. The code table is the whole map a
 * maintainer extends when adding a code.
 */
#include "panels/EffectEditorContent.h"

#include "link/ProtocolTables.h"
#include "model/EffectVariantLayout.h"
#include "model/PageLayout.h"
#include "model/ParamControlUtilities.h"
#include "model/SkinLayoutEntry.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/XYToggleComponent.h"

namespace zr4::test
{
namespace
{
using Reaction = EffectEditorContent::Reaction;

//==============================================================================
TEST (EffectEditorCodes, EveryCompletionCodeHasItsReaction)
{
    // One row holds all the codes that share a reaction, written inline as an initializer list.
    struct Row
    {
        std::initializer_list<int> codes;
        Reaction reaction;
    };
    const Row rows[] = {
        { { 1, 124, 125, 126, 127, 0, 128 }, Reaction::nothing },
        { { 12, 13, 14, 15, 16, 17, 62, 64, 66, 67, 68, 86, 87, 92, 93, 104, 105, 108, 109, 116, 118 },
          Reaction::nothing },
        { { 2,  4,  6,  8,  10, 18, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40,  42,  44,  46,  48,  50,  52,  54, 56,
            58, 60, 70, 72, 74, 76, 78, 80, 82, 84, 88, 90, 94, 96, 98, 100, 102, 106, 110, 112, 114, 120, 122 },
          Reaction::disable },
        { { 3,  5,  9,  25, 31, 33, 35,  37,  39,  41,  43,  45,  47,  49,
            75, 79, 91, 95, 97, 99, 101, 103, 107, 111, 113, 115, 121, 123 },
          Reaction::enable },
        { { 7 }, Reaction::blockInitialized },
        { { 11 }, Reaction::initialized },
        { { 19 }, Reaction::presetLoaded },
        { { 20 }, Reaction::resyncStarted },
        { { 21 }, Reaction::resyncDone },
        { { 23, 51, 81 }, Reaction::showCurrentAgain },
        { { 27, 29 }, Reaction::presetChanged },
        { { 53 }, Reaction::libraryQueried },
        { { 55 }, Reaction::libraryQueriedAll },
        { { 57 }, Reaction::libraryLoaded },
        { { 59 }, Reaction::definitionsRead },
        { { 61, 77 }, Reaction::fullRefresh },
        { { 63 }, Reaction::dependentsRead },
        { { 65 }, Reaction::paramSet },
        { { 69 }, Reaction::graphRead },
        { { 71, 73 }, Reaction::scenePasted },
        { { 83 }, Reaction::modifiersRead },
        { { 85 }, Reaction::modifierValuesRead },
        { { 89 }, Reaction::tempoSet },
        { { 117, 119 }, Reaction::layoutChanged },
    };

    // seen catches a code listed in two rows, and the loop after the table proves that the rows
    // leave no code from 0 to 128 out. A new code must therefore go in exactly one row, and a code
    // above 128 also needs the loop bound raised.
    juce::Array<int> seen;
    for (const auto& row : rows)
        for (auto code : row.codes)
        {
            SCOPED_TRACE (code);
            EXPECT_FALSE (seen.contains (code)) << "listed twice";
            seen.add (code);
            EXPECT_EQ (EffectEditorContent::reactionForCode (code), row.reaction);
        }

    for (int code = 0; code <= 128; ++code)
        EXPECT_TRUE (seen.contains (code)) << code << " is in no row";
}

//==============================================================================
TEST_F (EditorPanel, ShowsTheDelayWithItsPagesAndTheUnitsValues)
{
    connectAndSettle();
    show (delay);

    auto& e = editor();
    EXPECT_EQ (e.getCurrentBlock(), delay);
    EXPECT_EQ (e.getBlockName()->getText(), "Delay 1");
    EXPECT_TRUE (e.getBlockIcon()->isVisible());
    EXPECT_TRUE (e.getTypeDropDown()->isVisible());
    EXPECT_EQ (e.getTypeDropDown()->paramId, 0);
    EXPECT_TRUE (e.getLibraryDropDown()->isVisible());

    ASSERT_NE (e.getCurrentVariant(), nullptr);
    const int pages = e.getCurrentVariant()->pages.size();
    // At most eight tabs are shown: a variant with ten pages shows eight, and one with three pages
    // shows three.
    EXPECT_EQ (e.countVisibleTabs(), juce::jmin (8, pages));
    EXPECT_EQ (e.getTab (0)->getLabel (0).text, "Delay");
    EXPECT_TRUE (e.getTab (0)->getToggleState());
    EXPECT_TRUE (e.isPageBackgroundShown());

    const auto* page = e.getCurrentPage();
    ASSERT_NE (page, nullptr);
    // One widget is built for each parameter control and each mixer control of the page, so the
    // counts must match.
    EXPECT_EQ ((int) e.getPageWidgets().size(), page->parameterControls.size() + page->mixerControls.size());

    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    const auto value = modelValue (delay, 2);
    // Only the first word of the unit's text is compared, so anything the readout shows after the
    // first space is ignored.
    EXPECT_TRUE (time->getReadout()->getText().startsWith (value.text.upToFirstOccurrenceOf (" ", false, false)))
        << time->getReadout()->getText() << " / " << value.text;

    auto* model = pageWidget<DropDownLargeList> (0);
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->getDeviceValue(), modelValue (delay, 0).value);
    EXPECT_NE (e.getHighlightedWidget(), nullptr) << "the first control that is not a label";

    // The dashed frame marks where the arrow keys go: drawn while the editor holds them, not once they are gone.
    ASSERT_NE (content->getGrid(), nullptr);
    // The grid takes the focus first so the frame is seen absent while the editor lacks the keys,
    // then present once the highlighted widget grabs them.
    content->getGrid()->setWantsKeyboardFocus (true);
    content->getGrid()->grabKeyboardFocus();
    EXPECT_FALSE (e.isHighlightFrameShown());
    ParamControlUtilities::componentOf (e.getHighlightedWidget())->grabKeyboardFocus();
    EXPECT_TRUE (e.isHighlightFrameShown());
    // The picture of the window is saved for the showcase, and the expectation fails if it cannot
    // be written.
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (*window), "-editor-delay"));
}

} // namespace
} // namespace zr4::test
