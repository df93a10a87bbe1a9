#pragma once

#include "engine/PresetManager.h"
#include "model/DefinitionsCache.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/EffectEditorContent.h"
#include "panels/ShellServices.h"
#include "support/UnitRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4::test
{
//==============================================================================
/**
    The effect definitions of the virtual unit as the effect editor caches them when it has read them all (code 59):
    made once per model by the first test process that needs them after a build, in a folder that the test
    processes of that build share, and copied into a test's EFFECT_DEFS_DIR before its editor connects. So only
    the tests about reading definitions walk them; every other connection reads the cache, as a second start of the
    program does.

    A cache older than the test program that asks for it is made again, so a changed unit never meets old
    definitions. Processes running at once take turns through an inter-process lock.
*/
class DefinitionsCacheSeed
{
public:
    /** Copies the model's cache into the folder (making it first when needed); false when it could not be made. */
    static bool seed (const juce::File& folder, int model)
    {
        const auto source = sharedFile (model);
        if (! source.existsAsFile())
            return false;

        folder.createDirectory();
        return source.copyFileTo (folder.getChildFile (source.getFileName()));
    }

    /** The shared cache file of the model, made when it is missing or older than this program. */
    static juce::File sharedFile (int model)
    {
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        const auto key = juce::String::toHexString (program.getParentDirectory().getFullPathName().hashCode64());
        const auto folder =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zr4-test-definitions-" + key);

        juce::String name;
        definitionsCacheFileName (model, name);
        const auto file = folder.getChildFile (name);

        juce::InterProcessLock lock ("zr4-test-definitions-" + key);
        const juce::InterProcessLock::ScopedLockType held (lock);
        if (file.existsAsFile() && file.getLastModificationTime() >= program.getLastModificationTime())
            return file;

        folder.createDirectory();
        make (folder, model);
        return file;
    }

private:
    /** The start-up of the program against a virtual unit of its own, with an editor that reads the definitions
        and writes their cache into the folder. */
    static void make (const juce::File& folder, int model)
    {
        const auto previousModel = activeModelByte.load();
        activeModelByte = (std::uint8_t) model;

        auto options = UnitLink::quickOptions (model);
        options.deviceName = "ZR4 MIDI (definitions)";
        EngineRig rig;
        rig.create (options);
        rig.openPorts();

        auto settings = std::make_unique<Zr4GlobalConfiguration>();
        settings->effectDefsDir = folder.getFullPathName();

        ShellServices services;
        services.midi = rig.midi.get();
        services.presets = rig.presets.get();
        services.effects = rig.effects.get();
        services.settings = settings.get();
        {
            auto& presets = *rig.presets;
            EffectEditorContent editor (nullptr, services);
            presets.addChangeListener (&editor);

            const auto runUntil = [&] (const std::function<bool()>& done)
            {
                tickUntil (
                    [&]
                    {
                        presets.tick();
                        ASSERT_TRUE (rig.waitForAnswer()) << "the unit never answered";
                    },
                    done, 100000);
            };

            auto& version = presets.getMachine (NamedRequest::queryDeviceVersion);
            presets.queryDeviceVersion();
            runUntil ([&] { return version.running == 0 && ! presets.isNotificationPending(); });

            // What "Initialization" ends with: the editor finds no cache and reads the definitions.
            editor.checkBlockDefinitions();
            auto& definitions = presets.getMachine (NamedRequest::queryParamDefinitions);
            runUntil ([&] { return definitions.running == 0 && ! presets.isNotificationPending(); });
        }

        rig.stop();
        activeModelByte = previousModel;
    }
};
} // namespace zr4::test
