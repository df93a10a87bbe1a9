// The tuner dialog's background: the whole content dimmed, with the dialog box, its title bar, the wells of the
// note and the string, and the cents scale the dialog lights bar by bar. Places must match the "TunerDialog"
// section of resources/skin/parts/Tuner.xml.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

const juce::Rectangle<int> dialog (272, 150, 480, 330);
const juce::Rectangle<int> titleBar (272, 150, 480, 34);
const juce::Rectangle<int> noteWell (312, 204, 200, 120);
const juce::Rectangle<int> stringWell (552, 204, 160, 120);
const juce::Rectangle<int> scaleWell (296, 340, 432, 60);

// The cents scale: a 12-pixel centre box at 506, bars 3 wide and 1 apart, 50 on each side.
constexpr int centreX = 506, centreWidth = 12, barStep = 4, stepsPerSide = 50;
constexpr int barTop = 352, barHeight = 36;

juce::Image background (const Typefaces& faces)
{
    auto img = dimmedDialogBackground (dialog, titleBar.getHeight());
    juce::Graphics g (img);

    well (g, noteWell);
    well (g, stringWell);
    well (g, scaleWell);

    g.setColour (textDim);
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
    g.drawText ("NOTE", noteWell.getX() + 8, noteWell.getY() + 4, 80, 14, juce::Justification::centredLeft);
    g.drawText ("STRING", stringWell.getX(), stringWell.getY() + 4, stringWell.getWidth(), 14,
                juce::Justification::centred);

    // Unlit bars, a tick under every tenth step, and the flat and sharp signs under the markers.
    g.setColour (face);
    for (int d = 1; d <= stepsPerSide; ++d)
    {
        g.fillRect (centreX - d * barStep, barTop, 3, barHeight);
        g.fillRect (centreX + centreWidth + (d - 1) * 3 + d, barTop, 3, barHeight);
    }
    g.setColour (line);
    g.fillRect (centreX, barTop, centreWidth, barHeight);
    g.setColour (textDim.withAlpha (0.7f));
    for (int d = 10; d <= stepsPerSide; d += 10)
    {
        g.drawVerticalLine (centreX - d * barStep + 1, (float) barTop + barHeight + 2, (float) barTop + barHeight + 6);
        g.drawVerticalLine (centreX + centreWidth + (d - 1) * 3 + d + 1, (float) barTop + barHeight + 2,
                            (float) barTop + barHeight + 6);
    }

    // The unlit markers; the dialog fills them in their colour when they light.
    g.setColour (face);
    juce::Path flat, sharp;
    flat.addTriangle (456.0f, 420.0f, 496.0f, 432.0f, 456.0f, 444.0f);
    sharp.addTriangle (568.0f, 420.0f, 528.0f, 432.0f, 568.0f, 444.0f);
    g.fillPath (flat);
    g.fillPath (sharp);

    g.setColour (textDim.withAlpha (0.7f));
    g.setFont (fontOf (faces, "ui_bold.stf", 14.0f));
    g.drawText ("FLAT", 388, 420, 60, 24, juce::Justification::centredRight);
    g.drawText ("SHARP", 576, 420, 60, 24, juce::Justification::centredLeft);
    return img;
}

void paintTuner (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("tuner_background.png", background (faces));
}

const ImageArea area ("tuner", paintTuner);
} // namespace
} // namespace zr4::skingen
