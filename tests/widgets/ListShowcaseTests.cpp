// The grid list in its states and the preset chooser open with 60 choices, as a large drop-down fills it, dressed
// with the shipped skin's typefaces and pictures in one window. With ZR4_SHOWCASE_PNG set the window is saved
// beside that file, with "-lists" added to its name (showcase.png gives showcase-lists.png).

#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/ListTestSupport.h"
#include "widgets/PresetListContent.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Shared by paint and the list dressing: panel fills the whole showcase, raised stands for the
// editor's panels behind the chooser, and accent tints the badge.
const juce::Colour panel (0xff1a1d23), raised (0xff242831), text (0xffeceff4), textDim (0xffa3abb9),
    accent (0xffffb547), line (0xff454c5a);

class ListShowcase : public juce::Component
{
public:
    // The body runs only after every member, skin and items included, is built, so both dressing
    // steps can read the skin and fill items.
    explicit ListShowcase (const SkinManager& skinStore)
        : chooser (PresetListContent::Services{ &skinStore, nullptr, nullptr })
        , skin (skinStore)
    {
        // A top band of 250 for the grid list, then 647 for the chooser, which paint and
        // dressChooser both place at y 250.
        setSize (1024, 250 + 647);
        dressBankList();
        dressChooser();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        g.setColour (textDim);
        // Drawn through font, so this typeface's name is recorded too and checked by the test.
        g.setFont (font ("ui_condensed_bold.stf", 11.0f));
        g.drawText ("GRID LIST: SELECTED, MARKED, HOVERED, EMPHASISED, BADGE, OWN COLOUR, EMPTY CELLS", 20, 14, 700, 16,
                    juce::Justification::centredLeft);
        g.drawText ("PRESET CHOOSER: 60 CHOICES OF A LARGE DROP-DOWN", 20, 226, 700, 16,
                    juce::Justification::centredLeft);

        // Something for the chooser to dim: the editor's panels behind it.
        g.setColour (raised);
        g.fillRect (0, 250, 1024, 647);
        g.setColour (line);
        // Eight boxes in two rows of four: i % 4 picks the column (x 40, 280, 520, 760) and i / 4
        // the row (y 300 or 420).
        for (int i = 0; i < 8; ++i)
            g.fillRoundedRectangle ((float) (40 + (i % 4) * 240), (float) (300 + (i / 4) * 120), 200.0f, 90.0f, 6.0f);
    }

    juce::StringArray typefaceNames;
    QavScrollableListCtrl bankList{ 20, 40, 700, 6 * 24 + 18 };
    PresetListContent chooser;

private:
    // Records each name once before asking the skin, so the test can check that every typeface
    // used exists in the shipped skin.
    juce::Font font (const char* name, float height)
    {
        typefaceNames.addIfNotAlreadyThere (name);
        return skin::font (&skin, name, height);
    }

    // The number font is a point smaller than the cell text: at height 14 the first text is drawn
    // at 13.
    void dressList (QavScrollableListCtrl& list, float height)
    {
        const auto number = font ("ui_condensed.stf", height - 1.0f);
        const auto plain = font ("ui_regular.stf", height);
        const auto bold = font ("ui_bold.stf", height);
        const auto italic = font ("ui_italic.stf", height);
        list.setFontAndColour (height - 1.0f, &number, textDim);
        list.setCellFonts (&plain, &bold, &italic, &bold, height, text);
        list.setCellColours (juce::Colour (0xff343a46), juce::Colour (0xff4c566a), juce::Colour (0xff5e6a82));
    }

    void dressBankList()
    {
        bankList.getViewport().setScrollBarThickness (18);
        // Six rows of at least 24 each, which the list's height of 6 * 24 + 18 fits along with the
        // scroll bar; the test expects 14 items to leave four empty cells.
        bankList.layoutMode = QavScrollableListCtrl::fixedRows;
        bankList.layoutParameter = 6;
        bankList.minimumCellHeight = 24;
        bankList.minimumCellWidth = 200;
        bankList.extraCellWidth = 16;
        bankList.multipleSelection = true;
        bankList.backgroundShown = true;
        bankList.backgroundColour = juce::Colour (0xff121418);
        bankList.setImage (getSkinImage ("led_amber_on.png"));
        dressList (bankList, 14.0f);

        const char* const names[] = { "Clean Glass", "Velvet Crunch", "Chime Lead", "Bloom Pad",   "Drift Delay",
                                      "Ember Drive", "Iron Rhythm",   "Torch Solo", "Hollow Body", "Pulse Trem",
                                      "Arc Fuzz",    "Marble Verb",   "Deep Bass",  "Open Strum" };
        juce::Array<ScrollableListItem> items;
        for (int i = 0; i < (int) std::size (names); ++i)
        {
            ScrollableListItem item;
            // The number is padded to three digits: i = 0 gives "001 ".
            item.firstText = juce::String (i + 1).paddedLeft ('0', 3) + " ";
            item.secondText = names[i];
            item.id = i;
            item.showImage = i == 3 || i == 10; // changed, not yet saved
            item.badge = i == 12;
            item.badgeColour = accent.withAlpha (0.6f);
            item.ownColourShown = i == 13;
            item.ownColour = juce::Colour (0xff2b3a2f);
            item.alternateFont = i == 5;
            items.add (item);
        }
        bankList.setItems (items);
        // Two selected cells need multipleSelection, which is set above.
        bankList.setSelected (1, true, false, false);
        bankList.setSelected (2, true, false, false);
        bankList.markById (7);
        bankList.getCell (4)->emphasis = true;
        // A mouse enter is sent straight to cell 9, so it is drawn hovered with no pointer over
        // it.
        bankList.getCell (9)->mouseEnter (mouseAt (*bankList.getCell (9)));
        addAndMakeVisible (bankList);
    }

    void dressChooser()
    {
        // The chooser wears the shipped skin's "PresetList" section.
        chooser.setTopLeftPosition (0, 250);
        // Added hidden; the test expects showList to have made it visible.
        addChildComponent (chooser);

        // As the large drop-down prepares it: the title, the bank-button table, rows that fit and further columns.
        chooser.setTitle ("Select an entry from the list : Amp Type");
        // Every bank-button entry is reset first, then only the first is given a label.
        for (auto& entry : chooser.bankButtonTable)
            entry = { 2, {} };
        chooser.bankButtonTable[0].label = PresetListContent::defaultBankLabels[0];
        chooser.getList().layoutMode = QavScrollableListCtrl::rowsThatFit;
        chooser.getList().layoutParameter = 1;

        const char* const groups[] = { "Clean", "Crunch", "Lead", "Bass", "Acoustic" };
        const char* const words[] = { "Glass", "Velvet", "Chime",  "Bloom", "Drift", "Ember",
                                      "Iron",  "Torch",  "Hollow", "Pulse", "Arc",   "Marble" };
        for (int i = 0; i < 60; ++i)
        {
            ScrollableListItem item;
            // Choices without a group: the group would be the first text, drawn right before the name.
            item.secondText = (juce::String (" ") + groups[i / 12] + " " + words[i % 12] + " ").trim();
            item.id = i;
            // The twelfth choice of each group, the one ending in "Marble", uses the alternate
            // font.
            item.alternateFont = i % 12 == 11;
            items.add (item);
        }
        // 17 is the choice the test expects to find marked.
        chooser.showList (nullptr, items, 17, PresetListContent::changeTo, 0, 0, {});
    }

    const SkinManager& skin;
    // Holds the chooser's 60 choices; only dressChooser adds to it.
    juce::Array<ScrollableListItem> items;
};

TEST (ListShowcase, ListStatesAndTheChooserFromTheShippedSkin)
{
    SkinManager skin;
    // The skin must load before the showcase is built, since its dressing reads the skin's
    // typefaces.
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    ListShowcase showcase (skin);

    for (const auto& name : showcase.typefaceNames)
        EXPECT_NE (skin.getTypeface (name), nullptr) << name;

    auto& chooserList = showcase.chooser.getList();
    EXPECT_TRUE (showcase.chooser.isVisible());
    EXPECT_EQ (chooserList.getFirstMarkedIndex(), 17);
    EXPECT_GT (chooserList.getColumns(), 1) << "60 choices run on in further columns";
    EXPECT_EQ (chooserList.getCell (59)->getId(), 59);
    EXPECT_EQ (showcase.bankList.getNumCells() - 14, 4) << "four empty cells";

    // Saved only where ZR4_SHOWCASE_PNG is set, under that name with "-lists" added.
    EXPECT_TRUE (saveShowcase (snapshot (showcase), "-lists"));
}
} // namespace
} // namespace zr4
