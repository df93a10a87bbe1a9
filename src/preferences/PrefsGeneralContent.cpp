#include "preferences/PrefsGeneralContent.h"

#include "engine/PresetManager.h"
#include "link/CodeNameEntry.h"
#include "link/Z5MidiProcessing.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ShellPort.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"

namespace zr4
{
namespace
{
const CodeNameEntry knobModes[] = { { 1, "Linear Knob Mode" }, { 2, "Circular Knob Mode" }, { -1, nullptr } };

// The first text ends in a blank, as the program has always shown it.
const CodeNameEntry mouseWheelModes[] = { { 1, "Default mouse wheel/scroll action " },
                                          { 2, "Reverse mouse wheel/scroll action" },
                                          { -1, nullptr } };

const juce::String noPort ("<< none >>");
} // namespace

juce::String PrefsGeneralContent::knobModeText (int code)
{
    return nameForCode (knobModes, code);
}

juce::String PrefsGeneralContent::mouseWheelModeText (int code)
{
    return nameForCode (mouseWheelModes, code);
}

PrefsGeneralContent::PrefsGeneralContent (ShellPort* mainWindow, const ShellServices& shellServices,
                                          const juce::String& name, PreferencesDialogContent* owner,
                                          const juce::Rectangle<int>& area, const juce::XmlElement& section)
    : PreferencesCategory (mainWindow, shellServices, name, owner, area)
{
    forEachWidget (section,
                   [this] (const juce::String& widgetName, const juce::XmlElement& e)
                   {
                       if (widgetName == "MidiIn")
                           midiIn = makeButton (e, widgetName, this);
                       else if (widgetName == "MidiInCheck")
                           midiInCheck = makeButton (e, widgetName, nullptr);
                       else if (widgetName == "MidiOut")
                           midiOut = makeButton (e, widgetName, this);
                       else if (widgetName == "MidiOutCheck")
                           midiOutCheck = makeButton (e, widgetName, nullptr);
                       else if (widgetName == "RefreshBtn")
                           refreshButton = makeButton (e, widgetName, this);
                       else if (widgetName == "KnobControl")
                           knobControl = makeButton (e, widgetName, this);
                       else if (widgetName == "MouseWheel")
                           mouseWheel = makeButton (e, widgetName, this);
                       else if (widgetName == "midiChannelValue")
                           midiChannelValue = makeLabel (e, widgetName);
                       else if (widgetName == "Ports" || widgetName == "MidiInLabel" || widgetName == "MidiOutLabel" ||
                                widgetName == "PortsNotes" || widgetName == "midiSettings" ||
                                widgetName == "midiChannel" || widgetName == "midiNotes" || widgetName == "Controls" ||
                                widgetName == "KnobNotes")
                           labels.push_back (makeLabel (e, widgetName));
                   });

    // The marks show open ports only: until the first refresh nothing is known to be open. They are no controls:
    // keys handed on from a control disabled while the unit is queried go past them to the dialog.
    for (auto* mark : { midiInCheck.get(), midiOutCheck.get() })
        if (mark != nullptr)
        {
            mark->setVisible (false);
            mark->setInterceptsMouseClicks (false, false);
            mark->setWantsKeyboardFocus (false);
        }
}

PrefsGeneralContent::~PrefsGeneralContent() = default;

//==============================================================================
void PrefsGeneralContent::loadValues()
{
    auto* settings = services.settings;
    if (settings == nullptr)
        return;

    showText (midiIn.get(), settings->midiIn.isEmpty() ? juce::String ("Select an Input Port") : settings->midiIn);
    showText (midiOut.get(), settings->midiOut.isEmpty() ? juce::String ("Select an Output Port") : settings->midiOut);
    showText (midiChannelValue.get(), juce::String (settings->midiChannel));

    if (const auto knob = knobModeText (settings->knobTracking); knob.isNotEmpty())
        showText (knobControl.get(), knob);
    if (const auto wheel = mouseWheelModeText (settings->mouseScrolling); wheel.isNotEmpty())
        showText (mouseWheel.get(), wheel);
}

void PrefsGeneralContent::refreshPortState()
{
    loadValues();

    const bool inputOpen = services.midi != nullptr && services.midi->isInputOpen();
    const bool outputOpen = services.midi != nullptr && services.midi->isOutputOpen();

    if (midiInCheck != nullptr)
        midiInCheck->setVisible (inputOpen);
    if (midiOutCheck != nullptr)
        midiOutCheck->setVisible (outputOpen);
    if (refreshButton != nullptr)
        refreshButton->setEnabled (inputOpen && outputOpen);
}

void PrefsGeneralContent::setControlsEnabled (bool enabled)
{
    for (auto* button : { midiIn.get(), midiOut.get(), refreshButton.get(), knobControl.get(), mouseWheel.get() })
        if (button != nullptr)
            button->setEnabled (enabled);
}

QAVDrawableButton* PrefsGeneralContent::getButton (const juce::String& name) const
{
    for (auto* button : { midiIn.get(), midiInCheck.get(), midiOut.get(), midiOutCheck.get(), refreshButton.get(),
                          knobControl.get(), mouseWheel.get() })
        if (button != nullptr && button->getName() == name)
            return button;

    return nullptr;
}

//==============================================================================
void PrefsGeneralContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == refreshButton.get())
    {
        if (services.presets != nullptr)
            services.presets->refreshConfig();
    }
    else if (button == midiIn.get())
    {
        chooseMidiInput();
    }
    else if (button == midiOut.get())
    {
        chooseMidiOutput();
    }
    else if (button == knobControl.get())
    {
        chooseKnobMode();
    }
    else if (button == mouseWheel.get())
    {
        chooseMouseWheelMode();
    }
}

void PrefsGeneralContent::chooseMidiInput()
{
    choosePort (true);
}

void PrefsGeneralContent::chooseMidiOutput()
{
    choosePort (false);
}

void PrefsGeneralContent::chooseKnobMode()
{
    chooseMode (true);
}

void PrefsGeneralContent::chooseMouseWheelMode()
{
    chooseMode (false);
}

void PrefsGeneralContent::choosePort (bool input)
{
    auto* button = input ? midiIn.get() : midiOut.get();
    if (button == nullptr || services.midi == nullptr)
        return;

    const auto names = input ? services.midi->getInputDeviceNames() : services.midi->getOutputDeviceNames();

    juce::PopupMenu menu;
    menu.addItem (-1, noPort);
    menu.addSeparator();
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i]);

    juce::Component::SafePointer<PrefsGeneralContent> safe (this);
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (button),
                                                [safe, input, names] (int id)
                                                {
                                                    if (safe == nullptr || id == 0 || id > names.size() || id < -1)
                                                        return;

                                                    auto& page = *safe;
                                                    const auto chosen = id == -1 ? noPort : names[id - 1];
                                                    showText (input ? page.midiIn.get() : page.midiOut.get(), chosen);

                                                    if (page.services.settings != nullptr)
                                                        (input ? page.services.settings->midiIn
                                                               : page.services.settings->midiOut) = chosen;

                                                    if (page.window != nullptr)
                                                    {
                                                        if (input)
                                                            page.window->openMidiInput();
                                                        else
                                                            page.window->openMidiOutput();
                                                    }

                                                    page.refreshPortState();
                                                });
}

void PrefsGeneralContent::chooseMode (bool knob)
{
    auto* button = knob ? knobControl.get() : mouseWheel.get();
    if (button == nullptr)
        return;

    const auto* table = knob ? knobModes : mouseWheelModes;
    juce::PopupMenu menu;
    for (auto* row = table; row->code != -1; ++row)
        menu.addItem (row->code, row->name);

    juce::Component::SafePointer<PrefsGeneralContent> safe (this);
    PromptService::getInstance().showMenuAsync (
        menu, juce::PopupMenu::Options().withTargetComponent (button),
        [safe, knob, table] (int code)
        {
            const auto text = nameForCode (table, code);
            if (safe == nullptr || code == 0 || code == -1 || text.isEmpty())
                return;

            auto& page = *safe;
            showText (knob ? page.knobControl.get() : page.mouseWheel.get(), text);

            if (page.services.settings != nullptr)
                (knob ? page.services.settings->knobTracking : page.services.settings->mouseScrolling) = code;

            if (page.dialog != nullptr)
                page.dialog->setResult (knob ? 1 : 2);
        });
}
} // namespace zr4
