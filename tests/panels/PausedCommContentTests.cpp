/*
 * Tests the overlay shown while communication with the unit is paused. The overlay reads its
 * bounds, colours and font from the skin's "PauseCommunicationMode" section when it is
 * constructed, and falls back to fixed colours and empty bounds when that section is absent. A
 * click inside the box or the Space key resumes by invoking command 1404 through a
 * juce::ApplicationCommandManager; the fixture registers PauseCommandCounter as that manager's
 * first target so each invocation can be counted once the message loop has delivered it. The last
 * test drives the whole window, pausing with F8 and resuming through the overlay.
 */
#include "panels/PausedCommContent.h"

#include "app/ShellTestSupport.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4::test
{
namespace
{
/** Counts what reaches command 1404 through the command manager. */
struct PauseCommandCounter final : public juce::ApplicationCommandTarget
{
    // Returning nullptr ends the target chain, so a command this counter does not take goes
    // nowhere else.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    // Only 1404 is listed, so registerAllCommandsForTarget registers that one command and nothing
    // else.
    void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (1404); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Pause Communications", "", "Tools", 0);
        info.commandID = id;
    }
    bool perform (const InvocationInfo& info) override
    {
        // Only command 1404 is counted; any other ID reaching perform leaves the count unchanged.
        invocations += info.commandID == 1404 ? 1 : 0;
        // Returning true reports the command as handled.
        return true;
    }

    int invocations = 0;
};

class PausedOverlay : public ::testing::Test
{
protected:
    // The skin is loaded and the language texts are set before any overlay is built, because the
    // overlay reads both in its constructor. The counter is made the first target so that
    // invocations routed by the manager reach it.
    PausedOverlay()
    {
        EXPECT_TRUE (BuiltInSkin::load (skin).wasOk());
        texts.textKeys = textKeys;
        texts.defaultTexts = defaultTexts;
        commands.registerAllCommandsForTarget (&counter);
        commands.setFirstCommandTarget (&counter);
    }

    // The counter is declared after the manager, so it is destroyed first; clearing the first
    // target here keeps the manager from holding a pointer to a destroyed counter while it is torn
    // down.
    ~PausedOverlay() override { commands.setFirstCommandTarget (nullptr); }

    // Dereferences without a check, so it relies on the built-in skin having this section. Tests
    // edit its attributes and then construct a new overlay, since the overlay reads them only at
    // construction.
    juce::XmlElement& section() { return *skin::findChild (skin.getSkinRoot(), "PauseCommunicationMode"); }

    /** Delivers the asynchronous invocations, then the count of them. */
    int invocations()
    {
        // Invocations reach the counter through the message loop, so running it for 20 ms lets any
        // pending ones arrive before the count is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return counter.invocations;
    }

    SkinManager skin;
    LanguageStore texts;
    juce::ApplicationCommandManager commands;
    PauseCommandCounter counter;
};

TEST_F (PausedOverlay, TakesItsLookFromTheSkin)
{
    PausedCommContent overlay (&skin, &texts);

    // Box centred in the overlay: x = (1024 - 744) / 2 = 140.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1024, 647));
    EXPECT_EQ (overlay.getBoxBounds(), juce::Rectangle<int> (140, 204, 744, 240)) << "centred: 203.5 rounds to 204";
    EXPECT_EQ (overlay.getBackgroundColour(), juce::Colour (0xb8000000));
    EXPECT_EQ (overlay.getBoxColour(), juce::Colour (0xf22f3440));
    EXPECT_EQ (overlay.getTextColour(), juce::Colour (0xffffb547));
    EXPECT_TRUE (overlay.hasTextFont());
    EXPECT_FALSE (overlay.isVisible());

    // A skin manager with nothing loaded has no section, so every value below is the overlay's own
    // fallback.
    SkinManager empty;
    PausedCommContent bare (&empty, &texts);
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int>()) << "no section: no bounds";
    EXPECT_EQ (bare.getBackgroundColour(), juce::Colour (0xff000000));
    EXPECT_EQ (bare.getBoxColour(), juce::Colour (0xff808080));
    EXPECT_EQ (bare.getTextColour(), juce::Colour (0xffffff00));
}

// With an overlay 646 high, centring gives y = (646 - 240) / 2 = 203 exactly. A box with any
// nonzero x or y keeps its place, and an empty box stays empty.
TEST_F (PausedOverlay, CentresOnlyABoxPlacedAtTheOrigin)
{
    struct Case
    {
        const char *overlay, *box;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "0,0,1024,646", "0,0,744,240", { 140, 203, 744, 240 } },
        { "0,0,1024,646", "10,0,744,240", { 10, 0, 744, 240 } },
        { "0,0,1024,646", "0,12,744,240", { 0, 12, 744, 240 } },
        { "0,0,1024,646", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.overlay) + " " + c.box);
        section().setAttribute ("backgroudBounds", c.overlay);
        section().setAttribute ("dlgBounds", c.box);
        PausedCommContent overlay (&skin, &texts);
        EXPECT_EQ (overlay.getBoxBounds(), c.expected);
    }
}

TEST_F (PausedOverlay, OnlyTheBoxAndTheSpaceBarResume)
{
    PausedCommContent overlay (&skin, &texts);
    // The click lands on the box's top-left corner, yet nothing is counted because no manager has
    // been given to the overlay.
    overlay.mouseDown (testing::mouseAt (overlay, { 140.0f, 204.0f }));
    EXPECT_EQ (invocations(), 0) << "no command manager yet";

    overlay.setCommandManager (&commands);
    const auto box = overlay.getBoxBounds();
    struct Case
    {
        juce::Point<int> where;
        int resumes;
    };
    // The box includes its top-left pixel and excludes its right and bottom edges, so only the
    // pixel at bottom-right minus (1, 1) is the last one inside it.
    const Case cases[] = {
        { box.getTopLeft(), 1 },
        { box.getTopLeft().translated (-1, 0), 0 },
        { box.getTopLeft().translated (0, -1), 0 },
        { box.getBottomRight().translated (-1, -1), 1 },
        { box.getBottomRight().translated (0, -1), 0 },
        { box.getBottomRight().translated (-1, 0), 0 },
        { { 5, 5 }, 0 },
    };

    // The counter is never reset, so the expected total accumulates over the cases.
    int expected = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where.toString());
        overlay.mouseDown (testing::mouseAt (overlay, c.where.toFloat()));
        expected += c.resumes;
        EXPECT_EQ (invocations(), expected);
    }

    // Return is left to other handlers; Space is consumed and adds one resume.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (invocations(), expected + 1);
}

TEST_F (PausedOverlay, PaintsTheTextsInTheDefaultFontWithoutASkinTypeface)
{
    // With no textFont attribute the overlay has no skin typeface and must paint its texts in the
    // default font.
    section().removeAttribute ("textFont");
    PausedCommContent overlay (&skin, &texts);
    overlay.setVisible (true);
    EXPECT_FALSE (overlay.hasTextFont());

    const auto box = overlay.getBoxBounds();
    // The top fifth of the box (48 of its 240 rows) is trimmed off before counting pixels with a
    // high red channel and a low blue one.
    const auto image = testing::snapshot (overlay).getClippedImage (box.withTrimmedTop (box.getHeight() / 5));
    int amber = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            amber += image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getBlue() < 120 ? 1 : 0;
    EXPECT_GT (amber, 50) << "the texts are drawn in the text colour";
}

//==============================================================================
using PausedOverlayInTheWindow = ShellTest;

TEST_F (PausedOverlayInTheWindow, ShowsWhilePausedAndOnlyTheBoxOrSpaceResumes)
{
    // F8 goes through the window's key mappings; the assertion after the tick confirms that it
    // paused communication.
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    ASSERT_TRUE (commands.getKeyMappings()->keyPressed (juce::KeyPress (juce::KeyPress::F8Key), window.get()));
    tick();

    auto* overlay = content->getPausedOverlay();
    ASSERT_TRUE (midi->isCommunicationPaused());
    EXPECT_TRUE (overlay->isVisible());
    // Focus makes Space reach the overlay rather than the command Space is otherwise bound to.
    EXPECT_TRUE (overlay->getWantsKeyboardFocus()) << "so Space reaches it, not the bypass command";
    testing::saveShowcase (testing::snapshot (*window), "-paused");

    // Resuming goes through the command manager asynchronously, so each action is followed by a
    // dispatch run and then a shell tick, and only after both is the pause state checked.
    const auto deliver = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); };
    overlay->mouseDown (testing::mouseAt (*overlay, { 20.0f, 20.0f }));
    deliver();
    tick();
    EXPECT_TRUE (midi->isCommunicationPaused()) << "a click on the dimmed area does nothing";

    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    deliver();
    tick();
    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_FALSE (overlay->isVisible());

    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    ASSERT_TRUE (commands.getKeyMappings()->keyPressed (juce::KeyPress (juce::KeyPress::F8Key), window.get()));
    tick();
    ASSERT_TRUE (overlay->isVisible());
    // After pausing again, a click at the box's centre must resume just as Space did.
    overlay->mouseDown (testing::mouseAt (*overlay, overlay->getBoxBounds().getCentre().toFloat()));
    deliver();
    tick();
    EXPECT_FALSE (midi->isCommunicationPaused()) << "a click on the box resumes";
    EXPECT_FALSE (overlay->isVisible());
}
} // namespace
} // namespace zr4::test
