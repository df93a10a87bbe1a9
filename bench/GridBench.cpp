// A full repaint of the main window's content (control unit, block grid with every cell filled, effect editor on a
// full page) at the design size and at twice it, as a window twice as wide draws it; the effect editor's page alone;
// the open tuner's CPU while readings stream in; and the ticks from a knob's event to the unit's receipt of its
// value. It opens a window: run it under xvfb-run (a 2400x1500 screen holds the window at twice the design size).

#include "link/ProtocolTables.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/TunerContent.h"
#include "panels/Zr4ContentComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/Zr4BlockComponent.h"

// After every JUCE header: Xlib's macros (KeyPress among them) would rename JUCE's names.
#include "MessageLoop.h"
#include "ShellOnVirtualUnit.h"
#undef KeyPress // Xlib's event number; this file means JUCE's class

#include <benchmark/benchmark.h>

#include <limits>
#include <thread>

namespace zr4
{
namespace
{
using namespace bench;

/** Ticks as the window's timer would until every request has ended: in a run's first shell that includes reading
    the unit's definitions, about a minute. */
bool runUntilIdle (ShellOnVirtualUnit& shell)
{
    for (int i = 0; i < 12000; ++i)
    {
        shell.tick();
        if (shell.requestsIdle())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
    }
    return false;
}

constexpr std::uint16_t delayBlock = 112; // in the grid of the unit's first preset

/** Connected, the first preset loaded and the Delay's first page in the effect editor. */
void startWithDelayPage (ShellOnVirtualUnit& shell)
{
    shell.window->setVisible (true);
    for (int i = 0; i < 1000 && shell.lastCode != 11; ++i)
    {
        shell.tick();
        std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
    }
    runUntilIdle (shell);
    shell.window->getContent()->getEffectEditor()->showEffect (delayBlock, false);
    runUntilIdle (shell);
}

/** As startWithDelayPage, with the grid's bottom row filled too, so every cell draws a block. */
void startWithFullGrid (ShellOnVirtualUnit& shell)
{
    startWithDelayPage (shell);
    shell.presets->insertBlock ({ { 4, 0, 101 }, { 5, 0, 113 }, { 6, 0, 117 }, { 7, 0, 119 } });
    runUntilIdle (shell);
    shell.window->getContent()->getEffectEditor()->showEffect (delayBlock,
                                                               false); // inserting blocks left it without one
    runUntilIdle (shell);
}

/** The window sized so that its content is the design size times the scale, as a user who widens it gets. */
void setContentScale (ShellOnVirtualUnit& shell, int scale)
{
    auto& window = *shell.window;
    const auto border = window.getBorderThickness();
    window.setSize (Zr4ContentComponent::designWidth * scale + border.getLeftAndRight(),
                    Zr4ContentComponent::designHeight * scale + window.getTitleBarHeight() + border.getTopAndBottom());
}

void FullRepaint (benchmark::State& state)
{
    ShellOnVirtualUnit shell;
    startWithFullGrid (shell);

    auto* content = shell.window->getContent();
    const int scale = (int) state.range (0);
    setContentScale (shell, scale);

    for (auto _ : state)
    {
        auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);
    }

    int filled = 0;
    for (int i = 0; i < numGridCells; ++i)
        filled += content->getGrid()->getCell (i)->getIndex() != 0 ? 1 : 0;
    state.counters["filled_cells"] = filled;
    state.counters["page_widgets"] = (double) content->getEffectEditor()->getPageWidgets().size();
    state.counters["width"] = content->getWidth();
    state.counters["height"] = content->getHeight();
}

BENCHMARK (FullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The effect editor's area of the window repainted alone (the Delay's first page, every control of it), as a page
// switch or a resize of the editor draws it.
void DelayPageRepaint (benchmark::State& state)
{
    ShellOnVirtualUnit shell;
    startWithDelayPage (shell);

    auto* content = shell.window->getContent();
    setContentScale (shell, (int) state.range (0));
    auto* editor = content->getEffectEditor();
    const auto area = content->getLocalArea (editor, editor->getLocalBounds());

    for (auto _ : state)
    {
        auto image = content->createComponentSnapshot (area, true, 1.0f);
        benchmark::DoNotOptimize (image);
    }

    state.counters["page_widgets"] = (double) editor->getPageWidgets().size();
    state.counters["width"] = area.getWidth();
    state.counters["height"] = area.getHeight();
}

BENCHMARK (DelayPageRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The tuner open over the Delay page for 5 s on the real clock while the unit sends readings: the needle moves on
// every reading the bench sets (every 100 ms), the note and string every tenth, and the unit repeats its last
// reading every 100 ms as it does by itself. It runs in the program's own message loop, as IdleConnected does: the
// window paints what the readings invalidate as the program does, and the loop sleeps until a message comes instead
// of polling every millisecond. Reports the process's CPU as a share of one core. The second argument 0 runs the same
// loop with the tuner closed: the ticks, the unit and the transport without the dialog's painting.
void TunerReadings (benchmark::State& state)
{
    ShellOnVirtualUnit shell;
    startWithDelayPage (shell);
    setContentScale (shell, (int) state.range (0));
    runUntilIdle (shell);

    auto* tuner = shell.window->getContent()->getTuner();
    const bool shown = state.range (1) != 0;
    if (shown)
        tuner->showTuner (1);

    constexpr double runMs = 5000.0;
    constexpr int readingEveryTicks = 10;
    for (auto _ : state)
    {
        int ticks = 0, readings = 0;
        CountedTick tick (
            [&]
            {
                if (ticks++ % readingEveryTicks == 0)
                {
                    const int step = readings++;
                    shell.unit->setTunerReading ((step / 10) % 12, (step / 10) % 6, 63 + (step % 7) * 3 - 9);
                }
                shell.window->timerCallback();
            });

        const auto cpuBefore = processCpuMs();
        const auto start = Clock::now();
        runMessageLoop (
            tick, MainAppWindow::tickIntervalMs, [start] { return msSince (start) >= runMs; },
            std::numeric_limits<int>::max());

        const double wallMs = msSince (start);
        state.counters["cpu_percent"] = 100.0 * (processCpuMs() - cpuBefore) / wallMs;
        state.counters["readings_per_s"] = 1000.0 * readings / wallMs;
    }

    if (shown)
        tuner->closeTuner();
    runUntilIdle (shell);
}

BENCHMARK (TunerReadings)
    ->Args ({ 1, 1 })
    ->Args ({ 2, 1 })
    ->Args ({ 1, 0 })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

// The Delay's Time knob turned a step, its change message delivered as the message loop delivers it, then ticks on
// the real clock until the unit has logged the PARAM_SET; at a unit latency of 0 and 1 ms.
void KnobToUnit (benchmark::State& state)
{
    ShellOnVirtualUnit shell ((std::uint32_t) state.range (0));
    startWithDelayPage (shell);
    auto* editor = shell.window->getContent()->getEffectEditor();
    auto* knob = dynamic_cast<QAVRotaryKnob*> (editor->findPageWidget (2));
    if (knob == nullptr)
    {
        state.SkipWithError ("the Delay page has no Time knob");
        return;
    }

    const auto received = [&shell]
    {
        for (const auto& entry : shell.unit->getLog())
            if (entry.functionCode == SYSEX_PARAM_SET)
                return true;
        return false;
    };

    int step = 0;
    double ticksTotal = 0, msTotal = 0;
    for (auto _ : state)
    {
        shell.unit->clearLog();
        const auto start = Clock::now();
        knob->keyPressed (juce::KeyPress (++step % 2 != 0 ? juce::KeyPress::upKey : juce::KeyPress::downKey));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        int ticks = 0;
        while (! received() && ticks < 1000)
        {
            shell.tick();
            ++ticks;
        }
        msTotal += msSince (start);
        ticksTotal += ticks;
        runUntilIdle (shell);
    }

    state.counters["ticks_to_unit"] = benchmark::Counter (ticksTotal, benchmark::Counter::kAvgIterations);
    state.counters["ms_to_unit"] = benchmark::Counter (msTotal, benchmark::Counter::kAvgIterations);
}

BENCHMARK (KnobToUnit)->Arg (0)->Arg (1)->Iterations (20)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
