/*
 * Checks the generic dialog content's layout, painting and key handling, and that the main window
 * shows its about and notice boxes through the prompt service. The fixture loads the built-in skin
 * into a skin manager and gives it to the look and feel, whose generic dialog style each content
 * is built from. A content built from a default style record shows the behaviour without a skin.
 */
#include "app/GenericDialogContent.h"

#include "app/ShellTestSupport.h"
#include "widgets/QAVToggleButton.h"

namespace zr4::test
{
namespace
{
class GenericDialog : public ::testing::Test
{
protected:
    GenericDialog()
    {
        // gtest's ASSERT cannot be used in a constructor, so a failed load is only reported here;
        // the first test's ASSERT on style().valid then stops that test.
        EXPECT_TRUE (BuiltInSkin::load (skin).wasOk());
        lookAndFeel.loadSkin (&skin);
    }

    const SkinStyleRecord& style() const { return lookAndFeel.getGenericDialogStyle(); }

    SkinManager skin;
    QavLookAndFeel lookAndFeel;
};

TEST_F (GenericDialog, LaysOutFromTheMessageIconLogoAndLink)
{
    ASSERT_TRUE (style().valid);
    const float size = style().textFontSize;

    GenericDialogContent empty (style());
    // No layoutContent call is made here, so the constructor's own layout already gives this
    // height.
    EXPECT_EQ (empty.getTextArea().getHeight(), (int) (2 * size)) << "an empty message takes two lines' room";

    GenericDialogContent wide (style());
    // Three text lines, the middle one the widest. The width follows that line alone, and the
    // height grows to 5 × size where the empty message had 2 × size.
    wide.message = "short\n" + juce::String::repeatedString ("a very wide line ", 6) + "\nend";
    wide.layoutContent();
    const int widest =
        juce::roundToInt (style().textFont.getStringWidthFloat (juce::String::repeatedString ("a very wide line ", 6)));
    // The widest line's pixel width, rounded, plus 10; the short first and last lines do not
    // count.
    EXPECT_EQ (wide.getWidth(), widest + 10);
    EXPECT_EQ (wide.getTextArea().getHeight(), (int) (5 * size));

    GenericDialogContent iconAndLogo (style());
    iconAndLogo.message = "Hello";
    iconAndLogo.showLogo = true;
    iconAndLogo.iconKind = 1;
    iconAndLogo.layoutContent();
    EXPECT_EQ (iconAndLogo.getTextArea().getX(), 0) << "with the logo the icon does not push the text";
    EXPECT_EQ (iconAndLogo.getTextArea().getWidth(), iconAndLogo.getWidth());
    // Below the logo: the text's top is the style's image offset plus the logo's height.
    EXPECT_EQ (iconAndLogo.getTextArea().getY(), style().imageYOffset + style().logoBounds.getHeight());

    GenericDialogContent beside (style());
    beside.message = "Hello";
    beside.iconKind = 5;
    beside.layoutContent();
    // Without the logo the text's left edge sits exactly at the style's warning icon width.
    EXPECT_EQ (beside.getTextArea().getX(), style().warningIcon.getWidth());

    GenericDialogContent withLink (style());
    withLink.setLink ({}, juce::URL ("https://example.org"));
    EXPECT_FALSE (withLink.getLink().isVisible()) << "an empty link text keeps the link out";
    // The button area's top is recorded while the link is hidden. It must move down once a visible
    // link takes room.
    const int before = withLink.getButtonArea().getY();
    withLink.setLink ("Visit", juce::URL ("https://example.org"));
    EXPECT_TRUE (withLink.getLink().isVisible());
    EXPECT_GT (withLink.getButtonArea().getY(), before);
}

TEST_F (GenericDialog, PaintsItsStyleOrPlainGreyWithoutOne)
{
    GenericDialogContent styled (style());
    styled.message = "Message";
    styled.layoutContent();
    ASSERT_NE (styled.getButton(), nullptr);
    const auto picture = styled.createComponentSnapshot (styled.getLocalBounds());
    EXPECT_EQ (picture.getPixelAt (picture.getWidth() - 1, 1), style().backgroundColour);

    // A default-constructed style record gives no button, a fixed 390 × 245 size and a plain grey
    // fill.
    GenericDialogContent plain (SkinStyleRecord{});
    plain.message = "Message";
    plain.layoutContent();
    EXPECT_EQ (plain.getButton(), nullptr);
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (0, 0, 390, 245));
    const auto grey = plain.createComponentSnapshot (plain.getLocalBounds());
    EXPECT_EQ (grey.getPixelAt (1, 1), juce::Colour (0xff828384));
}

TEST_F (GenericDialog, ReturnEscapeAndSpaceCloseItsWindow)
{
    // Each key gets a fresh content in a real dialog window. setContentNonOwned leaves the box to
    // the test, and clearContentComponent detaches it before either is destroyed.
    for (const int key :
         { (int) juce::KeyPress::returnKey, (int) juce::KeyPress::escapeKey, (int) juce::KeyPress::spaceKey })
    {
        SCOPED_TRACE (key);
        GenericDialogContent box (style());
        juce::DialogWindow window ("Box", juce::Colours::grey, true, false);
        window.setContentNonOwned (&box, true);
        EXPECT_TRUE (box.keyPressed (juce::KeyPress (key)));
        window.clearContentComponent();
    }

    GenericDialogContent box (style());
    // Keys other than Return, Escape and Space are not consumed.
    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (box.getButton()->spaceKey) << "the button itself ignores Space";
}

TEST_F (GenericDialog, TheMainWindowShowsItsMessagesThroughThePromptServiceWithoutLinks)
{
    // For this scope the scripted prompt service records what the window shows, as prompts.
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    ShellServices services;
    services.skin = &skin;
    services.lookAndFeel = &lookAndFeel;
    MainAppWindow window (services);
    window.stopTimer();

    // Each entry pairs a member function pointer with its box's title and whether its picture must
    // hold the logo. Each call must add exactly one dialog prompt.
    const struct
    {
        void (MainAppWindow::*show)();
        const char* title;
        bool logo;
    } boxes[] = { { &MainAppWindow::showAbout, "About ZR4-Edit", true },
                  { &MainAppWindow::showBotToolNotice, "Corvane-Bot", false } };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.title);
        const auto before = prompts.getPrompts().size();
        (window.*b.show)();

        ASSERT_EQ (prompts.getPrompts().size(), before + 1);
        const auto& shown = prompts.getPrompts().back();
        EXPECT_EQ (shown.kind, ScriptedPromptService::Kind::dialog);
        EXPECT_EQ (shown.title, b.title);
        if (b.logo)
        {
            EXPECT_GE (shown.picture.getHeight(), style().logoBounds.getHeight());
        }
        EXPECT_TRUE (shown.links.isEmpty()) << "no address of ours exists to send the user to";
    }
}
} // namespace
} // namespace zr4::test
