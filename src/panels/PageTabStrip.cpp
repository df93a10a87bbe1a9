/*
 * Keeps the editor's page tabs in the order they were added, each pairing an owned toggle button
 * with the page index it selects. A tab's position is its index in that list, and show() and
 * tick() walk the whole list to set visibility, labels, pages and the single ticked tab.
 */
#include "panels/PageTabStrip.h"

#include "widgets/QAVToggleButton.h"

namespace zr4
{
PageTabStrip::PageTabStrip() = default;

PageTabStrip::~PageTabStrip() = default;

void PageTabStrip::add (std::unique_ptr<QAVToggleButton> button)
{
    // Read before the push, so the first button gets position 0 and page 0, the next gets 1 and 1,
    // until show() assigns other pages.
    const int position = size();
    tabs.push_back ({ std::move (button), position });
}

QAVToggleButton* PageTabStrip::getButton (int position) const
{
    return juce::isPositiveAndBelow (position, size()) ? tabs[(size_t) position].button.get() : nullptr;
}

int PageTabStrip::getPageIndex (int position) const
{
    return juce::isPositiveAndBelow (position, size()) ? tabs[(size_t) position].pageIndex : -1;
}

int PageTabStrip::positionOf (const QAVEffectParam* widget) const
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].button.get() == widget)
            return (int) i;
    return -1;
}

int PageTabStrip::countVisible() const
{
    int count = 0;
    for (const auto& tab : tabs)
        count += tab.button->isVisible() ? 1 : 0;
    return count;
}

int PageTabStrip::findVisible (const juce::String& label) const
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].button->isVisible() && tabs[i].button->getLabel (0).text == label)
            return (int) i;
    return -1;
}

void PageTabStrip::show (int count, const juce::StringArray& names, const juce::Array<std::uint16_t>& indices)
{
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        auto& tab = tabs[i];
        const bool shown = (int) i < count;
        tab.button->setVisible (shown);
        tab.button->setEnabled (shown);
        // Tabs past the end of names keep their old label and page. With count 2 and three names,
        // tab 2 is hidden yet still relabelled, and hideAll() only hides and disables.
        if ((int) i < names.size())
        {
            tab.button->setLabelText (names[(int) i]);
            tab.pageIndex = indices[(int) i];
        }
    }
}

void PageTabStrip::hideAll()
{
    show (0, {}, {});
}

bool PageTabStrip::tick (int position)
{
    if (! juce::isPositiveAndBelow (position, size()))
        return false;

    // Exactly one tab is left ticked: the one at position.
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i].button->setToggleState ((int) i == position);
    return true;
}

std::vector<QAVToggleButton*> PageTabStrip::getButtons() const
{
    std::vector<QAVToggleButton*> buttons;
    for (const auto& tab : tabs)
        buttons.push_back (tab.button.get());
    return buttons;
}
} // namespace zr4
