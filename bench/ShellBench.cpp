#include "app/MainAppWindow.h"
#include "app/Zr4CommandTarget.h"
#include "link/PresetManager.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "skin/BuiltInSkin.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace zr4
{
namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

double processCpuMs()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
           usage.ru_stime.tv_usec / 1000.0;
}

// Xvfb runs without a window manager, so some atoms JUCE asks for do not exist; Xlib's default handler would end
// the run on the error JUCE's own handler (installed only in an application) forgives.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** The main window over the virtual unit (1 ms latency, as over USB), ticked every 10 ms on the real clock as its
    timer would, with the transport's list refresh called from the tick. Needs a display (xvfb-run). */
struct ShellOnVirtualUnit final : public juce::ChangeListener
{
    ShellOnVirtualUnit()
    {
        XSetErrorHandler (ignoreXError);
        VirtualUnit::Options options;
        options.tempoBeats = false;
        unit = std::make_unique<VirtualUnit> (options);
        midi = std::make_unique<Z5MidiProcessing> (VirtualMidiDevice::getDeviceLayer());
        presets = std::make_unique<PresetManager> (midi.get(), &effects, nullptr, nullptr);
        static const DeviceVersionRecord accepted[] = { { 5, 5, 0 }, { 10, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };
        presets->addAcceptedDevices (accepted);
        texts.textKeys = textKeys;
        texts.defaultTexts = defaultTexts;
        BuiltInSkin::load (skin);
        lookAndFeel.loadSkin (&skin);

        ShellServices services;
        services.midi = midi.get();
        services.presets = presets.get();
        services.effects = &effects;
        services.settings = &settings;
        services.texts = &texts;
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
        commands.setFirstCommandTarget (nullptr);
        target.reset();
        midi.reset();
        presets.reset();
        unit.reset();
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { lastCode = presets->getNotification(); }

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
    SkinManager skin;
    QavLookAndFeel lookAndFeel;
    juce::ApplicationCommandManager commands;
    std::unique_ptr<Zr4CommandTarget> target;
    std::unique_ptr<MainAppWindow> window;
    int lastCode = 0;
};

// From an empty port list to "Initialization" done (code 11), as the program starts: the lists arrive on the
// transport's 2000 ms timer, then the link comes up and the start-up requests run.
void StartUpToInitialised (benchmark::State& state)
{
    for (auto _ : state)
    {
        ShellOnVirtualUnit shell;
        const auto start = Clock::now();
        auto next = start;
        int ticks = 0;
        double listsMs = -1, linkMs = -1, versionMs = -1, initialisedMs = -1;
        int linkTicks = 0, versionTicks = 0, initialisedTicks = 0;

        while (initialisedMs < 0 && ticks < 1000)
        {
            std::this_thread::sleep_until (next);
            next += std::chrono::milliseconds (MainAppWindow::tickIntervalMs);
            shell.tick();
            ++ticks;

            if (listsMs < 0 && ! shell.midi->getInputDeviceNames().isEmpty())
                listsMs = msSince (start);
            if (linkMs < 0 && shell.window->isLinkUp())
            {
                linkMs = msSince (start);
                linkTicks = ticks;
            }
            if (versionMs < 0 && shell.lastCode == 9)
            {
                versionMs = msSince (start);
                versionTicks = ticks;
            }
            if (shell.lastCode == 11)
            {
                initialisedMs = msSince (start);
                initialisedTicks = ticks;
            }
        }

        state.counters["lists_ms"] = listsMs;
        state.counters["link_ms"] = linkMs;
        state.counters["link_ticks"] = linkTicks;
        state.counters["code9_ms"] = versionMs;
        state.counters["code9_ticks"] = versionTicks;
        state.counters["code11_ms"] = initialisedMs;
        state.counters["code11_ticks"] = initialisedTicks;
    }
}

// Connected and idle for 10 s: the process's CPU time and the tick's cost.
void IdleConnected (benchmark::State& state)
{
    for (auto _ : state)
    {
        ShellOnVirtualUnit shell;
        for (int i = 0; i < 1000 && shell.lastCode != 11; ++i)
        {
            shell.tick();
            std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
        }

        const auto cpuBefore = processCpuMs();
        const auto start = Clock::now();
        auto next = start;
        double total = 0.0, worst = 0.0;
        int ticks = 0;
        while (msSince (start) < 10000.0)
        {
            std::this_thread::sleep_until (next);
            next += std::chrono::milliseconds (MainAppWindow::tickIntervalMs);
            const double cost = shell.tick();
            total += cost;
            worst = std::max (worst, cost);
            ++ticks;
        }

        state.counters["cpu_percent"] = 100.0 * (processCpuMs() - cpuBefore) / msSince (start);
        state.counters["tick_mean_us"] = 1000.0 * total / ticks;
        state.counters["tick_max_us"] = 1000.0 * worst;
    }
}

BENCHMARK (StartUpToInitialised)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleConnected)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
