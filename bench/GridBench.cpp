// A full repaint of the main window's content (control unit, block grid with every cell filled, effect editor) at
// the design size and at twice it, as a window twice as wide draws it. It opens a window: run it under xvfb-run.

#include "panels/GridUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "widgets/Zr4BlockComponent.h"

// After every JUCE header: Xlib's macros (KeyPress among them) would rename JUCE's names.
#include "ShellOnVirtualUnit.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace zr4
{
namespace
{
using namespace bench;

/** Ticks as the window's timer would until every request has ended. */
bool runUntilIdle (ShellOnVirtualUnit& shell)
{
    for (int i = 0; i < 2000; ++i)
    {
        shell.tick();
        bool idle = ! shell.presets->isNotificationPending();
        for (auto* machine : shell.presets->getPollList())
            idle = idle && machine->running == 0;
        if (idle)
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
    }
    return false;
}

void FullRepaint (benchmark::State& state)
{
    ShellOnVirtualUnit shell;
    shell.window->setVisible (true);
    for (int i = 0; i < 1000 && shell.lastCode != 11; ++i)
    {
        shell.tick();
        std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
    }
    runUntilIdle (shell);

    // Fill the bottom row too, so every cell draws a block.
    shell.presets->insertBlock ({ { 4, 0, 101 }, { 5, 0, 113 }, { 6, 0, 117 }, { 7, 0, 119 } });
    runUntilIdle (shell);

    auto* content = shell.window->getContent();
    const int scale = (int) state.range (0);
    content->setSize (Zr4ContentComponent::designWidth * scale, Zr4ContentComponent::designHeight * scale);

    for (auto _ : state)
    {
        auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);
    }

    int filled = 0;
    for (int i = 0; i < GridUnitContent::numCells; ++i)
        filled += content->getGrid()->getCell (i)->getIndex() != 0 ? 1 : 0;
    state.counters["filled_cells"] = filled;
    state.counters["width"] = content->getWidth();
    state.counters["height"] = content->getHeight();
}

BENCHMARK (FullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
