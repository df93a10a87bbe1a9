// A window state as the settings hold it (MAIN_WINDOW_STATE), fitted to the displays as the main window fits it
// before the framework restores it. The first byte picks the displays and the window's shape, the rest is the
// state's text. A fitted state must stay as it is when fitted again: the window that was put on a display at
// one start is not moved at the next.

#include "FuzzSupport.h"
#include "app/WindowStateFit.h"
#include "skin/QavBoundsConstrainer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace
{
using Areas = juce::Array<juce::Rectangle<int>>;
using Area = juce::Rectangle<int>;

// User areas, the main display's first: one screen under a panel, a second screen left of and below the main
// one, and a small old screen.
const Areas layouts[] = {
    Areas (Area (0, 40, 1920, 1040)),
    Areas (Area (0, 0, 2560, 1400), Area (-1280, 200, 1280, 1024)),
    Areas (Area (0, 0, 800, 600)),
};

void shape (zr4::QavBoundsConstrainer& window, bool atTheDesignAspect)
{
    // The main window's: content 1024 x 647, a thin border and its title bar.
    window.aspectWidth = atTheDesignAspect ? 1024 : 0;
    window.aspectHeight = atTheDesignAspect ? 647 : 0;
    window.borderTop = window.borderLeft = window.borderBottom = window.borderRight = 1;
    window.titleBarHeight = 30;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    if (size == 0)
        return 0;

    // The settings hold only text that is UTF-8 without a zero.
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto length = size - 1;
    if (std::memchr (text, 0, length) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) length))
        return 0;

    const auto state = juce::String::fromUTF8 (text, (int) length);
    const auto& areas = layouts[data[0] % std::size (layouts)];
    QavBoundsConstrainer window;
    shape (window, (data[0] & 0x80) != 0);

    const auto fitted = WindowStateFit::fitToDisplays (state, areas, window);

    if (WindowStateFit::fitToDisplays (fitted, areas, window) != fitted)
    {
        std::fprintf (stderr, "window state: \"%s\" fitted as \"%s\" moves again\n", state.toRawUTF8(),
                      fitted.toRawUTF8());
        std::abort();
    }

    return 0;
}
