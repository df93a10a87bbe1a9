/*
 * Decides whether a block library file suits the connected unit. A file whose model equals the
 * unit's, or is the other ZR4 model, suits it unless the unit's firmware is older than the file's.
 * A file from any other model is refused for the output mixer and otherwise left to the base
 * class.
 */
#include "model/Zr4BlockLibraryManager.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/Zr4GlobalConfiguration.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4BlockLibraryManager)

namespace
{
bool areBothZr4Models (std::uint32_t a, std::uint32_t b)
{
    return (a == modelZr4 && b == modelZr4MkII) || (a == modelZr4MkII && b == modelZr4);
}
} // namespace

Zr4BlockLibraryManager::Zr4BlockLibraryManager (Zr4GlobalConfiguration* settingsToUse)
    : BlockLibraryManager (settingsToUse)
{
}

Zr4BlockLibraryManager::Zr4BlockLibraryManager()
    : Zr4BlockLibraryManager (Zr4GlobalConfiguration::getInstance())
{
}

Zr4BlockLibraryManager::~Zr4BlockLibraryManager()
{
    clearSingletonInstance();
}

int Zr4BlockLibraryManager::checkCompatibility (const DeviceVersionRecord* header, std::uint32_t effectType) const
{
    if (header == nullptr)
        return deviceMismatch;

    // Only a file from an unrelated model reaches the base class; the ZR4 pair skips it and goes
    // to the firmware check below.
    if (header->model != deviceModel && ! areBothZr4Models (header->model, deviceModel))
        return effectType == (std::uint32_t) effectTypeOutputMixer
                   ? incompatibleEffectType
                   : BlockLibraryManager::checkCompatibility (header, effectType);

    // Major decides first and minor only breaks a tie: unit 2.1 with file 2.3 is older, but unit
    // 3.0 with file 2.9 is not.
    const auto deviceIsOlder = deviceFirmwareMajor < header->major ||
                               (deviceFirmwareMajor == header->major && deviceFirmwareMinor < header->minor);
    if (deviceIsOlder)
        return firmwareTooOld;

    return BlockLibraryEntry::readOk;
}
} // namespace zr4
