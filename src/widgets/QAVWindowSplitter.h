#pragma once

#include "widgets/QAVResizableComponent.h"

namespace zr4
{
//==============================================================================
/**
    The draggable divider between two panes. It moves along one axis inside the window rectangle (in its
    parent's coordinates) and reports its place as a ratio 0..1. Its EventCode values are read with
    getEventCode() after the change message; the owner lays its panes out again on both.

    A window rectangle no larger than the splitter along its axis leaves no room: getPositionRatio() is then
    meaningless.

    Thread: message thread; the event code is guarded by its own lock.
*/
class QAVWindowSplitter : public juce::Component, public QAVResizableComponent, public juce::ChangeBroadcaster
{
public:
    QAVWindowSplitter();

    double getPositionRatio() const;

    /** A ratio outside 0..1 takes the default ratio; only the coordinate along the axis moves. */
    void setPositionRatio (double ratio, bool notify);

    enum EventCode
    {
        movedEvent = 1,  // after every drag step
        settledEvent = 2 // a drag ended, a double click returned it to the default ratio, or a notifying
                         // setPositionRatio()
    };

    int getEventCode() const;
    void setEventCode (int code);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    bool vertical = true; // a vertical bar that moves left and right
    juce::Rectangle<int> windowBounds;
    juce::Colour backgroundColour{ 0xff808080 }, stripeColour{ 0xffffffff }, dotColour{ 0xff808080 };
    int stripeWidth = 5;
    int dotWidth = 5, dotHeight = 5;
    double defaultRatio = 0.0;
    bool resizeCursor = true;

private:
    bool hover = false;
    bool dragging = false;
    int eventCode = 0;
    juce::CriticalSection lock;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVWindowSplitter)
};
} // namespace zr4
