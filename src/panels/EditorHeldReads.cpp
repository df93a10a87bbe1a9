#include "panels/EditorHeldReads.h"

#include "engine/PresetManager.h"
#include "model/BlockLibraryManager.h"
#include "model/EffectManager.h"
#include "model/GlobalConfiguration.h"

#include <utility>

namespace zr4
{
EditorHeldReads::EditorHeldReads (const Services& s, std::function<void (const juce::String&, int)> bubble)
    : services (s)
    , showBubble (std::move (bubble))
{
}

void EditorHeldReads::checkBlockDefinitions (const FirmwareVersionInfo& unitVersion)
{
    unit = unitVersion;
    const int model = unit.modelByte;

    if (services.effects != nullptr && services.settings != nullptr)
    {
        auto& effects = *services.effects;
        const bool cached = effects.readDefinitionsCache (services.settings->effectDefsDir, model);

        // Without a cache of its own, a unit of the other model with the same firmware numbers would be shown
        // with the definitions walked from the last one.
        if (! cached && definitionsModel >= 0 && definitionsModel != model)
            effects.clearDefinitions();

        definitionsModel = model;
        if (effects.firmwareMajor != unit.major || effects.firmwareMinor != unit.minor)
        {
            effects.firmwareMajor = unit.major;
            effects.firmwareMinor = unit.minor;
            effects.clearDefinitions();
        }

        if (effects.getDefinitions().isEmpty())
            definitionsReadHeld = true;
    }

    if (auto* library = services.library)
        if (library->deviceModel != (std::uint16_t) model ||
            library->deviceFirmwareMajor != (std::uint8_t) unit.major ||
            library->deviceFirmwareMinor != (std::uint8_t) unit.minor)
            libraryLoadHeld = true;

    // Both requests come before "Load Preset" in the poll order, and a running request ends each tick's poll:
    // started now, the definition walk (about 50 s on a first start) would keep the unit's preset off the
    // screen until it ends. So they wait for the preset, and its end starts them.
    if (services.presets == nullptr || services.presets->getMachine (NamedRequest::loadPreset).running == 0)
        startHeldReads();
}

void EditorHeldReads::startHeldReads()
{
    if (services.presets == nullptr)
        return;

    if (std::exchange (definitionsReadHeld, false))
    {
        if (showBubble != nullptr)
            showBubble ("Reading Block Definitions.\n\nThis occurs only when saved definitions do not match those in "
                        "the connected device.\n",
                        10000);
        services.presets->queryParamDefinitions();
    }

    // The library learns the unit only when it is read for it: a load held and then lost to a dropped link is
    // still seen as due by the next "Initialization".
    if (std::exchange (libraryLoadHeld, false))
        if (auto* library = services.library)
        {
            library->deviceModel = (std::uint16_t) unit.modelByte;
            library->deviceFirmwareMajor = (std::uint8_t) unit.major;
            library->deviceFirmwareMinor = (std::uint8_t) unit.minor;
            services.presets->loadBlockLibrary();
        }
}
} // namespace zr4
