#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    What the unit says about one parameter of an effect type: the five words of its GET_PARAM_INFO reply and
    the value labels of its GET_PARAM_STRINGS reply.
*/
struct ParamDefinition
{
    /** Bits 4 to 7 of the kind word. Kind 1 is stepped: its widget range is the unscaled minimum and
        maximum; every other kind scales them. */
    int valueKind() const noexcept { return (int) ((kindWord >> 4) & 0x0f); }

    /** One parameter record of the definitions cache; false on a short read or a failed write. */
    bool read (juce::InputStream& in);
    bool write (juce::OutputStream& out) const;

    std::int16_t paramId = 0;
    std::uint32_t kindWord = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float scale = 0.0f;
    std::uint32_t fifthWord = 0; // kept and cached, not interpreted
    juce::StringArray valueLabels;
};

//==============================================================================
/**
    The parameter definitions of one effect type, in the order they arrived.

    Owned by the effect model. Thread: message thread.
*/
class EffectDefinition final
{
public:
    explicit EffectDefinition (std::uint16_t effectTypeOfDefinition);
    ~EffectDefinition();

    /** The first definition of that parameter id, or null. */
    ParamDefinition* findParam (int paramId) const;

    /** Appends a definition with all words 0 and no labels. */
    ParamDefinition& addParam (int paramId);

    void clear();

    /** One definition record of the definitions cache; false on a short read or a failed write. */
    bool read (juce::InputStream& in);
    bool write (juce::OutputStream& out) const;

    std::uint16_t effectType;
    juce::OwnedArray<ParamDefinition> params;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectDefinition)
};
} // namespace zr4
