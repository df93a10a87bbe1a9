/*
 * Implements the pane divider. During a drag, ComponentDragger moves the component; the position
 * is then clamped to windowBounds along the axis and pinned across it, and each step reports
 * movedEvent. A release, a double click or a notifying setPositionRatio reports settledEvent. The
 * code is stored under the lock and announced by an asynchronous change message, so a listener
 * reads the latest code, not necessarily every one. The ratio is the splitter's offset within the
 * travel that windowBounds leaves it, which is the window size minus the splitter size.
 */
#include "widgets/QAVWindowSplitter.h"

namespace zr4
{
QAVWindowSplitter::QAVWindowSplitter() = default;

double QAVWindowSplitter::getPositionRatio() const
{
    // The ratio is the offset from the window edge over the free travel. For example, a window at
    // x 100 and 500 wide with a splitter 10 wide at x 345 gives (345 - 100) / 490 = 0.5.
    if (vertical)
        return (double) (getX() - windowBounds.getX()) / (double) (windowBounds.getWidth() - getWidth());
    return (double) (getY() - windowBounds.getY()) / (double) (windowBounds.getHeight() - getHeight());
}

void QAVWindowSplitter::setPositionRatio (double ratio, bool notify)
{
    // Out-of-range ratios such as 1.5 or -0.1 fall back to defaultRatio instead of being clamped.
    if (ratio > 1.0 || ratio < 0.0)
        ratio = defaultRatio;

    // This is the inverse of getPositionRatio, rounded to whole pixels: ratio 0.5 with the numbers
    // above gives 100 + round(490 × 0.5) = 345.
    if (vertical)
        setTopLeftPosition (windowBounds.getX() + juce::roundToInt ((windowBounds.getWidth() - getWidth()) * ratio),
                            getY());
    else
        setTopLeftPosition (getX(),
                            windowBounds.getY() + juce::roundToInt ((windowBounds.getHeight() - getHeight()) * ratio));

    if (notify)
        setEventCode (settledEvent);
}

int QAVWindowSplitter::getEventCode() const
{
    const juce::ScopedLock sl (lock);
    return eventCode;
}

void QAVWindowSplitter::setEventCode (int code)
{
    {
        const juce::ScopedLock sl (lock);
        eventCode = code;
    }
    // The change message is sent after the lock is released.
    sendChangeMessage();
}

//==============================================================================
void QAVWindowSplitter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (backgroundColour);

    g.setColour (stripeColour);
    // The stripe is centred across the bar and skipped when it would be as wide as the bar or
    // wider.
    if (vertical && stripeWidth < getWidth())
        g.fillRect (w / 2.0f - (float) stripeWidth / 2.0f, 0.0f, (float) stripeWidth, h);
    else if (! vertical && stripeWidth < getHeight())
        g.fillRect (0.0f, h / 2.0f - (float) stripeWidth / 2.0f, w, (float) stripeWidth);

    g.setColour (dotColour);
    // The dot is centred, but its origin is clamped at 0, so a dot larger than the bar starts at
    // the bar's edge.
    g.fillEllipse (juce::jmax (0.0f, w / 2.0f - (float) dotWidth / 2.0f),
                   juce::jmax (0.0f, h / 2.0f - (float) dotHeight / 2.0f), (float) dotWidth, (float) dotHeight);
}

void QAVWindowSplitter::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    // Makes the cursor be fetched again, so the hover-dependent choice in getMouseCursor takes
    // effect at once.
    juce::Desktop::getInstance().getMainMouseSource().revealCursor();
}

void QAVWindowSplitter::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    juce::Desktop::getInstance().getMainMouseSource().revealCursor();
}

juce::MouseCursor QAVWindowSplitter::getMouseCursor()
{
    if (hover && isEnabled() && resizeCursor)
        return vertical ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;

    // Outside hover, the parent's cursor is used so the splitter shows the same cursor as the
    // surface around it.
    if (auto* parent = getParentComponent())
        return parent->getMouseCursor();
    return juce::Component::getMouseCursor();
}

void QAVWindowSplitter::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // A double click resets to defaultRatio, reports settledEvent and starts no drag.
    if (e.getNumberOfClicks() >= 2)
    {
        setPositionRatio (defaultRatio, true);
        return;
    }

    // The dragging flag keeps a further press during a drag from resetting the dragger's anchor.
    if (! dragging)
    {
        updateMouseCursor();
        dragger.startDraggingComponent (this, e);
        dragging = true;
    }
}

void QAVWindowSplitter::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // The dragger moves the component freely. The clamp below undoes any move across the axis and
    // keeps the bar inside the window; for example, a vertical bar 10 wide in a window spanning x
    // 100 to 600 stays between x 100 and 590.
    dragger.dragComponent (this, e, nullptr);

    auto bounds = getBounds();
    if (vertical)
        bounds.setPosition (juce::jlimit (windowBounds.getX(), windowBounds.getRight() - getWidth(), bounds.getX()),
                            windowBounds.getY());
    else
        bounds.setPosition (windowBounds.getX(),
                            juce::jlimit (windowBounds.getY(), windowBounds.getBottom() - getHeight(), bounds.getY()));
    setBounds (bounds);
    setEventCode (movedEvent);
}

void QAVWindowSplitter::mouseUp (const juce::MouseEvent&)
{
    juce::Desktop::getInstance().getMainMouseSource().revealCursor();
    if (dragging)
    {
        dragging = false;
        setEventCode (settledEvent);
    }
}
} // namespace zr4
