// The menus' "a dialog is visible" gate in the running shell, against what the window shows: keys typed through the
// main window's peer, as the window system delivers them, a millisecond apart, while the unit answers in its own time.

#include "app/CommandTestSupport.h"
#include "app/MenuTestSupport.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/Zr4MenuBarModel.h"
#include "widgets/HeldKeys.h"
#include "widgets/PresetListContent.h"

#include <functional>

namespace zr4::test
{
namespace
{
class DialogGateInTheShell : public CommandFixture<EditorPanel>
{
protected:
    void SetUp() override
    {
        connectAndSettle();

        // The user clicks the Delay tile, whose grid takes the keys.
        clickGridTile (delay);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_EQ (editor().getCurrentEffectId(), delay);
        grid().grabKeyboardFocus();
        runMessagesKeepingTheKeys ([this] { return grid().hasKeyboardFocus (false); });
        ASSERT_TRUE (grid().hasKeyboardFocus (false));
    }

    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        HeldKeys::drop();
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }
    Zr4MenuBarModel& menuBar() { return content->getControlUnit()->getMenuBarModel(); }

    /** The key pressed then released, as the window system delivers it; then a millisecond of the window's messages. */
    void type (const juce::KeyPress& key)
    {
        peer().handleKeyUpOrDown (true);
        peer().handleKeyPress (key);
        peer().handleKeyUpOrDown (false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    /** The menu as the bar builds it when the user opens it. */
    juce::StringArray openMenu (int index)
    {
        return describeMenu (menuBar().getMenuForIndex (index, menuBar().getMenuBarNames()[index]));
    }
};

//==============================================================================
TEST_F (DialogGateInTheShell, XThenPWhileTheToggleRunsThenEscapeLeavesTheMenusEnabled)
{
    const juce::KeyPress x ('x', {}, 'x'), p ('p', {}, 'p'), escape (juce::KeyPress::escapeKey);
    auto& list = *content->getPresetList();

    // Toggle X/Y, then Show Preset List while the toggle's request still runs: the unit answers it with the list up,
    // and its done code has the menus built with the list's states.
    type (x);
    type (p);
    ASSERT_NE (presets->getMachine (NamedRequest::setXY).running, 0) << "the toggle's request has ended already";
    ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
    runMessagesKeepingTheKeys ([&list] { return list.isShowing(); });
    ASSERT_TRUE (list.isShowing());
    ASSERT_TRUE (openMenu (0).contains ("Clear Preset (off)")) << "the list gates the menus while it shows";

    type (escape);
    runMessagesKeepingTheKeys ([&list] { return ! list.isVisible(); });
    ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
    ASSERT_EQ (content->getVisibleDialog(), nullptr);

    for (const auto& [menu, item] :
         { std::pair (0, "Clear Preset"), std::pair (1, "Toggle X/Y"), std::pair (2, "Export As Text/") })
        EXPECT_TRUE (openMenu (menu).contains (item)) << openMenu (menu).joinIntoString ("\n");
}
} // namespace
} // namespace zr4::test
