/*
 * Times the chooser's scrollable list when it is given 1024 items, both without painting and with
 * painting. ChooserList loads the built-in skin, takes four fonts from it for the number and name
 * cells, and builds the item array once. Each benchmark then calls setItems repeatedly on the same
 * list, and the second one also paints the whole control into an offscreen image on every
 * iteration.
 */
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QavScrollableListCtrl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

namespace zr4
{
namespace
{
/** The chooser's list as a large drop-down fills it: as many rows as fit, 1024 numbered names, skin fonts. */
struct ChooserList
{
    ChooserList()
    {
        // The skin is loaded first because the fonts below are taken from it.
        BuiltInSkin::load (skin);
        const auto number = skin::font (&skin, "ui_condensed.stf", 13.0f);
        const auto name = skin::font (&skin, "ui_regular.stf", 14.0f);
        const auto bold = skin::font (&skin, "ui_bold.stf", 14.0f);
        const auto italic = skin::font (&skin, "ui_italic.stf", 14.0f);
        list.getViewport().setScrollBarThickness (18);
        list.minimumCellHeight = 22;
        list.extraCellWidth = 12;
        list.setFontAndColour (13.0f, &number, juce::Colours::grey);
        list.setCellFonts (&name, &bold, &italic, &bold, 14.0f, juce::Colours::white);

        for (int i = 0; i < 1024; ++i)
        {
            ScrollableListItem item;
            // Four digits, zero-padded: 7 becomes "0007", and 1023 stays "1023".
            item.firstText = juce::String (i).paddedLeft ('0', 4);
            item.secondText = "Preset name " + juce::String (i);
            item.id = i;
            items.add (item);
        }
    }

    SkinManager skin;
    // The list's bounds, which fix how many rows are visible.
    QavScrollableListCtrl list{ 0, 0, 680, 485 };
    juce::Array<ScrollableListItem> items;
};

void ListSetItems1024 (benchmark::State& state)
{
    ChooserList chooser;
    for (auto _ : state)
        chooser.list.setItems (chooser.items);
    // Read after the loop, so it reports the cells left by the last setItems.
    state.counters["cells"] = (double) chooser.list.getNumCells();
}

// What one search key costs the chooser: the cells rebuilt, then the visible ones painted.
void ListSetItems1024AndRepaint (benchmark::State& state)
{
    ChooserList chooser;
    // The image is created once, outside the loop, so its allocation is not timed.
    juce::Image image (juce::Image::ARGB, chooser.list.getWidth(), chooser.list.getHeight(), true,
                       juce::SoftwareImageType());
    for (auto _ : state)
    {
        chooser.list.setItems (chooser.items);
        juce::Graphics g (image);
        // The true argument makes the paint ignore the component's alpha level.
        chooser.list.paintEntireComponent (g, true);
    }
    state.counters["cells"] = (double) chooser.list.getNumCells();
}

BENCHMARK (ListSetItems1024)->Unit (benchmark::kMillisecond);
BENCHMARK (ListSetItems1024AndRepaint)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
