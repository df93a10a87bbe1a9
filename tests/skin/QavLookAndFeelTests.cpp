#include "skin/QavLookAndFeel.h"

#include "library/QLMenuBarModel.h"
#include "skin/QavBoundsConstrainer.h"
#include "skin/SkinFixtures.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
TEST (QavLookAndFeel, BusyShowsTheWaitCursorForEveryComponent)
{
    QavLookAndFeel lookAndFeel;
    juce::Component plain, pointing;
    pointing.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    EXPECT_FALSE (lookAndFeel.busy);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);

    lookAndFeel.busy = true;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (plain) == juce::MouseCursor::WaitCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::WaitCursor);

    lookAndFeel.busy = false;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);
}

TEST (QavLookAndFeel, FoundOnlyWhenItIsTheDefault)
{
    EXPECT_EQ (QavLookAndFeel::getDefault(), nullptr) << "another class is the default: nothing to set";

    QavLookAndFeel lookAndFeel;
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (QavLookAndFeel::getDefault(), &lookAndFeel);
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}

//==============================================================================
using namespace zr4::testing;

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
        loadSkin (skin, juce::String ("<PopupMenuSkin ") + c.attributes + "/>",
                  { { "x.png", pngOf (juce::Colours::red) } });
        QavLookAndFeel lookAndFeel;
        lookAndFeel.loadSkin (&skin);
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::headerTextColourId), c.header);
    }
}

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
    EXPECT_EQ (panelModel.getMenuBarNames(), juce::StringArray ("Browser " + juce::String::charToString (0xd6)));
    panelBar.setModel (nullptr);
}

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
        juce::Image bar (juce::Image::ARGB, 400, 26, true);
        juce::Graphics g (bar);
        lookAndFeel.drawDocumentWindowTitleBar (window, g, 400, 26, 0, 400, icon, false);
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

    EXPECT_EQ (drawnBeyondTheGradient (main, nullptr), 0) << "no icon: the gradient only";
    const int disconnected = drawnBeyondTheGradient (main, &icon);
    EXPECT_GT (disconnected, 16 * 16) << "icon and text";
    lookAndFeel.setConnectionState (&main, true);
    EXPECT_TRUE (lookAndFeel.isConnected());
    EXPECT_NE (drawnBeyondTheGradient (main, &icon), disconnected) << "\" Connected!\" is shorter";
    EXPECT_GT (drawnBeyondTheGradient (other, nullptr), 0) << "another window's title";
}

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

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ (plain.getPixelAt (x, y), quoted.getPixelAt (x, y)) << x << "," << y;
}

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

    QavBoundsConstrainer noAspect;
    juce::Rectangle<int> bounds (0, 0, 900, 500);
    noAspect.checkBounds (bounds, {}, { 0, 0, 4000, 4000 }, false, false, true, false);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 900, 500)) << "no aspect: nothing to divide by";
}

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
} // namespace
} // namespace zr4
