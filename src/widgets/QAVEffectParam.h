#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The contract by which a widget is bound to one parameter of the unit and reports what the user did.

    A widget never talks to the unit. When the user acts on it, it stores an event code under its lock and
    posts one asynchronous change message; its owner reads the code and the value and builds the request.
    Codes set before the message is delivered reach the owner as one callback that sees the last code. When
    the unit reports a value, the owner calls updateFromDevice().

    The event codes are the EventCode names; owners compare getEventCode() with them.

    Owners and binders configure a widget by setting the public members, then call the matching notification
    (applyDisplayOptions(), modifierChanged() ...).

    Thread: message thread; the event code is guarded by its own lock.
*/
class QAVEffectParam : public virtual juce::ChangeBroadcaster
{
public:
    /** Shift, Ctrl and Alt as one combination; it matches when all three equal the keys held. */
    struct KeyCombination
    {
        bool shift, ctrl, alt;

        bool matches (juce::ModifierKeys keys) const noexcept
        {
            return shift == keys.isShiftDown() && ctrl == keys.isCtrlDown() && alt == keys.isAltDown();
        }
    };

    /** What the user did. The numbers are shared by every widget of the kit and every owner that reads them. */
    enum EventCode
    {
        entryCancelledEvent = 0,
        selectedEvent = 1,          // clicked, or focused by a click or Tab
        toggledEvent = 2,           // a toggle or painted button was clicked
        modifierRequestedEvent = 3, // right click or M on a widget that may take a modifier
        valueChangedEvent = 4,      // drag, wheel, click, the drop-down's Up and Down buttons
        stepUpEvent = 5,            // a wheel notch or arrow key; see stepEventCode()
        largeStepUpEvent = 6,
        stepDownEvent = 7,
        largeStepDownEvent = 8,
        doubleClickedEvent = 9, // with doubleClickKeys held
        textCommittedEvent = 10,
        secondaryActionEvent = 11 // the knob's Global Mix button, the drop-down's Plus menu
    };

    /** The parameter id of a widget bound to no parameter (a page tab, a picture). */
    static constexpr std::uint16_t noParamId = 0xffff;

    QAVEffectParam();
    ~QAVEffectParam() override;

    /** Stores the code under the lock, then posts the change message (nothing when nobody listens). */
    void setEventCode (int code);

    /** The last code, read under the lock; reading does not clear it. */
    int getEventCode() const;

    /** Sets the unit code and its text from the unit table (empty for a code the table lacks), calling
        unitTextChanged(); nothing when the code is the current one. */
    void setUnitType (int code);

    /** Appends the id unless it is already there. */
    void addAttachedId (std::int16_t id);

    /** The step event code for one wheel notch or arrow key: the large step when largeStep is set, flipped
        while fineKeys are held. */
    int stepEventCode (bool up) const;

    /** Of the four step codes, those that step up. */
    static bool isUpStep (int code) noexcept { return code == stepUpEvent || code == largeStepUpEvent; }

    /** Of the four step codes, those in the large step size. */
    static bool isLargeStep (int code) noexcept { return code == largeStepUpEvent || code == largeStepDownEvent; }

    /** The device value of a normalised position 0..1: 0 to maxContinuousValue, or a step index for a stepped parameter
        (valueKind 1 with limits), never past its last step. */
    int deviceValueForNorm (float norm) const;

    //==============================================================================
    /** The widget's current value as text, where it has one; empty otherwise. */
    virtual void getExtraText (juce::String& text);
    virtual void endTextEdit() {}
    virtual bool isTextEditing() { return false; }
    virtual int getDeviceValue() { return 0; }
    virtual std::int16_t getAuxValue() { return 0; }
    virtual float getFloatValue() { return 0.0f; }
    virtual void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText);
    virtual void setAuxState (std::int16_t) {}
    virtual void modifierChanged() {}
    virtual void unitTextChanged() {}
    virtual void applyDisplayOptions() {}
    virtual void modifierAssignableChanged() {}
    virtual void reverseWheelChanged() {}

    //==============================================================================
    KeyCombination modeSwapKeys{ false, false, true };
    KeyCombination fineKeys{ false, true, false };
    KeyCombination doubleClickKeys{ false, false, false };

    std::uint16_t blockId = 0;
    std::uint16_t paramId = noParamId;
    int valueKind = 0;
    std::uint16_t modifierParamId = noParamId;
    bool modifierAssignable = false;
    bool modifierAttached = false;
    bool sendsControlChange = false;
    std::uint16_t controlChangeNumber = 0;
    bool hasLayoutId = false;
    std::uint16_t layoutId = 0;
    juce::String unitText;
    int unitType = 0;
    bool clampEntry = false;
    float displayMin = 0.0f;
    float displayMax = 0.0f;
    juce::Array<std::int16_t> attachedIds;
    float enabledAlpha = 1.0f;
    float disabledAlpha = 0.6f;
    bool reverseWheel = false;
    int largeStep = 0;
    bool holdPosition = false;

private:
    int eventCode = 0;
    juce::CriticalSection lock;
};
} // namespace zr4
