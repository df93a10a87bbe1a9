// The preferences dialog's images: its full-window background (the main window dimmed around the panel, the
// panel with its title bar, category column, page area and the light strip the description is written on in
// black) and its buttons: Close, the menu field, the open-port tick, the refresh button and the folder button.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Where the panel's parts sit; the description's rectangles repeat these numbers.
// The page is wide enough for the Options page's longest check-box line, which is widened to fit its text.
const juce::Rectangle<int> panelArea (112, 70, 800, 508);
const juce::Rectangle<int> titleArea (112, 70, 800, 34);
const juce::Rectangle<int> categoryWell (124, 116, 170, 404);
const juce::Rectangle<int> pageWell (302, 116, 598, 404);
const juce::Rectangle<int> descriptionStrip (124, 532, 776, 34);

juce::Image background()
{
    constexpr int w = 1024, h = 647;
    auto img = blank (w, h);
    juce::Graphics g (img);

    // The main window stays visible, dimmed, around the panel.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillAll();

    const auto panelRect = panelArea.toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (panelRect.translated (0.0f, 4.0f).expanded (2.0f), 8.0f);

    g.setGradientFill (vertical (raised, panel, (float) panelArea.getHeight()));
    g.fillRoundedRectangle (panelRect, 6.0f);

    // Title bar: darker, with the accent line under it.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (titleArea);
        g.setColour (base);
        g.fillRoundedRectangle (panelRect, 6.0f);
    }
    g.setColour (accent.withAlpha (0.7f));
    g.fillRect (titleArea.getX() + 1, titleArea.getBottom() - 2, titleArea.getWidth() - 2, 2);

    g.setColour (line);
    g.drawRoundedRectangle (panelRect.reduced (0.5f), 6.0f, 1.0f);

    // The category column and the page area: recessed wells.
    for (const auto& well : { categoryWell, pageWell })
    {
        const auto r = well.toFloat();
        g.setColour (well == categoryWell ? base : panel.darker (0.15f));
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (line.withAlpha (0.7f));
        g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
    }

    // The description is drawn in black, so its strip is light.
    const auto strip = descriptionStrip.toFloat();
    g.setColour (juce::Colour (0xffe6e9ef));
    g.fillRoundedRectangle (strip, 4.0f);
    g.setColour (accent);
    g.fillRoundedRectangle (strip.withWidth (4.0f), 2.0f);
    return img;
}

juce::Colour inkFor (Look look)
{
    return look == Look::over       ? text
           : look == Look::down     ? accent
           : look == Look::disabled ? textDim.withAlpha (0.4f)
                                    : textDim;
}

// The menu field: a recessed field with the drop-down arrow at its right end; the button's label writes the
// current choice into it.
juce::Image menuField (Look look)
{
    constexpr int w = 300, h = 26;
    auto img = field (w, h);
    juce::Graphics g (img);

    const auto arrowBox = juce::Rectangle<float> (w - 26.0f, 1.0f, 25.0f, h - 2.0f);
    g.setColour (look == Look::over ? face.brighter (0.15f) : look == Look::down ? base : face);
    g.fillRoundedRectangle (arrowBox, 3.0f);
    g.setColour (line);
    g.drawVerticalLine ((int) arrowBox.getX(), 2.0f, h - 2.0f);

    juce::Path arrow;
    const auto c = arrowBox.getCentre();
    arrow.addTriangle (c.x - 5.0f, c.y - 2.5f, c.x + 5.0f, c.y - 2.5f, c.x, c.y + 3.5f);
    g.setColour (look == Look::disabled ? textDim.withAlpha (0.35f) : look == Look::down ? accent : text);
    g.fillPath (arrow);

    if (look == Look::over || look == Look::down)
    {
        g.setColour (look == Look::down ? accent : textDim);
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
    }
    if (look == Look::disabled)
    {
        g.setColour (panel.withAlpha (0.5f));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 3.0f);
    }
    return img;
}

// The mark beside an open port.
juce::Image tick()
{
    constexpr int size = 20;
    auto img = blank (size, size);
    juce::Graphics g (img);
    g.setColour (green.withAlpha (0.18f));
    g.fillEllipse (1.0f, 1.0f, size - 2.0f, size - 2.0f);
    g.setColour (green);
    g.drawEllipse (1.0f, 1.0f, size - 2.0f, size - 2.0f, 1.2f);

    juce::Path mark;
    mark.startNewSubPath (5.5f, 10.5f);
    mark.lineTo (8.5f, 13.5f);
    mark.lineTo (14.5f, 6.5f);
    g.strokePath (mark, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return img;
}

// The refresh button: a push button with the circular arrow at its left; the label writes its word.
juce::Image refreshButton (Look look)
{
    constexpr int w = 200, h = 26;
    auto img = button (look, false, w, h);
    juce::Graphics g (img);

    const auto centre = juce::Point<float> (15.0f, h / 2.0f);
    constexpr float radius = 6.0f;
    juce::Path circle;
    circle.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.5f, juce::MathConstants<float>::twoPi - 0.2f,
                          true);
    const auto ink = inkFor (look);
    g.setColour (ink);
    g.strokePath (circle, juce::PathStrokeType (1.8f));

    const auto tip = centre.getPointOnCircumference (radius, juce::MathConstants<float>::twoPi - 0.2f);
    juce::Path head;
    head.addTriangle (tip.x - 3.5f, tip.y - 1.0f, tip.x + 3.5f, tip.y - 1.0f, tip.x, tip.y + 4.0f);
    g.fillPath (head);
    return img;
}

// The folder button beside a folder field.
juce::Image browseButton (Look look)
{
    constexpr int w = 36, h = 26;
    auto img = button (look, false, w, h);
    juce::Graphics g (img);

    const auto ink = inkFor (look);
    juce::Path folder;
    folder.startNewSubPath (10.0f, 8.0f);
    folder.lineTo (15.0f, 8.0f);
    folder.lineTo (17.0f, 10.0f);
    folder.lineTo (26.0f, 10.0f);
    folder.lineTo (26.0f, 19.0f);
    folder.lineTo (10.0f, 19.0f);
    folder.closeSubPath();
    g.setColour (ink.withMultipliedAlpha (0.25f));
    g.fillPath (folder);
    g.setColour (ink);
    g.strokePath (folder, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered));
    return img;
}

// The dialog's Close button: a round button with a cross, in the title bar.
juce::Image closeButton (Look look)
{
    constexpr int size = 22;
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, size - 1.0f, size - 1.0f);

    g.setColour (look == Look::over ? red.withAlpha (0.85f) : look == Look::down ? red.darker (0.4f) : face);
    g.fillEllipse (r);
    g.setColour (look == Look::disabled ? line.withAlpha (0.5f) : line);
    g.drawEllipse (r, 1.0f);

    const auto c = r.getCentre();
    constexpr float s = 4.5f;
    g.setColour (look == Look::over || look == Look::down ? text : inkFor (look));
    g.drawLine (c.x - s, c.y - s, c.x + s, c.y + s, 1.8f);
    g.drawLine (c.x - s, c.y + s, c.x + s, c.y - s, 1.8f);
    return img;
}

void paintPreferences (const Typefaces&, std::vector<NamedImage>& images)
{
    images.emplace_back ("prefs_background.png", background());
    images.emplace_back ("prefs_port_tick.png", tick());

    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
    {
        images.emplace_back (juce::String ("prefs_close_") + name + ".png", closeButton (look));
        images.emplace_back (juce::String ("prefs_menu_field_") + name + ".png", menuField (look));
        images.emplace_back (juce::String ("prefs_refresh_") + name + ".png", refreshButton (look));
        images.emplace_back (juce::String ("prefs_browse_") + name + ".png", browseButton (look));
    }
}

const ImageArea area ("preferences", paintPreferences);
} // namespace
} // namespace zr4::skingen
