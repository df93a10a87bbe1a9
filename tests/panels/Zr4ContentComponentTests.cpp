/*
 * Exercises the main content component through the shell fixture. One window size becomes a single
 * scale shared by the content, the look-and-feel and the window. The tests check which overlay is
 * named as the visible dialog, and that the preset menu follows every overlay shown or hidden.
 * They check where the bubble gets its style with and without a skin, and that the preset engine's
 * pointers are cleared once the window is destroyed. The last test checks that closing the window
 * leaves no noted focus behind.
 */
#include "app/MenuTestSupport.h"
#include "app/ShellTestSupport.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserChooserDlg.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/PausedCommContent.h"
#include "panels/SequencerContent.h"
#include "panels/TunerContent.h"
#include "panels/Zr4MenuBarModel.h"
#include "preferences/PreferencesDialogContent.h"
#include "support/FocusAtTeardown.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVProgressBar.h"

namespace zr4::test
{
namespace
{
using MainContent = ShellTest;

TEST_F (MainContent, ScalesEveryPanelByItsWidth)
{
    // At 2048 pixels wide the expected scale is 2.0, and the progress bar's expected 256, 1246,
    // 1536 and 40 are 128, 623, 768 and 20 doubled.
    content->setSize (2048, 1294);

    EXPECT_DOUBLE_EQ (content->getScale(), 2.0);
    EXPECT_DOUBLE_EQ (lookAndFeel.scaleFactor, 2.0);
    EXPECT_EQ (content->getProgressBar()->getBounds(), juce::Rectangle<int> (256, 1246, 1536, 40));
    // The control unit is enlarged by a pure scale transform, so a local width of 1024 spans the
    // full 2048 in its parent.
    EXPECT_EQ (content->getControlUnit()->getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (content->getControlUnit()->getBoundsInParent().getWidth(), 2048);
    EXPECT_DOUBLE_EQ (window->getContentScale(), 2.0);
}

TEST_F (MainContent, NamesTheFirstVisibleOverlay)
{
    EXPECT_EQ (content->getVisibleDialog(), nullptr);

    content->getPausedOverlay()->setVisible (true);
    EXPECT_EQ (content->getVisibleDialog(), nullptr) << "the paused overlay is not a dialog";

    // With both the tuner and the preferences shown, the preferences must be named, so the lookup
    // order decides which of several open overlays is reported.
    content->getTuner()->setVisible (true);
    content->getPreferences()->setVisible (true);
    EXPECT_EQ (content->getVisibleDialog(), content->getPreferences()) << "preferences come before the tuner";

    content->getSequencer()->setVisible (true);
    // Closing with the sequencer open hides it and leaves 2 as its result, a value this test pins.
    content->closeVisibleDialogs();
    EXPECT_EQ (content->getVisibleDialog(), nullptr);
    EXPECT_EQ (content->getSequencer()->getResult(), 2);
}

TEST_F (MainContent, TheMenusFollowEveryOverlayShownOrHidden)
{
    // The menu is read only after connecting and letting the shell go idle, so the plain "Clear
    // Preset" entry is there before any overlay changes it.
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    auto& menuBar = content->getControlUnit()->getMenuBarModel();
    // Describes the first menu of the bar afresh on each call, so every check sees the menu as it
    // stands at that moment.
    const auto presetMenu = [&menuBar]
    { return describeMenu (menuBar.getMenuForIndex (0, menuBar.getMenuBarNames()[0])); };
    ASSERT_TRUE (presetMenu().contains ("Clear Preset"));

    // However an overlay comes and goes (its own keys and buttons, a click outside it, another one taking its place),
    // it shows and hides.
    const std::pair<const char*, juce::Component*> overlays[] = {
        { "preset list", content->getPresetList() },
        { "modifier dialog", content->getModifierDialog() },
        { "preferences", content->getPreferences() },
        { "tuner", content->getTuner() },
        { "library name dialog", content->getBlockLibNameDialog() },
        { "preset manager", content->getPresetManager() },
        { "sequencer", content->getSequencer() },
        { "disk browser", content->getDiskBrowser() },
    };
    // Each overlay is shown and hidden in turn, and the entry must switch to "(off)" and back each
    // time.
    for (const auto& [what, overlay] : overlays)
    {
        SCOPED_TRACE (what);
        overlay->setVisible (true);
        EXPECT_TRUE (presetMenu().contains ("Clear Preset (off)")) << "the menu kept the states of no overlay";
        overlay->setVisible (false);
        EXPECT_TRUE (presetMenu().contains ("Clear Preset")) << "the menu kept the states of the overlay gone";
    }
}

TEST_F (MainContent, TheBubbleTakesItsLookFromTheSkin)
{
    // The fixture's skin sets a 3000 ms pop time and a 14-point font.
    EXPECT_EQ (content->getBubbleStyle().popTimeMs, 3000);
    EXPECT_FLOAT_EQ (content->getBubbleStyle().fontSize, 14.0f);

    content->showPauseRefusedBubble();
    EXPECT_TRUE (content->getBubble().isVisible());

    ShellServices bare;
    // Built with a null skin, the component falls back to a 2000 ms pop time, a 12-point font and
    // opaque black text on opaque white.
    Zr4ContentComponent withoutSkin (nullptr, bare);
    EXPECT_EQ (withoutSkin.getBubbleStyle().popTimeMs, 2000);
    EXPECT_FLOAT_EQ (withoutSkin.getBubbleStyle().fontSize, 12.0f);
    EXPECT_EQ (withoutSkin.getBubbleStyle().textColour, juce::Colour (0xff000000));
    EXPECT_EQ (withoutSkin.getBubbleStyle().backgroundColour, juce::Colour (0xffffffff));
}

TEST_F (MainContent, GivesTheEngineItsProgressBarForItsLife)
{
    // Destroying the window must null both pointers, so the engine keeps none into components that
    // are gone.
    EXPECT_EQ (presets->progressBar, content->getProgressBar());
    EXPECT_EQ (presets->busyCursor, &QavLookAndFeel::defaultBusyCursor());
    window.reset();
    EXPECT_EQ (presets->progressBar, nullptr);
    EXPECT_EQ (presets->busyCursor, nullptr);
}

TEST_F (MainContent, ClosingTheWindowLeavesTheFocusOnNoPartThatGoes)
{
    // Each case names a focus target and builds it lazily, since the second case must open the
    // disk browser before its Browse button can take focus.
    struct Case
    {
        const char* what;
        std::function<juce::Component*()> focus;
    };

    const Case cases[] = {
        { "a panel", [this]() -> juce::Component* { return content->getGrid(); } },
        { "the browse dialog's Browse button, the dialog open",
          [this]() -> juce::Component*
          {
              content->getDiskBrowser()->open ({}, 0, {}, true, false);
              return content->getDiskBrowser()->getBrowseButton();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh window is built for each case, because the previous pass destroyed it.
        build (5);
        auto* focused = c.focus();
        // Nothing inside the window has the focus until the display has given the window its input focus.
        ASSERT_TRUE (waitUntil (
            [focused]
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                focused->grabKeyboardFocus();
                return focused->hasKeyboardFocus (false);
            }));

        // The watch is set on the content just before the window goes; anything it notes is joined
        // into the failure message.
        FocusAtTeardown watch (*content);
        window.reset();
        EXPECT_TRUE (watch.getNoted().isEmpty()) << watch.getNoted().joinIntoString ("\n");
    }
}
} // namespace
} // namespace zr4::test
