/*
 * Checks the four pages of the preferences dialog through the PreferencesTest fixture. Each test
 * calls make() to build the dialog over the fixture's settings, skin and scripted prompts, then
 * drives it in one of three ways: writing settings and calling loadAllValues, clicking buttons
 * whose prompt answers were queued just before, or calling broadcast with a code. It then reads
 * back labels, settings, enabled states, bubbles and the requests that are running. Table-driven
 * tests run one case per loop pass under SCOPED_TRACE on a single dialog, so the settings, prompt
 * record and request machines carry over from one case to the next unless a case resets them.
 */
#include "app/PreferencesTestSupport.h"

namespace zr4::test
{
namespace
{
//==============================================================================
TEST_F (PreferencesTest, GeneralShowsThePortSettingsTheChannelAndTheModes)
{
    // One pass of loadAllValues: the four settings written, then the exact text each of the four
    // General drop-downs must show.
    struct Case
    {
        const char* what;
        juce::String in, out;
        int knob, wheel;
        const char *shownIn, *shownOut, *shownKnob, *shownWheel;
    };

    // The third case shows that an input name with no entry of its own is shown as it stands, that
    // knob code 7 falls back to the Linear text and that wheel code 0 falls back to the Default
    // text. Texts are compared exactly, trailing space included.
    const Case cases[] = {
        { "set", "ZR4 MIDI", "USB Keys", 2, 2, "ZR4 MIDI", "USB Keys", "Circular Knob Mode",
          "Reverse mouse wheel/scroll action" },
        { "empty ports ask for one", "", "", 1, 1, "Select an Input Port", "Select an Output Port", "Linear Knob Mode",
          "Default mouse wheel/scroll action " },
        { "a code without text leaves the text", "<< none >>", "", 7, 0, "<< none >>", "Select an Output Port",
          "Linear Knob Mode", "Default mouse wheel/scroll action " },
    };

    // Built once, so each case reloads the same dialog, and a label the last case set must be
    // replaced rather than kept.
    make();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settings.midiIn = c.in;
        settings.midiOut = c.out;
        settings.knobTracking = c.knob;
        settings.mouseScrolling = c.wheel;
        // The channel is the same 12 in every case, and its label must show the plain number.
        settings.midiChannel = 12;
        dialog->loadAllValues();

        EXPECT_EQ (general().getButton ("MidiIn")->getLabel()->getText(), c.shownIn);
        EXPECT_EQ (general().getButton ("MidiOut")->getLabel()->getText(), c.shownOut);
        EXPECT_EQ (general().getButton ("KnobControl")->getLabel()->getText(), c.shownKnob);
        EXPECT_EQ (general().getButton ("MouseWheel")->getLabel()->getText(), c.shownWheel);
        EXPECT_EQ (general().getChannelLabel()->getText(), "12");
    }
}

TEST_F (PreferencesTest, GeneralNamesWhichPortIsInAndWhichIsOut)
{
    make();
    // Each drop-down is paired with the text of the caption label that must sit beside it on the
    // General page.
    for (const auto& [button, caption] :
         { std::pair<const char*, const char*>{ "MidiIn", "In" }, { "MidiOut", "Out" } })
    {
        SCOPED_TRACE (button);
        const auto* port = general().getButton (button);
        ASSERT_NE (port, nullptr);

        // The scan searches every child of the page for a label with that text; if several match,
        // the last one found is the one checked.
        const QAVLabelComponent* label = nullptr;
        for (auto* child : general().getChildren())
            if (auto* l = dynamic_cast<QAVLabelComponent*> (child); l != nullptr && l->getText() == caption)
                label = l;

        ASSERT_NE (label, nullptr);
        EXPECT_TRUE (label->isVisible());
        // The label's right edge at or before the drop-down's left edge, with equal tops, means
        // the label sits to its left on the same line.
        EXPECT_LE (label->getRight(), port->getX()) << "left of its drop-down";
        EXPECT_EQ (label->getY(), port->getY()) << "on its line";
    }
}

TEST_F (PreferencesTest, GeneralMarksOpenPortsAndOffersRefreshOnlyWithBoth)
{
    make();
    auto* inMark = general().getButton ("MidiInCheck");
    auto* outMark = general().getButton ("MidiOutCheck");
    auto* refresh = general().getButton ("RefreshBtn");

    // No port has been opened yet, so neither mark shows and Refresh stays disabled.
    dialog->refreshConnectionState();
    EXPECT_FALSE (inMark->isVisible());
    EXPECT_FALSE (outMark->isVisible());
    EXPECT_FALSE (refresh->isEnabled());

    // Only the input is opened and recorded, then the dialog rereads the state: the input mark
    // alone must show.
    midi->getPortPair().openInputByName ("ZR4 MIDI");
    midi->recordOpenPorts();
    dialog->refreshConnectionState();
    EXPECT_TRUE (inMark->isVisible());
    EXPECT_FALSE (outMark->isVisible());
    EXPECT_FALSE (refresh->isEnabled()) << "one port is not a link";

    openPorts();
    dialog->setControlsEnabled (false); // a request runs: the port rule still offers the refresh
    dialog->refreshConnectionState();
    EXPECT_TRUE (inMark->isVisible());
    EXPECT_TRUE (outMark->isVisible());
    EXPECT_TRUE (refresh->isEnabled());

    // The Refresh that the port rule enabled starts the refreshConfig request when clicked.
    click (refresh);
    EXPECT_TRUE (isRunning (NamedRequest::refreshConfig));
}

TEST_F (PreferencesTest, APortMenuListsNoneThenTheMidiLayersNames)
{
    make();
    // The answer is queued before the click that asks for it. As traced in this test, 0 dismisses
    // the menu, -1 picks "<< none >>" and 1 picks the entry after it.
    prompts.answer (0); // dismissed
    click (general().getButton ("MidiIn"));
    // midiIn keeps the fixture's starting value when the menu is dismissed.
    EXPECT_EQ (settings.midiIn, "ZR4 MIDI") << "a dismissed menu changes nothing";

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    // The menu lists "<< none >>" first, then the MIDI layer's input names. Its target is the
    // button that opened it.
    EXPECT_EQ (prompts.getPrompts()[0].choices, juce::StringArray ({ "<< none >>", "USB Keys", "ZR4 MIDI" }));
    EXPECT_EQ (prompts.getPrompts()[0].target, general().getButton ("MidiIn"));

    // Answer 1 maps to choices[1], "USB Keys", which must reach both the setting and the button's
    // label.
    prompts.answer (1); // the first name
    click (general().getButton ("MidiIn"));
    EXPECT_EQ (settings.midiIn, "USB Keys");
    EXPECT_EQ (general().getButton ("MidiIn")->getLabel()->getText(), "USB Keys");

    prompts.answer (-1);
    click (general().getButton ("MidiOut"));
    EXPECT_EQ (settings.midiOut, "<< none >>");
    EXPECT_EQ (general().getButton ("MidiOut")->getLabel()->getText(), "<< none >>");
    // Index 2 is the third prompt: every click records one, the dismissed first click included.
    EXPECT_EQ (prompts.getPrompts()[2].target, general().getButton ("MidiOut"));
}

TEST_F (PreferencesTest, WithoutAMidiLayerThePortMenusDoNotOpen)
{
    make();
    // These services carry settings and skin but no MIDI layer, so the dialog built on them has no
    // ports to list.
    ShellServices noMidi;
    noMidi.settings = &settings;
    noMidi.skin = skin.get();
    PreferencesDialogContent lonely (nullptr, noMidi);

    click (lonely.getGeneralPage()->getButton ("MidiIn"));
    // Not even a dismissed prompt is recorded: the click opens no menu at all.
    EXPECT_TRUE (prompts.getPrompts().empty());
}

//==============================================================================
TEST_F (PreferencesTest, WorkspaceChoosesEachFolderAndReloadsTheLibrary)
{
    // One Browse button. Each case names its read-only path field, the setting it writes (a member
    // pointer into Zr4GlobalConfiguration), the chooser's title, and whether a choice starts the
    // block library load.
    struct Case
    {
        const char* button;
        const char* editor;
        juce::String Zr4GlobalConfiguration::*setting;
        const char* title;
        bool loadsLibrary;
    };

    const Case cases[] = {
        { "snapshotsBrowse", "snapshotEditBox", &Zr4GlobalConfiguration::snapshotsDir,
          "Please choose the directory where Snapshots will be stored.", false },
        { "blockLibBrowse", "blockLibEditBox", &Zr4GlobalConfiguration::blocksDefsDir,
          "Please choose the directory where Block Library entries will be stored.", true },
        { "templatesBrowse", "templatesEditBox", &Zr4GlobalConfiguration::templatesDir,
          "Please choose the directory where Template Library entries will be stored.", false },
    };

    make();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        // The load's running count is cleared before each click, so isRunning reports only what
        // that click started.
        presets->getMachine (NamedRequest::blockLibraryLoad).running = 0;
        const auto before = settings.*(c.setting);

        click (workspace().getButton (c.button)); // cancelled
        EXPECT_EQ (settings.*(c.setting), before);
        EXPECT_FALSE (isRunning (NamedRequest::blockLibraryLoad));

        // The chooser was asked for a folder, starting at the current setting, with no file
        // patterns.
        const auto& asked = prompts.getPrompts().back();
        EXPECT_EQ (asked.kind, ScriptedPromptService::Kind::file);
        EXPECT_EQ (asked.file.mode, PromptService::FileMode::folder);
        EXPECT_EQ (asked.file.title, c.title);
        EXPECT_EQ (asked.file.initialFile.getFullPathName(), before);
        EXPECT_TRUE (asked.file.patterns.isEmpty());

        // The chosen folder is created under the storage's documents folder and named after the
        // button, so each case gets a distinct path.
        const auto chosen = storage.documents().getChildFile (c.button);
        chosen.createDirectory();
        for (int time = 0; time < 2; ++time) // the same folder again reloads the library again
        {
            // The count is cleared again on each of the two passes, so the second pass proves that
            // the same folder starts the load again.
            presets->getMachine (NamedRequest::blockLibraryLoad).running = 0;
            prompts.answerFile (chosen);
            click (workspace().getButton (c.button));
            EXPECT_EQ (settings.*(c.setting), chosen.getFullPathName());
            EXPECT_EQ (workspace().getEditor (c.editor)->getText(), chosen.getFullPathName());
            EXPECT_EQ (isRunning (NamedRequest::blockLibraryLoad), c.loadsLibrary);
        }
    }
}

TEST_F (PreferencesTest, TheFolderFieldsCannotBeTypedInto)
{
    make();
    dialog->loadAllValues();
    for (const auto* name : { "snapshotEditBox", "blockLibEditBox", "templatesEditBox" })
    {
        SCOPED_TRACE (name);
        auto* editor = workspace().getEditor (name);
        const auto shown = editor->getText();
        EXPECT_TRUE (editor->isReadOnly());

        // A plain character, Backspace and Ctrl+V are sent straight to keyPressed, and each must
        // leave the shown path unchanged.
        editor->keyPressed (juce::KeyPress ('x', {}, 'x'));
        editor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
        editor->keyPressed (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0)); // paste
        EXPECT_EQ (editor->getText(), shown);
    }
}

TEST_F (PreferencesTest, WithoutTextsTheChooserIsTitledPlainly)
{
    // The false builds the dialog without its text store, so the chooser falls back to a plain
    // title.
    make (prefsSkin::full(), false);
    click (workspace().getButton ("templatesBrowse"));
    EXPECT_EQ (prompts.getPrompts().back().file.title, "Choose Directory");
}

//==============================================================================
TEST_F (PreferencesTest, RefreshStartsItsRequestsAndConfirmsTheirEnds)
{
    // Each value is what one broadcast code does to the cache page's two refresh buttons and to
    // its bubble.
    enum Reaction
    {
        disables,
        enables,
        namesBubble,
        definitionsBubble,
        nothing
    };

    // As listed, 8, 10, 16 and 58 disable both buttons; 9, 11 and 1 enable them; 17 and 59 enable
    // them and pop their own bubble; 2 leaves them as they were.
    const std::pair<int, Reaction> cases[] = {
        { 8, disables }, { 10, disables },    { 16, disables },          { 58, disables }, { 9, enables },
        { 11, enables }, { 17, namesBubble }, { 59, definitionsBubble }, { 1, enables },   { 2, nothing },
    };

    make();
    for (const auto& [code, reaction] : cases)
    {
        SCOPED_TRACE (code);
        // Each case starts from the state opposite to the one expected, enabled before a disabling
        // code and disabled otherwise, so a code that did nothing cannot pass by chance.
        const bool before = reaction == disables;
        cache().setControlsEnabled (before);
        const auto bubblesBefore = cache().getBubbleText();

        broadcast (code);

        // Code 2 must keep the state that was set; every other code must end enabled unless it
        // disables. For example, code 17 starts from false and expects true.
        const bool expected = reaction == nothing ? before : reaction != disables;
        EXPECT_EQ (cache().getButton ("presetNamesRefreshBtn")->isEnabled(), expected);
        EXPECT_EQ (cache().getButton ("blockDefsRefreshBtn")->isEnabled(), expected);

        if (reaction == namesBubble)
        {
            EXPECT_EQ (cache().getBubbleText(), "Preset names refreshed.");
            EXPECT_EQ (cache().getBubbleTarget(), cache().getButton ("presetNamesRefreshBtn"));
        }
        else if (reaction == definitionsBubble)
        {
            EXPECT_EQ (cache().getBubbleText(), "Block Definition file refreshed.");
            EXPECT_EQ (cache().getBubbleTarget(), cache().getButton ("blockDefsRefreshBtn"));
        }
        else
        {
            EXPECT_EQ (cache().getBubbleText(), bubblesBefore) << "no bubble";
        }
    }

    // Once enabled by hand, each refresh button starts its own request when clicked.
    cache().setControlsEnabled (true);
    click (cache().getButton ("presetNamesRefreshBtn"));
    EXPECT_TRUE (isRunning (NamedRequest::refreshPresetNames));
    click (cache().getButton ("blockDefsRefreshBtn"));
    EXPECT_TRUE (isRunning (NamedRequest::queryParamDefinitions));
}

TEST_F (PreferencesTest, RefreshButtonsFollowTheLink)
{
    make();
    cache().setControlsEnabled (true);
    // With the link down, the connection refresh disables both buttons, even though the page's
    // controls were just enabled.
    dialog->refreshConnectionState();
    EXPECT_FALSE (cache().getButton ("presetNamesRefreshBtn")->isEnabled()) << "link down";
    EXPECT_FALSE (cache().getButton ("blockDefsRefreshBtn")->isEnabled());

    openPorts();
    // With the ports open, code 16 still disables the buttons, and they stay disabled until the
    // next connection-state refresh applies the port rule.
    broadcast (16);
    EXPECT_FALSE (cache().getButton ("presetNamesRefreshBtn")->isEnabled());
    dialog->refreshConnectionState();
    EXPECT_TRUE (cache().getButton ("presetNamesRefreshBtn")->isEnabled()) << "the port rule wins on the next tick";
    EXPECT_TRUE (cache().getButton ("blockDefsRefreshBtn")->isEnabled());
}

TEST_F (PreferencesTest, RefreshNotesAndBubbleStyleComeFromTextsAndSkin)
{
    // Each case pairs one skin widget for snapshotBubble with the bubble style it must produce.
    struct Case
    {
        const char* what;
        juce::String bubble;
        juce::Colour text, background;
        int popTime;
    };

    // The second widget gives only a font size, so the text colour, background colour and pop time
    // all take their defaults.
    const Case cases[] = {
        { "the skin's style wins",
          R"(<Widget name="snapshotBubble" fontSize="13" fontColor="FF112233" backgroundColor="FFFFEEDD" bubblePopTime="1500"/>)",
          juce::Colour (0xff112233), juce::Colour (0xffffeedd), 1500 },
        { "black on white for two seconds where it gives none", R"(<Widget name="snapshotBubble" fontSize="13"/>)",
          juce::Colours::black, juce::Colours::white, 2000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case rebuilds the dialog from the dialog skin plus the cache page built around that
        // widget.
        make (prefsSkin::dialog() + prefsSkin::cache (c.bubble));
        EXPECT_EQ (cache().getBubbleStyle().textColour, c.text);
        EXPECT_EQ (cache().getBubbleStyle().backgroundColour, c.background);
        EXPECT_EQ (cache().getBubbleStyle().popTimeMs, c.popTime);
    }

    // The two notes labels take their texts from the text store on loadAllValues.
    dialog->loadAllValues();
    EXPECT_EQ (cache().getLabel ("presetNamesNotes")->getText(),
               "Select the Refresh button below to refresh the preset names from the ZR4.");
    EXPECT_EQ (cache().getLabel ("blockDefsNotes")->getText(),
               "Select the Refresh button below to refresh the Block Definition file from the ZR4.");

    make (prefsSkin::full(), false);
    broadcast (17);
    EXPECT_TRUE (cache().getBubbleText().isEmpty()) << "without a text store a refresh only enables";
    EXPECT_TRUE (cache().getButton ("presetNamesRefreshBtn")->isEnabled());
}

//==============================================================================
TEST_F (PreferencesTest, EachOptionWritesItsSetting)
{
    struct Case
    {
        const char* box;
        bool GlobalConfiguration::*setting;
        const char* text;
    };

    const Case cases[] = {
        { "checkPromptQLLoad", &GlobalConfiguration::promptManagerLoad,
          "Warn about making backups before launching the ZR4 Preset Manager." },
        { "checkPromptQLWaitTime", &GlobalConfiguration::promptManagerWaitTime,
          "Warn before ZR4 Preset Manager operations with more than 10 selected presets." },
        { "checkShowTooltips", &GlobalConfiguration::showTooltips,
          "Show tooltips when the mouse hovers over buttons." },
        { "checkSearchNumberAndName", &GlobalConfiguration::searchNumberAndName,
          "Search returns matches from number and name fields in picker windows." },
        { "checkCheckForUpdate", &GlobalConfiguration::checkForUpdate,
          "Automatically check for a new version at startup." },
        { "checkAutoPauseOnResync", &GlobalConfiguration::checkAutoPauseOnResync,
          "Automatically pause the communications when an ZR4 front-panel change is detected." },
    };

    make();
    juce::Array<bool> switched;
    // Every call to switchTooltips is recorded with its argument, so the test can tell which box
    // calls it and with what.
    promptsPage().switchTooltips = [&switched] (bool on) { switched.add (on); };
    // This option has no box; setting it true lets the end of the test check that no click cleared
    // it.
    settings.promptManagerResync = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box);
        // Setting the option true and reloading must tick its box. The two clicks then clear the
        // setting and set it again, in that order.
        settings.*(c.setting) = true;
        dialog->loadAllValues();
        auto* box = promptsPage().getCheckBox (c.box);
        EXPECT_TRUE (box->getToggleState());
        EXPECT_EQ (box->getButtonText(), c.text);

        click (box);
        EXPECT_FALSE (settings.*(c.setting));
        click (box);
        EXPECT_TRUE (settings.*(c.setting));
    }

    // Only the tooltip box's two clicks are recorded, first false and then true.
    EXPECT_EQ (switched, juce::Array<bool> ({ false, true })) << "only the tooltip box switches the tooltips";
    EXPECT_TRUE (settings.promptManagerResync) << "it has no box";
    EXPECT_EQ (promptsPage().getNotesLabel()->getText(),
               "De-select the checkboxes below to hide the associated prompts.");

    // The last two boxes grow to their text; the first four keep the skin's width.
    EXPECT_EQ (promptsPage().getCheckBox ("checkPromptQLLoad")->getWidth(), 100);
    EXPECT_GT (promptsPage().getCheckBox ("checkCheckForUpdate")->getWidth(), 100);
    // The resync box's text is longer than the update box's, so its box must be wider.
    EXPECT_GT (promptsPage().getCheckBox ("checkAutoPauseOnResync")->getWidth(),
               promptsPage().getCheckBox ("checkCheckForUpdate")->getWidth());
}

TEST_F (PreferencesTest, OptionsAreLockedWhileTheUnitIsIdentified)
{
    // Codes 8 and 10 disable the options; codes 9 and 11 enable them again.
    const std::pair<int, bool> codes[] = { { 8, false }, { 9, true }, { 10, false }, { 11, true } };

    // Only the dialog and prompts skins are used, so the options page is tested on its own.
    make (prefsSkin::dialog() + prefsSkin::prompts());
    for (const auto& [code, enabled] : codes)
    {
        broadcast (code);
        EXPECT_EQ (promptsPage().getCheckBox ("checkShowTooltips")->isEnabled(), enabled) << code;
    }

    // The page is disabled by hand before each pass so that only the broadcasts can enable it. The
    // second pass shows that the enabling seen in the first came from 17 and not from 59.
    promptsPage().setControlsEnabled (false);
    broadcast (17);
    broadcast (59);
    EXPECT_TRUE (promptsPage().getCheckBox ("checkShowTooltips")->isEnabled()) << "the dialog enables at 17";
    promptsPage().setControlsEnabled (false);
    broadcast (59);
    EXPECT_FALSE (promptsPage().getCheckBox ("checkShowTooltips")->isEnabled()) << "59 is not the page's";
}
} // namespace
} // namespace zr4::test
