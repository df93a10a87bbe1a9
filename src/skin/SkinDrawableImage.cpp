#include "skin/SkinDrawableImage.h"

namespace zr4
{
SkinDrawableImage::SkinDrawableImage (const juce::Image& image)
    : juce::DrawableImage (image)
{
}

SkinDrawableImage::SkinDrawableImage (const SkinDrawableImage& other)
    : juce::DrawableImage (other)
{
}

std::unique_ptr<juce::Drawable> SkinDrawableImage::of (const juce::Image& image)
{
    return std::make_unique<SkinDrawableImage> (image);
}

std::unique_ptr<juce::Drawable> SkinDrawableImage::createCopy() const
{
    return std::make_unique<SkinDrawableImage> (*this);
}

void SkinDrawableImage::paint (juce::Graphics& g)
{
    const auto& image = getImage();
    const auto stretch = getTransform();

    // A tinted picture, or one placed other than a button places it, is drawn as the base class draws it.
    if (! image.isValid() || ! getOverlayColour().isTransparent() || getPosition() != juce::Point<int>() ||
        stretch.isSingularity())
    {
        juce::DrawableImage::paint (g);
        return;
    }

    if (getOpacity() <= 0.0f)
        return;

    // The button stretches its picture with this component's transform. Taken back out of the context and given to
    // the cache as the picture's placement, the context keeps its even scale and the copy is made for the stretch.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (stretch.inverted());
    g.setOpacity (getOpacity());
    displayImages.draw (g, image, stretch);
}
} // namespace zr4
