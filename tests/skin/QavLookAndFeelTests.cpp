/*
 * Checks the skinned look-and-feel and the window bounds constrainer by driving them directly.
 * Most tests build a small skin with the fixtures' loadSkin and pass it to a QavLookAndFeel
 * through its own loadSkin. They then read back colours, fonts and sizes, or draw into an
 * offscreen image and count or compare its pixels. Tests that set the desktop's default
 * look-and-feel put nullptr back before they end, because getDefault and the shared busy cursor
 * both read that global. The constrainer tests pass requested rectangles and limits to checkBounds
 * and compare the result with worked aspect arithmetic.
 */
#include "skin/QavLookAndFeel.h"

#include "skin/BuiltInSkin.h"
#include "skin/FocusCaret.h"
#include "skin/QavBoundsConstrainer.h"
#include "skin/SkinFixtures.h"
#include "widgets/QLMenuBarModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace zr4
{
namespace
{
// While busy is set, the look-and-feel answers the wait cursor even for a component that asked for
// its own cursor. Clearing the flag gives the component's own cursor back, so the flag overrides
// the cursor without replacing it.
TEST (QavLookAndFeel, BusyShowsTheWaitCursorForEveryComponent)
{
    QavLookAndFeel lookAndFeel;
    juce::Component plain, pointing;
    pointing.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // A fresh instance starts idle, so the component's pointing hand comes through unchanged.
    EXPECT_FALSE (lookAndFeel.busy);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);

    lookAndFeel.busy = true;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (plain) == juce::MouseCursor::WaitCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::WaitCursor);

    lookAndFeel.busy = false;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);
}

// getDefault returns an instance only while the desktop's default look-and-feel is one of this
// class, and nullptr otherwise.
TEST (QavLookAndFeel, FoundOnlyWhenItIsTheDefault)
{
    // This holds only if no earlier test left a QavLookAndFeel installed as the default, which is
    // why every test here resets the default to nullptr.
    EXPECT_EQ (QavLookAndFeel::getDefault(), nullptr) << "another class is the default: nothing to set";

    QavLookAndFeel lookAndFeel;
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (QavLookAndFeel::getDefault(), &lookAndFeel);
    // The default is put back before the instance goes out of scope, so the desktop never holds a
    // pointer to a destroyed object.
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

// The shared busy cursor changes only the instance that is currently the desktop default. An
// instance that is not the default is never touched, even while another one is.
TEST (QavLookAndFeel, EngineBusyStateReachesOnlyTheDefault)
{
    QavLookAndFeel aside, chosen;
    auto& cursor = QavLookAndFeel::defaultBusyCursor();
    // With no default of this class installed, the call must leave every instance idle.
    cursor.setBusy (true);
    EXPECT_FALSE (aside.busy) << "no default of this class: nothing is set";

    juce::Desktop::getInstance().setDefaultLookAndFeel (&chosen);
    cursor.setBusy (true);
    EXPECT_TRUE (chosen.busy);
    EXPECT_FALSE (aside.busy);
    cursor.setBusy (false);
    EXPECT_FALSE (chosen.busy);
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

//==============================================================================
using namespace zr4::testing;

// The header text colour has two attribute spellings. When both are given, the later one wins. The
// first spelling alone leaves the colour transparent.
TEST (QavLookAndFeel, HeaderColourTakesTheLastOfItsTwoSpellings)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        juce::Colour header;
    };

    const Case cases[] = {
        { "both", "fontHeaderColor=\"FF112233\" headerTextColour=\"FF445566\"", juce::Colour (0xff445566) },
        { "only the first: transparent", "fontHeaderColor=\"FF112233\"", juce::Colour (0x00000000) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SkinManager skin;
        // One image member is passed so that the fixture also loads an archive, because loadSkin
        // skips the archive step when the member list is empty.
        loadSkin (skin, juce::String ("<PopupMenuSkin ") + c.attributes + "/>",
                  { { "x.png", pngOf (juce::Colours::red) } });
        QavLookAndFeel lookAndFeel;
        lookAndFeel.loadSkin (&skin);
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::headerTextColourId), c.header);
    }
}

// Before any skin is loaded, the title bar height is 26. Once a titlebar section is loaded without
// a height attribute, the height reads 0 rather than keeping the earlier value.
TEST (QavLookAndFeel, TitleBarHeightIsZeroWhenTheSectionOmitsIt)
{
    QavLookAndFeel untouched;
    EXPECT_EQ (untouched.getTitleBarHeight(), 26);

    SkinManager skin;
    loadSkin (skin, "<TitlebarSkin gradientTop=\"FF000000\"/>");
    QavLookAndFeel lookAndFeel;
    lookAndFeel.loadSkin (&skin);
    EXPECT_EQ (lookAndFeel.getTitleBarHeight(), 0);
}

// A menu bar whose model is a QLMenuBarModel takes its font and colours from the QL-MenuBarSkin
// section. Any other bar uses MenuBarSkin, so the two fonts here measure 17 and 11.
TEST (QavLookAndFeel, MenuBarOfThePresetManagerUsesItsOwnStyle)
{
    SkinManager skin;
    loadSkin (skin,
              "<MenuBarSkin fontSize=\"11\" topLevelTextColor=\"FF010101\"/>"
              "<QL-MenuBarSkin fontSize=\"17\" topLevelTextColor=\"FF020202\"/>",
              { { "x.png", pngOf (juce::Colours::red) } });
    QavLookAndFeel lookAndFeel;
    lookAndFeel.loadSkin (&skin);

    QLMenuBarModel panelModel;
    juce::MenuBarComponent panelBar (&panelModel);
    juce::MenuBarComponent mainBar;

    EXPECT_FLOAT_EQ (lookAndFeel.getMenuBarFont (panelBar, 0, "Browser").getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getMenuBarFont (mainBar, 0, "Preset").getHeight(), 11.0f);
    EXPECT_EQ (lookAndFeel.getPanelMenuBarStyle().textColour, juce::Colour (0xff020202));
    // The panel model offers one top-level name: "Browser " followed by one extra character.
    EXPECT_EQ (panelModel.getMenuBarNames(), juce::StringArray ("Browser " + juce::String::charToString (0xd6)));
    panelBar.setModel (nullptr);
}

// The title bar draws the connection icon and state text only for the window named as the main
// window. Other windows show their own title instead.
TEST (QavLookAndFeel, TitleBarShowsTheStateOnlyInTheMainWindow)
{
    SkinManager skin;
    loadSkin (
        skin,
        "<TitlebarSkin gradientTop=\"FF102030\" gradientBtm=\"FF102030\" height=\"26\">"
        "<Widget name=\"connectedIcon\" iconConnected=\"on.png\" iconDisconnected=\"off.png\""
        " positionX=\"4\" positionY=\"4\" font=\"\" fontColor=\"FFFFFFFF\" fontSize=\"14\"/>"
        "</TitlebarSkin>",
        { { "on.png", pngOf (juce::Colours::green, 16, 16) }, { "off.png", pngOf (juce::Colours::red, 16, 16) } });
    QavLookAndFeel lookAndFeel;
    lookAndFeel.loadSkin (&skin);

    // Counts the bar's pixels that differ from its flat gradient (its far right): the icon and the text.
    auto drawnBeyondTheGradient = [&] (juce::DocumentWindow& window, const juce::Image* icon)
    {
        // The bar is drawn 400 by 26 into a cleared image, so every pixel the call leaves alone
        // keeps one value.
        juce::Image bar (juce::Image::ARGB, 400, 26, true);
        juce::Graphics g (bar);
        lookAndFeel.drawDocumentWindowTitleBar (window, g, 400, 26, 0, 400, icon, false);
        // Both gradient stops are the same colour, so the far-right middle pixel gives the flat
        // fill that every undrawn pixel should match.
        const auto gradient = bar.getPixelAt (399, 13);
        int count = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 400; ++x)
                count += bar.getPixelAt (x, y) != gradient ? 1 : 0;
        return count;
    };

    juce::DocumentWindow main ("ZR4-Edit", juce::Colours::black, 0, false);
    juce::DocumentWindow other ("Preferences", juce::Colours::black, 0, false);
    const auto icon = getSkinImage ("off.png");

    // With no icon, the main window's bar is only the gradient, and no title text is drawn either.
    EXPECT_EQ (drawnBeyondTheGradient (main, nullptr), 0) << "no icon: the gradient only";
    const int disconnected = drawnBeyondTheGradient (main, &icon);
    // More than 256 pixels differ: the whole 16 by 16 icon plus the pixels of the state text.
    EXPECT_GT (disconnected, 16 * 16) << "icon and text";
    lookAndFeel.setConnectionState (&main, true);
    EXPECT_TRUE (lookAndFeel.isConnected());
    // Changing the connection state changes the text drawn, so the count of differing pixels
    // changes with it.
    EXPECT_NE (drawnBeyondTheGradient (main, &icon), disconnected) << "\" Connected!\" is shorter";
    // Another window gets its own title drawn even without an icon.
    EXPECT_GT (drawnBeyondTheGradient (other, nullptr), 0) << "another window's title";
}

// When a shortcut string contains a quoted part, only the text between the quotes is shown. The
// check draws "F8" and "shortcut: 'F8'" and requires the two images to match pixel for pixel.
TEST (QavLookAndFeel, ShortcutsShowOnlyWhatIsQuoted)
{
    // The base draws the shortcut text at the right; the rewritten text must be what it draws.
    QavLookAndFeel lookAndFeel;
    juce::Image plain (juce::Image::ARGB, 300, 24, true), quoted (juce::Image::ARGB, 300, 24, true);
    {
        juce::Graphics g (plain);
        lookAndFeel.drawPopupMenuItem (g, { 300, 24 }, false, true, false, false, false, "Item", "F8", nullptr,
                                       nullptr);
    }
    {
        juce::Graphics g (quoted);
        lookAndFeel.drawPopupMenuItem (g, { 300, 24 }, false, true, false, false, false, "Item", "shortcut: 'F8'",
                                       nullptr, nullptr);
    }

    // ASSERT stops at the first mismatch and reports its coordinates, instead of flooding the log
    // with one failure per pixel.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ (plain.getPixelAt (x, y), quoted.getPixelAt (x, y)) << x << "," << y;
}

// The ideal item size is widened beyond what the base class computes for the same text, leaving a
// margin to the right of the shortcut. The height stays unchanged.
TEST (QavLookAndFeel, MenuItemsKeepRoomRightOfTheirShortcut)
{
    QavLookAndFeel lookAndFeel;
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::blue);

    // Measured as the menu measures an item with a shortcut: the row is wider than the text alone needs.
    int plainWidth = 0, plainHeight = 0, width = 0, height = 0;
    // The qualified call runs the base class's version on this object, giving the unwidened width
    // to compare against.
    lookAndFeel.juce::LookAndFeel_V2::getIdealPopupMenuItemSize ("Tuner   spacebar", false, 24, plainWidth,
                                                                 plainHeight);
    lookAndFeel.getIdealPopupMenuItemSize ("Tuner   spacebar", false, 24, width, height);
    EXPECT_GT (width, plainWidth);
    EXPECT_EQ (height, plainHeight);

    for (const bool highlighted : { false, true })
    {
        SCOPED_TRACE (highlighted ? "highlighted" : "plain");
        juce::Image row (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (row);
            lookAndFeel.drawPopupMenuItem (g, { width, height }, false, true, highlighted, false, false, "Tuner",
                                           "spacebar", nullptr, nullptr);
        }

        // No ink in the last columns but the highlight, which still spans the whole row.
        const auto blank = highlighted ? juce::Colours::blue : juce::Colours::transparentBlack;
        // The checked strip runs from 8 columns in from the right edge to 2 columns in, and skips
        // the top and bottom rows. In the highlighted case every pixel there must be the highlight
        // blue; otherwise it must be transparent.
        for (int x = width - 8; x < width - 1; ++x)
            for (int y = 1; y < height - 1; ++y)
                ASSERT_EQ (row.getPixelAt (x, y), blank) << x << "," << y;
    }
}

// The alert window takes the look-and-feel's scaleFactor on top of the desktop's global scale. Its
// warning icon is drawn whole inside the box.
TEST (QavLookAndFeel, AlertsDrawAtTheContentScaleWithTheWholeIcon)
{
    QavLookAndFeel lookAndFeel;
    lookAndFeel.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    lookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colours::white);
    // The icon is found by this colour: every orange pixel in the drawn box is taken to be part of
    // the icon.
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::orange);
    lookAndFeel.scaleFactor = 2.0;

    std::unique_ptr<juce::AlertWindow> alert (lookAndFeel.createAlertWindow (
        "Title", "Message", "OK", "Cancel", {}, juce::MessageBoxIconType::WarningIcon, 2, nullptr));
    ASSERT_NE (alert, nullptr);
    EXPECT_FLOAT_EQ (static_cast<juce::Component&> (*alert).getDesktopScaleFactor(),
                     2.0f * juce::Desktop::getInstance().getGlobalScaleFactor());
    EXPECT_EQ (alert->getNumButtons(), 2);

    // The stock box drew a giant icon from beyond its top-left corner; ours sits whole inside the box.
    alert->setSize (360, 140);
    juce::Image box (juce::Image::ARGB, 360, 140, true);
    {
        juce::Graphics g (box);
        juce::TextLayout noText;
        lookAndFeel.drawAlertBox (g, *alert, { 10, 10, 340, 130 }, noText);
    }

    juce::Rectangle<int> icon;
    // Grows a rectangle to the union of all orange pixels, giving the icon's drawn extent. It
    // stays empty if no orange pixel is found.
    for (int y = 0; y < box.getHeight(); ++y)
        for (int x = 0; x < box.getWidth(); ++x)
            if (box.getPixelAt (x, y) == juce::Colours::orange)
                icon = icon.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : icon.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (icon.isEmpty());
    // The text area starts at 10,10, so the icon must start at least 2 pixels inside it and end by
    // x 90 and y 80.
    EXPECT_GE (icon.getX(), 12);
    EXPECT_GE (icon.getY(), 12);
    EXPECT_LE (icon.getRight(), 90) << "inside the room the layout keeps left of the text";
    EXPECT_LE (icon.getBottom(), 80);
}

// A ticked box is filled with the button colour and carries a contrasting tick. An unticked box
// uses none of that colour but still draws a visible rim.
TEST (QavLookAndFeel, TickedAndUntickedBoxesDifferPlainly)
{
    QavLookAndFeel lookAndFeel;
    juce::ToggleButton box;
    box.setColour (juce::TextButton::buttonColourId, juce::Colours::orange);
    box.setColour (juce::ToggleButton::textColourId, juce::Colours::white);

    auto draw = [&] (bool ticked)
    {
        // Each call draws onto its own cleared 16 by 16 image, into a 14 by 14 box offset by one
        // pixel.
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        lookAndFeel.drawTickBox (g, box, 1.0f, 1.0f, 14.0f, 14.0f, ticked, true, false, false);
        return image;
    };

    auto countOf = [] (const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    };

    const auto ticked = draw (true), unticked = draw (false);
    // More than 60 of the 256 pixels must be exactly orange, which shows a solid fill rather than
    // an outline.
    EXPECT_GT (countOf (ticked, juce::Colours::orange), 60) << "a filled box in the box's colour";
    EXPECT_EQ (countOf (unticked, juce::Colours::orange), 0) << "an empty well with a light rim";
    // The pixel at 7,11 is expected on the tick and the one at 3,3 on the plain fill, so the two
    // must differ.
    EXPECT_NE (ticked.getPixelAt (7, 11), ticked.getPixelAt (3, 3)) << "the tick stands out of the fill";
    EXPECT_GT (unticked.getPixelAt (2, 8).getAlpha(), 100) << "the rim is drawn";
}

// Only the bottom edge is stretched here, so the height is kept and the width follows from the
// aspect. For example, 400 times 1024 over 647 is 633.07, which gives 633.
TEST (QavBoundsConstrainer, KeepsTheInnerAreaAtTheDesignAspect)
{
    struct Case
    {
        int height, expectedWidth;
    };

    QavBoundsConstrainer constrainer;
    constrainer.aspectWidth = 1024;
    constrainer.aspectHeight = 647;

    for (const auto& c : { Case{ 647, 1024 }, Case{ 400, 633 } })
    {
        juce::Rectangle<int> bounds (0, 0, 900, c.height);
        constrainer.checkBounds (bounds, {}, { 0, 0, 4000, 4000 }, false, false, true, false);
        EXPECT_EQ (bounds.getWidth(), c.expectedWidth);
        EXPECT_EQ (bounds.getHeight(), c.height);
    }

    // With no aspect set, the bounds pass through untouched.
    QavBoundsConstrainer noAspect;
    juce::Rectangle<int> bounds (0, 0, 900, 500);
    noAspect.checkBounds (bounds, {}, { 0, 0, 4000, 4000 }, false, false, true, false);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 900, 500)) << "no aspect: nothing to divide by";
}

// The chrome sizes are taken off before the aspect is applied and added back afterwards. The
// result never exceeds the limits in either direction.
TEST (QavBoundsConstrainer, NeverMakesTheWindowWiderThanItsLimits)
{
    // The main window's shape: a 1-pixel border and a 30-pixel title bar round content at 1024 x 647, so the
    // chrome takes 2 pixels of the width and 32 of the height. Full Screen asks for the display's user area.
    QavBoundsConstrainer constrainer;
    constrainer.aspectWidth = 1024;
    constrainer.aspectHeight = 647;
    constrainer.borderTop = constrainer.borderLeft = constrainer.borderBottom = constrainer.borderRight = 1;
    constrainer.titleBarHeight = 30;

    struct Case
    {
        const char* what;
        juce::Rectangle<int> requested, limits, expected;
    };

    // The INT_MAX limits stand for no display at all, so only the aspect shapes the window.
    const juce::Rectangle<int> fiveByFour (0, 0, 1280, 1024), everywhere (0, 0, INT_MAX, INT_MAX);
    const Case cases[] = {
        // At the aspect 807 rows are 1277.2 wide, 808 rows 1278.8: the lowest to reach the 1278 inside
        { "full screen on 5:4: as wide as the display", fiveByFour, fiveByFour, { 0, 0, 1280, 840 } },
        // 645 rows: 1020.8, 646: 1022.4
        { "full screen on 4:3", { 0, 0, 1024, 768 }, { 0, 0, 1024, 768 }, { 0, 0, 1024, 678 } },
        // 680 rows: 1076.2, 681: 1077.8
        { "full screen on a portrait display", { 0, 0, 1080, 1920 }, { 0, 0, 1080, 1920 }, { 0, 0, 1080, 713 } },
        { "full screen on a 5:4 display right of another",
          { 1920, 0, 1280, 1024 },
          { 1920, 0, 1280, 1024 },
          { 1920, 0, 1280, 840 } },
        // 1568 x 1024 / 647 = 2481.7: the height still wins where the display is wider than the aspect
        { "full screen on 16:10: as high as the display",
          { 0, 0, 2560, 1600 },
          { 0, 0, 2560, 1600 },
          { 0, 0, 2484, 1600 } },
        // 468 x 1024 / 647 = 740.7
        { "a drag within the display", { 100, 50, 900, 500 }, fiveByFour, { 100, 50, 743, 500 } },
        // 807 rows: 1277.2, within the display's 1278; 808 rows would pass it
        { "a drag to just within the display's width", { 0, 0, 900, 839 }, fiveByFour, { 0, 0, 1279, 839 } },
        { "a drag past the display's width", { 100, 50, 900, 1000 }, fiveByFour, { 100, 50, 1280, 840 } },
        // 992 x 1024 / 647 = 1570.0
        { "no display: nothing to keep within", fiveByFour, everywhere, { 0, 0, 1572, 1024 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bounds = c.requested;
        // Both the bottom and the right edges are marked as stretching, so the constrainer itself
        // decides which side limits the other.
        constrainer.checkBounds (bounds, {}, c.limits, false, false, true, true);
        EXPECT_EQ (bounds, c.expected) << bounds.toString();

        // A refit of what it gave, to the same limits, lands on the same bounds: the window's resize check,
        // which refits a window as wide or as high as its display, then ends.
        auto again = bounds;
        // Passing no stretching edges and the current bounds as the previous bounds repeats the
        // check the window runs after a resize. The result must not move.
        constrainer.checkBounds (again, bounds, c.limits, false, false, false, false);
        EXPECT_EQ (again, bounds) << again.toString();
    }
}

// For a short tooltip and a long one, the tooltip bounds must be at least as wide and as high as
// the laid-out text.
TEST (QavLookAndFeel, TooltipBoxFitsItsText)
{
    QavLookAndFeel lookAndFeel;
    for (const juce::String text : { "Tuner", "Exports the current preset to the Snapshots folder set in the Workspace "
                                              "Preferences [ctrl + shift + alt + S]" })
    {
        const auto layout = lookAndFeel.layoutTooltipText (text);
        const auto box = lookAndFeel.getTooltipBounds (text, { 100, 100 }, { 0, 0, 1280, 1024 });
        EXPECT_GE ((float) box.getWidth(), layout.getWidth());
        EXPECT_GE ((float) box.getHeight(), layout.getHeight());
    }
}
/** The contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21). */
double contrastRatio (juce::Colour a, juce::Colour b)
{
    // Relative luminance: each channel is scaled to 0 to 1 and linearised, then weighted, with
    // green counting most and blue least.
    auto luminance = [] (juce::Colour c)
    {
        auto channel = [] (juce::uint8 v)
        {
            const double s = v / 255.0;
            // Values at or below the threshold are treated as linear and divided by 12.92. Larger
            // values follow the 2.4 power curve.
            return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    // Adding 0.05 to each luminance keeps the ratio finite for black. For example, white against
    // black gives 1.05 over 0.05, which is 21, and any colour against itself gives 1.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

// With the built-in skin, the size and date text in a file chooser row reaches at least the
// guidelines' 4.5 contrast against the row background, both when the row is selected and when it
// is not.
TEST (QavLookAndFeel, FileSizesAndDatesReadPlainlyOnTheChoosersList)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    QavLookAndFeel lookAndFeel;
    lookAndFeel.loadSkin (&skin);

    juce::TimeSliceThread thread ("file list");
    // An empty contents list is enough, because the row is drawn directly from the strings passed
    // in.
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);
    list.setLookAndFeel (&lookAndFeel);

    // A row as wide as the chooser shows it, where the size and the date fill the right-hand fifth.
    constexpr int width = 600, height = 22;
    const auto details =
        juce::Rectangle<int> (juce::roundToInt (width * 0.7f), 0, width - juce::roundToInt (width * 0.7f), height);

    for (const bool selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "not selected");
        juce::Image row (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        {
            juce::Graphics g (row);
            // The list background is painted first, so the RGB image matches what the list would
            // show behind the row.
            g.fillAll (list.findColour (juce::ListBox::backgroundColourId));
            lookAndFeel.drawFileBrowserRow (g, width, height, {}, "Lead Tone.syx", nullptr, "2.9 KB",
                                            "13 Dec '26 11:03", false, selected, 0, list);
        }

        // The top-left pixel of the checked area is taken as the background the text sits on.
        const auto background = row.getPixelAt (details.getX(), 0);
        // The search starts at 1, the lowest possible ratio, and keeps the highest contrast of any
        // pixel against the background.
        double best = 1.0;
        for (int y = 0; y < height; ++y)
            for (int x = details.getX(); x < details.getRight(); ++x)
                best = juce::jmax (best, contrastRatio (row.getPixelAt (x, y), background));

        EXPECT_GE (best, 4.5) << "the guidelines' least contrast for text";
    }
    list.setLookAndFeel (nullptr);
}

// Depth-first search of the component tree. It checks each child before descending into it, then
// moves on to the next sibling. It returns the first FocusCaret found, or nullptr when the tree
// holds none.
FocusCaret* findCaret (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* caret = dynamic_cast<FocusCaret*> (child))
            return caret;
        if (auto* caret = findCaret (*child))
            return caret;
    }
    return nullptr;
}

// The caret this look-and-feel gives a text editor blinks and shows only while that editor holds
// the keyboard focus. Moving the focus away stops it and hides it. Bringing the focus back starts
// it again.
TEST (QavLookAndFeel, AnEditorsCaretBlinksOnlyWhileTheEditorHasTheFocus)
{
    QavLookAndFeel lookAndFeel;
    juce::Component window;
    window.setLookAndFeel (&lookAndFeel);
    window.setBounds (40, 40, 300, 100);
    juce::TextEditor first, second;
    for (auto* editor : { &first, &second })
        window.addAndMakeVisible (*editor);
    first.setBounds (10, 10, 200, 24);
    second.setBounds (10, 50, 200, 24);
    // The window is put on the desktop so that the editors can actually take the keyboard focus.
    window.addToDesktop (0);
    window.setVisible (true);

    first.setText ("Lead", false); // places the caret
    auto* caret = findCaret (first);
    ASSERT_NE (caret, nullptr);
    EXPECT_FALSE (caret->isBlinking()) << "placed without the focus";
    EXPECT_FALSE (caret->isVisible());

    first.grabKeyboardFocus();
    ASSERT_TRUE (first.hasKeyboardFocus (false));
    EXPECT_TRUE (caret->isBlinking());
    EXPECT_TRUE (caret->isVisible()) << "shown at once, as JUCE's own";

    second.grabKeyboardFocus();
    EXPECT_FALSE (caret->isBlinking()) << "the focus went to another editor";
    EXPECT_FALSE (caret->isVisible());
    ASSERT_NE (findCaret (second), nullptr);
    // The second editor has its own caret, and that caret blinks while the first editor's caret
    // stays still.
    EXPECT_TRUE (findCaret (second)->isBlinking());

    first.grabKeyboardFocus();
    EXPECT_TRUE (caret->isBlinking()) << "the focus came back";
    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
} // namespace
} // namespace zr4
