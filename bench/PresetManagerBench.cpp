#include "MessageLoop.h"
#include "app/MainAppWindow.h"
#include "app/Zr4CommandTarget.h"
#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/ScriptedPromptService.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/Zr4ContentComponent.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "skin/BuiltInSkin.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"
#include "widgets/QavScrollableListCtrl.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <chrono>
#include <memory>

namespace zr4
{
namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// Xvfb has no window manager: JUCE asks for atoms that do not exist there, and Xlib's own handler would end the run.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** The main window over the virtual unit (1 ms latency), its boxes answered OK at once, ticked every 10 ms on the
    real clock inside the program's message loop. Needs a display (xvfb-run). */
struct ManagerOnVirtualUnit final : public juce::ChangeListener
{
    ManagerOnVirtualUnit()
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
        settings.promptManagerLoad = false;
        BuiltInSkin::load (skin);
        lookAndFeel.loadSkin (&skin);
        // The program's default look: every component without one of its own draws (and places carets) in it.
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);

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
        manager = window->getContent()->getPresetManager();
    }

    ~ManagerOnVirtualUnit() override
    {
        window.reset();
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
        commands.setFirstCommandTarget (nullptr);
        target.reset();
        midi.reset();
        presets.reset();
        unit.reset();
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        lastCode = presets->getNotification();
        initialised = initialised || lastCode == 11;
        codes += lastCode == 107 ? 1 : 0;
    }

    /** Runs the program's message loop with the window's 10 ms tick until the condition holds; the number of
        ticks. */
    int tickUntil (const std::function<bool()>& condition, int maxTicks = 20000)
    {
        bench::CountedTick tick ([this] { window->timerCallback(); });
        bench::runMessageLoop (tick, MainAppWindow::tickIntervalMs, condition, maxTicks);
        return tick.ticks;
    }

    bool idle() const
    {
        for (auto* machine : presets->getPollList())
            if (machine->running != 0)
                return false;
        return ! presets->isNotificationPending();
    }

    void connectAndOpen()
    {
        tickUntil ([this] { return initialised; });
        tickUntil ([this] { return idle(); });
        target->invokeCommand (1302);
        tickUntil ([this] { return idle(); });
    }

    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };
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
    BankManagerListContent* manager = nullptr;
    int lastCode = 0, codes = 0;
    bool initialised = false;
};

// Every slot of the unit cleared, then saved: 128 "Manage Preset" runs, each writing the empty preset. Ticks per
// slot beside the time: the engine advances one step a tick, so they show whether a slot costs more ticks than its
// steps.
void SaveAllSlots (benchmark::State& state)
{
    for (auto _ : state)
    {
        ManagerOnVirtualUnit shell;
        shell.connectAndOpen();
        shell.manager->getList()->selectAllItems();
        shell.manager->clearSelected();

        const int received = shell.unit->getNumReceived();
        const auto start = Clock::now();
        shell.prompts.answer (0);
        shell.manager->confirmSave();
        const int ticks = shell.tickUntil ([&shell] { return shell.idle() && ! shell.manager->isRunActive(); }, 60000);

        const double elapsed = msSince (start);
        state.counters["slots"] = shell.codes;
        state.counters["ticks"] = ticks;
        state.counters["ticks_per_slot"] = (double) ticks / juce::jmax (1, shell.codes);
        state.counters["ms"] = elapsed;
        state.counters["ms_per_slot"] = elapsed / juce::jmax (1, shell.codes);
        state.counters["messages"] = shell.unit->getNumReceived() - received;
    }
}

// Opening the manager over the unit's 128 presets, and over a list of 384 items (a unit with three banks).
void OpenManager (benchmark::State& state)
{
    const int count = (int) state.range (0);
    ManagerOnVirtualUnit shell;
    shell.connectAndOpen();

    juce::Array<ScrollableListItem> items;
    for (int i = 0; i < count; ++i)
    {
        ScrollableListItem item;
        item.firstText = juce::String (i + 1) + " ";
        item.secondText = "PRESET " + juce::String (i + 1);
        item.id = i;
        items.add (item);
    }

    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        shell.manager->setVisible (false);
        const auto start = Clock::now();
        shell.manager->openManager (items, 0, false);
        shell.manager->getList()->repaint();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        total += msSince (start);
        ++runs;
    }

    state.counters["items"] = count;
    state.counters["open_ms"] = total / juce::jmax (1, runs);
}

BENCHMARK (SaveAllSlots)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (OpenManager)->Arg (128)->Arg (384)->Iterations (5)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
