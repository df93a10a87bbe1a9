#pragma once

#include "widgets/QAVResizableComponent.h"

#include <array>
#include <memory>

namespace zr4
{
class SkinManager;
class QAVLabelComponent;
class QAVPaintedButton;

//==============================================================================
/**
    The page selector under a paged result table: First, Prev, five page-number buttons, Next and Last, with
    divider labels between the numbers and a header label, all built from the skin element "PaginationWidget".
    It shows a window of at most five page numbers around the current page, marks the current page's button
    with the button's secondary font and enables only the buttons that lead somewhere.

    The owner sets the counts with setItemCount(), then calls layoutPageButtons() and updatePageButtons(). On
    each page change the widget sends a change message; the owner reads getEvent() (an EventCode with the new
    current page) and loads that page.

    The widget is hidden while there is at most one page. Refitting the buttons to their numbers keeps its right
    edge, so it grows to the left. Buttons the skin lacks are skipped everywhere.

    Thread: message thread; the event code and page are guarded by the widget's lock.
*/
class QAVPaginationComponent : public juce::Component,
                               public QAVResizableComponent,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster
{
public:
    enum EventCode
    {
        firstPageEvent = 1,
        previousPageEvent = 2,
        pageNumberEvent = 3,
        nextOrLastPageEvent = 4
    };

    struct Event
    {
        int code = 0;
        int page = 0;
    };

    /** Builds the buttons and labels from the element's Widget children, numbers the pages from 1 and takes
        the element's bounds (refitted). A null element gives an empty widget. */
    QAVPaginationComponent (const SkinManager* skin, const juce::XmlElement* element);
    ~QAVPaginationComponent() override;

    /** Page count = total / per page rounded up (1 when per page is 0). Shown exactly when there is more than
        one page; hiding returns to page 1. */
    void setItemCount (int totalItems, int itemsPerPage);

    /** Moves to a page (kept within 1 and the page count) without an event, as an owner that loaded the page
        itself does; layoutPageButtons() then shows it. */
    void setCurrentPage (int page);

    /** Numbers the five page buttons around the current page and marks the current one. */
    void layoutPageButtons();

    /** Sizes the page buttons to their numbers and places buttons and dividers one after another. */
    void updatePageButtons();

    /** The last report, read under the lock. */
    Event getEvent() const;

    int getCurrentPage() const noexcept { return currentPage; }
    int getPageCount() const noexcept { return pageCount; }

    /** The page-number button at position 1 to 5, or null (also when the skin lacks it). */
    QAVPaintedButton* getPageButton (int position) const;
    QAVPaintedButton* getSelectedPageButton() const noexcept { return selectedPageButton; }

    /** The buttons First, Prev, Next and Last, and the labels labelDivider1 to 6 and searchHeader, by their
        skin names; null when the skin lacks it. */
    QAVPaintedButton* findButton (const juce::String& name) const;
    QAVLabelComponent* findLabel (const juce::String& name) const;

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    // Read from the skin and kept for the owner; the widget draws nothing itself.
    juce::Colour backgroundColour;
    juce::Image backgroundImage;
    juce::Rectangle<int> backgroundRect;
    int justification = 0;

private:
    void loadSkin (const juce::XmlElement& element);
    void selectPageButton (QAVPaintedButton* button);
    void updateButtonStates();
    void setEventCode (int code, int page);
    void goToPage (int code, int page);

    const SkinManager* skin;
    juce::Rectangle<int> bounds;
    int buttonGap = 0, dividerOffset = 0, nextGap = 0, lastGap = 0;

    juce::OwnedArray<QAVPaintedButton> buttons;
    juce::OwnedArray<QAVLabelComponent> labels;
    QAVPaintedButton *first = nullptr, *prev = nullptr, *next = nullptr, *last = nullptr;
    std::array<QAVPaintedButton*, 5> pageButtons{};
    std::array<QAVLabelComponent*, 6> dividers{};
    QAVPaintedButton* selectedPageButton = nullptr;

    int totalItems = 0, itemsPerPage = 0, pageCount = 0, currentPage = 1;

    Event event;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVPaginationComponent)
};
} // namespace zr4
