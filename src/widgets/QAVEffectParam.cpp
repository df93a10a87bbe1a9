/*
 * Holds the state shared by parameter widgets: an event code that widgets set and owners read, the
 * unit type and its text, and attached ids. Helpers turn a step or a normalised position into the
 * unit's event codes and values. setEventCode stores the code under the lock and then sends a
 * change message, so a listener that calls getEventCode sees the new code.
 */
#include "widgets/QAVEffectParam.h"

#include "link/ProtocolTables.h"

#include <algorithm>

namespace zr4
{
QAVEffectParam::QAVEffectParam() = default;

QAVEffectParam::~QAVEffectParam() = default;

void QAVEffectParam::setEventCode (int code)
{
    {
        const juce::ScopedLock sl (lock);
        eventCode = code;
    }
    sendChangeMessage();
}

int QAVEffectParam::getEventCode() const
{
    const juce::ScopedLock sl (lock);
    return eventCode;
}

void QAVEffectParam::setUnitType (int code)
{
    // Setting the same code again skips the name lookup and unitTextChanged.
    if (code == unitType)
        return;

    unitType = code;
    unitText = nameForCode (unitNames, code);
    unitTextChanged();
}

void QAVEffectParam::addAttachedId (std::int16_t id)
{
    attachedIds.addIfNotAlreadyThere (id);
}

int QAVEffectParam::stepEventCode (bool up) const
{
    // largeStep chooses the default step size and the fine keys invert it, e.g. largeStep 0 with
    // the fine keys held gives a large step.
    auto large = largeStep != 0;
    if (fineKeys.matches (juce::ModifierKeys::currentModifiers))
        large = ! large;

    if (up)
        return large ? largeStepUpEvent : stepUpEvent;
    return large ? largeStepDownEvent : stepDownEvent;
}

int QAVEffectParam::deviceValueForNorm (float norm) const
{
    // Norm scales over maxContinuousValue unless the value kind is 1 with a display range. A range
    // of -5..5 gives 11 steps, and norm 1.0 rounds to 11, which is clamped to 10. A range of 1..4
    // with norm 0.5 gives 1 + 2 + 0.5, truncated to 3.
    if (valueKind != 1 || (displayMin == 0.0f && displayMax == 0.0f))
        return (int) (norm * (float) maxContinuousValue);

    const float steps = displayMax - displayMin + 1.0f;
    const float r = steps * norm;

    // The rounding puts full scale one past the last step; the unit would refuse that index. Limits given the
    // wrong way round still give an index between them rather than an undefined clamp.
    const auto within = [] (int value, int a, int b) { return std::clamp (value, std::min (a, b), std::max (a, b)); };
    if (displayMin < 0.0f)
        return within ((int) (r + 0.5f), 0, (int) steps - 1);

    return within ((int) (displayMin + r + 0.5f), (int) displayMin, (int) displayMax);
}

void QAVEffectParam::getExtraText (juce::String& text)
{
    text = juce::String();
}

void QAVEffectParam::updateFromDevice (std::uint16_t, std::uint16_t, const juce::String&) {}
} // namespace zr4
