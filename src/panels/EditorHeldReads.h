#pragma once

#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
class BlockLibraryManager;
class EffectManager;
class GlobalConfiguration;
class PresetManager;

//==============================================================================
/**
    The two long reads that the end of "Initialization" can make due: the walk of the unit's block definitions
    ("Query Param Definitions"), due when the definitions cache holds none for the unit's model and firmware, and
    the block library's load ("Block Library Load"), due when the library was last read for another unit. While
    "Load Preset" runs both are held, and the editor starts them once it ends (startHeldReads): started at once,
    the walk would keep the unit's preset off the screen for as long as it takes.

    The library is stamped with the unit only when its load starts, so a load held and then lost with the link is
    still due at the next "Initialization".

    Thread: message thread. Any service may be null: without the request engine nothing starts, without the effect
    model or the settings no walk is due, without the library no load.
*/
class EditorHeldReads final
{
public:
    struct Services
    {
        PresetManager* presets = nullptr;
        EffectManager* effects = nullptr;
        BlockLibraryManager* library = nullptr;
        GlobalConfiguration* settings = nullptr; // the definitions cache's folder
    };

    /** showBubble tells the user why the walk makes them wait (may be empty). */
    EditorHeldReads (const Services& services, std::function<void (const juce::String& text, int timeMs)> showBubble);

    /** "Initialization" ended on a unit of this version: reads the definitions cache for its model (the effect model
        takes the unit's firmware, dropping definitions of another firmware, or of another model when the cache has
        none for this one) and decides which reads are due. They start now
        unless "Load Preset" runs. */
    void checkBlockDefinitions (const FirmwareVersionInfo& unitVersion);

    /** Starts the reads that are held, once each. */
    void startHeldReads();

    bool isDefinitionsReadHeld() const noexcept { return definitionsReadHeld; }
    bool isLibraryLoadHeld() const noexcept { return libraryLoadHeld; }

private:
    Services services;
    std::function<void (const juce::String&, int)> showBubble;
    FirmwareVersionInfo unit;  // the unit the held reads are for
    int definitionsModel = -1; // the model the effect model's definitions were last checked for; -1 before any
    bool definitionsReadHeld = false, libraryLoadHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorHeldReads)
};
} // namespace zr4
