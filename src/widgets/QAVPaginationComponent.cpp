/*
 * A page navigator built from skin widgets: up to five numbered page buttons, first, prev, next
 * and last buttons, and divider labels. It listens to each button it creates.
 * changeListenerCallback turns a click into a new current page and stores a code and page under
 * the lock. It then posts one change message for the owner, relabels the numbers and repositions
 * the row, which keeps its right edge. setItemCount and setCurrentPage update the counts and
 * button enablement without relabelling the numbers.
 */
#include "widgets/QAVPaginationComponent.h"

#include "skin/SkinValues.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
QAVPaginationComponent::QAVPaginationComponent (const SkinManager* skinStore, const juce::XmlElement* element)
    : skin (skinStore)
{
    // Keyboard focus traversal treats this component as the container of its buttons.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    if (element != nullptr)
        loadSkin (*element);

    // The first page button starts selected when the skin has one. The bounds applied at the end
    // may already have been moved left by updatePageButtons.
    updatePageButtons();
    updateButtonStates();
    if (pageButtons[0] != nullptr)
        selectPageButton (pageButtons[0]);
    setBounds (bounds);
}

QAVPaginationComponent::~QAVPaginationComponent()
{
    // Detaches from each button it registered with, while those buttons still exist.
    for (auto* b : buttons)
        b->removeChangeListener (this);
}

void QAVPaginationComponent::loadSkin (const juce::XmlElement& e)
{
    backgroundColour = skin::colour (e, "backgroundColor");
    bounds = skin::rectangle (e, "bounds");
    buttonGap = skin::integer (e, "pixelBufferBtnBounds");
    dividerOffset = skin::integer (e, "pixelBufferDivider");
    nextGap = skin::integer (e, "pixelBufferBtnNext");
    lastGap = skin::integer (e, "pixelBufferBtnLast");
    backgroundImage = skin::image (e, "backgroundImage");
    // The background width and height default to the widget's bounds when the skin leaves them
    // out.
    backgroundRect = { skin::integer (e, "backgroundPositionX"), skin::integer (e, "backgroundPositionY"),
                       skin::integer (e, "backgroundWidth", bounds.getWidth()),
                       skin::integer (e, "backgroundHeight", bounds.getHeight()) };
    justification = skin::integer (e, "justification");

    static const char* const pageNames[] = { "btn1", "btn2", "btn3", "btn4", "btn5" };
    static const char* const dividerNames[] = { "labelDivider1", "labelDivider2", "labelDivider3",
                                                "labelDivider4", "labelDivider5", "labelDivider6" };

    for (auto* w : e.getChildIterator())
    {
        if (! w->getTagName().equalsIgnoreCase ("Widget"))
            continue;
        const auto name = w->getStringAttribute ("name");

        // The divider at index i + 1 follows page button i, so labelDivider1 is never
        // repositioned.
        const auto dividerIndex = juce::StringArray (dividerNames, 6).indexOf (name);
        // The search header is kept as a label but fills no divider slot.
        if (dividerIndex >= 0 || name == "searchHeader")
        {
            if (auto made = createLabelFromSkin (skin, w, name))
            {
                auto* label = labels.add (made.release());
                addAndMakeVisible (*label);
                if (dividerIndex >= 0)
                    dividers[(size_t) dividerIndex] = label;
            }
            continue;
        }

        const auto pageIndex = juce::StringArray (pageNames, 5).indexOf (name);
        // Each recognised name maps to one slot and other names are skipped. A repeated name
        // overwrites the slot, while the earlier button stays in buttons and on screen.
        QAVPaintedButton** slot = nullptr;
        if (name == "btnFirst")
            slot = &first;
        else if (name == "btnPrev")
            slot = &prev;
        else if (name == "btnNext")
            slot = &next;
        else if (name == "btnLast")
            slot = &last;
        else if (pageIndex >= 0)
            slot = &pageButtons[(size_t) pageIndex];
        else
            continue;

        // A button the factory cannot build leaves its slot null, and later code checks the slots
        // for null.
        auto made = createPaintedButtonFromSkin (skin, w);
        if (made == nullptr)
            continue;
        auto* button = buttons.add (made.release());
        button->setName (name);
        button->addChangeListener (this);
        addAndMakeVisible (*button);
        *slot = button;
    }
}

//==============================================================================
void QAVPaginationComponent::setItemCount (int total, int perPage)
{
    totalItems = total;
    itemsPerPage = perPage;
    // Ceiling division: for example, 23 items at 10 per page give 3 pages. A per-page count of 0
    // gives one page.
    pageCount = perPage == 0 ? 1 : (total + perPage - 1) / perPage;

    // With one page or none the navigator hides itself and returns to page 1. For example, total 0
    // gives pageCount 0.
    setVisible (pageCount > 1);
    if (pageCount <= 1)
        currentPage = 1;
    updateButtonStates();
}

void QAVPaginationComponent::setCurrentPage (int page)
{
    // Clamped to 1..pageCount; the upper limit is never below 1, so with no pages the result is 1.
    currentPage = juce::jlimit (1, juce::jmax (1, pageCount), page);
    updateButtonStates();
}

void QAVPaginationComponent::layoutPageButtons()
{
    // The five buttons show a window of numbers that keeps the current page central where it can.
    // For example, page 7 of 10 shows 5..9 with the third button selected, and page 9 of 10 shows
    // 6..10 with the fourth selected.
    const auto c = currentPage, n = pageCount;
    int firstNumber = 0;
    int selected = 0; // position 1 to 5 of the current page's button

    // With five pages or fewer the window starts at 1, and the current page's own button is
    // selected.
    if (c >= 1 && c <= 5 && n <= 5)
    {
        firstNumber = 1;
        selected = c;
    }
    else if (c == 1 || c == 2)
    {
        firstNumber = 1;
        selected = c;
    }
    else if (c > 2 && c < n - 1)
    {
        firstNumber = c - 2;
        selected = 3;
    }
    else if (c > 2 && c == n - 1)
    {
        firstNumber = c - 3;
        selected = 4;
    }
    else if (c > 2 && c == n)
    {
        firstNumber = c - 4;
        selected = 5;
    }
    else
    {
        return; // a current page outside 1..n leaves the buttons as they are
    }

    // Numbers past pageCount are still written; updateButtonStates disables those buttons.
    for (size_t i = 0; i < pageButtons.size(); ++i)
        if (pageButtons[i] != nullptr)
            pageButtons[i]->setLabelText (juce::String (firstNumber + (int) i));

    if (auto* button = getPageButton (selected))
        selectPageButton (button);
}

void QAVPaginationComponent::updatePageButtons()
{
    QAVPaintedButton* previous = nullptr;
    for (size_t i = 0; i < pageButtons.size(); ++i)
    {
        auto* button = pageButtons[i];
        if (button == nullptr)
            continue;

        // The width follows the label's digits, so a two-digit number widens its button.
        const auto number = button->getLabelText();
        if (number.isNotEmpty())
        {
            // Spaces as wide as the number's digits pad the button on both sides of a centred label.
            const auto text = juce::String::repeatedString (" ", number.length()) + number;
            button->setSize (juce::roundToInt (button->getLabelFont().getStringWidthFloat (text)), button->getHeight());
        }
        // The first page button keeps its skin position, and each later one goes buttonGap to the
        // right of the previous one.
        if (previous != nullptr)
            button->setTopLeftPosition (previous->getRight() + buttonGap, button->getY());
        // Five page buttons use divider slots 1..5 of the six.
        if (auto* divider = dividers[i + 1])
            divider->setTopLeftPosition (button->getRight() + dividerOffset, divider->getY());
        previous = button;
    }

    // next and last follow the page buttons at their own gaps, while first and prev are not moved.
    if (next != nullptr)
    {
        if (previous != nullptr)
            next->setTopLeftPosition (previous->getRight() + nextGap, next->getY());
        previous = next;
    }
    if (last != nullptr)
    {
        if (previous != nullptr)
            last->setTopLeftPosition (previous->getRight() + lastGap, last->getY());
        previous = last;
    }

    if (previous == nullptr)
        return;

    // The widget keeps its right edge, so longer numbers make it grow to the left.
    const auto newWidth = previous->getRight();
    // For example, bounds at x 400 with width 300 and a row ending at 320 become x 380 with width
    // 320.
    bounds = { bounds.getRight() - newWidth, bounds.getY(), newWidth, bounds.getHeight() };
    setBounds (bounds);
}

QAVPaginationComponent::Event QAVPaginationComponent::getEvent() const
{
    // Reads under the same lock that setEventCode writes under.
    const juce::ScopedLock sl (lock);
    return event;
}

QAVPaintedButton* QAVPaginationComponent::getPageButton (int position) const
{
    // Positions are 1-based, and anything outside 1..5 gives null.
    return position >= 1 && position <= 5 ? pageButtons[(size_t) position - 1] : nullptr;
}

QAVPaintedButton* QAVPaginationComponent::findButton (const juce::String& name) const
{
    for (auto* b : buttons)
        if (b->getName() == name)
            return b;
    return nullptr;
}

QAVLabelComponent* QAVPaginationComponent::findLabel (const juce::String& name) const
{
    for (auto* l : labels)
        if (l->getName() == name)
            return l;
    return nullptr;
}

//==============================================================================
void QAVPaginationComponent::selectPageButton (QAVPaintedButton* button)
{
    for (auto* b : pageButtons)
        if (b != nullptr)
            b->showSecondaryFont (false);

    // The selected page is marked by its secondary font. button is dereferenced, so it must not be
    // null.
    button->showSecondaryFont (true);
    selectedPageButton = button;
    updateButtonStates();
}

void QAVPaginationComponent::updateButtonStates()
{
    if (selectedPageButton != nullptr)
    {
        // With fewer than five pages the last page sits on an inner button; with none there is no last page.
        auto* lastPageButton = pageCount >= 5 ? pageButtons[4] : getPageButton (pageCount);
        const auto atFirst = selectedPageButton == pageButtons[0];
        const auto atLast = lastPageButton == nullptr || selectedPageButton == lastPageButton;

        for (auto* b : { first, prev })
            if (b != nullptr)
                b->setEnabled (! atFirst);
        for (auto* b : { next, last })
            if (b != nullptr)
                b->setEnabled (! atLast);
    }

    // A page button is enabled only when its number is at most pageCount.
    for (auto* b : pageButtons)
        if (b != nullptr)
            b->setEnabled (b->getLabelText().getIntValue() <= pageCount);
}

void QAVPaginationComponent::setEventCode (int code, int page)
{
    {
        const juce::ScopedLock sl (lock);
        event = { code, page };
    }
    // Posted outside the lock. Messages sent before delivery reach the owner as one callback, so
    // it sees only the last code and page.
    sendChangeMessage();
}

void QAVPaginationComponent::goToPage (int code, int page)
{
    // Only the state and the event change here; the caller relabels and repositions the buttons
    // afterwards.
    currentPage = page;
    setEventCode (code, page);
}

void QAVPaginationComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A disabled navigator ignores clicks completely, with no event and no relayout.
    if (! isEnabled())
        return;

    // The callback receives each button as a ChangeBroadcaster, so the comparison is made as
    // ChangeBroadcaster pointers.
    const auto is = [source] (QAVPaintedButton* b)
    { return b != nullptr && source == static_cast<juce::ChangeBroadcaster*> (b); };

    if (is (first))
    {
        // First is posted even when the current page is already 1.
        goToPage (firstPageEvent, 1);
    }
    else if (is (prev))
    {
        // At the ends of the range prev and next post nothing, but the layout below still runs.
        if (currentPage > 1)
            goToPage (previousPageEvent, currentPage - 1);
    }
    else if (is (next))
    {
        if (currentPage < pageCount)
            goToPage (nextOrLastPageEvent, currentPage + 1);
    }
    else if (is (last))
    {
        // Last shares the code of next.
        goToPage (nextOrLastPageEvent, pageCount);
    }
    else
    {
        for (auto* b : pageButtons)
            if (is (b) && b != selectedPageButton)
                goToPage (pageNumberEvent, b->getLabelText().getIntValue());
    }

    // Relabelling comes first so that updatePageButtons sizes each button from its new number
    // before moving next, last and the row's left edge.
    layoutPageButtons();
    updatePageButtons();
}
} // namespace zr4
