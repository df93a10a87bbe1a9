#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class QAVEffectParam;
class QAVToggleButton;

//==============================================================================
/**
    The effect editor's page tabs: a fixed row of toggle buttons, made once from the skin, of which the first
    few are shown, each naming one page of the shown block's variant. A tab's position (among the buttons) and
    the page index it selects differ where the firmware leaves pages out.

    The strip owns the buttons; the editor makes them its children, listens to them and lays them out.

    Thread: message thread.
*/
class PageTabStrip final
{
public:
    PageTabStrip();
    ~PageTabStrip();

    /** Adds a button at the next position, selecting the page of the same number until show() says otherwise. */
    void add (std::unique_ptr<QAVToggleButton> button);

    int size() const noexcept { return (int) tabs.size(); }
    bool isEmpty() const noexcept { return tabs.empty(); }

    /** Null, and -1, for a position outside the strip. */
    QAVToggleButton* getButton (int position) const;
    int getPageIndex (int position) const;

    /** The position of the widget among the buttons; -1 when it is none of them. */
    int positionOf (const QAVEffectParam* widget) const;

    int countVisible() const;

    /** The position of the first visible tab with that label; -1 when none. */
    int findVisible (const juce::String& label) const;

    /** Shows and enables the first count tabs, hiding and disabling the rest; tab i takes names[i] and selects
        page indices[i] where the lists reach it. */
    void show (int count, const juce::StringArray& names, const juce::Array<std::uint16_t>& indices);
    void hideAll();

    /** Ticks the tab at the position and unticks the others; false, changing nothing, outside the strip. */
    bool tick (int position);

    std::vector<QAVToggleButton*> getButtons() const;

private:
    struct Tab
    {
        std::unique_ptr<QAVToggleButton> button;
        int pageIndex = 0;
    };

    std::vector<Tab> tabs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageTabStrip)
};
} // namespace zr4
