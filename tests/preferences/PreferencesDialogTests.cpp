/*
 * Drives the preferences dialog through the shared PreferencesTest fixture. make builds the dialog
 * from a skin description, and the tests then act on it with key presses, mouse downs, clicks and
 * broadcast unit codes. Scripted answers must be queued on prompts with answerWith or answerFile
 * before the click that opens the menu or chooser. settings holds the in-memory configuration that
 * the pages read and write. The checks cover which categories a skin produces and their layout,
 * navigation and hiding, reactions to unit traffic, mode choices and their change notifications,
 * saving on hide, and scaling.
 */
#include "preferences/PreferencesTestSupport.h"

#include <algorithm>

namespace zr4::test
{
namespace
{
using testing::mouseAt;

//==============================================================================
TEST_F (PreferencesTest, TheSkinDecidesWhichCategoriesExist)
{
    // One skin variant: the sections text fed to make, the category labels it should produce in
    // order, and the bounds the dialog should end up with.
    struct Case
    {
        const char* what;
        juce::String sections;
        juce::StringArray names;
        // Expected dialog bounds; an empty rectangle for the variant whose skin has no dialog
        // section.
        juce::Rectangle<int> size;
    };

    // The second case drops the cache section, so Options moves from index 3 to 2. The third
    // spells the cache tag in lower case and still yields its Refresh category, here at index 0.
    const Case cases[] = {
        { "every page", prefsSkin::full(), { "General", "Workspace", "Refresh", "Options" }, { 0, 0, 1024, 647 } },
        { "no Refresh page: the others are numbered without a gap",
          prefsSkin::dialog() + prefsSkin::general() + prefsSkin::workspace() + prefsSkin::prompts(),
          { "General", "Workspace", "Options" },
          { 0, 0, 1024, 647 } },
        { "tags in another case still count",
          prefsSkin::dialog() + prefsSkin::cache().replace ("PreferencesCache", "preferencescache"),
          { "Refresh" },
          { 0, 0, 1024, 647 } },
        { "no dialog section: nothing at all", prefsSkin::general() + prefsSkin::cache(), {}, {} },
    };

    // make is called afresh for every case, so the checks below look at the dialog built from that
    // case's sections.
    for (const auto& c : cases)
    {
        // The rows share one test, so the trace labels any failure with the case text.
        SCOPED_TRACE (c.what);
        make (c.sections);
        EXPECT_EQ (dialog->getBounds(), c.size);
        // ASSERT rather than EXPECT: a wrong count would make the label loop below ask for indices
        // the dialog does not have.
        ASSERT_EQ (dialog->getNumCategories(), c.names.size());

        for (int i = 0; i < c.names.size(); ++i)
        {
            auto* label = dialog->getCategoryLabel (i);
            EXPECT_EQ (label->getText(), c.names[i]);
            // Each label carries its index as component ID; for example, the third label has the
            // ID "2".
            EXPECT_EQ (label->getComponentID(), juce::String (i));
            // x = category x + spacing, y = category y + spacing + index * (height + spacing), width less both
            // spacings.
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (115, 105 + i * 35, 150, 30));
            // Every page gets the same user-control rectangle, and only visibility tells the
            // selected one apart. For example, the third label (i = 2) sits at y 105 + 2 * 35 =
            // 175, while its page stays at y 100.
            EXPECT_EQ (dialog->getPage (i)->getBounds(), juce::Rectangle<int> (300, 100, 560, 400));
            EXPECT_EQ (dialog->getPage (i)->isVisible(), i == 0) << "category 0 is selected at the start";
        }

        // With no categories there is nothing to select, so the selection reads -1 instead of 0.
        EXPECT_EQ (dialog->getSelectedCategory(), c.names.isEmpty() ? -1 : 0);
        // A cache page exists exactly when the Refresh category does; the lower-case tag case
        // shows that this category comes from the PreferencesCache section.
        EXPECT_EQ (dialog->getCachePage() != nullptr, c.names.contains ("Refresh"));
    }
}

// Only widgets the General page knows become its children. Names starting with displayOffset in
// the skin must not show up, while known ones such as MidiIn and the channel label do.
TEST_F (PreferencesTest, TheGeneralPageIgnoresWidgetsItDoesNotKnow)
{
    make();
    for (auto* child : general().getChildren())
        EXPECT_FALSE (child->getName().startsWith ("displayOffset")) << child->getName();

    EXPECT_NE (general().getButton ("MidiIn"), nullptr);
    EXPECT_NE (general().getChannelLabel(), nullptr);
}

// With four categories the arrows wrap round: up from index 0 goes to 3, and down from 3 goes back
// to 0.
TEST_F (PreferencesTest, ArrowsWalkTheCategoriesRoundAndEscapeHides)
{
    make();
    dialog->setVisible (true);

    const struct
    {
        int key;
        int expected;
    } steps[] = {
        { juce::KeyPress::upKey, 3 },   // from General up to Options
        { juce::KeyPress::downKey, 0 }, // from Options down to General
        { juce::KeyPress::downKey, 1 }, { juce::KeyPress::downKey, 2 }, { juce::KeyPress::upKey, 1 },
    };
    for (const auto& step : steps)
    {
        // Each arrow press must be reported as handled, so that it does not travel on to the
        // window.
        EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (step.key)));
        EXPECT_EQ (dialog->getSelectedCategory(), step.expected);
        // After each step exactly one page is visible, the selected one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (dialog->getPage (i)->isVisible(), i == step.expected);
    }

    EXPECT_FALSE (dialog->keyPressed (juce::KeyPress ('a'))) << "other keys go on to the window";
    EXPECT_TRUE (dialog->isVisible());

    // Turned on first, so that the check below can see Escape turn it off again.
    dialog->setWantsKeyboardFocus (true);
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_FALSE (dialog->getWantsKeyboardFocus());
    // After the steps above the selection is 1 (up from 2), and hiding does not reset it.
    EXPECT_EQ (dialog->getSelectedCategory(), 1) << "the selection survives hiding";
}

TEST_F (PreferencesTest, AClickOutsideThePanelHidesTheDialog)
{
    make();

    // dlgBounds 100,50,800,500: the left and top edges are inside, the right and bottom edges outside.
    const struct
    {
        const char* what;
        float x, y;
        bool hides;
    } clicks[] = {
        { "left edge", 100.0f, 300.0f, false },  { "top edge", 400.0f, 50.0f, false },
        { "inside", 500.0f, 300.0f, false },     { "right edge", 900.0f, 300.0f, true },
        { "bottom edge", 400.0f, 550.0f, true }, { "left of it", 99.0f, 300.0f, true },
        { "above it", 400.0f, 49.0f, true },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        // Shown again before every click, because a click that hides leaves the dialog hidden for
        // the next row.
        dialog->setVisible (true);
        // For example, x 900 is 100 + 800, the first column past the right edge, while 99 and 49
        // lie one pixel to the left of the panel and one pixel above it.
        dialog->mouseDown (mouseAt (*dialog, { c.x, c.y }));
        EXPECT_EQ (dialog->isVisible(), ! c.hides);
    }

    dialog->setVisible (true);
    // The Close button hides the dialog just as a click outside does.
    click (dialog->getCloseButton());
    EXPECT_FALSE (dialog->isVisible()) << "the Close button";
}

TEST_F (PreferencesTest, ACategoryLabelSelectsItsPage)
{
    make();
    auto* label = dialog->getCategoryLabel (2);
    label->mouseDown (mouseAt (*label));
    // Pending messages are dispatched so that anything the click posted is handled before the
    // checks.
    label->dispatchPendingMessages();

    EXPECT_EQ (dialog->getSelectedCategory(), 2);
    EXPECT_TRUE (cache().isVisible());
    EXPECT_FALSE (general().isVisible());
    EXPECT_TRUE (label->selected);
    // The clicked label is marked selected and takes the selected background colour, while label 0
    // goes back to the normal one.
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0xffffb000)) << "its colours switch";
    EXPECT_EQ (dialog->getCategoryLabel (0)->findColour (juce::Label::backgroundColourId), juce::Colour (0xff000000));

    // With four categories the valid indices are 0 to 3, so 4 is ignored and the selection stays
    // at 2.
    dialog->selectCategory (4);
    EXPECT_EQ (dialog->getSelectedCategory(), 2) << "an index past the last changes nothing";
}

TEST_F (PreferencesTest, TheUnitsTrafficSwitchesTheControls)
{
    // What a broadcast code should do to the controls; enableAndReload also refreshes the channel
    // label from settings.
    enum Effect
    {
        nothing,
        disable,
        enable,
        enableAndReload
    };

    // The codes listed with nothing (2, 13 and 58) must leave the controls as they were.
    const std::pair<int, Effect> cases[] = {
        { 1, enable },           { 8, disable },  { 9, enableAndReload },  { 10, disable },
        { 11, enableAndReload }, { 14, disable }, { 15, enableAndReload }, { 16, disable },
        { 17, enableAndReload }, { 56, disable }, { 57, enableAndReload }, { 2, nothing },
        { 13, nothing },         { 58, nothing },
    };

    make();
    for (const auto& [code, effect] : cases)
    {
        SCOPED_TRACE (code);
        // The start state is the opposite of the expected one, so that a change is visible. The
        // controls start enabled before a disable and disabled before an enable. For nothing they
        // start disabled and must stay that way.
        const bool before = effect == disable;
        dialog->setControlsEnabled (before);
        // A channel tied to the code: code 9 gives 9 % 16 + 1 = 10. The channel label shows the
        // new value only if the page reloaded.
        settings.midiChannel = (std::uint16_t) (code % 16 + 1);

        broadcast (code);

        // For example, code 8 (disable) expects false, code 1 (enable) expects true, and code 2
        // (nothing) keeps its starting false.
        const bool expected = effect == nothing ? before : effect != disable;
        // Category label 1, a General page button, a Workspace button and a Prompts checkbox all
        // switch together.
        EXPECT_EQ (dialog->getCategoryLabel (1)->isEnabled(), expected);
        EXPECT_EQ (general().getButton ("KnobControl")->isEnabled(), expected);
        EXPECT_EQ (workspace().getButton ("blockLibBrowse")->isEnabled(), expected);
        EXPECT_EQ (promptsPage().getCheckBox ("checkShowTooltips")->isEnabled(), expected);
        // Only the reload effects copy settings into the channel label; a plain enable leaves the
        // old text in place.
        EXPECT_EQ (general().getChannelLabel()->getText() == juce::String (settings.midiChannel),
                   effect == enableAndReload);
    }
}

TEST_F (PreferencesTest, AModeChoiceTellsTheListenersWhichModeChanged)
{
    make();
    // Records getResult at each change notification, so that both the order and the number of
    // notifications can be checked.
    struct Listener final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            results.add (static_cast<PreferencesDialogContent*> (source)->getResult());
        }
        juce::Array<int> results;
    } listener;
    dialog->addChangeListener (&listener);

    prompts.answerWith ("Circular Knob Mode");
    click (general().getButton ("KnobControl"));
    prompts.answerWith ("Circular Knob Mode"); // the mode already set: stored and told again
    click (general().getButton ("KnobControl"));
    prompts.answerWith ("Reverse mouse wheel/scroll action");
    click (general().getButton ("MouseWheel"));
    click (general().getButton ("MouseWheel")); // dismissed
    // Dispatches pending messages so that any notification queued on the message loop reaches the
    // listener before the checks.
    dialog->dispatchPendingMessages();

    EXPECT_EQ (settings.knobTracking, 2);
    EXPECT_EQ (settings.mouseScrolling, 2);
    EXPECT_EQ (general().getButton ("KnobControl")->getLabel()->getText(), "Circular Knob Mode");
    EXPECT_EQ (general().getButton ("MouseWheel")->getLabel()->getText(), "Reverse mouse wheel/scroll action");
    // One result per accepted choice: 1 for each knob choice, including the repeat of the same
    // mode, and 2 for the mouse wheel. The dismissed menu adds none.
    EXPECT_EQ (listener.results, juce::Array<int> ({ 1, 1, 2 }));

    // Four prompts, one per click, with the dismissed one included. Index 0 is the first knob menu
    // and index 2 the first mouse-wheel menu.
    ASSERT_EQ (prompts.getPrompts().size(), 4u);
    EXPECT_EQ (prompts.getPrompts()[0].choices, juce::StringArray ({ "Linear Knob Mode", "Circular Knob Mode" }));
    // The default mouse-wheel choice text ends in a space, and it must match exactly as written.
    EXPECT_EQ (prompts.getPrompts()[2].choices,
               juce::StringArray ({ "Default mouse wheel/scroll action ", "Reverse mouse wheel/scroll action" }));
    EXPECT_EQ (prompts.getPrompts()[0].target, general().getButton ("KnobControl")) << "the menu opens at its button";
    dialog->removeChangeListener (&listener);
}

TEST_F (PreferencesTest, HidingWritesTheSettingsFile)
{
    make();
    dialog->loadAllValues(); // as showing it does
    dialog->setVisible (true);

    prompts.answerWith ("Circular Knob Mode");
    click (general().getButton ("KnobControl"));
    prompts.answerWith ("USB Keys");
    click (general().getButton ("MidiOut"));
    click (promptsPage().getCheckBox ("checkCheckForUpdate"));
    // The folder is created before it is scripted as the chooser's answer, so the chosen folder
    // exists.
    const auto folder = storage.documents().getChildFile ("snaps");
    folder.createDirectory();
    prompts.answerFile (folder);
    click (workspace().getButton ("snapshotsBrowse"));

    // A separate configuration loaded from disk shows what the file holds, apart from the dialog's
    // in-memory settings.
    Zr4GlobalConfiguration before;
    before.loadSettings();
    EXPECT_EQ (before.knobTracking, 1) << "nothing is written while the dialog is open";

    // Escape hides the dialog, and hiding is what writes the file.
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    // Every change made while the dialog was open is on disk after hiding: the knob mode, the MIDI
    // output, the cleared update check and the browsed snapshot folder.
    Zr4GlobalConfiguration fresh;
    fresh.loadSettings();
    EXPECT_EQ (fresh.knobTracking, 2);
    EXPECT_EQ (fresh.midiOut, "USB Keys");
    EXPECT_FALSE (fresh.checkForUpdate);
    EXPECT_EQ (fresh.snapshotsDir, folder.getFullPathName());
}

TEST_F (PreferencesTest, ASettingsFileThatCannotBeWrittenIsToldOnHiding)
{
    // A folder standing where the file belongs fails even for root.
    const auto blocked = storage.applicationFolder().getChildFile ("ZR4-Edit.settings");
    // Creating a file inside the settings path turns that path into a directory, so writing the
    // settings file there fails.
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").create().wasOk());

    make();
    dialog->loadAllValues();
    dialog->setVisible (true);
    dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    // The warning is searched for among all prompts, because other prompts may come before it.
    const auto& all = prompts.getPrompts();
    // The first prompt of the message kind is taken as the warning.
    const auto warning = std::find_if (all.begin(), all.end(),
                                       [] (const auto& p) { return p.kind == ScriptedPromptService::Kind::message; });
    ASSERT_NE (warning, all.end()) << "a lost save is never silent";
    EXPECT_EQ (warning->title, "ZR4-Edit");
    // The warning text starts with the full path that could not be written.
    EXPECT_TRUE (warning->message.startsWith ("Unable to save " + blocked.getFullPathName())) << warning->message;
    // The failed save leaves the blocking folder and its contents in place.
    EXPECT_TRUE (blocked.getChildFile ("keep.txt").existsAsFile());
}

TEST_F (PreferencesTest, TheDialogScalesByItsTransformAndItsChildrenKeepTheirDesignRectangles)
{
    make();
    // A factor of 2 doubles the dialog through its transform.
    dialog->scaleFactor = 2.0;
    dialog->applyScale (true);

    // The design bounds stay at their unscaled size; only the transform carries the factor.
    EXPECT_EQ (dialog->designBounds, juce::Rectangle<int> (0, 0, 1024, 647));
    EXPECT_EQ (dialog->getTransform(), juce::AffineTransform::scale (2.0f));

    for (int i = 0; i < dialog->getNumCategories(); ++i)
    {
        auto* page = dialog->getPage (i);
        // Pages keep their design rectangle and an identity transform, so the factor is not
        // applied twice. Each page still records the factor in scaleFactor.
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (300, 100, 560, 400));
        EXPECT_TRUE (page->getTransform().isIdentity()) << "scaled once, by the dialog";
        EXPECT_EQ (page->scaleFactor, 2.0);
    }
    // A button nested on the cache page keeps its own skin rectangle as designBounds.
    EXPECT_EQ (cache().getButton ("presetNamesRefreshBtn")->designBounds, juce::Rectangle<int> (0, 60, 300, 26));
}
} // namespace
} // namespace zr4::test
