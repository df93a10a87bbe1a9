/*
 * Keeps the routing layout page's values in one list keyed by (scene, item), where an item that is
 * not per-scene always takes scene 0. Because setConfigValue and getConfigValue both apply that
 * rule, callers need not choose the key. routingConfiguration reads one item from the same list.
 */
#include "model/Zr4EffectManager.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4EffectManager)

Zr4EffectManager::Zr4EffectManager() = default;

Zr4EffectManager::~Zr4EffectManager()
{
    clearConfigValues();
    clearSingletonInstance();
}

void Zr4EffectManager::setConfigValue (const ConfigValue& config)
{
    auto keyed = config;

    // A per-preset item reported with scene 3 is stored as scene 0, so a later report for any
    // scene overwrites that one record.
    if (! isPerSceneItem (config.item))
        keyed.scene = 0;

    for (auto& existing : configValues)
    {
        if (existing.scene == keyed.scene && existing.item == keyed.item)
        {
            existing = keyed;
            return;
        }
    }

    configValues.push_back (keyed);
}

bool Zr4EffectManager::getConfigValue (int scene, int item, std::uint16_t& value) const
{
    const auto keyScene = isPerSceneItem (item) ? scene : 0;

    for (auto& existing : configValues)
    {
        if (existing.scene == keyScene && existing.item == item)
        {
            value = existing.value;
            return true;
        }
    }

    return false;
}

int Zr4EffectManager::routingConfiguration() const
{
    std::uint16_t value = 0;

    // Resolved once, on the first call; the ids in isPerSceneItem are resolved the same way.
    static const int split = paramIdOf (effectTypeLayoutPage, "LAYOUT_NUMPREFX");
    // A loop after the first cells and before the last ones.
    if (getConfigValue (0, split, value) && value >= 1 && value < numGridCells)
        return value + 1;

    // Reached for a stored 0, a value of numGridCells or more, or no stored value; a stored 3
    // returns 4 above.
    return 1;
}

bool Zr4EffectManager::isPerSceneItem (int item)
{
    static const int relay1 = paramIdOf (effectTypeLayoutPage, "LAYOUT_RELAY1");
    static const int midiChannel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICH");
    static const int controlNumber = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_NUM");
    static const int controlValue = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_VAL");
    // Both ranges are inclusive and compared by id, so any item whose id lies between the two ids
    // of a pair also counts as per-scene.
    return (item >= relay1 && item <= midiChannel) || (item >= controlNumber && item <= controlValue);
}

void Zr4EffectManager::clearConfigValues()
{
    configValues.clear();
}
} // namespace zr4
