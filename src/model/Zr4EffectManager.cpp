#include "model/Zr4EffectManager.h"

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

    if (getConfigValue (0, 0, value) && value >= 1 && value <= 7)
        return value + 1;

    return 1;
}

void Zr4EffectManager::clearConfigValues()
{
    configValues.clear();
}
} // namespace zr4
