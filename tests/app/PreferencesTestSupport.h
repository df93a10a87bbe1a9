/*
 * Builds a small preferences skin as XML text from per-section helpers, and a gtest fixture that
 * puts the preferences dialog over fake MIDI ports, a transport, a preset manager, settings,
 * language texts and scripted prompts. The prefsSkin functions each return one section; full()
 * joins them in order, and make() loads that text with three generated pictures into a fresh
 * SkinManager. The fixture's constructor sets up the ports and transport, and make() must run
 * before any page accessor, since the dialog only exists after it. The dialog is added as a change
 * listener of the preset manager, so broadcast() reaches it the way a tick of the main window
 * would.
 */
#pragma once

#include "app/PreferencesCategory.h"
#include "app/PreferencesDialogContent.h"
#include "app/PrefsCacheContent.h"
#include "app/PrefsGeneralContent.h"
#include "app/PrefsPromptsContent.h"
#include "app/PrefsWorkspaceContent.h"
#include "link/FakeMidiDevices.h"
#include "link/PresetManager.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4GlobalConfiguration.h"
#include "skin/SkinFixtures.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/ScriptedPromptService.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4::test
{
//==============================================================================
/** The sections of a small preferences skin made in the test; each page holds one of each kind of widget it
    reads. Pictures: "bg.png" 1024 x 647, "field.png" 300 x 26, "b.png" 20 x 20. */
namespace prefsSkin
{
// Only the Close widget is nested here; the pages come as separate sections that full() appends
// after this one.
inline juce::String dialog()
{
    return R"(<PreferencesDialog background="bg.png" positionX="0" positionY="0" dlgBounds="100,50,800,500"
                categoryBounds="110,100,160,300" userControlBounds="300,100,560,400" titleBarBounds="100,50,800,30"
                titleFont="" titleFontSize="16" titleFontColor="FFFFFFFF" titleString="Preferences"
                mainDescriptionFont="" mainDescriptionFontSize="12" mainDescriptionString="About"
                mainDescriptionPosition="" categoryFont="" categoryFontSize="14" categoryTextJustify="33"
                categoryHeight="30" categoryTagSpacing="5" categoryNormalTextColor="FF808080"
                categoryNormalBgColor="FF000000" categorySelectedTextColor="FF000000"
                categorySelectedBgColor="FFFFB000" categoryMouseOverTextColor="FFFFFFFF"
                categoryMouseOverBgColor="FF303030">
              <Widget name="Close" upImage="b.png" positionX="860" positionY="55" width="0" height="0"/>
            </PreferencesDialog>)";
}

// With field set, the widget uses the 300 x 26 picture and gets a text rectangle 260 wide inside
// it; otherwise it uses the 20 x 20 picture. For example, button ("MidiInCheck", 354, 33, false)
// gives upImage b.png at 354, 33 with an empty string. The text goes into the attribute as it is,
// so it must hold no double quote.
inline juce::String button (const char* name, int x, int y, bool field, const char* text = "")
{
    return juce::String ("<Widget name=\"") + name + "\" string=\"" + text + "\" upImage=\"" +
           (field ? "field.png" : "b.png") + "\" positionX=\"" + juce::String (x) + "\" positionY=\"" +
           juce::String (y) + "\" width=\"0\" height=\"0\"" +
           (field ? " labelTextRect=\"4,0,260,26\" labelTextJustify=\"33\" labelFontSize=\"13\"" : "") + "/>";
}

// The height is fixed at 20 and the font size at 12. The In and Out labels pass a width of 40, so
// that the field at x = 44 sits just to their right.
inline juce::String label (const char* name, int x, int y, const char* text, int width = 200)
{
    return juce::String ("<Widget name=\"") + name + "\" string=\"" + text + "\" positionX=\"" + juce::String (x) +
           "\" positionY=\"" + juce::String (y) + "\" width=\"" + juce::String (width) +
           "\" height=\"20\" fontSize=\"12\"/>";
}

// Each port row is a label, a field and a check box. The box sits 310 to the right of the field
// (44 + 300 + 10 = 354) and 3 lower, which centres the 20-high box on the 26-high field ((26 - 20)
// / 2 = 3).
inline juce::String general()
{
    return "<PreferencesGeneral name=\"General\">" + label ("Ports", 0, 0, "Ports") +
           label ("MidiInLabel", 0, 30, "In", 40) + button ("MidiIn", 44, 30, true) +
           button ("MidiInCheck", 354, 33, false) + label ("MidiOutLabel", 0, 60, "Out", 40) +
           button ("MidiOut", 44, 60, true) + button ("MidiOutCheck", 354, 63, false) +
           button ("RefreshBtn", 160, 120, true, "Refresh") + label ("midiChannel", 0, 120, "MIDI channel:") +
           label ("midiChannelValue", 110, 120, "") + button ("KnobControl", 0, 200, true) +
           button ("MouseWheel", 0, 260, true) + label ("displayOffset", 0, 300, "Offset") +
           label ("displayOffsetValue", 110, 300, "0") + "</PreferencesGeneral>";
}

// Editors take a single bounds attribute, 400 wide from x = 0, so each browse button at x = 410
// clears its editor by 10.
inline juce::String workspace()
{
    auto editor = [] (const char* name, int y)
    {
        return juce::String ("<Widget name=\"") + name + "\" bounds=\"0," + juce::String (y) +
               ",400,24\" fontSize=\"12\"/>";
    };
    return "<PreferencesWorkspace name=\"Workspace\">" + label ("snapshotsLabel", 0, 0, "Snapshots") +
           editor ("snapshotEditBox", 24) + button ("snapshotsBrowse", 410, 24, false) +
           editor ("blockLibEditBox", 80) + button ("blockLibBrowse", 410, 80, false) +
           editor ("templatesEditBox", 140) + button ("templatesBrowse", 410, 140, false) + "</PreferencesWorkspace>";
}

// The bubble is a parameter, so a test can pass a snapshotBubble with other attributes or an empty
// string for none. The default gives it a font, two colours and a pop time.
inline juce::String cache (const juce::String& bubble = "<Widget name=\"snapshotBubble\" fontSize=\"13\" "
                                                        "fontColor=\"FF112233\" backgroundColor=\"FFFFEEDD\" "
                                                        "bubblePopTime=\"1500\"/>")
{
    return "<PreferencesCache name=\"Refresh\">" + bubble + label ("presetNamesNotes", 0, 20, "") +
           button ("presetNamesRefreshBtn", 0, 60, true, "Refresh Preset Names") +
           label ("blockDefsNotes", 0, 120, "") + button ("blockDefsRefreshBtn", 0, 160, true, "Refresh Definitions") +
           "</PreferencesCache>";
}

// The six check boxes are stacked 30 apart from y = 30, so the last one sits at 180. Each carries
// the same "skin text".
inline juce::String prompts()
{
    juce::String boxes;
    int y = 30;
    for (const auto* name : { "checkPromptQLLoad", "checkPromptQLWaitTime", "checkShowTooltips",
                              "checkSearchNumberAndName", "checkCheckForUpdate", "checkAutoPauseOnResync" })
    {
        boxes += juce::String ("<Widget name=\"") + name + "\" positionX=\"0\" positionY=\"" + juce::String (y) +
                 "\" width=\"100\" height=\"24\" text=\"skin text\" fontSize=\"12\"/>";
        y += 30;
    }
    return "<PreferencesPrompts name=\"Options\">" + label ("generalNotes", 0, 0, "notes") + boxes +
           "</PreferencesPrompts>";
}

// The sections are concatenated without a common root element, in the order dialog, general,
// workspace, cache, prompts.
inline juce::String full()
{
    return dialog() + general() + workspace() + cache() + prompts();
}
} // namespace prefsSkin

//==============================================================================
/**
    The dialog on its own, over objects of the test's own: a skin made in the test (or the shipped one), a
    transport over scripted ports ("USB Keys" and "ZR4 MIDI", neither open until the test opens them, its
    thread never started), the request engine on that transport, settings and texts in a redirected folder, and
    scripted prompts. No main window: a port choice writes its setting and reopens nothing.
*/
class PreferencesTest : public ::testing::Test
{
protected:
    // The same two names are given for inputs and outputs. The device lists are refreshed before
    // the PresetManager is built on the transport, and the language store gets its keys and
    // default texts before make() can hand it to a dialog.
    PreferencesTest()
    {
        devices.inputs = { "USB Keys", "ZR4 MIDI" };
        devices.outputs = { "USB Keys", "ZR4 MIDI" };
        midi = std::make_unique<Z5MidiProcessing> (devices);
        midi->refreshDeviceLists();
        presets = std::make_unique<PresetManager> (midi.get(), nullptr, nullptr, nullptr);
        texts.textKeys = textKeys;
        texts.defaultTexts = defaultTexts;
    }

    // The dialog goes first because its services hold raw pointers to midi and presets and it is
    // registered as a listener of presets.
    ~PreferencesTest() override
    {
        dialog.reset();
        midi.reset();
        presets.reset();
    }

    /** Builds the dialog over a skin of these sections. */
    void make (const juce::String& sections = prefsSkin::full(), bool withTexts = true)
    {
        // The old dialog is dropped before the skin it was built over is replaced.
        dialog.reset();
        skin = std::make_unique<SkinManager>();
        // The pictures are generated at the sizes the skin text assumes: 1024 x 647, 300 x 26 and
        // 20 x 20.
        testing::loadSkin (*skin, sections,
                           { { "bg.png", testing::pngOf (juce::Colours::black, 1024, 647) },
                             { "field.png", testing::pngOf (juce::Colours::grey, 300, 26) },
                             { "b.png", testing::pngOf (juce::Colours::white, 20, 20) } });

        ShellServices services;
        services.midi = midi.get();
        services.presets = presets.get();
        services.settings = &settings;
        // With withTexts false, the dialog is built with no language store at all.
        services.texts = withTexts ? &texts : nullptr;
        services.skin = skin.get();
        dialog = std::make_unique<PreferencesDialogContent> (nullptr, services);
        // The listener is added after construction, once for each new dialog that make() creates.
        presets->addChangeListener (dialog.get());
    }

    /** The engine broadcasts the completion code as the main window's tick would. */
    void broadcast (int code)
    {
        // The third argument is true only for even codes: broadcast (4) passes true and broadcast
        // (5) passes false.
        presets->setNotification (code, true, code % 2 == 0);
        presets->broadcastPendingNotification();
    }

    // Both directions are opened on "ZR4 MIDI", then recordOpenPorts is called so the transport
    // notes the pair that is now open.
    void openPorts()
    {
        midi->getPortPair().openInputByName ("ZR4 MIDI");
        midi->getPortPair().openOutputByName ("ZR4 MIDI");
        midi->recordOpenPorts();
    }

    // A failed ASSERT in this helper returns only from the helper, so the calling test carries on.
    // runDispatchLoopUntil (1) gives the message loop 1 ms to deliver what the click posted.
    void click (juce::Button* button)
    {
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // These accessors dereference without checking, so make() must have built a dialog whose pages
    // exist.
    PrefsGeneralContent& general() { return *dialog->getGeneralPage(); }
    PrefsWorkspaceContent& workspace() { return *dialog->getWorkspacePage(); }
    PrefsCacheContent& cache() { return *dialog->getCachePage(); }
    PrefsPromptsContent& promptsPage() { return *dialog->getPromptsPage(); }

    // A request counts as running when its machine's running field is nonzero.
    bool isRunning (NamedRequest request) { return presets->getMachine (request).running != 0; }

    // Members are built in declaration order and destroyed in reverse. The storage folder
    // therefore exists before everything else and outlives it, and the prompt override is undone
    // before the scripted service it points at is destroyed.
    TemporaryStorage storage;
    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };

    // The device list is filled in the constructor body before midi is built from it.
    FakeMidiDevices devices;
    std::unique_ptr<Z5MidiProcessing> midi;
    std::unique_ptr<PresetManager> presets;
    Zr4GlobalConfiguration settings;
    LanguageStore texts;
    std::unique_ptr<SkinManager> skin;
    std::unique_ptr<PreferencesDialogContent> dialog;
};
} // namespace zr4::test
