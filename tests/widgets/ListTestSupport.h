#pragma once

#include "widgets/QavScrollableListCtrl.h"
#include "widgets/WidgetTestSupport.h"

#include <vector>

namespace zr4::testing
{
/** Items whose first texts are numbers and whose ids are firstId, firstId + 1 ... */
inline juce::Array<ScrollableListItem> numberedItems (int count, int firstId = 0)
{
    juce::Array<ScrollableListItem> items;
    for (int i = 0; i < count; ++i)
    {
        ScrollableListItem item;
        item.firstText = juce::String (i + 1).paddedLeft ('0', 3);
        item.secondText = "Preset " + juce::String (i + 1);
        item.id = firstId + i;
        items.add (item);
    }
    return items;
}

/** A list of fixed rows with a known scroll bar, so that the grid does not depend on the look-and-feel. */
inline std::unique_ptr<QavScrollableListCtrl> makeList (int rows, int width = 600)
{
    constexpr int cellHeight = 20, scrollBar = 18;
    auto list = std::make_unique<QavScrollableListCtrl> (0, 0, width, rows * cellHeight + scrollBar);
    list->getViewport().setScrollBarThickness (scrollBar);
    list->minimumCellHeight = cellHeight;
    list->minimumCellWidth = 100;
    return list;
}

/** The held keys for the length of a test: the list and its cells read juce::ModifierKeys::currentModifiers. */
struct HeldKeys
{
    explicit HeldKeys (int flags)
        : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
    }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = previous; }

    juce::ModifierKeys previous;
};

/** Codes the list reported, each read under its lock at the change message that carried it. */
struct ListListener : juce::ChangeListener
{
    explicit ListListener (QavScrollableListCtrl& l)
        : list (l)
    {
        list.addChangeListener (this);
    }
    ~ListListener() override { list.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (list.getEventCode()); }

    const std::vector<int>& deliver()
    {
        list.dispatchPendingMessages();
        return codes;
    }

    QavScrollableListCtrl& list;
    std::vector<int> codes;
};

/** A press (and optionally the release) on a cell as the mouse gives it, with the cell's report delivered to its
    list before returning. */
inline void pressCell (QavScrollableListCtrl& list, int index, int clicks = 1, bool right = false)
{
    auto* cell = list.getCell (index);
    const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    cell->mouseDown (mouseAt (*cell, { 30.0f, 5.0f }, juce::ModifierKeys (button), clicks));
    cell->dispatchPendingMessages();
}

inline void releaseCell (QavScrollableListCtrl& list, int index, int clicks = 1, bool right = false)
{
    auto* cell = list.getCell (index);
    const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    cell->mouseUp (mouseAt (*cell, { 30.0f, 5.0f }, juce::ModifierKeys (button), clicks));
    cell->dispatchPendingMessages();
}

inline std::vector<int> selectedIndices (const QavScrollableListCtrl& list)
{
    std::vector<int> result;
    for (int i = 0; i < list.getNumCells(); ++i)
        if (list.getCell (i)->isSelected())
            result.push_back (i);
    return result;
}

/** A top-level window on the X display, for what needs a peer: keyboard focus, text editors, real drags. */
struct ScreenWindow : juce::Component
{
    explicit ScreenWindow (int width = 640, int height = 480)
    {
        setBounds (40, 40, width, height);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    ~ScreenWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};
} // namespace zr4::testing
