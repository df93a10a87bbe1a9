#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    Copies of the skin images one component draws, each rendered once at the resolution it lands on the display,
    so that a paint copies pixels instead of resampling the picture.

    Panels and widgets are scaled by their transforms, and the display may scale the whole window again; drawn as
    they are, the skin's pictures would then be resampled on every paint. Drawn through this cache, an image is
    resampled once into a copy at the device resolution (the context's physical pixel scale, which holds both
    factors), and every later paint at that scale blits the copy. A copy is made again only when the scale
    changes (the copies for the old scale are dropped then) or when the picture is placed anew (another size,
    another angle). An image that would land pixel for pixel anyway is drawn as it is, with no copy.

    The copy is rendered with the very transform the context would have applied, shifted by whole device pixels,
    so its pixels are those a direct draw gives (up to a level or two where the renderer's span stepping rounds
    differently) wherever the component's own origin falls on a whole device pixel, as at every integral scale.
    Elsewhere the blit lands on the nearest whole pixel: at most half a device pixel from where a resampled
    picture would have been centred, and sharper.

    Assumes a context without shear or unequal scaling in x and y, as every component of this program has;
    a stretched picture is given to the cache as part of its placement, not as a context transform.

    One cache per component (or per drawing owner); it keeps at most maxCopies copies, dropping the one used
    longest ago. Thread: message thread (paint).
*/
class DisplayImageCache final
{
public:
    static constexpr int maxCopies = 16;

    /** Draws the image through the placement, as juce::Graphics::drawImageTransformed does; the quality is the
        one the copy is rendered with (the caller's context quality for a direct draw). */
    void draw (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& placement,
               juce::Graphics::ResamplingQuality quality = juce::Graphics::mediumResamplingQuality);

    /** Stretched over the area, as juce::Graphics::drawImage (image, area) draws it. */
    void draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);

    /** At its own size with its top left corner at (x, y), as juce::Graphics::drawImageAt draws it. */
    void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y);

    /** Fitted into the area by the placement, as juce::Graphics::drawImageWithin draws it. */
    void drawWithin (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                     juce::RectanglePlacement placement);

    /** The part source of the image stretched over the area, as the ten-argument juce::Graphics::drawImage draws
        it. The copy is made of the whole picture and the area clips it, so a part that changes (a meter's lit
        columns) reuses one copy; only the cut edge may differ from a resampled part, by the blend with the
        neighbouring column that the part alone does not have. */
    void drawPart (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> source, juce::Rectangle<int> area);

    /** Copies held now, and copies rendered since construction: a paint at an unchanged scale renders none. */
    int getNumCopies() const noexcept { return (int) copies.size(); }
    int getNumCopiesMade() const noexcept { return copiesMade; }

    void clear();

private:
    /** A part of a copy, at its place in the copy. */
    struct Piece
    {
        juce::Image pixels;
        juce::Point<int> at;
    };

    struct Copy
    {
        juce::Image source;          // held, so its pixel data cannot be reused for another picture
        juce::AffineTransform shape; // the device transform without its whole-pixel translation
        std::vector<Piece> pieces;
        juce::Point<int> offset; // of the copy's top left from the shape's origin, in device pixels
        std::uint32_t lastUse = 0;
    };

    static std::vector<Piece> piecesOf (const juce::Image& argb);
    const Copy& findOrMake (const juce::Image& image, const juce::AffineTransform& shape, float scale,
                            juce::Graphics::ResamplingQuality quality);

    std::vector<Copy> copies; // all made at currentScale
    float currentScale = 0.0f;
    std::uint32_t uses = 0;
    int copiesMade = 0;
};
} // namespace zr4
