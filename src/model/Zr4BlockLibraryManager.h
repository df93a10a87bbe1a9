#pragma once

#include "model/BlockLibraryManager.h"

namespace zr4
{
//==============================================================================
/**
    The product's block library: files from either ZR4 model suit both, as long as the connected
    unit's firmware is not older than the file's; files from other models follow the accepted
    versions, except that their output mixer never suits this unit.

    One instance, made by getInstance() on the settings singleton and deleted by the application.

    Thread: message thread.
*/
class Zr4BlockLibraryManager : public BlockLibraryManager
{
public:
    explicit Zr4BlockLibraryManager (Zr4GlobalConfiguration* settings);
    Zr4BlockLibraryManager();
    ~Zr4BlockLibraryManager() override;

    int checkCompatibility (const DeviceVersionRecord* header, std::uint32_t effectType) const override;

    JUCE_DECLARE_SINGLETON (Zr4BlockLibraryManager, true)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4BlockLibraryManager)
};
} // namespace zr4
