/*
 * Tests the tuner dialog against the built-in skin and a virtual unit whose transport passes run
 * only when the test calls processIo. Showing the dialog on a channel sends control change 15 with
 * value 127 on that channel, and each way of closing it sends value 1. Readings are taken from the
 * transport's mailbox only while the dialog is shown and communication is not paused. Further
 * tests cover the note and string names, how a cents value maps onto the bar scale, what is
 * painted and repainted, and what becomes of requests that are still queued when the dialog is
 * destroyed. A final test opens the dialog with Ctrl+T in the full window.
 */
#include "panels/TunerContent.h"

#include "app/ShellTestSupport.h"
#include "link/MillisecondClock.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "support/UnitRig.h"
#include "support/WaitUntil.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zr4::test
{
namespace
{
//==============================================================================
/**
    The tuner over the shipped skin and the virtual unit (model 5) behind the real transport, whose passes the
    test runs by hand (pump), so a control change stays queued until the test lets it go.
*/
class TunerDialog : public ::testing::Test, protected UnitLink
{
protected:
    TunerDialog()
    {
        if (! skin.isSkinLoaded())
        {
            EXPECT_TRUE (BuiltInSkin::load (skin).wasOk());
        }

        // The ports open with passes left to the test, and the tuner is built only afterwards
        // because it is handed the running transport.
        create (quickOptions());
        EXPECT_TRUE (openPorts (Passes::byTheTest));
        tuner = std::make_unique<TunerContent> (&skin, midi.get());
    }

    ~TunerDialog() override
    {
        // The tuner is destroyed before the link stops, because destroying it hands any request
        // still queued over to the transport.
        tuner.reset();
        stop();
    }

    /** Transport passes until the unit has received count control changes, then a few more so the last one
        settles. */
    void pumpUntilControlChanges (size_t count)
    {
        EXPECT_TRUE (waitUntil (
            [&]
            {
                midi->processIo();
                return (size_t) controlChanges().size() >= count;
            }));
        for (int i = 0; i < 3; ++i)
            midi->processIo();
    }

    /** The control changes the unit received, as "CC channel controller value". */
    juce::StringArray controlChanges() const
    {
        juce::StringArray got;
        // Of the unit's log, only entries with a negative function code are kept as control
        // changes.
        for (const auto& entry : unit->getLog())
            if (entry.functionCode < 0)
                got.add (entry.describe());
        return got;
    }

    /** Polls (one request settles per tick) until the dialog holds no request. */
    void drain()
    {
        // At most five polls are made, enough for the show and close requests each test leaves
        // behind, since each poll settles one request.
        for (int i = 0; i < 5 && tuner->getNumQueuedMessages() > 0; ++i)
            tuner->pollTunerData();
    }

    /** Returns once the transport has taken in everything the unit sent so far. */
    void flushUnitSide() { ASSERT_TRUE (UnitLink::flushUnitSide()); }

    ManualClock clock{ 5000 };
    ScopedActiveModelByte restoreModel{ 5 };
    SkinManager skin;
    std::unique_ptr<TunerContent> tuner;
};

//==============================================================================
TEST_F (TunerDialog, TakesItsSizeAndCloseButtonFromTheSkin)
{
    // Size and close button come from the skin, and the button must lie within the dialog's own
    // box.
    EXPECT_EQ (tuner->getBounds(), juce::Rectangle<int> (0, 0, 1024, 647));
    EXPECT_FALSE (tuner->isVisible());
    ASSERT_NE (tuner->getCloseButton(), nullptr);
    EXPECT_TRUE (tuner->getDialogBounds().contains (tuner->getCloseButton()->getBounds()));

    SkinManager empty;
    // Without a skin section the dialog has no size and no close button is created.
    TunerContent bare (&empty, midi.get());
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int>()) << "no section: no size";
    EXPECT_EQ (bare.getCloseButton(), nullptr);
}

TEST_F (TunerDialog, EveryWayOfClosingSwitchesTheUnitsTunerOff)
{
    struct Case
    {
        const char* what;
        std::function<void (TunerContent&)> close;
    };
    const Case cases[] = {
        { "Escape", [] (TunerContent& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "close button", [] (TunerContent& t) { t.buttonClicked (t.getCloseButton()); } },
        { "click outside the dialog",
          [] (TunerContent& t) {
              t.mouseDown (
                  testing::mouseAt (t, t.getDialogBounds().getTopLeft().toFloat() - juce::Point<float> (1.0f, 0.0f)));
          } },
        { "the content closing every dialog", [] (TunerContent& t) { t.closeTuner(); } },
    };

    // Each case adds a switch-on and a switch-off, so after k cases 2k changes have been sent, and
    // index sent - 1 is always the latest one.
    size_t sent = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Channel 3 here becomes the channel of both control changes checked below.
        tuner->showTuner (3);
        EXPECT_TRUE (tuner->isVisible());
        EXPECT_EQ (tuner->getResult(), TunerContent::resultShown);
        pumpUntilControlChanges (++sent);
        EXPECT_EQ (controlChanges()[(int) sent - 1], "CC 3 15 127");

        EXPECT_FALSE (tuner->keyPressed (juce::KeyPress ('a'))) << "other keys are not the dialog's";
        // The dialog's centre is inside it, unlike the "click outside" case, which uses one pixel
        // to the left of its top-left corner.
        tuner->mouseDown (testing::mouseAt (*tuner, tuner->getDialogBounds().getCentre().toFloat()));
        EXPECT_TRUE (tuner->isVisible()) << "a click inside the dialog does nothing";

        c.close (*tuner);
        EXPECT_FALSE (tuner->isVisible());
        EXPECT_EQ (tuner->getResult(), TunerContent::resultClosed);
        pumpUntilControlChanges (++sent);
        EXPECT_EQ (controlChanges()[(int) sent - 1], "CC 3 15 1");
        // The unit's own state confirms the tuner display is off, not just the message log.
        EXPECT_FALSE (unit->read ([] (const VirtualUnitEngine& e) { return e.isTunerShown(); }));

        drain();
        EXPECT_EQ (tuner->getNumQueuedMessages(), 0) << "settled requests are deleted, one per tick";
    }
}

TEST_F (TunerDialog, ShowsTheReadingOnlyWhileShownAndCommunicationRuns)
{
    tuner->showTuner (1);
    pumpUntilControlChanges (1);

    // Note index 3 shows as "C", string index 1 as "2", and 70 is above the centre value 63, so
    // the sharp side is lit.
    unit->setTunerReading (3, 1, 70);
    flushUnitSide();
    tuner->pollTunerData();
    EXPECT_EQ (tuner->getNoteText(), "C");
    EXPECT_EQ (tuner->getStringText(), "2");
    EXPECT_EQ (tuner->getCentsPosition(), 70);
    const auto shown = tuner->centsDisplay (tuner->getCentsPosition());
    EXPECT_TRUE (shown.sharp && ! shown.flat) << "the sharp side";

    // Paused: the display freezes, and the reading waits in the mailbox for the resume.
    midi->setCommunicationPaused (true);
    // Taken after the resume, note 5 shows as "D" and string 2 as "3".
    unit->setTunerReading (5, 2, 63);
    flushUnitSide();
    tuner->pollTunerData();
    EXPECT_EQ (tuner->getNoteText(), "C");

    midi->setCommunicationPaused (false);
    tuner->pollTunerData();
    EXPECT_EQ (tuner->getNoteText(), "D");
    EXPECT_EQ (tuner->getStringText(), "3");
    EXPECT_EQ (tuner->getCentsPosition(), 63);

    // Hidden: nothing is taken.
    tuner->closeTuner();
    // Closed before this reading arrives, so the poll leaves the display as it was.
    unit->setTunerReading (7, 0, 10);
    flushUnitSide();
    tuner->pollTunerData();
    EXPECT_EQ (tuner->getNoteText(), "D");
    TunerRecord waiting;
    // The take succeeds because the hidden dialog never consumed the reading.
    EXPECT_TRUE (midi->takeTunerData (waiting)) << "the reading stays in the mailbox";
}

TEST (TunerNames, NotesAndStringsByIndex)
{
    const juce::StringArray notes{ "A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab" };
    for (int i = 0; i < notes.size(); ++i)
        EXPECT_EQ (TunerContent::noteName (i), notes[i]);
    // Indexes outside 0..11 give an empty name.
    EXPECT_EQ (TunerContent::noteName (12), "") << "12 or more shows no note";
    EXPECT_EQ (TunerContent::noteName (-1), "");

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (TunerContent::stringName (i), juce::String (i + 1));
    EXPECT_EQ (TunerContent::stringName (6), "");
}

TEST_F (TunerDialog, TheCentsScaleLightsOneBarAndTheMarkersOfItsSide)
{
    // The shipped skin: centre box 506,352 12 x 36; bars 3 x 36 at y 352, 1 apart.
    struct Case
    {
        int cents;
        juce::Rectangle<int> bar;
        bool centre, flat, sharp;
    };
    // Each bar is 4 px from the next (3 wide, 1 apart). Below the centre, x = 506 - 4 * (63 -
    // cents), e.g. 60 gives 494. Above it, x = 519 + 4 * (cents - 64), e.g. 66 gives 527. At most
    // 50 bars on either side: 0 gives 306 and 127 gives 715. The flat marker is lit up to 65 and
    // the sharp one from 62, so both are lit from 62 to 65.
    const Case cases[] = {
        { 0, { 306, 352, 3, 36 }, false, true, false }, // 63 below: clamped to 50 bars
        { 60, { 494, 352, 3, 36 }, false, true, false },
        { 62, { 502, 352, 3, 36 }, false, true, true },
        { 63, { 506, 352, 12, 36 }, true, true, true },
        { 65, { 523, 352, 3, 36 }, false, true, true },
        { 66, { 527, 352, 3, 36 }, false, false, true },
        { 127, { 715, 352, 3, 36 }, false, false, true }, // 64 above: clamped to 50 bars
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cents);
        const auto shown = tuner->centsDisplay (c.cents);
        EXPECT_EQ (shown.bar, c.bar);
        EXPECT_EQ (shown.centre, c.centre);
        EXPECT_EQ (shown.flat, c.flat);
        EXPECT_EQ (shown.sharp, c.sharp);
    }
}

TEST_F (TunerDialog, PaintsTheNoteTheBarAndTheLitMarkers)
{
    tuner->showTuner (1);
    // Without these passes the unit would not send readings, and the poll below would find the
    // mailbox empty.
    pumpUntilControlChanges (1); // the unit sends readings only once its tuner display is on
    unit->setTunerReading (3, 1, 70);
    flushUnitSide();
    tuner->pollTunerData();

    const auto image = testing::snapshot (*tuner);
    // Cents 70 is bar 70 - 64 = 6 above the centre, at x = 519 + 6 * 4; the extra 1 moves the
    // probe into the 3-px bar. Row 370 lies within its 352..388 span.
    EXPECT_TRUE (testing::pixelIs (image, 519 + 6 * 4 + 1, 370, juce::Colour (0xffffb547))) << "bar 7, amber";
    EXPECT_TRUE (testing::pixelIs (image, 556, 432, juce::Colour (0xffff5a5f))) << "the sharp marker";
    EXPECT_FALSE (testing::pixelIs (image, 468, 432, juce::Colour (0xffff5a5f))) << "not the flat one";
    testing::saveShowcase (image, "-tuner");
}

// The dialog covers the whole window, so a reading that repainted all of it would redraw every panel beneath: each
// reading repaints what it changes, and every pixel it changes.
TEST_F (TunerDialog, AReadingRepaintsOnlyWhatItChanges)
{
    tuner->showTuner (1);
    pumpUntilControlChanges (1);

    struct Case
    {
        const char* what;
        int note, string, cents;
        double largestShare; // of the dialog's area
    };
    const Case cases[] = {
        { "a first reading: note, string, needle and marker", 3, 1, 70, 0.08 },
        { "the same reading again", 3, 1, 70, 0.0 },
        { "the needle a step up", 3, 1, 71, 0.01 },
        { "the needle into the centre, both markers lit", 3, 1, 63, 0.02 },
        { "the needle far flat, the sharp marker out", 3, 1, 20, 0.02 },
        { "another note", 7, 1, 20, 0.03 },
        { "another string", 7, 4, 20, 0.03 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        unit->setTunerReading (c.note, c.string, c.cents);
        flushUnitSide();
        // A stale pixel is one the poll changed outside the regions it repainted; the share limits
        // how much of the dialog those regions cover.
        const auto outcome = testing::repaintOf (*tuner, [this] { tuner->pollTunerData(); });
        EXPECT_EQ (outcome.stalePixels, 0);
        EXPECT_LE (outcome.shareOf (*tuner), c.largestShare);
    }
}

//==============================================================================
TEST_F (TunerDialog, GoneWhileItsControlChangeIsQueuedTheUnitStillGetsIt)
{
    tuner->showTuner (2);
    pumpUntilControlChanges (1);
    // This switch-off stays queued because no transport pass runs before the reset.
    tuner->closeTuner(); // the switch-off waits for the next pass

    tuner.reset();
    // The switch-on had settled and was deleted; the unsent switch-off passes to the transport,
    // which keeps it after the dialog is gone.
    EXPECT_EQ (midi->getNumAdoptedRequests(), 1) << "the settled switch-on was deleted, the switch-off handed over";

    pumpUntilControlChanges (2);
    EXPECT_EQ (controlChanges()[1], "CC 2 15 1");
    // Once the pass has sent it, the transport frees the adopted request.
    EXPECT_EQ (midi->getNumAdoptedRequests(), 0) << "freed once the transport let go of them";
}

TEST_F (TunerDialog, GoneAfterItsRequestsSettledLeavesNothingBehind)
{
    tuner->showTuner (2);
    tuner->closeTuner();
    // Both changes are sent before the reset, so nothing is left for the transport to adopt.
    pumpUntilControlChanges (2);

    tuner.reset();
    EXPECT_EQ (midi->getNumAdoptedRequests(), 0);
}

//==============================================================================
using TunerInTheWindow = ShellTest;

TEST_F (TunerInTheWindow, CtrlTOpensItAndTheTickShowsTheUnitsReadingUntilItCloses)
{
    connect();
    // Both sides are idle before the key press, so the checks below see only the tuner's traffic.
    ASSERT_TRUE (tickUntil ([this] { return isIdle() && target->isIdle(); }));
    const auto tunerShown = [this]
    { return unit->read ([] (const VirtualUnitEngine& e) { return e.isTunerShown(); }); };

    ASSERT_TRUE (commands.getKeyMappings()->keyPressed (juce::KeyPress ('t', juce::ModifierKeys::ctrlModifier, 0),
                                                        window.get()));
    auto* tuner = content->getTuner();
    EXPECT_TRUE (tuner->isVisible());
    // The channel comes from the settings rather than a value the test chooses.
    EXPECT_EQ (tuner->getTunerChannel(), (int) settings->midiChannel) << "the unit listens on its channel";
    ASSERT_TRUE (tickUntilArrived (tunerShown));

    unit->setTunerReading (3, 1, 70);
    ASSERT_TRUE (tickUntilArrived ([&] { return tuner->getNoteText() == "C"; }))
        << "after the unit's own first reading";
    EXPECT_EQ (tuner->getStringText(), "2");
    EXPECT_TRUE (tuner->centsDisplay (tuner->getCentsPosition()).sharp);

    EXPECT_TRUE (tuner->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (tickUntilArrived ([&] { return ! tunerShown(); }));
    // After the unit confirms its tuner is off, a further reading and two ticks must leave the
    // note unchanged.
    unit->setTunerReading (5, 2, 63);
    tick();
    tick();
    EXPECT_EQ (tuner->getNoteText(), "C") << "no reading follows once it is closed";
    EXPECT_FALSE (tuner->isVisible());
}
} // namespace
} // namespace zr4::test
