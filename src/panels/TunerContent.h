#pragma once

#include "panels/DirectMessageQueue.h"
#include "skin/DisplayImageCache.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

namespace zr4
{
class QAVDrawableButton;
class SkinManager;
class SysExRequest;
class Z5MidiProcessing;

//==============================================================================
/**
    The overlay dialog that shows the unit's tuner: the detected note, the string number and a cents scale with
    flat and sharp markers. Opening it switches the unit's tuner display on (control change 15, value 127) and
    closing it switches it off again (value 1), whichever way it is closed; while it is shown, the main window's
    tick hands it the tuner readings the unit sends (pollTunerData).

    The content creates it once, hidden, and keeps it; command 1301 opens it. Its look comes from the skin section
    "TunerDialog": the dialog covers the background picture, and a click outside the dialog box (dlgBounds) closes
    it. The result (1 shown, 2 closed) is kept under a lock of its own and announced by an asynchronous change
    message.

    The two control changes go to the MIDI layer through a DirectMessageQueue, which lets go of one settled
    request per tick. A request still held by the transport when the dialog goes away (the program quits with the
    tuner open) is handed over to the transport: the unit still gets the message and nothing is left dangling.

    Thread: message thread.
*/
class TunerContent final : public juce::Component,
                           public QAVResizableComponent,
                           public juce::Button::Listener,
                           public juce::ChangeBroadcaster
{
public:
    enum Result
    {
        resultNone = 0,
        resultShown = 1,
        resultClosed = 2
    };

    static constexpr int showValue = 127, hideValue = 1;
    static constexpr int inTune = 63;

    /** Reads the skin; its bounds take the background picture's size. Either argument may be null: without the
        MIDI layer nothing is sent or read. Hidden. */
    TunerContent (SkinManager* skin, Z5MidiProcessing* midi);
    ~TunerContent() override;

    /** Stores the channel (1 to 16), switches the unit's tuner display on, clears the reading and shows the
        dialog with the keyboard focus. */
    void showTuner (int midiChannel);

    /** Switches the unit's tuner display off on the stored channel and hides the dialog. */
    void closeTuner();

    /** Every tick: while shown and communication runs, takes a new reading, repainting only what it changes;
        then lets go of at most one settled request. */
    void pollTunerData();

    int getResult() const;
    int getTunerChannel() const noexcept { return midiChannel; }

    /** The texts the dialog shows. */
    const juce::String& getNoteText() const noexcept { return noteText; }
    const juce::String& getStringText() const noexcept { return stringText; }
    int getCentsPosition() const noexcept { return centsPosition; }

    /** Requests still waiting for the transport. */
    int getNumQueuedMessages() const noexcept { return messages.size(); }

    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    juce::Rectangle<int> getDialogBounds() const noexcept { return dlgBounds; }

    /** "A" to "Ab" for 0 to 11, "1" to "6" for 0 to 5; an index outside the table gives an empty text. */
    static juce::String noteName (int index);
    static juce::String stringName (int index);

    /** What the cents scale shows for a position (0 to 127, 63 in tune). */
    struct CentsDisplay
    {
        juce::Rectangle<int> bar; // the centre box for 63, else the one lit bar
        bool centre = false;      // the bar is the centre box
        bool flat = false, sharp = false;
    };

    CentsDisplay centsDisplay (int position) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;
    void applyScale (bool apply) override;

private:
    struct TextBox
    {
        juce::Rectangle<int> bounds;
        std::optional<juce::Font> font;
        juce::Colour colour{ 0xffffff00 };
        float fontSize = 12.0f;
    };

    void loadSkin();
    void showReading (int note, int string, int cents);
    static void readTextBox (SkinManager* skin, const juce::XmlElement& e, const juce::String& prefix, TextBox& box);
    void sendControlChange (int value);
    void setResult (int code);
    static void drawText (juce::Graphics& g, const juce::String& text, const TextBox& box, int justification);
    static juce::Path markerPath (const std::array<juce::Point<int>, 4>& corners);

    SkinManager* skin;
    Z5MidiProcessing* midi;

    DirectMessageQueue messages;
    int midiChannel = 1;

    int positionX = 0, positionY = 0;
    int backgroundWidth = 0, backgroundHeight = 0;
    juce::Rectangle<int> dlgBounds;

    int noteIndex = 0, stringIndex = 0, centsPosition = 0;

    juce::Image background;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    juce::String titleText;
    TextBox titleBox;
    juce::String noteText;
    TextBox noteBox;
    juce::String stringText;
    TextBox stringBox;

    juce::Rectangle<int> centerBoxBounds;
    juce::Colour centerBoxColor{ 0xffffff00 };
    int centY = 0, centWidth = 0, centHeight = 0;
    std::array<juce::Point<int>, 4> flatMarker{}; // top left, bottom left, top right, bottom right
    juce::Colour flatColor{ 0 };
    std::array<juce::Point<int>, 4> sharpMarker{};
    juce::Colour sharpColor{ 0 };
    int xSpacingBetweenCents = 0;
    juce::Colour centColor{ 0xffffff00 };

    std::unique_ptr<QAVDrawableButton> closeButton;

    juce::CriticalSection resultLock;
    int result = resultNone;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerContent)
};
} // namespace zr4
