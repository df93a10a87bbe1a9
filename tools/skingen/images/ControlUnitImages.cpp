// The control-unit panel: its background with the group frames and captions, the labelled buttons, the
// two sets of scene buttons (amber for the ZR4, cyan for the MK II), the readout fields and captions, the LEDs
// and the CPU meter. Places must match ControlUnit.xml: the frames below enclose the widgets placed there.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// The panel spans the full 1024-pixel width and stands 120 pixels tall.
constexpr int panelWidth = 1024, panelHeight = 120;

struct Group
{
    // The rectangle is x, y, width and height in panel pixels, and must enclose the widgets placed
    // there in the layout.
    juce::Rectangle<int> frame;
    const char* caption; // drawn in the frame's top edge; empty when a widget carries it
};

// The frames run 6–442, 446–662, 666–822 and 826–1018 across, with 4-pixel gaps and 6-pixel outer
// margins. All of them run from y 30 to 116, below the menu strip.
const Group groups[] = {
    { { 6, 30, 436, 86 }, "" },
    { { 446, 30, 216, 86 }, "" },
    { { 666, 30, 156, 86 }, "TEMPO" },
    { { 826, 30, 192, 86 }, "CPU" },
};

juce::Image background (const Typefaces& faces)
{
    auto img = blank (panelWidth, panelHeight);
    juce::Graphics g (img);
    g.setGradientFill (vertical (raised, panel, (float) panelHeight));
    g.fillAll();

    // The menu bar's strip along the top.
    g.setColour (base.withAlpha (0.6f));
    // The strip covers rows 0 to 27. Its line at row 28 and the frames' start at 30 leave a
    // 1-pixel gap.
    g.fillRect (0, 0, panelWidth, 28);
    g.setColour (line);
    g.drawHorizontalLine (28, 0.0f, (float) panelWidth);
    // This line closes the panel along its last row, 119.
    g.drawHorizontalLine (panelHeight - 1, 0.0f, (float) panelWidth);

    for (const auto& group : groups)
    {
        // Insetting by half a pixel puts the 1-pixel outline on whole pixels inside the frame.
        const auto r = group.frame.toFloat().reduced (0.5f);
        g.setColour (base.withAlpha (0.35f));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (line);
        g.drawRoundedRectangle (r, 5.0f, 1.0f);

        // Frames with an empty caption are left bare because a widget there carries the label.
        if (juce::String (group.caption).isNotEmpty())
        {
            g.setColour (textDim);
            g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
            // The caption sits 6 pixels in and 2 down from the frame's corner, in an 80 x 14 box.
            g.drawText (group.caption, group.frame.getX() + 6, group.frame.getY() + 2, 80, 14,
                        juce::Justification::centredLeft);
        }
    }

    // Captions of the LEDs and the tempo readout.
    g.setColour (textDim);
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 10.0f));
    // These captions lie inside the tempo frame (666–822) and the CPU frame (826–1018). Their
    // coordinates are absolute, so moving a frame does not move them.
    g.drawText ("BPM", 672, 36, 72, 12, juce::Justification::centredRight);
    g.drawText ("BEAT", 790, 56, 28, 14, juce::Justification::centredLeft);
    g.drawText ("MIDI", 912, 36, 100, 12, juce::Justification::centredLeft);
    g.drawText ("IN", 926, 52, 24, 14, juce::Justification::centredLeft);
    g.drawText ("OUT", 976, 52, 30, 14, juce::Justification::centredLeft);
    return img;
}

// Chooses what pushButton draws: the label text, an up or down triangle, or the drop-down
// triangle.
enum class Mark
{
    text,
    up,
    down,
    dropDown
};

/** A push button of any size in one of its four looks, its label or mark drawn in; lit adds the accent. */
juce::Image pushButton (const Typefaces& faces, int w, int h, const juce::String& label, Mark mark, Look look, bool lit,
                        juce::Colour accentColour)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    // The rectangle is inset by half a pixel so the 1-pixel edge stroke is crisp.
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    // These are the up colours; the switch below adjusts them for the other looks.
    auto top = face.brighter (0.12f), bottom = raised, edge = line;
    auto ink = text;
    switch (look)
    {
    case Look::up:
        break;
    case Look::over:
        top = top.brighter (0.18f);
        bottom = bottom.brighter (0.18f);
        edge = textDim;
        break;
    case Look::down:
        // The pressed look starts from the darkest colour at the top, which reverses the raised
        // gradient.
        top = base;
        bottom = raised;
        break;
    case Look::disabled:
        top = raised;
        bottom = panel;
        edge = line.withMultipliedAlpha (0.6f);
        ink = textDim.withMultipliedAlpha (0.5f);
        break;
    }

    // Lighting overrides the look's fill, edge and ink entirely. A lit button that is over or down
    // therefore shares the up colours, and only a disabled one is dimmed through brightness
    // multipliers.
    if (lit)
    {
        top = look == Look::disabled ? accentColour.withMultipliedBrightness (0.35f) : accentColour.brighter (0.1f);
        bottom = look == Look::disabled ? accentColour.withMultipliedBrightness (0.2f) : accentColour.darker (0.45f);
        edge = accentColour.darker (0.6f);
        // Dark ink on the lit accent fill keeps the label readable.
        ink = look == Look::disabled ? textDim : base;
    }

    g.setGradientFill (vertical (top, bottom, (float) h));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // A faint highlight row at y 2, from x 4 to w - 4, is drawn only on raised looks.
    if (look == Look::up || look == Look::over)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawHorizontalLine (2, 4.0f, w - 4.0f);
    }

    g.setColour (ink);
    const auto c = r.getCentre();
    juce::Path triangle;
    switch (mark)
    {
    case Mark::text:
        // The font height is 60% of the button height, capped at 14. A 22-high button gets 13.2,
        // while the 24- and 28-high ones get 14.
        g.setFont (fontOf (faces, "ui_condensed_bold.stf", juce::jmin (14.0f, h * 0.6f)));
        g.drawText (label, 0, 0, w, h, juce::Justification::centred);
        break;
    case Mark::up:
        // The up mark is 12 wide and 7 tall, centred on the button.
        triangle.addTriangle (c.x - 6.0f, c.y + 3.0f, c.x + 6.0f, c.y + 3.0f, c.x, c.y - 4.0f);
        g.fillPath (triangle);
        break;
    case Mark::down:
    // The down and drop-down marks draw the same 10-wide, 7-tall triangle.
    case Mark::dropDown:
        triangle.addTriangle (c.x - 5.0f, c.y - 3.0f, c.x + 5.0f, c.y - 3.0f, c.x, c.y + 4.0f);
        g.fillPath (triangle);
        break;
    }
    return img;
}

/** A read-only caption: small capitals on a dark strip. */
juce::Image caption (const Typefaces& faces, int w, int h, const char* label)
{
    // Only the label is painted, left-aligned and vertically centred within w x h.
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setColour (textDim);
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
    g.drawText (label, 0, 0, w, h, juce::Justification::centredLeft);
    return img;
}

juce::Image logo (const Typefaces& faces, Look look)
{
    constexpr int w = 104, h = 24;
    auto img = blank (w, h);
    juce::Graphics g (img);
    // Only the over and down looks get a plate behind the logo.
    if (look == Look::over || look == Look::down)
    {
        g.setColour (look == Look::down ? base : face);
        g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f);
    }

    g.setColour (accent);
    g.setFont (fontOf (faces, "ui_bold.stf", 17.0f));
    // "ZR4" is right-aligned to end at x 44, and "-Edit" starts there left-aligned, so the two
    // words meet at that point.
    g.drawText ("ZR4", 4, 0, 40, h, juce::Justification::centredRight);
    g.setColour (look == Look::disabled ? textDim : text);
    g.setFont (fontOf (faces, "ui_regular.stf", 17.0f));
    g.drawText ("-Edit", 44, 0, 56, h, juce::Justification::centredLeft);
    return img;
}

// Adds the four looks of one unlit button as <stem>_up/_over/_down/_disabled.png. Because lit is
// false, the accent argument does not change the pixels.
void addButton (const Typefaces& faces, std::vector<NamedImage>& images, const juce::String& stem, int w, int h,
                const juce::String& label, Mark mark)
{
    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };
    for (const auto& [suffix, look] : looks)
        images.emplace_back (stem + "_" + suffix + ".png", pushButton (faces, w, h, label, mark, look, false, accent));
}

void addSceneButtons (const Typefaces& faces, std::vector<NamedImage>& images, bool markTwo)
{
    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };
    // The lit colour is the only difference between the two sets: cyan for the second set and the
    // accent for the first.
    const auto lit = markTwo ? cyan : accent;

    for (int n = 1; n <= 8; ++n)
    {
        // For example, n = 3 of the second set gives the stem "cu_scene3_mk2".
        const auto stem = "cu_scene" + juce::String (n) + (markTwo ? "_mk2" : "");
        for (const auto& [suffix, look] : looks)
        {
            images.emplace_back (stem + "_" + suffix + ".png",
                                 pushButton (faces, 46, 28, juce::String (n), Mark::text, look, false, lit));
            // Each scene gets four looks in unlit and lit forms. The eight scenes then make 64
            // images per set and 128 for both sets.
            images.emplace_back (stem + "_" + suffix + "_on.png",
                                 pushButton (faces, 46, 28, juce::String (n), Mark::text, look, true, lit));
        }
    }
}

void paintControlUnit (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("cu_background.png", background (faces));

    // The logo gets only these three looks.
    images.emplace_back ("cu_logo_up.png", logo (faces, Look::up));
    images.emplace_back ("cu_logo_over.png", logo (faces, Look::over));
    images.emplace_back ("cu_logo_down.png", logo (faces, Look::down));

    // Arrow buttons pass an empty label because their mark is drawn instead of text.
    addButton (faces, images, "cu_preset_up", 26, 21, {}, Mark::up);
    addButton (faces, images, "cu_preset_down", 26, 21, {}, Mark::down);
    addButton (faces, images, "cu_presets", 70, 24, "Presets", Mark::text);
    addButton (faces, images, "cu_save", 58, 24, "Save", Mark::text);
    addButton (faces, images, "cu_snapshot", 76, 24, "Snapshot", Mark::text);
    addButton (faces, images, "cu_import", 58, 24, "Import", Mark::text);
    addButton (faces, images, "cu_export", 58, 24, "Export", Mark::text);
    addButton (faces, images, "cu_tap", 94, 24, "TAP", Mark::text);
    // The tempo drop-down uses the down triangle in a 20 x 30 button.
    addButton (faces, images, "cu_tempo_menu", 20, 30, {}, Mark::dropDown);
    addButton (faces, images, "cu_tuner", 84, 22, "Tuner", Mark::text);
    // The first set is drawn in the accent colour and the second in cyan.
    addSceneButtons (faces, images, false);
    addSceneButtons (faces, images, true);

    // The four readout fields differ only in size; the number field is the tallest at 44.
    images.emplace_back ("cu_field_number.png", field (70, 44));
    images.emplace_back ("cu_field_name.png", field (316, 28));
    images.emplace_back ("cu_field_tempo.png", field (72, 30));
    images.emplace_back ("cu_field_cpu.png", field (64, 24));
    images.emplace_back ("cu_caption_scenes.png", caption (faces, 120, 16, "SCENES"));
    images.emplace_back ("cu_caption_edited.png", caption (faces, 40, 24, "EDITED"));

    // The LEDs here are 10 pixels across, smaller than the base widgets' 14.
    images.emplace_back ("cu_led_midi_on.png", led (green, true, 10));
    images.emplace_back ("cu_led_midi_off.png", led (green, false, 10));
    images.emplace_back ("cu_led_tempo_on.png", led (accent, true, 10));
    images.emplace_back ("cu_led_tempo_off.png", led (accent, false, 10));
    images.emplace_back ("cu_led_edit_on.png", led (red, true, 10));
    images.emplace_back ("cu_led_edit_off.png", led (red, false, 10));
    images.emplace_back ("cu_cpu_meter_on.png", meter (true, false));
    images.emplace_back ("cu_cpu_meter_off.png", meter (false, false));
}

// The panel's images are registered under this area name through the file-scope object.
const ImageArea area ("controlunit", paintControlUnit);
} // namespace
} // namespace zr4::skingen
