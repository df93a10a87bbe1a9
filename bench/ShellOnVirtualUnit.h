#pragma once

#include "app/MainAppWindow.h"
#include "app/Zr4CommandTarget.h"
#include "engine/PresetManager.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "skin/BuiltInSkin.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"
#include "widgets/Zr4ControlManager.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace zr4::bench
{
using Clock = std::chrono::steady_clock;

inline double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

inline double processCpuMs()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
           usage.ru_stime.tv_usec / 1000.0;
}

/** CPU time of this process's thread of that name (as the thread named itself; Linux cuts it to 15 characters),
    from the scheduler's own count in nanoseconds; 0 when no such thread runs. */
inline double threadCpuMs (const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name.substring (0, 15))
            return task.getChildFile ("schedstat").loadFileAsString().getLargeIntValue() / 1.0e6;

    return 0.0;
}

/** The folder this run of the benchmarks caches the unit's definitions in: made afresh under the system's temporary
    folder (mkdtemp: a name no other run, nor another user, holds, readable by this user alone) and removed with
    what it holds when the run ends. The run's first shell reads the definitions from the unit and caches them there;
    the shells after it start as a program that has met the unit before. */
inline const juce::File& runDefinitionsFolder()
{
    struct RunFolder
    {
        RunFolder()
        {
            auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zr4-bench-definitions-XXXXXX")
                            .getFullPathName()
                            .toStdString();
            if (mkdtemp (path.data()) == nullptr)
            {
                std::perror ("zr4 bench: no folder for the definitions cache");
                std::exit (1);
            }
            folder = juce::File (path);
        }

        ~RunFolder() { folder.deleteRecursively(); }

        juce::File folder;
    };

    static const RunFolder run;
    return run.folder;
}

// Xvfb runs without a window manager, so some atoms JUCE asks for do not exist; Xlib's default handler would end
// the run on the error JUCE's own handler (installed only in an application) forgives.
inline int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** The main window over the virtual unit (1 ms latency by default, as over USB), ticked every 10 ms on the real
    clock as its timer would, with the transport's list refresh called from the tick. The effect editor has the
    shipped page layouts; the unit's definitions are read once per run and cached in the run's own folder
    (runDefinitionsFolder). Needs a display (xvfb-run). */
struct ShellOnVirtualUnit final : public juce::ChangeListener
{
    explicit ShellOnVirtualUnit (std::uint32_t latencyMs = 1)
    {
        XSetErrorHandler (ignoreXError);
        VirtualUnit::Options options;
        options.tempoBeats = false;
        options.latencyMs = latencyMs;
        unit = std::make_unique<VirtualUnit> (options);
        midi = std::make_unique<Z5MidiProcessing> (VirtualMidiDevice::getDeviceLayer());
        presets = std::make_unique<PresetManager> (midi.get(), &effects, nullptr, nullptr);
        static const DeviceVersionRecord accepted[] = { { 5, 5, 0 }, { 10, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };
        presets->addAcceptedDevices (accepted);
        texts.textKeys = textKeys;
        texts.defaultTexts = defaultTexts;
        BuiltInSkin::load (skin);
        lookAndFeel.loadSkin (&skin);
        // The program's default look: every component without one of its own draws (and places carets) in it.
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);

        controls.load (&skin);
        loadPageLayouts();
        settings.effectDefsDir = runDefinitionsFolder().getFullPathName();

        ShellServices services;
        services.midi = midi.get();
        services.presets = presets.get();
        services.effects = &effects;
        services.settings = &settings;
        services.texts = &texts;
        services.layouts = &layouts;
        services.images = &images;
        services.controls = &controls;
        services.skin = &skin;
        services.lookAndFeel = &lookAndFeel;
        services.commands = &commands;
        target = std::make_unique<Zr4CommandTarget> (services);
        services.commandTarget = target.get();
        commands.setFirstCommandTarget (target.get());
        window = std::make_unique<MainAppWindow> (services);
        window->stopTimer();
        presets->addChangeListener (this);
    }

    ~ShellOnVirtualUnit() override
    {
        window.reset();
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
        commands.setFirstCommandTarget (nullptr);
        target.reset();
        midi.reset();
        presets.reset();
        unit.reset();
    }

    void loadPageLayouts()
    {
        auto archive = BuiltInSkin::openArchive();
        const auto* entry = archive != nullptr ? archive->getEntry ("__block_layout.xml") : nullptr;
        if (entry == nullptr)
            return;

        std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (*entry));
        if (auto document = juce::parseXML (stream->readEntireStreamAsString()))
        {
            addLayoutNameTables (layouts);
            layouts.loadLayouts (*document);
        }
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { lastCode = presets->getNotification(); }

    /** No request runs and no completion code waits: after start-up this includes the walk that reads the unit's
        definitions when the cache does not have them yet. */
    bool requestsIdle() const
    {
        for (auto* machine : presets->getPollList())
            if (machine->running != 0)
                return false;

        return ! presets->isNotificationPending();
    }

    /** One tick as the timer runs it; returns its cost in ms. */
    double tick()
    {
        const auto start = Clock::now();
        midi->timerCallback();
        window->timerCallback();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        return msSince (start);
    }

    std::unique_ptr<VirtualUnit> unit;
    std::unique_ptr<Z5MidiProcessing> midi;
    Zr4EffectManager effects;
    std::unique_ptr<PresetManager> presets;
    Zr4GlobalConfiguration settings;
    LanguageStore texts;
    Zr4EffectLayoutManager layouts;
    SkinManager skin;
    QavLookAndFeel lookAndFeel;
    Zr4ControlManager controls;
    Zr4ImageDepot images;
    juce::ApplicationCommandManager commands;
    std::unique_ptr<Zr4CommandTarget> target;
    std::unique_ptr<MainAppWindow> window;
    int lastCode = 0;
};

} // namespace zr4::bench
