#pragma once

#include "model/EffectLayoutManager.h"

namespace zr4
{
//==============================================================================
/**
    The layout model of the ZR4 and ZR4 MK II: block ids map to effect types through the block vocabulary,
    parameter names through the per-type name tables with the global block's table as fallback.

    The application makes the one instance through getInstance and deletes it at shutdown; tests construct
    their own. Thread: message thread.
*/
class Zr4EffectLayoutManager final : public EffectLayoutManager
{
public:
    Zr4EffectLayoutManager();
    ~Zr4EffectLayoutManager() override;

    int effectTypeOf (std::uint16_t blockId) const override;

    /** The id in the type's table, else in the global block's; -1 when neither has the name. A type without a
        table gives the placeholder id for every name. */
    int nameTable (int effectType, const juce::String& paramName) const override;

    std::unique_ptr<EditorControl> readEditorControl (int effectType, const juce::XmlElement& element) override;

    JUCE_DECLARE_SINGLETON (Zr4EffectLayoutManager, true)

private:
    /** nameTable, reporting a name that resolves to nothing or to the placeholder. */
    int resolveParam (int effectType, const juce::String& paramName, const juce::String& controlName,
                      const char* attribute);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4EffectLayoutManager)
};
} // namespace zr4
