#include "skin/DisplayImageCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
/** A picture whose every pixel differs from its neighbours, with a translucent part: resampling shows. */
juce::Image testPicture (int w = 13, int h = 9)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y,
                              juce::Colour ((juce::uint8) (x * 19 + y * 7), (juce::uint8) (255 - x * 11),
                                            (juce::uint8) (y * 29 + (x % 3) * 40), (juce::uint8) (x < 4 ? 120 : 255)));
    return image;
}

/** A picture larger than the pieces a copy is cut into: opaque but for a clear band at the top, a clear block at the
    bottom right and a translucent left edge, as a skin's backgrounds are. */
juce::Image largePicture()
{
    auto image = testPicture (300, 200);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const bool clear = y < 10 || (x >= 200 && y >= 120);
            const auto alpha = clear ? 0 : (x < 4 ? 120 : 255);
            image.setPixelAt (x, y, image.getPixelAt (x, y).withAlpha ((juce::uint8) alpha));
        }
    return image;
}

using Painter = std::function<void (juce::Graphics&)>;

/** What the painter leaves on a dark canvas drawn at the given scale, as a scaled component is. */
juce::Image paintAt (float scale, const Painter& paint, juce::Image::PixelFormat format = juce::Image::RGB)
{
    juce::Image canvas (format, 610, 410, true);
    juce::Graphics g (canvas);
    g.fillAll (juce::Colour (0xff203040));
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return canvas;
}

/** The largest difference of one colour channel between the two images. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()) });
        }
    return worst;
}

TEST (DisplayImageCache, DrawsWhatTheContextWouldHaveDrawn)
{
    const auto picture = testPicture();
    const auto large = largePicture();
    const auto rotation = juce::AffineTransform::rotation (0.7f, 6.5f, 4.5f).translated (9.0f, 5.0f);

    struct Case
    {
        const char* what;
        float scale;
        Painter direct, cached;
        int copies;  // made for the first paint
        int allowed; // colour levels: the renderer steps through a span of the copy and one of the canvas with
                     // its own rounding, so a resampled pixel may differ by a level or two
    };

    DisplayImageCache cache;
    const Case cases[] = {
        { "own size at scale 2", 2.0f, [&] (auto& g) { g.drawImageAt (picture, 3, 4); },
          [&] (auto& g) { cache.drawAt (g, picture, 3, 4); }, 1, 2 },
        { "own size at scale 3", 3.0f, [&] (auto& g) { g.drawImageAt (picture, 1, 2); },
          [&] (auto& g) { cache.drawAt (g, picture, 1, 2); }, 1, 2 },
        { "stretched at scale 2", 2.0f,
          [&] (auto& g) {
              g.drawImage (picture, { 2.0f, 1.0f, 21.0f, 17.0f });
          },
          [&] (auto& g) {
              cache.draw (g, picture, { 2.0f, 1.0f, 21.0f, 17.0f });
          },
          1, 2 },
        { "a half pixel off at scale 1", 1.0f,
          [&] (auto& g) { g.drawImageWithin (picture, 4, 4, 20, 20, juce::RectanglePlacement::centred); },
          [&] (auto& g) {
              cache.drawWithin (g, picture, { 4.0f, 4.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred);
          },
          1, 2 },
        { "whole pixels at scale 1.5", 1.5f, [&] (auto& g) { g.drawImageAt (picture, 2, 4); },
          [&] (auto& g) { cache.drawAt (g, picture, 2, 4); }, 1, 2 },
        { "large, in opaque, clear and translucent pieces, at scale 2", 2.0f,
          [&] (auto& g) { g.drawImageAt (large, 3, 2); }, [&] (auto& g) { cache.drawAt (g, large, 3, 2); }, 1, 2 },
        { "large and stretched at scale 1.5", 1.5f,
          [&] (auto& g) {
              g.drawImage (large, { 1.0f, 2.0f, 380.0f, 250.0f });
          },
          [&] (auto& g) {
              cache.draw (g, large, { 1.0f, 2.0f, 380.0f, 250.0f });
          },
          1, 2 },
        { "pixel for pixel: no copy", 1.0f, [&] (auto& g) { g.drawImageAt (picture, 5, 6); },
          [&] (auto& g) { cache.drawAt (g, picture, 5, 6); }, 0, 0 },
        { "turned at scale 2", 2.0f,
          [&] (auto& g)
          {
              g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
              g.drawImageTransformed (picture, rotation);
          },
          [&] (auto& g) { cache.draw (g, picture, rotation, juce::Graphics::highResamplingQuality); }, 1, 2 },
        // The part is cut from the whole picture: at the cut it blends with the next column, as the whole does.
        { "part of it at scale 2", 2.0f,
          [&] (auto& g)
          {
              g.reduceClipRegion (3, 3, 8, 9);
              g.drawImageAt (picture, 3, 3);
          },
          [&] (auto& g) {
              cache.drawPart (g, picture, { 0, 0, 8, 9 }, { 3, 3, 8, 9 });
          },
          1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        cache.clear();
        const auto made = cache.getNumCopiesMade();

        const auto expected = paintAt (c.scale, c.direct);
        EXPECT_LE (largestDifference (paintAt (c.scale, c.cached), expected), c.allowed);
        EXPECT_EQ (cache.getNumCopiesMade() - made, c.copies);

        // Painted again at the same scale: the copy is blitted, not made again, and draws the same.
        EXPECT_LE (largestDifference (paintAt (c.scale, c.cached), expected), c.allowed);
        EXPECT_EQ (cache.getNumCopiesMade() - made, c.copies);
    }
}

TEST (DisplayImageCache, MakesCopiesAgainOnlyWhenTheScaleChanges)
{
    const auto picture = testPicture();
    const auto other = testPicture (7, 5);
    DisplayImageCache cache;

    const auto paintBoth = [&] (auto& g)
    {
        cache.drawAt (g, picture, 1, 1);
        cache.drawAt (g, other, 20, 1);
    };

    paintAt (2.0f, paintBoth);
    paintAt (2.0f, paintBoth);
    EXPECT_EQ (cache.getNumCopiesMade(), 2);
    EXPECT_EQ (cache.getNumCopies(), 2);

    // The window made larger: new copies, and the old ones are let go.
    paintAt (3.0f, paintBoth);
    EXPECT_EQ (cache.getNumCopiesMade(), 4);
    EXPECT_EQ (cache.getNumCopies(), 2);

    // One picture at several places a whole number of device pixels apart needs one copy.
    cache.clear();
    paintAt (2.0f,
             [&] (auto& g)
             {
                 for (int i = 0; i < 5; ++i)
                     cache.drawAt (g, other, 1 + 9 * i, 30);
             });
    EXPECT_EQ (cache.getNumCopies(), 1);
}

TEST (DisplayImageCache, KeepsTheCopiesUsedLast)
{
    const auto picture = testPicture();
    DisplayImageCache cache;

    // A knob turned through many angles keeps a bounded number of copies, and the latest one is reused.
    for (int i = 0; i < 3 * DisplayImageCache::maxCopies; ++i)
        paintAt (2.0f, [&] (auto& g)
                 { cache.draw (g, picture, juce::AffineTransform::rotation (0.1f * (float) i, 6.0f, 4.0f)); });
    EXPECT_EQ (cache.getNumCopies(), DisplayImageCache::maxCopies);

    const auto made = cache.getNumCopiesMade();
    paintAt (2.0f,
             [&] (auto& g)
             {
                 cache.draw (
                     g, picture,
                     juce::AffineTransform::rotation (0.1f * (3 * DisplayImageCache::maxCopies - 1), 6.0f, 4.0f));
             });
    EXPECT_EQ (cache.getNumCopiesMade(), made);
}
} // namespace
} // namespace zr4
