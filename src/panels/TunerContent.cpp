/*
 * Drives the tuner overlay. showTuner sends the unit a control change and resets the reading.
 * pollTunerData takes each new reading from the MIDI layer for showReading, which repaints only
 * what changed. closeTuner sends the hide value. The skin section sets the background, the text
 * boxes, the centre box, the cent bars and the four-corner flat and sharp markers; paint turns the
 * stored note, string and cent position into those shapes. Open and close store a result under a
 * lock and broadcast a change.
 */
#include "panels/TunerContent.h"

#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
namespace
{
// The needle's offset from inTune is clamped to this many bars on either side of the centre box.
constexpr int maxCentsSteps = 50;
constexpr int flatLimit = 61, sharpLimit = 65; // both markers light from 61 to 65

juce::Point<int> point (const juce::XmlElement& e, juce::StringRef attribute)
{
    // A marker corner is read as a rectangle attribute, and only its position is kept.
    return skin::rectangle (e, attribute).getPosition();
}
} // namespace

TunerContent::TunerContent (SkinManager* skinStore, Z5MidiProcessing* midiLayer)
    : skin (skinStore)
    , midi (midiLayer)
    , messages (midiLayer)
{
    loadSkin();
    // The size follows the background image when the skin gives one, otherwise the members'
    // initial sizes.
    setSize (backgroundWidth, backgroundHeight);
    setVisible (false);
}

// Quitting closes the tuner just before the window goes: the queue hands the last control change, still held
// by the transport, over to it, so the unit's tuner display still goes off.
TunerContent::~TunerContent() = default;

//==============================================================================
void TunerContent::loadSkin()
{
    auto* section = skin::findChild (skin != nullptr ? skin->getSkinRoot() : nullptr, "TunerDialog");
    if (section == nullptr)
        return;

    const auto& e = *section;
    if (skin::isGiven (e, "background"))
    {
        background = skin::image (e, "background");
        backgroundWidth = background.getWidth();
        backgroundHeight = background.getHeight();
    }

    positionX = skin::integer (e, "positionX");
    positionY = skin::integer (e, "positionY");
    if (skin::isGiven (e, "dlgBounds"))
        dlgBounds = skin::rectangle (e, "dlgBounds");
    if (skin::isGiven (e, "titleBarBounds"))
        titleBox.bounds = skin::rectangle (e, "titleBarBounds");

    // The font is taken only when a typeface is named; otherwise drawText falls back to a plain
    // font of titleFontSize.
    titleBox.fontSize = (float) skin::real (e, "titleFontSize");
    if (const auto typeface = e.getStringAttribute ("titleFont"); typeface.isNotEmpty())
        titleBox.font = skin::font (skin, typeface, titleBox.fontSize);
    titleBox.colour = skin::colour (e, "titleFontColor");
    titleText = e.getStringAttribute ("titleString");

    readTextBox (skin, e, "noteBox", noteBox);
    readTextBox (skin, e, "stringBox", stringBox);

    if (skin::isGiven (e, "centerBoxBounds"))
        centerBoxBounds = skin::rectangle (e, "centerBoxBounds");
    centerBoxColor = skin::colour (e, "centerBoxColor");
    xSpacingBetweenCents = skin::integer (e, "xSpacingBetweenCents");
    centY = skin::integer (e, "centY");
    centWidth = skin::integer (e, "centWidth");
    centHeight = skin::integer (e, "centHeight");
    centColor = skin::colour (e, "centColor");

    // In this order the corners fill index 0 top left, 1 bottom left, 2 top right and 3 bottom
    // right; markerPath relies on that order.
    const char* const corners[] = { "TopLeft", "BtmLeft", "TopRight", "BtmRight" };
    for (size_t i = 0; i < 4; ++i)
    {
        flatMarker[i] = point (e, juce::String ("flatMarker") + corners[i]);
        sharpMarker[i] = point (e, juce::String ("sharpMarker") + corners[i]);
    }
    flatColor = skin::colour (e, "flatColor");
    sharpColor = skin::colour (e, "sharpColor");

    if (auto* widget = skin::findWidget (section, "Close"))
    {
        closeButton = createDrawableButtonFromSkin (skin, widget, "Close", this, false);
        if (closeButton != nullptr)
            addAndMakeVisible (*closeButton);
    }
}

void TunerContent::readTextBox (SkinManager* skinStore, const juce::XmlElement& e, const juce::String& prefix,
                                TextBox& box)
{
    // Bounds keep their initial value when the skin names none; the colour is read either way.
    if (skin::isGiven (e, prefix + "Bounds"))
        box.bounds = skin::rectangle (e, prefix + "Bounds");

    box.fontSize = (float) skin::real (e, prefix + "FontSize");
    if (const auto typeface = e.getStringAttribute (prefix + "Font"); typeface.isNotEmpty())
        box.font = skin::font (skinStore, typeface, box.fontSize);
    box.colour = skin::colour (e, prefix + "FontColor");
}

//==============================================================================
void TunerContent::showTuner (int channel)
{
    JUCE_ASSERT_MESSAGE_THREAD

    midiChannel = channel;
    sendControlChange (showValue);

    // The previous session's reading is cleared, so no note or string shows until a new reading
    // arrives.
    noteIndex = stringIndex = centsPosition = 0;
    noteText.clear();
    stringText.clear();

    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        grabKeyboardFocus();
    repaint();

    setResult (resultShown);
}

void TunerContent::closeTuner()
{
    JUCE_ASSERT_MESSAGE_THREAD

    sendControlChange (hideValue);
    setVisible (false);
    setWantsKeyboardFocus (false);
    setResult (resultClosed);
}

void TunerContent::sendControlChange (int value)
{
    if (midi == nullptr)
        return;

    messages.sendControlChange (midiChannel, tunerDisplayController, value);
}

void TunerContent::pollTunerData()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // A reading that arrives while hidden or paused stays in the mailbox until a poll takes it: the display
    // freezes during a pause and resumes with the next reading.
    TunerRecord record;
    // takeTunerData comes last in the condition, so nothing is taken while any earlier check
    // fails.
    if (midi != nullptr && ! midi->isCommunicationPaused() && isVisible() && midi->takeTunerData (record))
        showReading ((int) record.values[0], (int) record.values[1], (int) record.values[2]);

    // Neither answer matters to the tuner: a settled switch is just let go of.
    messages.checkFront ({}, {});
}

void TunerContent::showReading (int note, int string, int cents)
{
    // The texts and bar shown before are kept to compare against and, for the bar, to erase the
    // old one.
    const auto noteBefore = noteText, stringBefore = stringText;
    const auto shownBefore = centsDisplay (centsPosition);

    noteIndex = note;
    stringIndex = string;
    centsPosition = cents;
    noteText = noteName (noteIndex);
    stringText = stringName (stringIndex);

    // The unit sends a reading every 100 ms, mostly the one before: the dialog covers the window, so a full
    // repaint would redraw every panel beneath it. Only the needle, the markers and a changed text are redrawn.
    if (noteText != noteBefore)
        repaint (VyrFxReadout::textReach (noteBox.bounds, noteBox.fontSize));
    if (stringText != stringBefore)
        repaint (VyrFxReadout::textReach (stringBox.bounds, stringBox.fontSize));

    const auto shown = centsDisplay (centsPosition);
    if (shown.bar != shownBefore.bar || shown.centre != shownBefore.centre)
    {
        // Both bars are repainted: the old area to erase it, the new one to draw it.
        repaint (shownBefore.bar);
        repaint (shown.bar);
    }
    if (shown.flat != shownBefore.flat)
        repaint (markerPath (flatMarker).getBounds().getSmallestIntegerContainer().expanded (1));
    if (shown.sharp != shownBefore.sharp)
        repaint (markerPath (sharpMarker).getBounds().getSmallestIntegerContainer().expanded (1));
}

//==============================================================================
int TunerContent::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

void TunerContent::setResult (int code)
{
    {
        const juce::ScopedLock sl (resultLock);
        result = code;
    }

    sendChangeMessage();
}

juce::String TunerContent::noteName (int index)
{
    static const char* const names[] = { "A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab" };
    // Index 0 is A and the names rise by semitone; anything outside 0 to 11 gives an empty text,
    // which paint skips.
    return index >= 0 && index < (int) std::size (names) ? names[index] : "";
}

juce::String TunerContent::stringName (int index)
{
    // Indices 0 to 5 show as strings 1 to 6; other values give an empty text.
    return index >= 0 && index < 6 ? juce::String (index + 1) : juce::String();
}

TunerContent::CentsDisplay TunerContent::centsDisplay (int position) const
{
    CentsDisplay shown;
    const int d = juce::jlimit (-maxCentsSteps, maxCentsSteps, position - inTune);
    // With the centre box at x 100 and width 20, centWidth 4 and spacing 2: d = 1 gives x = 120 +
    // 0 + 2 = 122, and d = 2 gives 120 + 4 + 4 = 128. d = -1 gives 100 - 6 = 94, a bar that ends 2
    // pixels before the box.
    if (d == 0)
    {
        shown.bar = centerBoxBounds;
        shown.centre = true;
    }
    else
    {
        // The bars stand outside the centre box, d steps from its nearer edge.
        const int x = d > 0 ? centerBoxBounds.getRight() + (d - 1) * centWidth + d * xSpacingBetweenCents
                            : centerBoxBounds.getX() + d * (centWidth + xSpacingBetweenCents);
        shown.bar = { x, centY, centWidth, centHeight };
    }

    // The flat marker lights at 65 and below and the sharp at 61 and above, so a reading of 63
    // lights both and 70 lights only the sharp.
    shown.flat = position <= sharpLimit;
    shown.sharp = position >= flatLimit;
    return shown;
}

juce::Path TunerContent::markerPath (const std::array<juce::Point<int>, 4>& corners)
{
    juce::Path path;
    // The corners are joined top left, top right, bottom right, bottom left, so the outline runs
    // round the shape instead of crossing itself.
    path.startNewSubPath (corners[0].toFloat()); // top left
    path.lineTo (corners[2].toFloat());          // top right
    path.lineTo (corners[3].toFloat());          // bottom right
    path.lineTo (corners[1].toFloat());          // bottom left
    path.closeSubPath();
    return path;
}

//==============================================================================
void TunerContent::drawText (juce::Graphics& g, const juce::String& text, const TextBox& box, int justification)
{
    // A skin font is resized to the box's size; without one a default font of that size is used.
    g.setFont (box.font.has_value() ? box.font->withHeight (box.fontSize) : juce::Font (box.fontSize));
    g.setColour (box.colour);
    g.drawText (text, box.bounds, juce::Justification (justification), true);
}

void TunerContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    if (background.isValid())
        displayImages.drawAt (g, background, positionX, positionY);

    if (titleText.isNotEmpty())
        drawText (g, titleText, titleBox, juce::Justification::centred);
    if (noteText.isNotEmpty())
        drawText (g, noteText, noteBox, juce::Justification::centredLeft);
    if (stringText.isNotEmpty())
        drawText (g, stringText, stringBox, juce::Justification::centred);

    const auto shown = centsDisplay (centsPosition);
    // The centre box takes its own colour when in tune; an offset bar takes the cent colour.
    g.setColour (shown.centre ? centerBoxColor : centColor);
    g.fillRect (shown.bar);

    const auto fillMarker = [&g] (bool lit, const std::array<juce::Point<int>, 4>& corners, juce::Colour colour)
    {
        const auto path = markerPath (corners);
        // An unlit marker, or one whose corners enclose no area, draws nothing.
        if (! lit || path.getBounds().isEmpty())
            return;

        g.setColour (colour);
        g.fillPath (path);
    };
    fillMarker (shown.flat, flatMarker, flatColor);
    fillMarker (shown.sharp, sharpMarker, sharpColor);
}

bool TunerContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    closeTuner();
    return true;
}

void TunerContent::mouseDown (const juce::MouseEvent& e)
{
    // A click outside dlgBounds, in this component's coordinates, closes the tuner; a click inside
    // does nothing.
    if (! dlgBounds.contains (e.getPosition()))
        closeTuner();
}

void TunerContent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        closeTuner();
}

void TunerContent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    passScaleTo ({ closeButton.get() }, false);
}
} // namespace zr4
