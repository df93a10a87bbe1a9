#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4::testing
{
/** A window without a display: it has the input focus whenever asked, and paints nowhere. JUCE shows the mouse
    cursor in a peer's native window, and asserts without one: a hidden window of the test's may be lent for it. */
class StandInPeer final : public juce::ComponentPeer
{
public:
    StandInPeer (juce::Component& owner, int styleFlags, void* cursorWindowHandle = nullptr)
        : juce::ComponentPeer (owner, styleFlags)
        , cursorWindow (cursorWindowHandle)
    {
    }

    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;

    void* getNativeHandle() const override { return cursorWindow; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }

private:
    juce::Rectangle<int> bounds;
    void* const cursorWindow;
};

/** A top-level component whose peer is a StandInPeer: presses, drags and keys handed to that peer go through
    JUCE's own dispatch as on screen, and no other pointer on the display reaches its components. A test whose
    widgets change the cursor lends a hidden window's native handle before adding it to the desktop. */
struct StandInWindow : juce::Component
{
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new StandInPeer (*this, styleFlags, cursorWindow);
    }

    void* cursorWindow = nullptr;
};
} // namespace zr4::testing
