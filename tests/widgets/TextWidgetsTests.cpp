/*
 * Tests for the two text widgets, each built by a small factory and driven by direct calls to its
 * mouse, key and wheel handlers rather than through a real window. Readout tests check the shown
 * text, the open editor's text and the codes a CodeListener collects. The readout's
 * click-elsewhere rule depends on elapsed time, and a ManualClock lets those tests set that time
 * step by step. Label tests check state colours, size and painted pixels, using snapshots from the
 * shared widget test support.
 */
#include "link/MillisecondClock.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Every readout test starts from one made here, so cases differ only in what each test sets
// afterwards.
std::unique_ptr<VyrFxReadout> makeReadout()
{
    return std::make_unique<VyrFxReadout> (0, 0, 80, 20, "field", juce::Image(), nullptr, 12.0f, juce::Colours::white,
                                           33, juce::Rectangle<int>());
}

void pressKey (VyrFxReadout& readout, int key)
{
    // The readout sees the key first, with its editor as the origin; only if it declines does the
    // editor get the key, as happens when a key reaches a focused editor.
    if (! readout.keyPressed (juce::KeyPress (key), &readout.getEditor()))
        readout.getEditor().keyPressed (juce::KeyPress (key));
}

TEST (VyrFxReadout, AppendsTheUnitUnlessTheTextHoldsIt)
{
    struct Case
    {
        const char* unit;
        const char* given;
        const char* shown;
    };
    // The unit is added after one space; text that already ends in the unit is left alone, and an
    // empty unit adds nothing.
    const Case cases[] = {
        { "ms", "12.5", "12.5 ms" },
        { "ms", "12.5 ms", "12.5 ms" },
        { "", "12.5", "12.5" },
        { "Q", "3", "3 Q" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.unit) + " " + c.given);
        auto readout = makeReadout();
        readout->setUnitText (c.unit);
        readout->updateFromDevice (0, 0, c.given);
        EXPECT_EQ (readout->getText(), c.shown);
    }
}

TEST (VyrFxReadout, UnknownUnitNameKeepsTheNumberFilterAsItWas)
{
    auto readout = makeReadout();
    readout->setUnitText ("ms");
    // A known unit name sets the unit type, and the filter then strips " ms" and leaves the
    // number.
    EXPECT_EQ (readout->unitType, 4);
    EXPECT_EQ (readout->filterText ("12.5 ms"), "12.5");

    auto plain = makeReadout();
    // An unknown name is kept as text, but the filter stays as before and returns the input whole.
    plain->setUnitText ("furlongs");
    EXPECT_EQ (plain->unitText, "furlongs");
    EXPECT_EQ (plain->filterText ("12.5 furlongs"), "12.5 furlongs") << "has-unit stays off";
    EXPECT_EQ (readout->filterText ("Off"), "Off") << "no digits: the text itself";
}

TEST (VyrFxReadout, EditorOpensOnTheShownNumber)
{
    auto withUnit = makeReadout();
    withUnit->setUnitText ("ms");
    withUnit->setText ("12.5");
    CodeListener listener (*withUnit);
    // A click opens the editor on the number alone and reports code 1.
    withUnit->mouseDown (mouseAt (*withUnit));
    ASSERT_TRUE (withUnit->isEditing());
    EXPECT_TRUE (withUnit->isTextEditing());
    EXPECT_EQ (withUnit->getEditor().getText(), "12.5");
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 });
    EXPECT_FLOAT_EQ (withUnit->getFloatValue(), 12.5f);

    auto withoutUnit = makeReadout();
    withoutUnit->setText ("12.5 ms");
    // With no unit set, the editor gets the shown text unchanged, unit word included.
    withoutUnit->openTextEditor();
    EXPECT_EQ (withoutUnit->getEditor().getText(), "12.5 ms");
}

TEST (VyrFxReadout, ClickDoesNothingWhenNotEditableOrDisabled)
{
    auto fixed = makeReadout();
    // Neither a fixed readout nor a disabled one opens an editor on a click, and neither reports a
    // code.
    fixed->editable = false;
    CodeListener fixedListener (*fixed);
    fixed->mouseDown (mouseAt (*fixed));
    EXPECT_FALSE (fixed->isEditing());
    EXPECT_TRUE (fixedListener.deliver().empty());

    auto disabled = makeReadout();
    disabled->setEnabled (false);
    disabled->mouseDown (mouseAt (*disabled));
    EXPECT_FALSE (disabled->isEditing());
}

TEST (VyrFxReadout, ReturnCommitsValidTextOnly)
{
    struct Case
    {
        const char* what;
        bool numeric, allowSign, clamp;
        const char* typed;
        bool committed;
        const char* result; // shown text when committed, editor text otherwise
    };
    // The range is 0 to 10, starting at "5". "25" clamps to "10"; "-3" with a sign allowed clamps
    // to "0", but without one it is rejected; "7.50" clamps to "7.5", the shortest form. Rejected
    // text keeps the editor open, leaves "5" shown and reports nothing; an accepted commit reports
    // code 10.
    const Case cases[] = {
        { "above range is clamped", true, false, true, "25", true, "10" },
        { "below range is clamped", true, true, true, "-3", true, "0" },
        { "sign not allowed", true, false, true, "-3", false, "-3" },
        { "second point", true, true, false, "1.2.3", false, "1.2.3" },
        { "unclamped keeps the value", true, true, false, "25", true, "25" },
        { "clamp writes the shortest form", true, false, true, "7.50", true, "7.5" },
        { "empty is no number", true, false, false, "", false, "" },
        { "text readout takes anything", false, false, false, "Hello", true, "Hello" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto readout = makeReadout();
        readout->numeric = c.numeric;
        readout->allowSign = c.allowSign;
        readout->clamp = c.clamp;
        readout->minimum = 0.0f;
        readout->maximum = 10.0f;
        readout->setText ("5");
        CodeListener listener (*readout);

        readout->openTextEditor();
        readout->getEditor().setText (c.typed);
        // Return goes through pressKey, so the test covers the readout's own handling and, failing
        // that, the editor's.
        pressKey (*readout, juce::KeyPress::returnKey);

        EXPECT_EQ (readout->isEditing(), ! c.committed);
        if (c.committed)
        {
            EXPECT_EQ (readout->getText(), c.result);
            EXPECT_EQ (listener.deliver(), std::vector<int>{ 10 });
        }
        else
        {
            EXPECT_EQ (readout->getText(), "5");
            EXPECT_EQ (readout->getEditor().getText(), c.result);
            EXPECT_TRUE (listener.deliver().empty());
        }
    }
}

TEST (VyrFxReadout, EscapeCancelsAndCanHideTheReadout)
{
    auto readout = makeReadout();
    readout->setVisible (true);
    readout->hideAfterEditing = true;
    readout->setText ("5");
    CodeListener listener (*readout);

    readout->openTextEditor();
    readout->getEditor().setText ("9");
    pressKey (*readout, juce::KeyPress::escapeKey);

    // Escape throws away "9", restores "5" and reports code 0; with hideAfterEditing set it also
    // hides the readout.
    EXPECT_FALSE (readout->isEditing());
    EXPECT_EQ (readout->getText(), "5");
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 0 });
    EXPECT_FALSE (readout->isVisible());
}

TEST (VyrFxReadout, WheelStepsTheNumberWhileEditing)
{
    struct Case
    {
        const char* what;
        bool reverse;
        const char* start;
        float deltaY;
        const char* result;
    };
    // Each wheel move of 0.5 steps the number by one: 9 becomes 10, and 10 stays at 10 because
    // clamping holds it at the maximum. A reversed wheel turns up into down, giving 8, and text
    // that is not a number is left as is.
    const Case cases[] = {
        { "up to the maximum", false, "9", 0.5f, "10" },
        { "stays at the maximum", false, "10", 0.5f, "10" },
        { "down", false, "9", -0.5f, "8" },
        { "reversed wheel", true, "9", 0.5f, "8" },
        { "not a number", false, "Off", 0.5f, "Off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component parent;
        auto readout = makeReadout();
        parent.addAndMakeVisible (*readout);
        readout->numeric = true;
        readout->clamp = true;
        readout->maximum = 10.0f;
        readout->wheelSteps = true;
        readout->reverseWheel = c.reverse;

        readout->openTextEditor();
        readout->getEditor().setText (c.start);
        juce::MouseWheelDetails wheel{ 0.0f, c.deltaY, false, false, false };
        readout->mouseWheelMove (mouseAt (*readout), wheel);
        EXPECT_EQ (readout->getEditor().getText(), c.result);
        readout->endTextEdit();
    }
}

TEST (VyrFxReadout, ClickElsewhereCommitsOnlyAfterTenMilliseconds)
{
    ManualClock clock;
    juce::Component window, other;
    window.setBounds (0, 0, 200, 100);
    other.setBounds (100, 0, 50, 20);
    auto readout = makeReadout();
    window.addAndMakeVisible (*readout);
    window.addAndMakeVisible (other);
    readout->setText ("5");
    CodeListener listener (*readout);

    readout->mouseDown (mouseAt (*readout));
    readout->getEditor().setText ("7");
    listener.deliver();

    // At exactly 10 ms after the opening click, a click elsewhere is still treated as that same
    // click and changes nothing.
    clock.advance (10);
    readout->mouseDown (mouseAt (other));
    EXPECT_TRUE (readout->isEditing()) << "the click that opened it, seen again";

    // A click landing on the editor never ends editing, whatever the time.
    readout->mouseDown (mouseAt (readout->getEditor()));
    EXPECT_TRUE (readout->isEditing()) << "clicks in the editor are the editor's";

    // At 11 ms the click elsewhere commits "7", and the codes are 1 from opening and 10 from the
    // commit.
    clock.advance (1);
    readout->mouseDown (mouseAt (other));
    EXPECT_FALSE (readout->isEditing());
    EXPECT_EQ (readout->getText(), "7");
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 1, 10 }));
}

TEST (VyrFxReadout, ClickElsewhereDropsInvalidTextOrWhenNotCommitting)
{
    ManualClock clock;
    juce::Component window, other;
    auto readout = makeReadout();
    window.addAndMakeVisible (*readout);
    window.addAndMakeVisible (other);
    readout->numeric = true;
    readout->setText ("5");
    CodeListener listener (*readout);

    // Both ways drop the typed text after the 10 ms window has passed: with commit on, "x" is no
    // number and is dropped; with it off, even the valid "7" is dropped. "5" stays shown and no
    // code is reported in either case.
    for (const bool commits : { true, false })
    {
        readout->commitOnClickElsewhere = commits;
        readout->openTextEditor();
        readout->getEditor().setText (commits ? "x" : "7");
        clock.advance (50);
        readout->mouseDown (mouseAt (other));
        EXPECT_FALSE (readout->isEditing());
        EXPECT_EQ (readout->getText(), "5");
    }
    EXPECT_TRUE (listener.deliver().empty());
}

//==============================================================================
std::unique_ptr<QAVLabelComponent> makeLabel (const char* text, int justification)
{
    // Builds a 100 by 20 label with the given text and justification value, passed straight
    // through.
    return std::make_unique<QAVLabelComponent> (nullptr, 0, 0, 100, 20, "label", text, "", 12.0f, juce::Colours::white,
                                                justification);
}

TEST (QAVLabelComponent, StateColoursFollowSelectionAndHover)
{
    auto label = makeLabel ("Gain", 36);
    // Six distinct colours, so every check names exactly which state's colour is in effect.
    const juce::Colour nT (0xff000001), nB (0xff000002), sT (0xff000003), sB (0xff000004), oT (0xff000005),
        oB (0xff000006);
    label->setStateColours (nT, nB, sT, sB, oT, oB);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), nT);

    label->mouseEnter (mouseAt (*label));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), oT);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), oB);

    // Selection is applied only by the explicit applyStateColours call, and it wins even while the
    // mouse is over the label.
    label->selected = true;
    label->applyStateColours();
    EXPECT_EQ (label->findColour (juce::Label::textColourId), sT) << "selection wins over hover";

    label->selected = false;
    label->mouseExit (mouseAt (*label));
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), nB);

    label->setEnabled (false);
    // While disabled, entering the label keeps the normal colours.
    label->mouseEnter (mouseAt (*label));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), nT) << "no hover while disabled";
}

TEST (QAVLabelComponent, ReportsClicksOnlyWhenClickable)
{
    auto label = makeLabel ("Gain", 36);
    CodeListener listener (*label);
    // A click is reported as code 1 only once clickable is set.
    label->mouseDown (mouseAt (*label));
    EXPECT_TRUE (listener.deliver().empty());

    label->clickable = true;
    label->mouseDown (mouseAt (*label));
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 });
}

TEST (QAVLabelComponent, FitsItsWidthToTheText)
{
    auto label = makeLabel ("Gain", 36);
    label->setTopLeftPosition (5, 6);
    label->fitWidthToText();
    // The width is the font's width of the text with three spaces added, rounded; the top-left
    // corner stays at (5, 6) and the height stays 20.
    EXPECT_EQ (label->getWidth(), juce::roundToInt (label->getFont().getStringWidthFloat ("Gain   ")));
    EXPECT_EQ (label->getBounds().getTopLeft(), juce::Point<int> (5, 6));
    EXPECT_EQ (label->getHeight(), 20);
}

TEST (QAVLabelComponent, GroupLinesFrameOnlyCentredText)
{
    // Of the two justification values, only 12 gets group lines drawn.
    for (const int justification : { 12, 1 })
    {
        SCOPED_TRACE (justification);
        auto label = makeLabel ("Mix", justification);
        label->groupLines = true;
        label->groupLinesColour = juce::Colours::red;
        label->groupLinesWidth = 2.0f;
        const auto image = snapshot (*label);
        // Two red pixels, one on the left edge at mid-height and one a little inside near the top,
        // must both show for the lines to count as drawn.
        const bool drawn = image.getPixelAt (0, 15).getRed() > 128 && image.getPixelAt (5, 10).getRed() > 128;
        EXPECT_EQ (drawn, justification == 12);
    }
}

TEST (QAVLabelComponent, DisabledTextIsDimmed)
{
    struct Case
    {
        bool enabled, dim;
        int minInk, maxInk;
    };
    // Ink is the strongest pixel in the snapshot: enabled text reaches 250 to 255; disabled and
    // dimmed text falls to 120 to 135; disabled with dimming off stays at full strength.
    for (const auto c : { Case{ true, true, 250, 255 }, Case{ false, true, 120, 135 }, Case{ false, false, 250, 255 } })
    {
        auto label = makeLabel ("MMMM", 36);
        label->setEnabled (c.enabled);
        label->dimWhenDisabled = c.dim;
        const auto ink = strongestInk (snapshot (*label));
        EXPECT_GE (ink, c.minInk);
        EXPECT_LE (ink, c.maxInk);
    }
}

TEST (QAVLabelComponent, RestrictsWhatItsEditorAccepts)
{
    // Exposed only makes the protected editor factory callable from the test.
    struct Exposed : QAVLabelComponent
    {
        using QAVLabelComponent::createEditorComponent;
        using QAVLabelComponent::QAVLabelComponent;
    };
    Exposed label (nullptr, 0, 0, 100, 20, "preset", "A1", "", 12.0f, juce::Colours::white, 36);
    label.inputRestricted = true;
    label.maximumLength = 2;
    label.allowedCharacters = "AB12";

    std::unique_ptr<juce::TextEditor> editor (label.createEditorComponent());
    // Of "A9B2C", 9 and C are not in "AB12", leaving "AB2", and the two-character limit leaves
    // "AB".
    editor->insertTextAtCaret ("A9B2C");
    EXPECT_EQ (editor->getText(), "AB");
}
} // namespace
} // namespace zr4
