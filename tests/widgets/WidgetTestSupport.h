#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
