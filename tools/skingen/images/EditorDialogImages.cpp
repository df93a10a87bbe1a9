// The backgrounds of the effect editor's overlay dialogs: the whole content dimmed, with the dialog box and its
// title bar; the modifier dialog adds a well behind its three rows of controls, the sequencer a well behind its
// steps. Places must match resources/skin/parts/EditorDialogs.xml and the MODIFIER_DIALOG page layout.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

constexpr int titleHeight = 34;

/** The dimmed content with a dialog box and its title bar. */
juce::Image dialogBackground (juce::Rectangle<int> dialog)
{
    return dimmedDialogBackground (dialog, titleHeight);
}

juce::Image nameDialog()
{
    return dialogBackground ({ 312, 224, 400, 196 });
}

juce::Image modifierDialog (const Typefaces& faces)
{
    auto img = dialogBackground ({ 92, 124, 840, 400 });
    juce::Graphics g (img);

    // The controls' well (three rows from y 176) and the curve's caption above the graph at 648, 280.
    well (g, { 104, 168, 528, 344 });
    g.setColour (textDim);
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
    g.drawText ("RESPONSE", 648, 262, 256, 14, juce::Justification::centredLeft);
    return img;
}

juce::Image sequencer (const Typefaces& faces)
{
    auto img = dialogBackground ({ 8, 24, 1008, 300 });
    juce::Graphics g (img);

    // The steps' well: value fields from y 155, sliders down to 305; a faint line between the two halves.
    well (g, { 16, 150, 992, 158 });
    g.setColour (line.withAlpha (0.6f));
    g.drawVerticalLine (32 + 16 * 30 - 1, 154.0f, 304.0f);

    g.setColour (textDim);
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
    g.drawText ("STEPS 1-16", 24, 308, 200, 14, juce::Justification::centredLeft);
    g.drawText ("STEPS 17-32", 32 + 16 * 30 + 8, 308, 200, 14, juce::Justification::centredLeft);
    return img;
}

void paintEditorDialogs (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("blocklib_name_background.png", nameDialog());
    images.emplace_back ("modifier_background.png", modifierDialog (faces));
    images.emplace_back ("sequencer_background.png", sequencer (faces));
}

const ImageArea area ("editor-dialogs", paintEditorDialogs);
} // namespace
} // namespace zr4::skingen
