#pragma once

#include "link/ProtocolTables.h"
#include "model/GlobalConfiguration.h"

namespace zr4
{
//==============================================================================
/**
    The product's settings: the base keys plus the resync window, the pause-goes-home option and
    the model of the most recent unit, which are read and written before the base keys.

    One instance, made by getInstance() and deleted by the application; tests construct their own.

    Thread: message thread.
*/
class Zr4GlobalConfiguration : public GlobalConfiguration
{
public:
    Zr4GlobalConfiguration();
    ~Zr4GlobalConfiguration() override;

    void loadSettings() override;
    juce::Result saveSettings() override;

    /** Milliseconds in which a resync request is taken as part of one change; 0 disables it. */
    int resyncTimeoutWindow = 1000;
    bool checkPauseGoesHome = false;

    /** Model byte of the unit connected last: 5 or 10. */
    std::uint8_t mostRecentDevice = modelZr4;

    /** Where the online exchange and the update feed are reached ("https://host/"); empty: nowhere. */
    juce::String exchangeOrigin, updateFeedOrigin;

    /** Where the update check saves an installer (AUTO_UPDATE_DIR), and whether it stays silent at start-up
        (AUTO_UPDATE_SKIP_CHECK); the update component keeps both. */
    juce::String autoUpdateFolder;
    bool autoUpdateSkipCheck = false;

    /** exchangeOrigin, or when it is empty the environment's ZR4_EXCHANGE_ORIGIN (which scripts/run sets to
        the exchange stand-in's address); empty when neither names one. */
    juce::String getExchangeOrigin() const;

    JUCE_DECLARE_SINGLETON (Zr4GlobalConfiguration, true)

private:
    void exchangeProductKeys (KeyExchange& keys);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4GlobalConfiguration)
};
} // namespace zr4
