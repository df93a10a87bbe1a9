#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace zr4
{
//==============================================================================
/**
    The design-size record of every skinned component: the bounds it has at design size, recorded once, and the
    uniform factor by which its owner scales it.

    The owner sets scaleFactor and calls applyScale(). Most components use the shared body (applyScaleTo): the
    component is scaled by its transform, not by changing its bounds. Components with children placed from
    design rectangles extend it with scaleRectangle().

    Thread: message thread.
*/
class QAVResizableComponent
{
public:
    QAVResizableComponent() = default;
    virtual ~QAVResizableComponent() = default;

    /** Called by the owner after it has set scaleFactor; with apply false only the design bounds are recorded. */
    virtual void applyScale (bool apply) = 0;

    /** Records r as the design bounds unless bounds with a positive size are recorded already. */
    void setDesignBounds (const juce::Rectangle<int>& r);

    double scaleFactor = 1.0;
    juce::Rectangle<int> designBounds;

protected:
    /** The shared body: records the component's bounds once, then with apply sets its transform to a uniform
        scale by scaleFactor about the origin. */
    void applyScaleTo (juce::Component& component, bool apply);

    /** How a composite passes its owner's scale on: each child (null ones skipped) takes this scaleFactor and
        its own applyScale (apply). */
    void passScaleTo (std::initializer_list<QAVResizableComponent*> children, bool apply) const;
};

/** Each of x, y, width and height multiplied by factor and rounded to the nearest integer (halves to even). */
void scaleRectangle (const juce::Rectangle<int>& source, juce::Rectangle<int>& result, double factor);
} // namespace zr4
