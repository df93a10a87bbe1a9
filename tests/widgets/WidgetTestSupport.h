#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4::testing
{
inline juce::Image solid (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

/** The component and its children painted into an image of its own size, as a window would show it. */
inline juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline bool pixelIs (const juce::Image& image, int x, int y, juce::Colour colour)
{
    return image.getPixelAt (x, y) == colour;
}

/** Counts change messages and remembers the code the widget held at each. */
template <typename Widget>
struct CodeListener : juce::ChangeListener
{
    explicit CodeListener (Widget& w)
        : widget (w)
    {
        widget.addChangeListener (this);
    }
    ~CodeListener() override { widget.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (widget.getEventCode()); }

    /** Delivers what is pending and returns the codes seen so far. */
    const std::vector<int>& deliver()
    {
        widget.dispatchPendingMessages();
        return codes;
    }

    Widget& widget;
    std::vector<int> codes;
};
} // namespace zr4::testing

namespace zr4::testing
{
/** A mouse event as the component would receive it, at pos in its own coordinates. */
inline juce::MouseEvent
mouseAt (juce::Component& component, juce::Point<float> pos = {},
         juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), int clicks = 1)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, modifiers, 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &component, &component, juce::Time::getCurrentTime(), pos,
                             juce::Time::getCurrentTime(), clicks, false);
}

/** The largest alpha of any pixel whose colour is not black: how strongly text was drawn. */
inline int strongestInk (const juce::Image& image)
{
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}

/** Saves a showcase window when ZR4_SHOWCASE_PNG names a file: as that file, or beside it with the suffix added
    to its name (showcase.png and "-lists" give showcase-lists.png). False only when the file cannot be written. */
inline bool saveShowcase (const juce::Image& image, const juce::String& suffix = {})
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("ZR4_SHOWCASE_PNG", {});
    if (path.isEmpty())
        return true;

    const juce::File given (path);
    auto file = suffix.isEmpty() ? given : given.getSiblingFile (given.getFileNameWithoutExtension() + suffix + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace zr4::testing

namespace zr4::testing
{
/** What a change asked to repaint, and how many of the pixels it changed lie outside that: those a window would
    leave stale on the screen. */
struct RepaintOutcome
{
    juce::RectangleList<int> repainted;
    int stalePixels = 0;

    /** The share of the component's area the change repainted. */
    double shareOf (const juce::Component& c) const
    {
        juce::RectangleList<int> inside (repainted);
        inside.clipTo (c.getLocalBounds());
        double area = 0.0;
        for (const auto& r : inside)
            area += (double) r.getWidth() * r.getHeight();
        return area / juce::jmax (1.0, (double) c.getWidth() * c.getHeight());
    }
};

/** Paints the component (made visible), makes the change, and paints it again. The repaint requests of the
    component and its children are collected in its coordinates, as its window would collect them. */
inline RepaintOutcome repaintOf (juce::Component& component, const std::function<void()>& change)
{
    // A component passes every repaint request to its cached image first: a recorder there sees them all.
    struct Recorder final : juce::CachedComponentImage
    {
        explicit Recorder (juce::Component& c, juce::RectangleList<int>& into)
            : owner (c)
            , areas (into)
        {
        }
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return true;
        }
        void releaseResources() override {}

        juce::Component& owner;
        juce::RectangleList<int>& areas;
    };

    component.setVisible (true);
    RepaintOutcome outcome;
    const auto before = snapshot (component);
    component.setCachedComponentImage (new Recorder (component, outcome.repainted));
    outcome.repainted.clear(); // installing it repaints the whole
    change();
    component.setCachedComponentImage (nullptr);
    const auto after = snapshot (component);

    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! outcome.repainted.containsPoint ({ x, y }))
                ++outcome.stalePixels;
    return outcome;
}
} // namespace zr4::testing
