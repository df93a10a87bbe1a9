// The base widgets' images: LEDs, toggles, push buttons, meters, text fields and the graph frame.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

void paintBaseWidgets (const Typefaces&, std::vector<NamedImage>& images)
{
    // Each colour gives an on and an off picture at size 14, so these four entries make eight
    // members named led_<colour>_on and led_<colour>_off. Amber reuses the palette's accent.
    const std::pair<const char*, juce::Colour> leds[] = {
        { "green", green }, { "red", red }, { "amber", accent }, { "cyan", cyan }
    };
    for (const auto& [name, colour] : leds)
    {
        images.emplace_back (juce::String ("led_") + name + "_on.png", led (colour, true, 14));
        images.emplace_back (juce::String ("led_") + name + "_off.png", led (colour, false, 14));
    }

    images.emplace_back ("toggle_on.png", toggle (true));
    images.emplace_back ("toggle_off.png", toggle (false));
    images.emplace_back ("toggle_mod_available.png", modifierMark (false));
    images.emplace_back ("toggle_mod_attached.png", modifierMark (true));

    // The suffix strings become part of the member names. Four looks times the plain and on
    // variants give eight button images.
    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };
    for (const auto& [name, look] : looks)
    {
        images.emplace_back (juce::String ("button_") + name + ".png", button (look, false));
        images.emplace_back (juce::String ("button_on_") + name + ".png", button (look, true));
    }

    // The lit and unlit pictures of each orientation are separate members, and the second argument
    // picks vertical.
    images.emplace_back ("meter_h_lit.png", meter (true, false));
    images.emplace_back ("meter_h_unlit.png", meter (false, false));
    images.emplace_back ("meter_v_lit.png", meter (true, true));
    images.emplace_back ("meter_v_unlit.png", meter (false, true));

    // The three field sizes are all drawn by the same field function; only the dimensions differ.
    images.emplace_back ("field_small.png", field (56, 20));
    images.emplace_back ("field_medium.png", field (110, 22));
    images.emplace_back ("field_large.png", field (200, 24));
    images.emplace_back ("graph_frame.png", graphFrame());
}

// This file-scope object is how the area is registered. Its name, not this file, identifies the
// area among the others.
const ImageArea area ("base-widgets", paintBaseWidgets);
} // namespace
} // namespace zr4::skingen
