#pragma once

#include "model/EffectManager.h"

#include <cstdint>
#include <vector>

namespace zr4
{
/** One value of the routing layout and configuration page (block 207), as LAYOUT_SET reports it. */
struct ConfigValue
{
    std::uint8_t mode = 0; // 1 set, 0 get; kept, never compared
    std::uint8_t scene = 0;
    std::uint16_t item = 0; // the page's parameter id
    std::uint16_t value = 0;
};

//==============================================================================
/**
    The effect model of the ZR4 and ZR4 MK II: adds the values of the routing layout and configuration page.
    The items LAYOUT_RELAY1 to LAYOUT_MIDICH and LAYOUT_MIDICC_NUM to LAYOUT_MIDICC_VAL (relays, MIDI program and
    controller) are kept per scene; every other item once per preset, as scene 0.

    The application makes the one instance through getInstance and deletes it at shutdown; tests construct
    their own. Thread: message thread.
*/
class Zr4EffectManager final : public EffectManager
{
public:
    Zr4EffectManager();
    ~Zr4EffectManager() override;

    /** Overwrites the value of the same (scene, item), or appends it. */
    void setConfigValue (const ConfigValue& config);

    /** False, the value untouched, when nothing is stored under (scene, item). */
    bool getConfigValue (int scene, int item, std::uint16_t& value) const;

    /** The routing configuration 1 to 8: LAYOUT_NUMPREFX's value 1 to 7 gives 2 to 8; anything else, or none, 1. */
    int routingConfiguration() const;

    void clearConfigValues();

    static bool isPerSceneItem (int item);

    JUCE_DECLARE_SINGLETON (Zr4EffectManager, true)

private:
    std::vector<ConfigValue> configValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4EffectManager)
};
} // namespace zr4
