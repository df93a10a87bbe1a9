#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    The program's look-and-feel. This slice carries the busy flag: while it is set every component shows the
    wait cursor, also one that has chosen a cursor of its own.

    The request engine sets and clears busy directly, on the object it finds with getDefault(); when the
    desktop's default look-and-feel is another class it leaves cursors alone.

    Thread: message thread; busy is a plain flag.
*/
class QavLookAndFeel : public juce::LookAndFeel_V3
{
public:
    QavLookAndFeel() = default;

    /** The desktop's default look-and-feel when it is a QavLookAndFeel, else null. */
    static QavLookAndFeel* getDefault();

    //==============================================================================
    // juce::LookAndFeel
    juce::MouseCursor getMouseCursorFor (juce::Component& component) override;

    bool busy = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QavLookAndFeel)
};
} // namespace zr4
