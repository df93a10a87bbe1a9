#include "skin/DisplayImageCache.h"

#include <algorithm>
#include <cmath>

namespace zr4
{
namespace
{
constexpr float tolerance = 1.0e-3f;

bool isWhole (float v)
{
    return std::abs (v - std::round (v)) < tolerance;
}

/** True when the transform only moves pixels by whole device pixels: the picture lands pixel for pixel. */
bool isWholePixelMove (const juce::AffineTransform& t)
{
    return std::abs (t.mat00 - 1.0f) < tolerance && std::abs (t.mat11 - 1.0f) < tolerance &&
           std::abs (t.mat01) < tolerance && std::abs (t.mat10) < tolerance && isWhole (t.mat02) && isWhole (t.mat12);
}

/** The device pixels the picture covers; a rounding error does not add a column of nothing. */
juce::Rectangle<int> coveredPixels (juce::Rectangle<float> area)
{
    const auto x = (int) std::floor (area.getX() + tolerance), y = (int) std::floor (area.getY() + tolerance);
    const auto right = (int) std::ceil (area.getRight() - tolerance);
    const auto bottom = (int) std::ceil (area.getBottom() - tolerance);
    return { x, y, std::max (0, right - x), std::max (0, bottom - y) };
}

} // namespace

void DisplayImageCache::draw (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& placement,
                              juce::Graphics::ResamplingQuality quality)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! image.isValid() || ! (scale > 0.0f))
        return;

    const auto device = placement.scaled (scale);

    // At low quality the renderer blits at the nearest whole pixel; at any other it would resample a
    // translation that a rounding error leaves just short of a whole pixel.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    if (isWholePixelMove (device))
    {
        g.drawImageTransformed (image, placement);
        return;
    }

    // The whole pixels of the translation only move the copy; its fraction is part of the copy's shape. So one
    // copy serves a picture drawn at several places (the unit picture's LEDs).
    const auto wholeX = std::floor (device.getTranslationX()), wholeY = std::floor (device.getTranslationY());
    const auto& copy = findOrMake (image, device.translated (-wholeX, -wholeY), scale, quality);
    for (const auto& piece : copy.pieces)
        g.drawImageTransformed (piece.pixels,
                                juce::AffineTransform::translation (wholeX + (float) (copy.offset.x + piece.at.x),
                                                                    wholeY + (float) (copy.offset.y + piece.at.y))
                                    .scaled (1.0f / scale));
}

void DisplayImageCache::draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    drawWithin (g, image, area, juce::RectanglePlacement::stretchToFit);
}

void DisplayImageCache::drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    draw (g, image, juce::AffineTransform::translation ((float) x, (float) y));
}

void DisplayImageCache::drawWithin (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                                    juce::RectanglePlacement placement)
{
    if (image.isValid())
        draw (g, image, placement.getTransformToFit (image.getBounds().toFloat(), area));
}

void DisplayImageCache::drawPart (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> source,
                                  juce::Rectangle<int> area)
{
    if (! image.isValid() || source.isEmpty() || area.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (area))
        return;

    draw (g, image,
          juce::AffineTransform::translation ((float) -source.getX(), (float) -source.getY())
              .scaled ((float) area.getWidth() / (float) source.getWidth(),
                       (float) area.getHeight() / (float) source.getHeight())
              .translated ((float) area.getX(), (float) area.getY()));
}

/** The copy cut into bands of pieceSize rows, and each band into runs of pieceSize columns that are all opaque, all
    clear, or neither. Opaque runs are kept without alpha, so their blit copies rows instead of blending every pixel:
    a stretched background is opaque but for the edge its resampling softens. Clear runs are left out. */
std::vector<DisplayImageCache::Piece> DisplayImageCache::piecesOf (const juce::Image& argb)
{
    constexpr int pieceSize = 128;
    enum class Kind
    {
        clear,
        opaque,
        mixed
    };

    const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
    const auto kindOf = [&data] (juce::Rectangle<int> area)
    {
        bool allClear = true, allOpaque = true;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto alpha = line[x].getAlpha();
                allClear = allClear && alpha == 0;
                allOpaque = allOpaque && alpha == 0xff;
            }
        }
        return allOpaque ? Kind::opaque : (allClear ? Kind::clear : Kind::mixed);
    };

    std::vector<DisplayImageCache::Piece> pieces;
    const auto keep = [&] (Kind kind, juce::Rectangle<int> area)
    {
        if (kind == Kind::clear)
            return;
        if (kind == Kind::mixed && area == argb.getBounds())
            pieces.push_back ({ argb, {} });
        else
            pieces.push_back ({ argb.getClippedImage (area).convertedToFormat (
                                    kind == Kind::opaque ? juce::Image::RGB : juce::Image::ARGB),
                                area.getPosition() });
    };

    for (int y = 0; y < data.height; y += pieceSize)
    {
        const auto height = juce::jmin (pieceSize, data.height - y);
        int runStart = 0;
        auto runKind = kindOf ({ 0, y, juce::jmin (pieceSize, data.width), height });
        for (int x = pieceSize; x < data.width; x += pieceSize)
        {
            const auto kind = kindOf ({ x, y, juce::jmin (pieceSize, data.width - x), height });
            if (kind != runKind)
            {
                keep (runKind, { runStart, y, x - runStart, height });
                runStart = x;
                runKind = kind;
            }
        }
        keep (runKind, { runStart, y, data.width - runStart, height });
    }
    return pieces;
}

void DisplayImageCache::clear()
{
    copies.clear();
    currentScale = 0.0f;
}

const DisplayImageCache::Copy& DisplayImageCache::findOrMake (const juce::Image& image,
                                                              const juce::AffineTransform& shape, float scale,
                                                              juce::Graphics::ResamplingQuality quality)
{
    // The component now lands at another scale: the copies made for the old one will not be drawn again.
    if (scale != currentScale)
    {
        copies.clear();
        currentScale = scale;
    }

    ++uses;
    for (auto& c : copies)
    {
        if (c.source.getPixelData() == image.getPixelData() && c.shape == shape)
        {
            c.lastUse = uses;
            return c;
        }
    }

    if ((int) copies.size() >= maxCopies)
        copies.erase (std::min_element (copies.begin(), copies.end(),
                                        [] (const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; }));

    const auto covered = coveredPixels (image.getBounds().toFloat().transformedBy (shape));

    Copy c;
    c.source = image;
    c.shape = shape;
    c.offset = covered.getPosition();
    c.lastUse = uses;
    juce::Image pixels (juce::Image::ARGB, juce::jmax (1, covered.getWidth()), juce::jmax (1, covered.getHeight()),
                        true);
    {
        juce::Graphics cg (pixels);
        cg.setImageResamplingQuality (quality);
        cg.drawImageTransformed (image, shape.translated ((float) -covered.getX(), (float) -covered.getY()));
    }
    c.pieces = piecesOf (pixels);

    ++copiesMade;
    copies.push_back (std::move (c));
    return copies.back();
}
} // namespace zr4
