#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/**
    Name of the effect-definition cache of a device model: "effectDefinitions_0a.cache" for model 10.

    The cache (EffectManager::readDefinitionsCache and writeDefinitionsCache) holds, little-endian:
    firmware major and minor (u32 each), format version (u16, 1), definition count (u32), then per
    definition its effect type (u32) and parameter count (u32), and per parameter its id (u16), kind
    word (u32), minimum, maximum and scale (f32 each), fifth word (u32) and value labels (u32 count,
    then each a u32 byte length and UTF-8 bytes). No check byte.
*/
void definitionsCacheFileName (int modelCode, juce::String& name);
} // namespace zr4
