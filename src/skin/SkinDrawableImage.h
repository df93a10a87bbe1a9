#pragma once

#include "skin/DisplayImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
//==============================================================================
/**
    A button's skin picture as a drawable that paints from a copy at the display's scale (DisplayImageCache), so
    the drawable buttons of the panels, the title bar and the controls blit their pictures instead of resampling
    them on every paint. Its copies (juce::DrawableButton::setImages keeps copies) are of this class too.

    Thread: message thread.
*/
class SkinDrawableImage final : public juce::DrawableImage
{
public:
    explicit SkinDrawableImage (const juce::Image& image);
    SkinDrawableImage (const SkinDrawableImage& other);

    /** A drawable of the picture, as the buttons take it. */
    static std::unique_ptr<juce::Drawable> of (const juce::Image& image);

    //==============================================================================
    std::unique_ptr<juce::Drawable> createCopy() const override;
    void paint (juce::Graphics& g) override;

private:
    DisplayImageCache displayImages;

    JUCE_LEAK_DETECTOR (SkinDrawableImage)
};
} // namespace zr4
