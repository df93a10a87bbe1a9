/*
 * Adds the product's keys to the base settings. loadSettings and saveSettings each run
 * exchangeProductKeys over one KeyExchange, whose flag chooses reading or writing. Each then hands
 * over to the base class.
 */
#include "model/Zr4GlobalConfiguration.h"

#include "link/ProtocolTables.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4GlobalConfiguration)

Zr4GlobalConfiguration::Zr4GlobalConfiguration()
    : GlobalConfiguration ("ZR4 MIDI", "ZR4 MIDI")
{
}

Zr4GlobalConfiguration::~Zr4GlobalConfiguration()
{
    clearSingletonInstance();
}

void Zr4GlobalConfiguration::loadSettings()
{
    // Without a file to read, the product keys keep their current values; the base keys are still
    // loaded.
    if (auto* file = openFileForLoading())
    {
        KeyExchange keys (*file, true, programKeys);
        exchangeProductKeys (keys);
    }

    GlobalConfiguration::loadSettings();
}

juce::Result Zr4GlobalConfiguration::saveSettings()
{
    if (auto* file = settingsFile())
    {
        KeyExchange keys (*file, false, programKeys);
        exchangeProductKeys (keys);
    }

    return GlobalConfiguration::saveSettings();
}

void Zr4GlobalConfiguration::exchangeProductKeys (KeyExchange& keys)
{
    keys.number ("RESYNC_TIMEOUT_WINDOW", resyncTimeoutWindow, 1000);
    keys.flag ("CHECK_PAUSE_GOES_HOME", checkPauseGoesHome, false);

    // Exchanged through an int copy so the key can be handled as a number; on save the copy
    // carries the field's value.
    int device = mostRecentDevice;
    keys.number ("MOST_RECENT_DEVICE", device, modelZr4);

    // Only the low byte counts; anything but the two known models means the first one.
    if (keys.isLoading())
        mostRecentDevice = (std::uint8_t) ((device & 0xff) == modelZr4MkII ? modelZr4MkII : modelZr4);

    keys.text ("EXCHANGE_ORIGIN", exchangeOrigin);
    keys.text ("UPDATE_FEED_ORIGIN", updateFeedOrigin);
    keys.text ("AUTO_UPDATE_DIR", autoUpdateFolder);
    keys.flag ("AUTO_UPDATE_SKIP_CHECK", autoUpdateSkipCheck, false);
}

juce::String Zr4GlobalConfiguration::getExchangeOrigin() const
{
    // A value of only spaces counts as empty and falls through to the environment variable.
    const auto configured = exchangeOrigin.trim();
    return configured.isNotEmpty() ? configured
                                   : juce::SystemStats::getEnvironmentVariable ("ZR4_EXCHANGE_ORIGIN", {}).trim();
}
} // namespace zr4
