// A drag between two lists made with the X server's own pointer (the XTEST extension): the events travel
// through X and JUCE's whole mouse and drag-and-drop path, as a user's would. Runs under xvfb-run.

#include "widgets/ListTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>

namespace zr4
{
namespace
{
using namespace zr4::testing;

/** Two lists in one window that is their drag container, so cells of one can be dropped on the other. */
struct TwoLists : juce::Component, juce::DragAndDropContainer
{
    TwoLists()
    {
        // Away from the screen's centre and top-left, where other tests' windows and alerts appear.
        setBounds (600, 760, 620, 200);
        setOpaque (true);
        for (auto* list : { &left, &right })
        {
            list->getViewport().setScrollBarThickness (18);
            list->minimumCellHeight = 30;
            list->minimumCellWidth = 140;
            list->setDragDescription ("cells");
            addAndMakeVisible (*list);
        }
        left.setItems (numberedItems (4));

        // Kind 1 without keys, with insert lines: a drop before or after the target cell.
        auto items = numberedItems (4, 500);
        for (auto& item : items)
        {
            item.dropKind3 = false;
            item.insertIndicator = true;
        }
        right.setItems (items);

        addToDesktop (0);
        setVisible (true);
        toFront (false);
    }
    ~TwoLists() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    QavScrollableListCtrl left{ 10, 10, 290, 4 * 30 + 18 }, right{ 320, 10, 290, 4 * 30 + 18 };
};

/** The X pointer, moved and pressed through XTEST on a connection of the test's own. */
class FakePointer
{
public:
    FakePointer()
        : display (XOpenDisplay (nullptr))
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (display != nullptr && ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
        {
            XCloseDisplay (display);
            display = nullptr;
        }
    }
    ~FakePointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isAvailable() const { return display != nullptr; }

    void moveTo (juce::Point<int> screen)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, 0);
        XSync (display, False);
    }

    void button (bool down)
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, 0);
        XSync (display, False);
    }

private:
    Display* display;
    JUCE_DECLARE_NON_COPYABLE (FakePointer)
};

/** Runs the message loop until the condition holds; false if it never did within the limit. */
bool pumpUntil (const std::function<bool()>& condition, int limitMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

juce::Point<int> screenPoint (juce::Component& c, float xShare, float yShare)
{
    return c.localPointToGlobal (juce::Point<int> (juce::roundToInt ((float) c.getWidth() * xShare),
                                                   juce::roundToInt ((float) c.getHeight() * yShare)));
}

TEST (ListDrag, CellDraggedOntoAnotherListWithTheRealPointer)
{
    FakePointer pointer;
    if (! pointer.isAvailable())
        GTEST_SKIP() << "no X display with the XTEST extension";

    TwoLists window;
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));
    ListListener leftEvents (window.left), rightEvents (window.right);

    auto* source = window.left.getCell (1);
    auto* target = window.right.getCell (2);

    pointer.moveTo (screenPoint (*source, 0.5f, 0.5f));
    pointer.button (true);
    ASSERT_TRUE (pumpUntil ([&] { return source->isSelected(); })) << "the press selects the cell";

    // Past JUCE's drag threshold, then over the target's top third.
    const auto start = screenPoint (*source, 0.5f, 0.5f);
    for (int step = 1; step <= 4; ++step)
    {
        pointer.moveTo (start + juce::Point<int> (step * 8, 0));
        pumpUntil ([] { return false; }, 20);
    }
    ASSERT_TRUE (pumpUntil ([&] { return window.isDragAndDropActive(); })) << "the drag runs in the window";
    EXPECT_TRUE (source->isDragging());
    EXPECT_EQ (source->getDragAutoRepeatInterval(), 250);

    pointer.moveTo (screenPoint (*target, 0.5f, 0.2f));
    ASSERT_TRUE (pumpUntil ([&] { return target->isDropHover() && target->getInsertPosition() == 1; }))
        << "a kind-1 drag over the top third shows the line above";

    pointer.moveTo (screenPoint (*target, 0.5f, 0.5f));
    ASSERT_TRUE (pumpUntil ([&] { return target->getInsertPosition() == 0; })) << "no line in the middle";

    pointer.moveTo (screenPoint (*target, 0.5f, 0.85f));
    ASSERT_TRUE (pumpUntil ([&] { return target->getInsertPosition() == 2; }));

    pointer.button (false);
    ASSERT_TRUE (pumpUntil ([&] { return ! rightEvents.codes.empty(); })) << "the target list reports the drop";

    EXPECT_EQ (rightEvents.codes, std::vector<int>{ QavScrollableListCtrl::dropKind01Event });
    EXPECT_EQ (window.right.getDropIndex(), 2);
    EXPECT_FALSE (window.right.isInternalDrop());
    EXPECT_EQ (window.right.getExternalDropSource(), source);
    EXPECT_FALSE (target->isDropHover());
    EXPECT_FALSE (source->isDragging());
    EXPECT_EQ (source->getDragAutoRepeatInterval(), 0) << "the release stops the auto-repeat";
    EXPECT_EQ (leftEvents.codes, std::vector<int>{ QavScrollableListCtrl::cellPressedEvent })
        << "the source reports only the press";
    pumpUntil ([&] { return ! window.isDragAndDropActive(); });
}
} // namespace
} // namespace zr4
