/*
 * Builds and runs the editor's top control strip: preset number and name, scene buttons, tempo
 * entry and tap, CPU readout and meter, activity LEDs, and the save, snapshot, import and export
 * buttons. Widgets come from the skin's "ControlUnitSkin" section, and the scene buttons are
 * rebuilt whenever the unit's model may have changed. The panel listens to the preset manager:
 * each completion code it reports passes through reactionForCode, and handleCompletionCode then
 * enables or disables the controls, refreshes labels or starts a file export. Clicks become
 * commands on the command target or direct preset-manager requests. LED off-holds only end when
 * updateLedHolds is called repeatedly.
 */
#include "panels/ControlUnitContent.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/FileNames.h"
#include "link/MillisecondClock.h"
#include "link/PresetLabels.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/SnapshotList.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/GridUnitContent.h"
#include "panels/ShellPort.h"
#include "skin/QavLookAndFeel.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/CommandTables.h"
#include "widgets/HeldKeys.h"
#include "widgets/MenuTables.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>

namespace zr4
{
namespace
{
// After an off request, a MIDI or tempo LED stays lit for at least this many milliseconds, so a
// single short burst of traffic still shows; updateLedHolds measures the hold from the time of the
// request.
constexpr std::uint32_t ledHoldMs = 100;
// The longest gap between two tempo taps that still counts as a pair; a gap of 2000 ms or more
// makes the later tap the new first tap.
constexpr double tapWindowMs = 2000.0;

// Linear scan of a short literal list; an empty list returns false.
bool isAnyOf (int code, std::initializer_list<int> codes)
{
    for (auto c : codes)
        if (c == code)
            return true;

    return false;
}

/** Places a new widget in its slot: one already there (a second element of the same name) goes first. */
template <typename Widget>
void place (juce::Component& panel, std::unique_ptr<Widget>& slot, std::unique_ptr<Widget> made)
{
    // A factory that finds nothing leaves any widget already in the slot where it is.
    if (made == nullptr)
        return;

    // The old widget leaves the panel's child list before the move below destroys it, so the panel
    // only ever lists the new one.
    if (slot != nullptr)
        panel.removeChildComponent (slot.get());

    slot = std::move (made);
    panel.addAndMakeVisible (*slot);
}

/** What a writer reports; a writer that reports nothing counts as done. */
template <typename Write>
juce::Result resultOf (Write&& write)
{
    // The branch is chosen at compile time, so one caller can wrap writers that return nothing and
    // writers that return a juce::Result alike.
    if constexpr (std::is_void_v<decltype (write())>)
    {
        write();
        return juce::Result::ok();
    }
    else
    {
        return write();
    }
}

/** The leading decimal digits of a typed tempo, as the unit's 16-bit field holds them. */
std::uint16_t typedTempo (const juce::String& typed)
{
    // getLargeIntValue reads the leading number and gives 0 when there is none, so " 120 " gives
    // 120 and "abc" gives 0; jlimit then clamps, so 70000 becomes 65535.
    const auto value = typed.trim().getLargeIntValue();
    return (std::uint16_t) juce::jlimit<juce::int64> (0, 65535, value);
}
} // namespace

//==============================================================================
ControlUnitContent::Reaction ControlUnitContent::reactionForCode (int code)
{
    // A pure mapping from completion code to panel reaction; the first list holds completions
    // after which the whole preset display is read back from the preset manager.
    if (isAnyOf (code, { completion::initializeBlockDone, completion::loadPresetDone, completion::resyncPresetDone,
                         completion::changeSceneDone, completion::deleteBlockDone, completion::insertBlockDone,
                         completion::clearPresetDone, completion::initializePresetDone, completion::pastePresetDone,
                         completion::queryEffectAllParamsDone, completion::queryEffectSubsetParamsDone,
                         completion::scenePasteDone, completion::sceneSwapDone, completion::setXYDone }))
        return Reaction::fullRefresh;
    // A new device version may mean another model, and the scene buttons' layout depends on the
    // model, so they are rebuilt.
    if (code == completion::queryDeviceVersionDone || code == completion::retriggerMidiTrafficDone)
        return Reaction::sceneButtons;
    if (code == completion::initializationDone)
        return Reaction::firmwareLabel;
    if (code == completion::refreshConfigDone || code == completion::refreshPresetNamesDone)
        return Reaction::presetLabels;
    if (code == completion::savePresetDone)
        return Reaction::savedBubble;
    if (code == completion::setParamDone || code == completion::queryBlockStatesDone)
        return Reaction::cpuLoad;
    if (code == completion::setTempoDone || code == completion::setTempoToUseDone)
        return Reaction::tempo;
    if (code == completion::fileExportDone)
        return Reaction::presetExport;
    if (code == completion::fileExportToTemplatesDone)
        return Reaction::templateExport;
    if (code == completion::fileSnapshotDone)
        return Reaction::snapshot;
    if (code == completion::fileExportCsvDone)
        return Reaction::csvExport;

    // Background requests (parameter and modifier edits, block-state polls, layouts, muting) leave the panel
    // alone; so does failureReported: after a time-out the controls stay as the failed request left them.
    if (isAnyOf (code, { completion::queryCurrentPresetNumberStarted, completion::queryCurrentPresetNumberDone,
                         completion::setParamStarted, completion::setMultipleParamsStarted,
                         completion::setMultipleParamsDone, completion::queryEffectGraphStarted,
                         completion::queryEffectGraphDone, completion::setModifierStarted, completion::setModifierDone,
                         completion::getTempoStarted, completion::getTempoDone, completion::queryBlockStatesStarted,
                         completion::muteOutputsStarted, completion::muteOutputsDone, completion::setLayoutStarted,
                         completion::setLayoutDone, completion::getLayoutStarted, completion::getLayoutDone }))
        return Reaction::nothing;
    // The cabinet requests after the footswitch grid leave the panel alone too.
    if (code < completion::firstRequestCode || code > completion::getFootswitchGridDone)
        return Reaction::nothing;

    // Only codes from firstRequestCode through getFootswitchGridDone that no branch above matched
    // reach here: a start code greys the controls until some later completion re-enables them, and
    // any other code re-enables them.
    return completion::isStartCode (code) ? Reaction::disable : Reaction::enable;
}

//==============================================================================
ControlUnitContent::ControlUnitContent (ShellPort* ownerWindow, const ShellServices& shellServices)
    : services (shellServices)
    , owner (ownerWindow)
    , menuBarModel (shellServices.commandTarget, shellServices.commands)
{
    // tapTempo reads the time through this member, so any other time source can be set in its
    // place.
    tapClock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    // paint covers the whole area with either the background image or black, so nothing behind
    // needs drawing.
    setOpaque (true);
    // loadSkin runs before setBounds because a skin background replaces designWidth and
    // designHeight with the image's size.
    loadSkin();
    // The menu bar's bounds are scaled with scaleFactor as it stands at this point.
    createMenuBar();

    // The panel starts at its design size; applyScale later rescales it.
    setBounds (0, 0, designWidth, designHeight);
    setDesignBounds ({ 0, 0, designWidth, designHeight });

    // Nothing has been seen yet: an LED lit before the first message would report traffic that never was.
    for (auto* led : { editLed.get(), midiInLed.get(), midiOutLed.get(), tempoLed.get() })
        setComponentEnabled (led, false, false);

    // The bubble is added hidden; showBubble brings it to the front and shows it on demand.
    addChildComponent (bubble);
}

ControlUnitContent::~ControlUnitContent()
{
    // Stops listening to the preset manager and the owner window so that neither calls back into a
    // destroyed panel.
    if (services.presets != nullptr)
        services.presets->removeChangeListener (this);
    if (owner != nullptr)
        owner->removeChangeListener (this);
}

//==============================================================================
void ControlUnitContent::loadSkin()
{
    // With no skin store the root is null, no skin widgets are read, and the panel keeps its
    // default design size.
    auto* root = services.skin != nullptr ? services.skin->getSkinRoot() : nullptr;
    auto* section = skin::findChild (root, "ControlUnitSkin");

    if (section != nullptr)
    {
        // Only a named background image sets the design size; without one, designWidth and
        // designHeight keep their values from before this call.
        const auto backgroundName = section->getStringAttribute ("background");
        if (backgroundName.isNotEmpty())
        {
            background = skin::image (*section, "background");
            designWidth = background.getWidth();
            designHeight = background.getHeight();
        }

        // listColour is only overwritten when the attribute is given, so its earlier value stays
        // otherwise.
        if (skin::isGiven (*section, "listColor"))
            listColour = skin::colour (*section, "listColor");

        // Each "Widget" element is handed to readWidget by its name attribute; readWidget ignores
        // names it does not know.
        for (auto* child : section->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("Widget"))
                readWidget (*child, child->getStringAttribute ("name"));
    }

    // The scene buttons are read apart from the other widgets because their element names depend
    // on the connected model.
    loadSceneButtons();
}

void ControlUnitContent::readWidget (const juce::XmlElement& e, const juce::String& name)
{
    auto* skinStore = services.skin;
    // Each helper builds a widget from this element, places it with place(), and, for buttons and
    // readouts, takes the tooltip of the given command; command 0 gives no tooltip.
    auto drawable = [&] (std::unique_ptr<QAVDrawableButton>& slot, int commandId)
    {
        place (*this, slot, createDrawableButtonFromSkin (skinStore, &e, name, this, false));
        setTooltipFromCommand (slot.get(), commandId);
    };
    auto readout = [&] (std::unique_ptr<VyrFxReadout>& slot, int commandId)
    {
        place (*this, slot, createReadoutFromSkin (skinStore, &e, name, this));
        setTooltipFromCommand (slot.get(), commandId);
    };
    auto led = [&] (std::unique_ptr<QAVLedComponent>& slot)
    { place (*this, slot, createLedFromSkin (skinStore, &e, name)); };
    // Labels are display-only here: not editable and never taking keyboard focus.
    auto label = [&] (std::unique_ptr<QAVLabelComponent>& slot)
    {
        place (*this, slot, createLabelFromSkin (skinStore, &e, name));
        if (slot != nullptr)
        {
            slot->setEditable (false, false);
            slot->setWantsKeyboardFocus (false);
        }
    };

    // Names are matched exactly and with case; an element with an unknown name is skipped.
    if (name == "logoButton")
        drawable (logoButton, CommandIds::showAbout);
    else if (name == "midiInLed")
        led (midiInLed);
    else if (name == "midiOutLed")
        led (midiOutLed);
    else if (name == "tunerButton")
        drawable (tunerButton, CommandIds::showTuner);
    else if (name == "tempoButton")
        drawable (tempoButton, 0);
    else if (name == "tempoField")
    {
        readout (tempoField, 0);
        if (tempoField != nullptr)
        {
            // At most three digits; the limits set below bound the committed value further.
            tempoField->setInputRestrictions (3, "0123456789");
            tempoField->wheelSteps = true;
            // A typed tempo is checked like a stepped one: an empty entry is never committed (it would reach
            // the unit as 0), and typed numbers take the same limits as the wheel.
            tempoField->numeric = true;
            tempoField->allowDecimalPoint = false;
            tempoField->clamp = true;
            // Typed and wheel-stepped tempos are clamped to minTempoBpm..maxTempoBpm.
            tempoField->minimum = (float) minTempoBpm;
            tempoField->maximum = (float) maxTempoBpm;
        }
    }
    else if (name == "tempoDropDown")
        drawable (tempoDropDown, 0);
    else if (name == "tempoLed")
        led (tempoLed);
    else if (name == "cpuField")
    {
        readout (cpuField, 0);
        if (cpuField != nullptr)
        {
            // The CPU figure only comes from the unit, so the field cannot be edited and shows a
            // percent sign after its number.
            cpuField->editable = false;
            cpuField->setUnitText ("%");
        }
    }
    else if (name == "cpuMeter")
    {
        place (*this, cpuMeter, createMeterFromSkin (skinStore, &e, name));
        if (cpuMeter != nullptr)
        {
            // The panel drives it with the unit's figure: shown at once, never decaying, at its true size.
            cpuMeter->decay = 0.0;
            cpuMeter->externallyDriven = true;
            cpuMeter->stopTimer();
            cpuMeter->scale = 1;
        }
    }
    else if (name == "importButton")
        drawable (importButton, CommandIds::importPreset);
    else if (name == "presetButton")
    {
        drawable (presetButton, CommandIds::showPresetList);
        // The preset list opens on mouse-down rather than on release.
        if (presetButton != nullptr)
            presetButton->setTriggeredOnMouseDown (true);
    }
    else if (name == "presetUpButton")
        drawable (presetUpButton, CommandIds::nextPreset);
    else if (name == "presetDownButton")
        drawable (presetDownButton, CommandIds::previousPreset);
    else if (name == "presetNumber")
    {
        readout (presetNumber, CommandIds::goToPreset);
        if (presetNumber != nullptr)
        {
            // Two characters drawn from the letters a to p in either case and the digits 1 to 8; a
            // committed entry is decoded by parsePresetLetterDigit in changeListenerCallback.
            presetNumber->setInputRestrictions (2, "abcdefghijklmnopABCDEFGHIJKLMNOP12345678");
            presetNumber->wheelSteps = true;
        }
    }
    else if (name == "presetName")
    {
        readout (presetName, CommandIds::renamePreset);
        if (presetName != nullptr)
        {
            // Collects every printable ASCII character from space (0x20) to tilde (0x7e), so a
            // preset name of up to 23 characters can hold only those.
            juce::String printable;
            for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
                printable += juce::String::charToString (c);
            presetName->setInputRestrictions (23, printable);
        }
    }
    else if (name == "presetSource")
        label (presetSource);
    else if (name == "presetAmps")
        label (presetAmps);
    else if (name == "sceneLabel")
    {
        // The scene label is a display readout only.
        readout (sceneLabel, 0);
        if (sceneLabel != nullptr)
            sceneLabel->editable = false;
    }
    else if (name == "sceneArrow")
    {
        label (sceneArrow);
        if (sceneArrow != nullptr)
        {
            // The symbol typeface draws an arrow at 0xD6; printf-style "%c" gives nothing on Linux.
            sceneArrow->setText (juce::String::charToString ((juce::juce_wchar) 0xd6), juce::dontSendNotification);
            // Kept above its sibling widgets wherever they overlap.
            sceneArrow->setAlwaysOnTop (true);
            // A click makes the label broadcast a change; changeListenerCallback answers it by
            // opening the scene snapshot menu.
            sceneArrow->clickable = true;
            sceneArrow->addChangeListener (this);
        }
    }
    else if (name == "saveButton")
        drawable (saveButton, CommandIds::savePreset);
    else if (name == "editLabel")
    {
        // The edit label is a display readout; the edit state itself is shown by editLed.
        readout (editLabel, 0);
        if (editLabel != nullptr)
            editLabel->editable = false;
    }
    else if (name == "editLed")
        led (editLed);
    else if (name == "snapshotButton")
    {
        drawable (snapshotButton, CommandIds::saveSnapshot);
        // The panel listens to the button and its children so that a right-click reaches mouseDown
        // and opens the snapshot menu.
        if (snapshotButton != nullptr)
            snapshotButton->addMouseListener (this, true);
    }
    else if (name == "exportButton")
        drawable (exportButton, CommandIds::exportPreset);
    else if (name == "snapshotBubble")
        readBubbleSkin (e);
    else if (name == "fileDropTarget")
        dropColour = skin::colour (e, "color");
}

void ControlUnitContent::readBubbleSkin (const juce::XmlElement& e)
{
    // Inside a present element a missing size, colour or time reads as 0: the defaults hold only without it.
    const auto size = (float) skin::real (e, "fontSize");
    // The font is looked up by name in the skin store at the size read above.
    bubbleStyle.font = skin::font (services.skin, e.getStringAttribute ("font"), size);
    if (skin::integer (e, "fontBold") != 0)
        bubbleStyle.font.setBold (true);

    bubbleStyle.textColour = skin::colour (e, "fontColor");
    bubbleStyle.backgroundColour = skin::colour (e, "backgroundColor");
    // The pop time is handed to BubbleComponent::showAt as the number of milliseconds before the
    // bubble is removed.
    bubbleStyle.popTimeMs = skin::integer (e, "bubblePopTime");
}

void ControlUnitContent::setTooltipFromCommand (juce::SettableTooltipClient* widget, int commandId)
{
    // Widgets that were not created, command 0 and a missing command target all leave the tooltip
    // unset.
    if (widget == nullptr || commandId == 0 || services.commandTarget == nullptr)
        return;

    const auto tip = services.commandTarget->getCommandTooltip (commandId);
    // An empty tooltip from the command target leaves any existing tooltip in place.
    if (tip.isNotEmpty())
        widget->setTooltip (tip);
}

std::uint8_t ControlUnitContent::currentModel() const
{
    // The firmware version reported by the unit takes precedence; without it the settings' most
    // recent device is used, and without settings the plain model.
    FirmwareVersionInfo version;
    if (services.presets != nullptr && services.presets->getFirmwareVersion (version))
        return version.modelByte;

    return services.settings != nullptr ? services.settings->mostRecentDevice : modelZr4;
}

void ControlUnitContent::loadSceneButtons()
{
    const auto model = currentModel();

    // Every existing scene button is removed first, so a change of model never leaves buttons from
    // the previous layout behind.
    for (auto& button : sceneButtons)
    {
        if (button != nullptr)
            removeChildComponent (button.get());
        button.reset();
    }

    auto* root = services.skin != nullptr ? services.skin->getSkinRoot() : nullptr;
    auto* section = skin::findChild (root, "ControlUnitSkin");
    // Models other than the two known ones get no scene buttons at all, and neither does a skin
    // with no ControlUnitSkin section.
    if (section == nullptr || (model != modelZr4 && model != modelZr4MkII))
        return;

    // Element names take a model suffix: scene 3 reads "sceneButton3" on the first model and
    // "sceneButton3-MarkII" on the Mark II.
    const juce::String suffix = model == modelZr4MkII ? "-MarkII" : "";
    for (int n = 1; n <= (int) sceneButtons.size(); ++n)
    {
        auto* e = skin::findWidget (section, "sceneButton" + juce::String (n) + suffix);
        if (e == nullptr)
            continue;

        // Scene n goes in slot n - 1, so slots are zero-based; a missing element leaves its slot
        // empty.
        auto& slot = sceneButtons[(size_t) n - 1];
        slot = createSceneButton (*e, n);
        if (slot != nullptr)
            addAndMakeVisible (*slot);
    }

    // The new buttons' design bounds must be recorded, as they would be after applyScale.
    scaleWidgets();
}

std::unique_ptr<QAVDrawableButton> ControlUnitContent::createSceneButton (const juce::XmlElement& e, int scene)
{
    auto button = createDrawableButtonFromSkin (services.skin, &e, "sceneButton" + juce::String (scene), this, false);
    if (button == nullptr)
        return {};

    // Toggling within radio group 1 keeps exactly one scene button shown as selected; setting one
    // on turns its siblings in the group off.
    button->setClickingTogglesState (true);
    button->setRadioGroupId (1);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // Listening to the button and its children lets a right-click on it reach mouseDown.
    button->addMouseListener (this, true);
    // Scene commands are consecutive: scene 3 takes the tooltip of selectScene1 + 2.
    setTooltipFromCommand (button.get(), CommandIds::selectScene1 + scene - 1);
    return button;
}

void ControlUnitContent::createMenuBar()
{
    // The menus are built before the menu bar component that shows them is created.
    menuBarModel.buildAllMenus();

    juce::Rectangle<int> area;
    if (services.lookAndFeel != nullptr)
    {
        const auto& style = services.lookAndFeel->getMainMenuBarStyle();
        // The look-and-feel's menu bar rectangle is scaled by the current factor; without a
        // look-and-feel the area stays empty and the bar has no size.
        scaleRectangle ({ style.x, style.y, style.width, style.height }, area, scaleFactor);
    }

    menuBar = std::make_unique<juce::MenuBarComponent> (&menuBarModel);
    menuBar->setBounds (area);
    addAndMakeVisible (*menuBar);
}

//==============================================================================
juce::Component* ControlUnitContent::getWidget (const juce::String& skinName) const
{
    // Returns the first child with the given name; the bubble and the menu bar are never returned,
    // whatever their names.
    for (auto* child : getChildren())
        if (child != &bubble && child != menuBar.get() && child->getName() == skinName)
            return child;

    return nullptr;
}

QAVDrawableButton* ControlUnitContent::getSceneButton (int scene) const
{
    // scene is zero-based: 4 gives the fifth button; negative or too-large indices give null, as
    // does an empty slot.
    return juce::isPositiveAndBelow (scene, (int) sceneButtons.size()) ? sceneButtons[(size_t) scene].get() : nullptr;
}

//==============================================================================
void ControlUnitContent::switchLed (QAVLedComponent* led, LedHold& hold, bool on)
{
    // LEDs missing from the skin are ignored.
    if (led == nullptr)
        return;

    if (on)
    {
        // An on request lights the LED at once and cancels any pending off, so continuous traffic
        // keeps it lit.
        setComponentEnabled (led, true, false);
        hold.offPending = false;
    }
    else if (led->isEnabled() && ! hold.offPending)
    {
        // A second off request keeps the first one's time, so steady silence ends the hold on time.
        hold.offPending = true;
        hold.offRequestedAt = MillisecondClock::now();
    }
}

void ControlUnitContent::setMidiInLed (bool on)
{
    switchLed (midiInLed.get(), midiInHold, on);
}

void ControlUnitContent::setMidiOutLed (bool on)
{
    switchLed (midiOutLed.get(), midiOutHold, on);
}

void ControlUnitContent::setTempoLed (bool on)
{
    switchLed (tempoLed.get(), tempoHold, on);
}

void ControlUnitContent::setEditLed (bool edited)
{
    setComponentEnabled (editLed.get(), edited, false);
}

void ControlUnitContent::updateLedHolds()
{
    // Called repeatedly: an LED whose off request is pending goes dark once ledHoldMs have elapsed
    // since the request, as MillisecondClock::hasElapsed judges it; with a request at 1000 ms, a
    // call at 1050 ms leaves it lit.
    const auto now = MillisecondClock::now();
    // The edit LED is not listed: setEditLed switches it at once, with no hold.
    const std::pair<QAVLedComponent*, LedHold*> holds[] = { { tempoLed.get(), &tempoHold },
                                                            { midiInLed.get(), &midiInHold },
                                                            { midiOutLed.get(), &midiOutHold } };

    for (auto [led, hold] : holds)
    {
        if (led == nullptr || ! hold->offPending ||
            ! MillisecondClock::hasElapsed (hold->offRequestedAt, now, ledHoldMs))
            continue;

        setComponentEnabled (led, false, false);
        hold->offPending = false;
    }
}

void ControlUnitContent::refreshPresetDisplay (bool connected)
{
    // While the link is down the tick calls this every 10 ms: the display and the menus change once.
    if (connected || showsLinkDown)
        return;

    // With the link down the tempo and the CPU figures both read 0.
    if (tempoField != nullptr)
        tempoField->setText ("0");
    updateCpuLoad (false);
    setControlsEnabled (false);
    showsLinkDown = true;
}

//==============================================================================
void ControlUnitContent::updatePresetLabels()
{
    std::int16_t preset = -1, scene = -1;
    // Without a current preset and scene nothing is changed, so the labels keep their last text.
    if (services.presets == nullptr || ! services.presets->getCurrentPresetAndScene (preset, scene))
        return;

    if (presetName != nullptr)
    {
        juce::String name;
        services.presets->getCurrentPresetName (name);
        presetName->setText (name);
    }

    if (presetNumber != nullptr)
    {
        juce::String label, letter, digit;
        if (! formatPresetLetterDigit (preset, {}, label, letter, digit))
            label = {};
        presetNumber->setText (label);
    }
}

void ControlUnitContent::updateSceneButtons()
{
    std::int16_t preset = -1, scene = -1;
    if (services.presets == nullptr || ! services.presets->getCurrentPresetAndScene (preset, scene))
        return;

    // The scene from the preset manager is used as a zero-based button index; the radio group
    // clears the other buttons, and an index with no button changes nothing.
    if (auto* button = getSceneButton (scene))
        button->setToggleState (true, juce::dontSendNotification);
}

void ControlUnitContent::updateFirmwareLabel()
{
    int bank = 0, program = 0;
    // Nothing is shown until the preset manager knows the current bank and program.
    if (services.presets == nullptr || ! services.presets->getCurrentBankAndProgram (bank, program))
        return;

    FirmwareVersionInfo version;
    // The version call's own result is not checked; formatFirmwareVersion decides whether the
    // label reads "<model> - FW <version>" or is cleared.
    services.presets->getFirmwareVersion (version);

    juce::String model, versionText;
    const auto shown =
        formatFirmwareVersion (version, model, versionText) ? model + " - FW " + versionText : juce::String();
    if (presetSource != nullptr)
        presetSource->setText (shown, juce::dontSendNotification);
}

void ControlUnitContent::updateCpuLoad (bool fromUnit)
{
    int load = 0;
    // The unit's figure is capped at 100: a reported 130 shows "100" and a full meter; a call that
    // is not from the unit shows 0.
    if (fromUnit && services.presets != nullptr)
        load = juce::jmin (100, (int) services.presets->getCpuLoad());

    // A figure from the unit means the link is up, so the next loss of link is shown again by
    // refreshPresetDisplay.
    if (fromUnit)
        showsLinkDown = false;

    if (cpuField != nullptr)
        cpuField->setText (juce::String (load));

    // The meter takes a level between 0.0 and 1.0, so 45 % becomes 0.45.
    if (cpuMeter != nullptr)
        cpuMeter->setLevel (load / 100.0); // repaints the columns that changed
}

void ControlUnitContent::updateTempoField()
{
    if (tempoField != nullptr && services.presets != nullptr)
        tempoField->setText (juce::String (services.presets->getTempo()));
}

void ControlUnitContent::setControlsEnabled (bool enabled)
{
    // Enabling clears the link-down mark; disabling does not set it, since only
    // refreshPresetDisplay does.
    if (enabled)
        showsLinkDown = false;

    // LEDs, labels, the CPU readouts and the logo button are not listed and keep their state.
    juce::Component* const controls[] = { presetButton.get(), presetUpButton.get(), presetDownButton.get(),
                                          presetNumber.get(), presetName.get() };
    for (auto* c : controls)
        setComponentEnabled (c, enabled, false);

    for (auto& button : sceneButtons)
        setComponentEnabled (button.get(), enabled, false);

    juce::Component* const more[] = {
        saveButton.get(),  snapshotButton.get(), importButton.get(), exportButton.get(),
        tunerButton.get(), tempoButton.get(),    tempoField.get(),   tempoDropDown.get()
    };
    for (auto* c : more)
        setComponentEnabled (c, enabled, false);

    // The menus are refreshed so that their items follow the controls' new state.
    menuBarModel.refreshMenus();
}

void ControlUnitContent::showBubble (juce::Component* target, const juce::String& message)
{
    // The message is drawn centred, in the skin's bubble font and text colour.
    juce::AttributedString attributed;
    attributed.append (message, bubbleStyle.font, bubbleStyle.textColour);
    attributed.setJustification (juce::Justification::centred);

    bubble.toFront (false);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    // A null target places the bubble at the panel; it is removed on a click or after the pop
    // time, and is never deleted because the panel owns it as a member.
    bubble.showAt (target != nullptr ? target : this, attributed, bubbleStyle.popTimeMs, true, false);
}

//==============================================================================
void ControlUnitContent::buttonClicked (juce::Button* button)
{
    // Without a command target the command buttons do nothing.
    auto invoke = [this] (int commandId)
    {
        if (services.commandTarget != nullptr)
            services.commandTarget->invokeCommand (commandId);
    };

    if (button == presetUpButton.get())
        invoke (CommandIds::nextPreset);
    else if (button == presetDownButton.get())
        invoke (CommandIds::previousPreset);
    else if (button == presetButton.get())
        invoke (CommandIds::showPresetList);
    else if (button == tempoButton.get())
        tapTempo();
    else if (button == tempoDropDown.get())
        showTempoMenu();
    else if (button == tunerButton.get())
        invoke (CommandIds::showTuner);
    else if (button == logoButton.get())
        invoke (CommandIds::showAbout);
    else if (button == exportButton.get())
    {
        const auto mods = juce::ModifierKeys::getCurrentModifiers();
        // Shift, Ctrl and Alt held together turn the export button into a CSV export request to
        // the unit; any other click performs the ordinary export command.
        if (mods.isShiftDown() && mods.isCtrlDown() && mods.isAltDown())
        {
            // The file's name is typed as soon as the button is clicked; the chooser opens only once the unit has
            // answered.
            if (auto* presets = services.presets; presets != nullptr && presets->exportPresetCsv())
                HeldKeys::holdWhileUnderway (*getTopLevelComponent(), *presets, NamedRequest::fileExportCsv);
        }
        else
        {
            invoke (CommandIds::exportPreset);
        }
    }
    else if (button == importButton.get())
        invoke (CommandIds::importPreset);
    else if (button == saveButton.get())
        invoke (CommandIds::savePreset);
    else if (button == snapshotButton.get())
        invoke (CommandIds::saveSnapshot);
    else
    {
        // The scene buttons are matched by their zero-based index, and changeScene is only sent
        // for a scene other than the current one, so clicking the selected scene sends nothing.
        for (int scene = 0; scene < (int) sceneButtons.size(); ++scene)
        {
            if (button != sceneButtons[(size_t) scene].get() || services.presets == nullptr)
                continue;

            // Without a current preset the unit counts as on scene 1.
            std::int16_t preset = -1, current = 0;
            if (! services.presets->getCurrentPresetAndScene (preset, current))
                current = 0;

            if (scene != current)
                services.presets->changeScene ((std::uint16_t) scene);
        }
    }
}

void ControlUnitContent::tapTempo()
{
    // Two taps within tapWindowMs set the tempo: taps 500 ms apart give 60000 / 500 = 120 BPM.
    // After a pair the tap is disarmed, so the third tap starts a new pair.
    const auto now = tapClock ? tapClock() : juce::Time::getMillisecondCounterHiRes();

    if (! tapArmed)
    {
        tapArmed = true;
        tapArmedAt = now;
        return;
    }

    const auto interval = now - tapArmedAt;
    // A gap of 2500 ms sends nothing: the second tap becomes the first of the next pair.
    if (interval >= tapWindowMs)
    {
        tapArmedAt = now;
        return;
    }

    tapArmed = false;

    double bpm = 0.0;
    // Two taps with no time between them give 0 BPM, which is still sent.
    if (interval > 0.0)
        bpm = std::nearbyint (60000.0 / interval); // ties to even, the default rounding mode

    if (services.presets != nullptr)
        services.presets->setTempo ((std::uint16_t) juce::jlimit (0.0, 65535.0, bpm));
}

void ControlUnitContent::showTempoMenu()
{
    // No menu is shown when none can be built from tempoCommandList.
    auto menu = newMenuFromTable (getCommandList (tempoCommandList), services.commands);
    if (menu == nullptr)
        return;

    // The chosen command item is performed by the command manager.
    PromptService::getInstance().showMenuAsync (
        *menu, juce::PopupMenu::Options().withTargetComponent (tempoDropDown.get()), [] (int) {});
}

void ControlUnitContent::showSnapshotMenu (juce::Component* clicked)
{
    if (clicked == nullptr)
        return;

    // The scene arrow and every scene button share the scene snapshot menu; the snapshot button
    // has its own; any other component gets no menu.
    const bool sceneSource =
        clicked == sceneArrow.get() ||
        std::any_of (sceneButtons.begin(), sceneButtons.end(), [clicked] (auto& b) { return b.get() == clicked; });

    std::unique_ptr<juce::PopupMenu> menu;
    juce::Component* target = nullptr;

    if (sceneSource)
    {
        menu = newMenuFromTable (getCommandList (sceneCommandList), services.commands);
        // The left button of the lower row in both layouts.
        FirmwareVersionInfo version;
        const bool markTwo = services.presets != nullptr && services.presets->getFirmwareVersion (version) &&
                             version.modelByte == modelZr4MkII;
        // The scene menu opens at a fixed button rather than at the clicked one; if that button is
        // missing, it opens at the panel.
        target = getSceneButton (markTwo ? 0 : 4);
    }
    else if (clicked == snapshotButton.get())
    {
        menu = newMenuFromTable (getCommandList (snapshotsCommandList), services.commands);
        // The snapshot menu gains load entries for the saved snapshots, when a snapshot list is
        // present.
        if (menu != nullptr && services.snapshots != nullptr)
            services.snapshots->addLoadSnapshotMenu (menu.get(), services.commands);
        target = snapshotButton.get();
    }

    if (menu == nullptr)
        return;

    // The menu is asynchronous and the panel may be gone by the time a choice arrives, so the
    // callback checks a SafePointer first.
    juce::Component::SafePointer<ControlUnitContent> safeThis (this);
    PromptService::getInstance().showMenuAsync (
        *menu, juce::PopupMenu::Options().withTargetComponent (target != nullptr ? target : this),
        [safeThis] (int result)
        {
            // A result packs the command in its low 16 bits and the snapshot number above them: (3
            // << 16) | loadSnapshot loads snapshot 3, and every other result is ignored here.
            if (safeThis == nullptr || (result & 0xffff) != CommandIds::loadSnapshot)
                return;
            if (auto* target = safeThis->services.commandTarget)
                target->invokeLoadSnapshot (result >> 16);
        });
}

void ControlUnitContent::mouseDown (const juce::MouseEvent& e)
{
    // Only a right-click opens a snapshot menu; left clicks reach the buttons as usual.
    if (! e.mods.isRightButtonDown())
        return;

    // The panel hears the scene buttons' and the snapshot button's mouse events, their children's included.
    for (auto* c = e.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
    {
        const bool sceneButton =
            std::any_of (sceneButtons.begin(), sceneButtons.end(), [c] (auto& b) { return b.get() == c; });
        if (sceneButton || c == snapshotButton.get())
        {
            showSnapshotMenu (c);
            return;
        }
    }
}

void ControlUnitContent::gridEventArrived (int event)
{
    // Selecting a block in the grid rebuilds only the block menu.
    if (event == GridUnitContent::gridEventSelectedBlock)
        menuBarModel.buildMenu (Zr4MenuBarModel::blockMenuIndex);
}

//==============================================================================
void ControlUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The source is identified by pointer against each known broadcaster in turn.
    if (source == nullptr)
        return;

    if (services.presets != nullptr && source == services.presets)
    {
        // The preset manager reports its latest completion code, which drives every panel
        // reaction.
        handleCompletionCode (services.presets->getNotification());
    }
    else if (tempoField != nullptr && source == tempoField.get())
    {
        // Only a committed text changes the tempo; other field events are ignored.
        if (tempoField->getEventCode() == QAVEffectParam::textCommittedEvent && services.presets != nullptr)
            services.presets->setTempo (typedTempo (tempoField->getText()));
    }
    else if (presetNumber != nullptr && source == presetNumber.get())
    {
        if (presetNumber->getEventCode() != QAVEffectParam::textCommittedEvent)
            return;

        // A preset number that cannot be decoded, or a missing preset manager, puts the labels
        // back to the unit's current preset.
        int index = -1;
        if (services.presets != nullptr && parsePresetLetterDigit (presetNumber->getText(), index))
            services.presets->changePreset ((std::uint16_t) index, false);
        else
            updatePresetLabels();
    }
    else if (presetName != nullptr && source == presetName.get())
    {
        if (presetName->getEventCode() == QAVEffectParam::textCommittedEvent && services.presets != nullptr)
            services.presets->setPresetName (presetName->getText());
    }
    else if (owner != nullptr && source == owner)
    {
        // When the pause state changes, the controls are enabled unless MIDI communication is
        // paused; without a MIDI service they are enabled.
        if (owner->hasPauseToggled())
            setControlsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
    }
    else if (sceneArrow != nullptr && source == sceneArrow.get())
    {
        showSnapshotMenu (sceneArrow.get());
    }
    else if (auto* grid = dynamic_cast<GridUnitContent*> (source))
    {
        gridEventArrived (grid->getGridEvent());
    }
}

void ControlUnitContent::handleCompletionCode (int code)
{
    switch (reactionForCode (code))
    {
    case Reaction::nothing:
        break;
    case Reaction::enable:
        setControlsEnabled (true);
        break;
    case Reaction::disable:
        setControlsEnabled (false);
        break;
    case Reaction::fullRefresh:
        // The controls are enabled before the labels are refreshed, and updateCpuLoad (true) also
        // clears the link-down mark.
        setControlsEnabled (true);
        updatePresetLabels();
        updateSceneButtons();
        updateFirmwareLabel();
        updateCpuLoad (true);
        updateTempoField();
        break;
    case Reaction::sceneButtons:
        // The buttons are rebuilt before enabling, so that the enabling reaches the new buttons as
        // well.
        loadSceneButtons();
        setControlsEnabled (true);
        break;
    case Reaction::firmwareLabel:
        updateFirmwareLabel();
        setControlsEnabled (true);
        break;
    case Reaction::presetLabels:
        setControlsEnabled (true);
        updatePresetLabels();
        break;
    case Reaction::savedBubble:
        showSavedBubble();
        setControlsEnabled (true);
        break;
    case Reaction::cpuLoad:
        updateCpuLoad (true);
        break;
    case Reaction::tempo:
        updateTempoField();
        setControlsEnabled (true);
        break;
    case Reaction::presetExport:
        setControlsEnabled (true);
        // The file export starts only after the unit's dump has arrived; the chooser opens
        // asynchronously.
        exportPresetToFile (false);
        break;
    case Reaction::templateExport:
        setControlsEnabled (true);
        exportPresetToFile (true);
        break;
    case Reaction::snapshot:
        setControlsEnabled (true);
        saveSnapshot();
        break;
    case Reaction::csvExport:
        setControlsEnabled (true);
        exportPresetCsv();
        break;
    }
}

//==============================================================================
juce::String ControlUnitContent::text (int textId, const juce::String& english) const
{
    // Starts from the English text; the language store, when present, may replace it with its text
    // for textId.
    auto result = english;
    if (services.texts != nullptr)
        services.texts->getText (textId, result);
    return result;
}

juce::String ControlUnitContent::legalPresetFileName() const
{
    juce::String name;
    if (services.presets != nullptr)
        services.presets->getCurrentPresetName (name);
    // Illegal file-name characters are replaced after trimming; an empty preset name stays empty.
    return juce::File::createLegalFileName (name.trim());
}

void ControlUnitContent::chooseFileToSave (const juce::String& title, const juce::String& folder,
                                           const juce::String& extension, std::function<void (const juce::File&)> write)
{
    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::save;
    request.title = title;
    // The chooser opens in the given folder with the preset's name proposed and only files ending
    // in the extension listed.
    request.initialFile = juce::File (folder).getChildFile (legalPresetFileName());
    request.patterns = "*" + extension;

    PromptService::getInstance().chooseFileAsync (
        request,
        [write = std::move (write), extension] (const juce::File& chosen)
        {
            // A cancelled chooser yields the default File, and nothing is written.
            if (chosen == juce::File())
                return;

            if (chosen.hasFileExtension (extension))
            {
                write (chosen);
                return;
            }

            // The chooser warned about the name as typed; the name with the extension may be another file.
            const auto file = chosen.withFileExtension (chosen.getFileExtension() + extension);
            if (! file.exists())
            {
                write (file);
                return;
            }

            // Choice 0 is "Replace"; "Cancel" or closing the prompt writes nothing.
            PromptService::getInstance().askButtonsAsync (
                juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                "A file named \"" + file.getFileName() + "\" already exists. Replace it?", { "Replace", "Cancel" },
                [write, file] (int choice)
                {
                    if (choice == 0)
                        write (file);
                });
        });
}

void ControlUnitContent::exportPresetToFile (bool templates)
{
    if (services.presets == nullptr)
        return;

    // Both titles may be translated by the language store.
    const auto title = templates ? text (PROMPT_FILE_EXPORT_TEMPLATE_TITLE, "Save as Template")
                                 : text (PROMPT_FILE_EXPORT_TITLE, "Export Preset");
    const auto data = services.presets->getLastPresetDump(); // another request may replace it meanwhile

    juce::String folder;
    if (services.settings != nullptr)
    {
        // Templates start in the templates folder, and plain exports in the most recently used
        // folder.
        if (templates)
            services.settings->getTemplatesDirectory (folder);
        else
            services.settings->getMruDirectory (folder);
    }

    auto* settings = services.settings;
    chooseFileToSave (title, folder, ".syx",
                      [data, settings] (const juce::File& file)
                      {
                          juce::String status;
                          // writeBlockToFile reports a failure as a non-empty status, which is
                          // shown and stops the update below.
                          writeBlockToFile (status, file.getFullPathName(), data);
                          if (status.isNotEmpty())
                          {
                              PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                                             "ZR4-Edit", status);
                              return;
                          }

                          // The recently used folder moves only after a successful write, and it
                          // is stored with a trailing separator.
                          if (settings != nullptr)
                              settings->mruDirectory =
                                  file.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
                      });
}

void ControlUnitContent::saveSnapshot()
{
    // Both services are required: the dump comes from the presets and the target folder from the
    // settings.
    if (services.presets == nullptr || services.settings == nullptr)
        return;

    const auto savedText = text (TOOLTIP_SNAPSHOT_SAVED, "Snapshot saved.");
    const auto data = services.presets->getLastPresetDump();

    auto name = legalPresetFileName();
    // A preset with no legal name is saved as "unnamed" plus its timestamp.
    if (name.isEmpty())
        name = "unnamed";

    juce::String path;
    // makeTimestampedName builds a unique path in the snapshots folder; when it cannot, nothing is
    // written and a message is shown instead.
    if (! makeTimestampedName (name, services.settings->snapshotsDir, ".syx", true, path))
    {
        PromptService::getInstance().showMessageAsync (
            juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
            "Unable to generate unique name for snapshot.  Please try again.");
        return;
    }

    juce::String status;
    writeBlockToFile (status, path, data);
    if (status.isNotEmpty())
    {
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", status);
        return;
    }

    // Success is confirmed at the snapshot button, and the file joins the snapshot list under its
    // name without the extension.
    showBubble (snapshotButton.get(), savedText);
    if (services.snapshots != nullptr)
        services.snapshots->add (juce::File (path).getFileNameWithoutExtension(), path);
}

void ControlUnitContent::exportPresetCsv()
{
    if (services.effects == nullptr || services.layouts == nullptr)
        return;

    // The CSV starts in the most recently used folder; ensureExistingFolder may adjust the folder
    // before the chooser opens.
    juce::String folder = services.settings != nullptr ? services.settings->mruDirectory : juce::String();
    ensureExistingFolder (folder);

    auto* effects = services.effects;
    auto* layouts = services.layouts;
    chooseFileToSave ("Export Preset as CSV", folder, ".csv",
                      [effects, layouts] (const juce::File& file)
                      {
                          // resultOf accepts either a void or a Result-returning exportPresetCsv,
                          // so a failure message is shown only when one is reported.
                          const auto result =
                              resultOf ([&] { return effects->exportPresetCsv (*layouts, file.getFullPathName()); });
                          if (result.failed())
                              PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                                             "ZR4-Edit", result.getErrorMessage());
                      });
}

void ControlUnitContent::showSavedBubble()
{
    showBubble (saveButton.get(), text (TOOLTIP_PRESET_SAVED, "Preset saved."));
}

//==============================================================================
bool ControlUnitContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only a drag of exactly one file is accepted.
    return files.size() == 1;
}

void ControlUnitContent::fileDragEnter (const juce::StringArray&, int, int)
{
    dropArea = {};
    // The highlight spans the union of the preset name, source and amps widgets; a missing widget
    // or one with empty bounds adds nothing.
    for (auto* c :
         { static_cast<juce::Component*> (presetName.get()), static_cast<juce::Component*> (presetSource.get()),
           static_cast<juce::Component*> (presetAmps.get()) })
    {
        if (c == nullptr || c->getBounds().isEmpty())
            continue;
        dropArea = dropArea.isEmpty() ? c->getBounds() : dropArea.getUnion (c->getBounds());
    }

    dropHighlight = true;
    repaint();
}

void ControlUnitContent::fileDragExit (const juce::StringArray&)
{
    dropHighlight = false;
    repaint();
}

void ControlUnitContent::filesDropped (const juce::StringArray& files, int, int)
{
    // The single dropped file is imported through the command target; the highlight is cleared
    // either way.
    if (files.size() == 1 && services.commandTarget != nullptr)
        services.commandTarget->importSysexFile (files[0], true);

    dropHighlight = false;
    repaint();
}

//==============================================================================
void ControlUnitContent::paint (juce::Graphics& g)
{
    // The background image is stretched over the panel's whole local bounds.
    if (background.isValid())
        displayImages.draw (g, background, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);

    if (dropHighlight)
        drawDropHighlight (g);
}

void ControlUnitContent::drawDropHighlight (juce::Graphics& g)
{
    const auto r = dropArea.toFloat();
    // The outline grows by 2 px on each side: an area of 100 x 20 at (10, 5) becomes 104 x 24 at
    // (8, 3).
    const auto grown = juce::Rectangle<float> (r.getX() - 2.0f, r.getY() - 2.0f, juce::jmax (0.0f, r.getWidth() + 4.0f),
                                               juce::jmax (0.0f, r.getHeight() + 4.0f));
    juce::Path outline;
    outline.addRectangle (grown);

    juce::Path dashed;
    const float dashes[] = { 3.0f, 3.0f };
    // The outline is stroked 0.5 px wide in dashes of 3 px on and 3 px off, then filled as a path
    // in the skin's drop colour.
    juce::PathStrokeType (0.5f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (dropColour);
    g.fillPath (dashed);
}

void ControlUnitContent::applyScale (bool apply)
{
    // The panel's own transform is applied first, then every widget records its design bounds.
    applyScaleTo (*this, apply);
    scaleWidgets();
}

void ControlUnitContent::scaleWidgets()
{
    // The panel's transform scales every child; each widget only records its own design bounds.
    passScaleTo ({ logoButton.get(),     midiInLed.get(),        midiOutLed.get(),    tunerButton.get(),
                   tempoButton.get(),    tempoField.get(),       tempoDropDown.get(), tempoLed.get(),
                   cpuField.get(),       cpuMeter.get(),         importButton.get(),  presetButton.get(),
                   presetUpButton.get(), presetDownButton.get(), presetNumber.get(),  presetName.get(),
                   presetSource.get(),   presetAmps.get(),       sceneLabel.get(),    sceneArrow.get() },
                 false);
    // The scene buttons live in an array, so each one is passed on its own, and empty slots are
    // passed as null.
    for (auto& button : sceneButtons)
        passScaleTo ({ button.get() }, false);
    passScaleTo ({ saveButton.get(), editLabel.get(), editLed.get(), snapshotButton.get(), exportButton.get() }, false);
}
} // namespace zr4
