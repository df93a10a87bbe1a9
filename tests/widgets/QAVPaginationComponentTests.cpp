/*
 * Tests the page selector built from a skin section. It checks the page count and visibility for a
 * given item count, five numbered buttons kept around the current page, which buttons are enabled,
 * and the event code each click reports. It also checks that the layout widens leftward as numbers
 * grow, that missing buttons are skipped, and that the shipped skin leaves room around page
 * numbers. The Selector fixture loads a skin with two generated fonts and always calls
 * setItemCount, layoutPageButtons and updatePageButtons in that order. Clicks go through press,
 * which delivers the pending messages.
 */
#include "widgets/QAVPaginationComponent.h"

#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "skin/SkinValues.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// A selector in the shipped skin's shape: header, First, Prev, five numbers between dividers, Next, Last.
juce::String selectorXml (bool withAllPageButtons = true)
{
    // Every page button names positionX 138, yet only the first number stays there; the layout
    // places the rest. The pixel buffers (8 between numbers, 1 before a divider, 10 before Next, 4
    // before Last) are the gaps the widening test checks.
    juce::String xml = "<PaginationWidget bounds=\"600,10,300,24\" pixelBufferBtnBounds=\"8\" pixelBufferDivider=\"1\" "
                       "pixelBufferBtnNext=\"10\" pixelBufferBtnLast=\"4\">"
                       "<Widget name=\"searchHeader\" width=\"40\" height=\"24\" text=\"Page\"/>"
                       "<Widget name=\"btnFirst\" positionX=\"44\" width=\"40\" height=\"20\" labelText=\"First\"/>"
                       "<Widget name=\"btnPrev\" positionX=\"88\" width=\"40\" height=\"20\" labelText=\"Prev\"/>"
                       "<Widget name=\"labelDivider1\" positionX=\"130\" width=\"6\" height=\"24\" text=\"|\"/>";
    for (int i = 1; i <= 5; ++i)
    {
        // Without all page buttons, the third number button is left out but its divider is still
        // written.
        if (withAllPageButtons || i != 3)
            xml << "<Widget name=\"btn" << i << "\" positionX=\"138\" width=\"20\" height=\"20\" labelText=\"" << i
                << "\" labelFont=\"pg_face.stf\" labelFontSecondary=\"pg_bold.stf\" labelFontSize=\"12\"/>";
        xml << "<Widget name=\"labelDivider" << (i + 1) << "\" width=\"6\" height=\"24\" text=\"|\"/>";
    }
    xml << "<Widget name=\"btnNext\" width=\"40\" height=\"20\" labelText=\"Next\"/>"
           "<Widget name=\"btnLast\" width=\"40\" height=\"20\" labelText=\"Last\"/>"
           "<Widget name=\"somethingElse\"/>"
           "</PaginationWidget>";
    return xml;
}

/** A face whose digits are 7 wide and space 3 wide, at height 1; the bold one is a second family. */
juce::MemoryBlock faceNamed (const juce::String& family)
{
    // At size 12 a digit advances 7 pixels and a space 3. That makes button widths exact: one
    // space and one digit give 10.
    juce::CustomTypeface face;
    face.setCharacteristics (family, 0.8f, false, false, ' ');
    juce::Path square;
    square.addRectangle (0.0f, -0.7f, 0.6f, 0.7f);
    for (auto c = (juce::juce_wchar) '0'; c <= '9'; ++c)
        face.addGlyph (c, square, 7.0f / 12.0f);
    face.addGlyph (' ', juce::Path(), 3.0f / 12.0f);
    juce::MemoryOutputStream out;
    face.writeToStream (out);
    return out.getMemoryBlock();
}

struct Selector
{
    explicit Selector (bool withAllPageButtons = true)
    {
        loadSkin (skin, selectorXml (withAllPageButtons),
                  { { "pg_face.stf", faceNamed ("Pages") }, { "pg_bold.stf", faceNamed ("Pages Bold") } });
        // Built from the PaginationWidget child of the loaded root.
        widget = std::make_unique<QAVPaginationComponent> (
            &skin, zr4::skin::findChild (skin.getSkinRoot(), "PaginationWidget"));
    }

    void setPages (int total, int perPage)
    {
        // The widget needs this order: counts first, then positions, then labels and states.
        widget->setItemCount (total, perPage);
        widget->layoutPageButtons();
        widget->updatePageButtons();
    }

    /** Clicks a button and delivers its message; returns the widget's report, (0, 0) when it sent none. */
    QAVPaginationComponent::Event press (QAVPaintedButton* button)
    {
        // The listener lives only for this press, so reports from earlier presses are never heard.
        struct Listener : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { heard = true; }
            bool heard = false;
        } listener;
        widget->addChangeListener (&listener);
        button->click();
        // The button's click message is delivered first; it makes the widget broadcast, which the
        // second dispatch then delivers.
        button->dispatchPendingMessages();
        widget->dispatchPendingMessages();
        widget->removeChangeListener (&listener);
        // An Event with code 0 and page 0 stands for no report, rather than a stale event left
        // from an earlier press.
        return listener.heard ? widget->getEvent() : QAVPaginationComponent::Event();
    }

    QAVPaintedButton* button (const char* name) const { return widget->findButton (name); }

    juce::StringArray numbers() const
    {
        juce::StringArray shown;
        // Missing buttons are skipped, so fewer than five numbers can come back.
        for (int i = 1; i <= 5; ++i)
            if (auto* b = widget->getPageButton (i))
                shown.add (b->getLabelText());
        return shown;
    }

    int selectedPosition() const
    {
        for (int i = 1; i <= 5; ++i)
            if (widget->getPageButton (i) == widget->getSelectedPageButton())
                return i;
        // 0 when the selected button is not one of positions 1 to 5.
        return 0;
    }

    SkinManager skin;
    std::unique_ptr<QAVPaginationComponent> widget;
};

TEST (QAVPaginationComponent, PageCountAndVisibility)
{
    struct Case
    {
        int total, perPage, pages;
        bool visible;
    };
    // 45 items at 15 per page make 3 pages, and 46 round up to 4. Fifteen items or no page size
    // give one page, and no items give none. The selector is hidden unless there are at least two
    // pages, and the current page stays 1 even with none.
    const Case cases[] = {
        { 45, 15, 3, true }, { 46, 15, 4, true }, { 15, 15, 1, false }, { 7, 0, 1, false }, { 0, 15, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.total) + "/" + juce::String (c.perPage));
        Selector s;
        s.setPages (c.total, c.perPage);
        EXPECT_EQ (s.widget->getPageCount(), c.pages);
        EXPECT_EQ (s.widget->isVisible(), c.visible);
        EXPECT_EQ (s.widget->getCurrentPage(), 1);
    }
}

TEST (QAVPaginationComponent, FivePageNumbersAroundTheCurrentPage)
{
    struct Case
    {
        int pages, current;
        const char* numbers;
        int selected;
    };
    // The current page is centred with two either side, shifted at the ends: 10 of 20 shows 8 to
    // 12, and 19 of 20 shows 16 to 20 with 19 in position 4. With only 3 pages the buttons still
    // read 1 to 5.
    const Case cases[] = {
        { 20, 1, "1 2 3 4 5", 1 },     { 20, 2, "1 2 3 4 5", 2 },       { 20, 3, "1 2 3 4 5", 3 },
        { 20, 10, "8 9 10 11 12", 3 }, { 20, 19, "16 17 18 19 20", 4 }, { 20, 20, "16 17 18 19 20", 5 },
        { 3, 3, "1 2 3 4 5", 3 },      { 6, 4, "2 3 4 5 6", 3 },        { 6, 5, "2 3 4 5 6", 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " of " + juce::String (c.pages));
        Selector s;
        // pages × 10 items at 10 per page give exactly pages pages.
        s.setPages (c.pages * 10, 10);
        // Last, then Prev down to the wanted page: every step goes through the widget's own reports.
        if (c.current != 1)
        {
            EXPECT_EQ (s.press (s.button ("btnLast")).page, c.pages);
            for (int page = c.pages; page > c.current; --page)
                EXPECT_EQ (s.press (s.button ("btnPrev")).page, page - 1);
        }

        EXPECT_EQ (s.widget->getCurrentPage(), c.current);
        EXPECT_EQ (s.numbers().joinIntoString (" "), c.numbers);
        EXPECT_EQ (s.selectedPosition(), c.selected);
        // The selected number switches to the secondary, bold face, and every other number keeps
        // the primary one.
        EXPECT_TRUE (s.widget->getSelectedPageButton()->isShowingSecondaryFont());
        EXPECT_EQ (s.widget->getSelectedPageButton()->getLabelFont().getTypefaceName(), "Pages Bold");
        for (int i = 1; i <= 5; ++i)
            if (i != c.selected)
            {
                EXPECT_FALSE (s.widget->getPageButton (i)->isShowingSecondaryFont());
            }
    }
}

TEST (QAVPaginationComponent, OnlyButtonsThatLeadSomewhereAreEnabled)
{
    Selector s;
    s.setPages (45, 15);
    EXPECT_EQ (s.numbers().joinIntoString (" "), "1 2 3 4 5");
    // With 3 pages, only numbers 1 to 3 lead anywhere.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ (s.widget->getPageButton (i)->isEnabled(), i <= 3) << i;
    EXPECT_FALSE (s.button ("btnFirst")->isEnabled());
    EXPECT_FALSE (s.button ("btnPrev")->isEnabled());
    EXPECT_TRUE (s.button ("btnNext")->isEnabled());

    EXPECT_EQ (s.press (s.widget->getPageButton (3)).page, 3);
    EXPECT_FALSE (s.button ("btnNext")->isEnabled()) << "page 3 is the last";
    EXPECT_FALSE (s.button ("btnLast")->isEnabled());
    EXPECT_TRUE (s.button ("btnFirst")->isEnabled());

    // With no pages Next is disabled; the current page 1 has no button beyond it.
    s.setPages (0, 15);
    EXPECT_FALSE (s.button ("btnNext")->isEnabled()) << "no pages: nowhere to go, and no button outside 1 to 5";
}

TEST (QAVPaginationComponent, ReportsEachPageChangeOnce)
{
    Selector s;
    s.setPages (200, 10);

    struct Step
    {
        const char* button;
        int code, page;
    };
    // Codes: 1 First, 2 Prev, 3 a number, 4 Next or Last, and 0 where the press went nowhere, so
    // nothing was reported.
    const Step steps[] = {
        { "btnPrev", 0, 0 },                                             // page 1: nowhere back
        { "btnNext", 4, 2 },  { "btnLast", 4, 20 }, { "btnNext", 0, 0 }, // page 20: nowhere on
        { "btnPrev", 2, 19 }, { "btnFirst", 1, 1 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.button);
        const auto event = s.press (s.button (step.button));
        EXPECT_EQ (event.code, step.code);
        EXPECT_EQ (event.page, step.page);
    }

    // A number other than the selected one, then the selected one again.
    const auto event = s.press (s.widget->getPageButton (4));
    EXPECT_EQ (event.code, 3);
    EXPECT_EQ (event.page, 4);
    // Pressing the number already selected reports nothing.
    EXPECT_EQ (s.press (s.widget->getSelectedPageButton()).code, 0);

    s.widget->setEnabled (false);
    EXPECT_EQ (s.press (s.widget->getPageButton (5)).code, 0) << "a disabled selector reports nothing";
}

TEST (QAVPaginationComponent, GrowsToTheLeftWhenNumbersWiden)
{
    Selector s;
    s.setPages (200, 10);
    // Taken before paging, so the later checks can show the right edge held while the width grew.
    const auto right = s.widget->getRight();
    const auto narrow = s.widget->getWidth();

    // One digit: one space (3) and the digit (7) at height 12.
    EXPECT_EQ (s.widget->getPageButton (1)->getWidth(), 10);
    // The gaps come from the skin's buffers: 8 between numbers, 1 from a number to its divider, 10
    // before Next and 4 before Last.
    EXPECT_EQ (s.widget->getPageButton (2)->getX(), s.widget->getPageButton (1)->getRight() + 8);
    EXPECT_EQ (s.widget->findLabel ("labelDivider2")->getX(), s.widget->getPageButton (1)->getRight() + 1);
    EXPECT_EQ (s.button ("btnNext")->getX(), s.widget->getPageButton (5)->getRight() + 10);
    EXPECT_EQ (s.button ("btnLast")->getX(), s.button ("btnNext")->getRight() + 4);
    // Last's right edge, in the widget's own coordinates, is the widget's full width.
    EXPECT_EQ (narrow, s.button ("btnLast")->getRight());

    for (int page = 1; page < 10; ++page)
        s.press (s.button ("btnNext"));
    ASSERT_EQ (s.numbers().joinIntoString (" "), "8 9 10 11 12");
    EXPECT_EQ (s.widget->getPageButton (3)->getWidth(), 20) << "two spaces and two digits";
    EXPECT_GT (s.widget->getWidth(), narrow);
    EXPECT_EQ (s.widget->getRight(), right) << "the right edge stays";
    EXPECT_EQ (s.widget->getPageButton (1)->getX(), 138) << "the first number keeps its place";
}

TEST (QAVPaginationComponent, MissingButtonsAreSkipped)
{
    // Without the third button, position 3 is null.
    Selector s (false);
    EXPECT_EQ (s.widget->getPageButton (3), nullptr);
    s.setPages (200, 10);
    for (int page = 1; page < 12; ++page)
        s.press (s.button ("btnNext"));
    EXPECT_EQ (s.widget->getCurrentPage(), 12);
    // On page 12 the window would be 10 to 14; the missing button's number is dropped rather than
    // moved.
    EXPECT_EQ (s.numbers().joinIntoString (" "), "10 11 13 14") << "the missing third button would show 12";
    // Button 4 follows button 2 with the usual 8 gap, as if the missing button were not there.
    EXPECT_EQ (s.widget->getPageButton (4)->getX(), s.widget->getPageButton (2)->getRight() + 8);

    // A null section gives no buttons at all, but the page count is still computed: 100 at 10 per
    // page is 10.
    QAVPaginationComponent empty (&s.skin, nullptr);
    empty.setItemCount (100, 10);
    empty.layoutPageButtons();
    empty.updatePageButtons();
    EXPECT_EQ (empty.getPageCount(), 10);
}
// A page button is only as wide as its number and as many spaces: the shipped fonts' spaces must leave the number
// clear of the focus ring, which the button draws 1 inside its border, 0.75 thick, once a page has been clicked.
TEST (QAVPaginationComponent, ShippedPageNumbersStayClearOfTheFocusRing)
{
    SkinManager shipped;
    ASSERT_TRUE (BuiltInSkin::load (shipped).wasOk());
    const auto* section = skin::findChild (skin::findChild (shipped.getSkinRoot(), "VyrChangeDlg"), "PaginationWidget");
    ASSERT_NE (section, nullptr);
    QAVPaginationComponent widget (&shipped, section);
    // 100 pages, so pages 1, 12 and 100 show one-, two- and three-digit numbers.
    widget.setItemCount (1500, 15);

    for (const int page : { 1, 12, 100 })
    {
        widget.setCurrentPage (page);
        widget.layoutPageButtons();
        widget.updatePageButtons();
        for (int position = 1; position <= 5; ++position)
        {
            auto* button = widget.getPageButton (position);
            ASSERT_NE (button, nullptr);
            SCOPED_TRACE ("page " + button->getLabelText() + (button->isShowingSecondaryFont() ? " (current)" : ""));
            ASSERT_TRUE (button->focusRing);

            // The ring's inner edge lies border + 1 plus half of the 0.75 line width in from each
            // side. The number needs that much room on both sides, so twice that amount must be
            // free across the width and the height.
            const float ringInside = button->border + 1.0f + 0.75f / 2.0f;
            const auto font = button->getLabelFont();
            const float number = font.getStringWidthFloat (button->getLabelText());
            EXPECT_GE ((float) button->getWidth() - number, 2.0f * ringInside) << "wide enough";
            EXPECT_GE ((float) button->getHeight() - font.getHeight(), 2.0f * ringInside) << "tall enough";
        }
    }
}
} // namespace
} // namespace zr4
