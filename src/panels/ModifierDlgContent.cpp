/*
 * Shows and edits one modifier of a block parameter. The dialog's widgets come from the first
 * layout page of the modifier pseudo effect, and each widget's parameter id is the modifier field
 * it edits. open builds the widgets, fills them from the effect model's modifier slot and shows
 * the dialog; close stops the unit's broadcast, removes the widgets and hides it. Widget events
 * become set, nudge, reset or direct-entry requests to the preset manager, whose completion codes
 * re-enable the widgets, refresh their values or confirm a set. While a source controller drives
 * the modifier, the unit is asked to broadcast it, and each broadcast record moves the marker on
 * the graph's curve.
 */
#include "panels/ModifierDlgContent.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "link/TextConversions.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectVariantLayout.h"
#include "model/ModifierSlot.h"
#include "model/PageLayout.h"
#include "model/SkinLayoutEntry.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ShellPort.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/HighlightFrame.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/Zr4ControlManager.h"

namespace zr4
{
namespace
{
// These are the choices of the auto-engage field. The row with code -1 ends the table, and
// fillValueChoices stops there.
const CodeNameEntry autoEngageModes[] = {
    { 0, "Off" },           { 1, "Slow Speed" },      { 2, "Medium Speed" },  { 3, "Fast Speed" },
    { 4, "Slow Position" }, { 5, "Medium Position" }, { 6, "Fast Position" }, { -1, nullptr },
};

// These are the choices of the preset-reset field, ended by the same -1 row.
const CodeNameEntry offOn[] = { { 0, "Off" }, { 1, "On" }, { -1, nullptr } };

constexpr std::uint16_t dialogBlock = effectTypeModifierDialog; // the pseudo effect whose page the dialog shows
// A widget with this parameter id edits no modifier field, so onWidgetEvent highlights it but
// sends nothing.
constexpr std::uint16_t noField = 0xffff;

/** A modifier field by its code name: the dialog's widgets carry their field as their parameter id. */
int fieldNamed (const char* codeName)
{
    return paramIdOf (dialogBlock, codeName);
}

ParamControlUtilities::Services builderServicesOf (const ShellServices& shell)
{
    // The builder gets the shell's preset manager, effect model, layout manager, control manager
    // and settings, in that order.
    return { shell.presets, shell.effects, shell.layouts, shell.controls, shell.settings };
}

/** The knob position of a raw modifier value: 0 to 127. */
std::uint16_t knobPosition (std::uint16_t raw)
{
    // The fraction of full scale is scaled to the knob range and truncated rather than rounded
    // before the narrowing casts.
    return (std::uint16_t) (std::uint8_t) (int) ((float) raw / (float) maxContinuousValue * (float) maxKnobPosition);
}

/** The leading number of a display text ("50.0 %" is 50); 0 when it has none. */
float leadingNumber (const juce::String& text)
{
    // The text is trimmed, then parsed by getFloatValue, which stops at the first character that
    // cannot be part of the number.
    return text.trim().getFloatValue();
}
} // namespace

// This is the tooltip of the Min and Max knobs and of their readouts, which buildControls makes
// read-only.
const char* const ModifierDlgContent::minMaxTooltip =
    "Min and Max can not be edited through direct entry.\nTheir range of values are determined by the parameter "
    "being modified.\n\nPlease use the knob below to change the value.";

ModifierDlgContent::ModifierDlgContent (ShellPort* mainWindow)
    : ModifierDlgContent (mainWindow, programServices())
{
}

// This constructor gives only the widget builder its services. services keeps its defaults and
// loadSkin is not called, so the dialog keeps the 600 by 300 size and has no background or close
// button.
ModifierDlgContent::ModifierDlgContent (ShellPort* mainWindow, const Services& builder)
    : ParamControlUtilities (builder)
    , window (mainWindow)
{
    setSize (600, 300);
    setVisible (false);
}

ModifierDlgContent::ModifierDlgContent (ShellPort* mainWindow, const ShellServices& shell)
    : ParamControlUtilities (builderServicesOf (shell))
    , window (mainWindow)
    , services (shell)
{
    // This is the default size; a skin background replaces it with the image's size.
    setSize (600, 300);
    loadSkin();
    setVisible (false);
}

ModifierDlgContent::~ModifierDlgContent()
{
    clearControls();
}

//==============================================================================
void ModifierDlgContent::loadSkin()
{
    // If the skin or its ModifierDialogSkin section is missing, the dialog keeps the default size
    // and gets no background, close button or group.
    auto* section =
        skin::findChild (services.skin != nullptr ? services.skin->getSkinRoot() : nullptr, "ModifierDialogSkin");
    if (section == nullptr)
        return;

    const auto& e = *section;
    if (skin::isGiven (e, "background"))
    {
        background = skin::image (e, "background");
        setSize (background.getWidth(), background.getHeight());
    }
    if (skin::isGiven (e, "dlgBounds"))
        dlgBounds = skin::rectangle (e, "dlgBounds");
    if (skin::isGiven (e, "titleBarBounds"))
        titleBarBounds = skin::rectangle (e, "titleBarBounds");

    // The font size is read whether or not a title font is named. Without titleBarFont, paint
    // draws the default font at this size.
    titleFontSize = (float) skin::real (e, "fontSize");
    if (const auto typeface = e.getStringAttribute ("titleBarFont"); typeface.isNotEmpty())
        titleFont = skin::font (services.skin, typeface, titleFontSize);
    titleColour = skin::colour (e, "fontColor");

    if (auto* widget = skin::findWidget (section, "Close"))
    {
        // If creation fails there is no close button, and only Escape or a press outside dlgBounds
        // closes the dialog.
        closeButton = createDrawableButtonFromSkin (services.skin, widget, "Close", this, false);
        if (closeButton != nullptr)
            addAndMakeVisible (*closeButton);
    }

    // Clicks pass through the group to what lies under it.
    group.setInterceptsMouseClicks (false, false);
    // The group covers the dialog at its current size, which is the background's size when one was
    // given.
    group.setBounds (getLocalBounds());
    addAndMakeVisible (group);
}

// Supplies the choice lists of the source-controller, auto-engage and preset-reset fields. Any
// other field returns false and gets no list from here.
bool ModifierDlgContent::fillValueChoices (std::uint16_t, std::uint16_t paramId, juce::StringArray& itemNumbers,
                                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                                           juce::Array<std::uint8_t>&)
{
    // These are static, so the two field ids are looked up only once, on the first call.
    static const int autoEngage = fieldNamed ("MOD_AUTOENGAGE"), presetReset = fieldNamed ("MOD_PCRESET");
    const CodeNameEntry* table = paramId == ModifierSlot::sourceControllerField() ? modifierControllerNames
                                 : paramId == autoEngage                          ? autoEngageModes
                                 : paramId == presetReset                         ? offOn
                                                                                  : nullptr;
    if (table == nullptr)
        return false;

    int count = 0;
    for (auto* row = table; row->code != -1; ++row, ++count)
    {
        juce::String label (row->name);
        normalizeNameCase (label);
        labels.add (label);
        values.add ((std::uint16_t) row->code);
    }
    appendItemNumbers (count, itemNumbers);
    return true;
}

//==============================================================================
void ModifierDlgContent::open (const juce::String& dialogTitle, std::uint16_t blockId, std::uint16_t paramId,
                               std::uint16_t modifierParamId)
{
    title = dialogTitle;
    targetBlock = blockId;
    targetParam = paramId;
    targetModifierParam = modifierParamId;
    // sourceValue stays 0 until refreshValues reads the new modifier's source field. The previous
    // highlight is dropped before buildControls frees the widgets it points to.
    sourceValue = 0;
    highlighted = nullptr;

    // The widgets are built first, then filled, because refreshValues only writes into widgets
    // that exist and reads the slot of the new target.
    buildControls();
    refreshValues();

    setVisible (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);

    highlighted = widgets.empty() ? nullptr : widgets.front().get();
    if (isShowing())
    {
        // Focus goes to the first widget when it accepts keyboard focus; otherwise it goes to the
        // dialog itself, so Escape still reaches keyPressed.
        auto* first = componentOf (highlighted);
        (first != nullptr && first->getWantsKeyboardFocus() ? first : static_cast<juce::Component*> (this))
            ->grabKeyboardFocus();
    }
    repaint();
    // Stores resultShown and sends a change message to the dialog's listeners.
    setResult (resultShown);
}

void ModifierDlgContent::close()
{
    // Broadcasting stops first, so applyModifierBroadcast moves no marker. The unit is then sent
    // (0, 0), just as updateBroadcast does for a modifier without a source.
    broadcast = false;
    if (services.presets != nullptr)
        services.presets->sendBroadcastModifier (0, 0);

    // The last sent value is forgotten, so a later opening does not take a confirmation as the
    // echo of its own send.
    lastSent = {};
    clearControls();
    setWantsKeyboardFocus (false);
    setVisible (false);
    setResult (resultClosed);
}

void ModifierDlgContent::buildControls()
{
    clearControls();
    if (services.layouts == nullptr)
        return;

    // The widgets come from the first page of the pseudo effect's variant with an empty key.
    // Without a layout manager, or with any missing link in this chain, the dialog stays empty.
    const auto* layout = services.layouts->findEffectLayout (dialogBlock);
    const auto* variant = layout != nullptr ? layout->findVariant ({}) : nullptr;
    const auto* page = variant != nullptr && ! variant->pages.isEmpty() ? variant->pages.getFirst() : nullptr;
    const auto* geometry = page != nullptr ? services.layouts->findSkinLayout (page->layoutIndex) : nullptr;
    if (geometry == nullptr)
        return;

    // Tab order follows the page's control order, starting at 1. Controls that the builder cannot
    // turn into a widget take no number.
    int focusOrder = 1;
    for (const auto* control : page->parameterControls)
    {
        auto widget = createParamControl (dialogBlock, control, geometry, false);
        if (widget == nullptr)
            continue;

        // Each widget reports its events through a change message, which changeListenerCallback
        // routes to onWidgetEvent.
        widget->addChangeListener (this);
        if (auto* resizable = dynamic_cast<QAVResizableComponent*> (widget.get()))
        {
            // A new widget takes the dialog's current scale factor, and applyScale is called with
            // false, the same way as for the dialog's other children.
            resizable->scaleFactor = scaleFactor;
            resizable->applyScale (false);
        }

        if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
        {
            if (auto* mix = knob->getGlobalMixButton())
                mix->setVisible (false);

            // Min and Max take the modified parameter's range, which only the unit knows: no typed values.
            static const int minimum = fieldNamed ("MOD_MIN"), maximum = fieldNamed ("MOD_MAX");
            if (knob->paramId == minimum || knob->paramId == maximum)
            {
                knob->editable = false;
                knob->fadeReadout = true;
                knob->readoutOpacity = 0.6f;
                if (auto* readout = knob->getReadout())
                {
                    readout->editable = false;
                    // The readout is dimmed only while the knob is enabled; a disabled knob's
                    // readout is left at full alpha.
                    readout->setAlpha (knob->isEnabled() ? 0.6f : 1.0f);
                    readout->setTooltip (minMaxTooltip);
                }
                knob->setTooltip (minMaxTooltip);
            }
        }

        if (auto* component = componentOf (widget.get()))
        {
            component->setExplicitFocusOrder (focusOrder++);
            addAndMakeVisible (*component);
        }
        widgets.push_back (std::move (widget));
    }

    // The graph exists only when the page's skin layout has a monitor. showGraph, updateBroadcast
    // and applyModifierBroadcast skip it otherwise.
    if (geometry->hasMonitor)
    {
        graph = std::make_unique<QAVGraphComponent> (geometry->monitor, geometry->graphGrid, geometry->graphLineColour,
                                                     geometry->graphLineThickness, geometry->graphCentreYZero);
        graph->setTopLeftPosition (geometry->monitorX, geometry->monitorY);
        graph->scaleFactor = scaleFactor;
        graph->applyScale (false);
        addAndMakeVisible (*graph);
    }

    // The close button is brought to the front because the widgets and graph were added after it
    // and could cover it.
    if (closeButton != nullptr)
        closeButton->toFront (false);
}

void ModifierDlgContent::clearControls()
{
    // The highlight is cleared first, so paint never draws a frame around a widget freed below.
    highlighted = nullptr;
    for (auto& widget : widgets)
    {
        widget->removeChangeListener (this);
        // Any open text entry is ended before its widget is removed and destroyed by clear.
        widget->endTextEdit();
        if (auto* component = componentOf (widget.get()))
            removeChildComponent (component);
    }
    widgets.clear();

    if (graph != nullptr)
        removeChildComponent (graph.get());
    graph.reset();
}

const ModifierSlot* ModifierDlgContent::findSlot() const
{
    // Returns null when there is no effect model or the model has no slot for this modifier;
    // callers then treat the modifier as having no source.
    return services.effects != nullptr ? services.effects->findModifier (targetBlock, targetModifierParam) : nullptr;
}

QAVEffectParam* ModifierDlgContent::findWidget (std::uint16_t field) const
{
    // Linear search that returns the first widget whose parameter id equals the field.
    for (auto& widget : widgets)
        if (widget->paramId == field)
            return widget.get();
    return nullptr;
}

//==============================================================================
void ModifierDlgContent::refreshValues()
{
    if (const auto* slot = findSlot())
    {
        for (auto& widget : widgets)
        {
            // Only widgets whose parameter id is a field index below numFields are filled, so
            // fields is never indexed past its end.
            if (widget->paramId >= numFields)
                continue;

            const auto& field = slot->fields[widget->paramId];
            widget->updateFromDevice (field.value, knobPosition (field.value), field.text);
            if (widget->paramId == ModifierSlot::sourceControllerField())
                sourceValue = field.value;
        }
    }

    // Enabling, the graph and the broadcast all follow from the values just read, in that order.
    enableBySource();
    showGraph();
    updateBroadcast();
}

void ModifierDlgContent::enableBySource()
{
    const auto* slot = findSlot();
    // Source 0 means no controller drives the modifier, so every field except the source is
    // disabled.
    const bool hasSource = slot != nullptr && slot->sourceController() != 0;

    // Values first: a knob's display text may enable it again.
    if (! hasSource)
        for (auto& widget : widgets)
            widget->updateFromDevice (0, 64, {});

    for (auto& widget : widgets)
    {
        // The source field's enabled state is left as it is, so the lack of a source does not
        // disable it.
        if (widget->paramId == ModifierSlot::sourceControllerField())
            continue;
        if (auto* component = componentOf (widget.get()))
            component->setEnabled (hasSource);
    }
}

// Fills numGraphValues points from the slot's display texts. Start, mid, end, slope and offset are
// read as percentages and scale as a plain factor; a null slot reads every number as 0.
void ModifierDlgContent::computeGraph (const ModifierSlot* slot, float* points)
{
    const auto number = [slot] (const char* fieldName)
    {
        const auto field = fieldNamed (fieldName);
        return slot != nullptr ? leadingNumber (slot->fields[field].text) : 0.0f;
    };

    // Worked example: start, mid, end and slope all at 50 give st, md, en and sl of 0. Then a1,
    // b1, a2 and b2 are all 0, so y is 0 everywhere and each point is (O + 1) / 2, which is 0.5
    // for offset 0.
    const float S = number ("MOD_STARTPT") / 100.0f, M = number ("MOD_MIDPT") / 100.0f,
                E = number ("MOD_ENDPT") / 100.0f;
    const float P = number ("MOD_SLOPE") / 100.0f, G = number ("MOD_SCALE"), O = number ("MOD_OFFSET") / 100.0f;
    // These map the 0 to 1 fractions onto -1 to 1.
    const float st = 2.0f * S - 1.0f, md = 2.0f * M - 1.0f, en = 2.0f * E - 1.0f, sl = 2.0f * P - 1.0f;

    // These are the coefficients of two quadratics that meet at (0, md): one for x below 0 and one
    // for x from 0 up.
    const float a1 = 0.5f * (2.0f * (sl + E) - 1.0f - md) + 0.5f * (st - md);
    const float b1 = a1 - st + md;
    const float T = 2.0f * (S - sl) - 1.0f;
    const float a2 = 0.5f * (en - md) + 0.5f * (T - md);
    const float b2 = a2 - T + md;

    for (int i = 0; i < numGraphValues; ++i)
    {
        // x runs evenly from -1 at i = 0 to 1 at the last point.
        const float x = (float) i * (1.0f / (float) (numGraphValues - 1)) * 2.0f - 1.0f;
        const float y = x < 0.0f ? md + b1 * x + a1 * x * x : md + b2 * x + a2 * x * x;
        // Scale and offset are applied, then -1 to 1 is mapped to 0 to 1.
        points[i] = (G * y + O + 1.0f) * 0.5f;
    }
}

void ModifierDlgContent::showGraph()
{
    computeGraph (findSlot(), graphPoints);
    // The points are computed even without a graph; only showing them needs one.
    if (graph != nullptr)
        graph->getDisplay().setPoints (graphPoints);
}

void ModifierDlgContent::updateBroadcast()
{
    const auto* slot = findSlot();
    // Only a modifier with a source controller is broadcast, and the same flag gates
    // applyModifierBroadcast.
    broadcast = slot != nullptr && slot->sourceController() != 0;

    if (services.presets != nullptr)
    {
        if (broadcast)
            services.presets->sendBroadcastModifier (1, slot->modifierId - firstModifierId);
        else
            services.presets->sendBroadcastModifier (0, 0);
    }

    if (graph != nullptr)
    {
        auto& display = graph->getDisplay();
        // The marker is shown only while broadcasting, and it restarts at index 0 after every
        // change.
        display.markerShown = broadcast;
        if (display.markerIndex != 0)
            display.markerIndex = 0;
        display.repaint();
    }
}

void ModifierDlgContent::applyModifierBroadcast (const ModifierBroadcastRecord& record)
{
    // Broadcast records are ignored when not broadcasting or when there is no graph.
    if (! broadcast || graph == nullptr)
        return;

    auto& display = graph->getDisplay();
    // The marker index is the record's third byte. An unchanged index skips the repaint.
    if (display.markerIndex == record.bytes[2])
        return;

    display.markerIndex = record.bytes[2];
    display.repaint();
}

//==============================================================================
void ModifierDlgContent::handleCompletionCode (int code)
{
    // A hidden dialog ignores every code, including the confirmation of its own sets.
    if (! isVisible())
        return;

    switch (code)
    {
    case completion::modifierIdQueryValuesStarted:
        // The widgets stay disabled between the start and done codes of a modifier value query;
        // the done code then shows the values read.
        setWidgetsEnabled (false);
        break;
    case completion::modifierIdQueryValuesDone:
        setWidgetsEnabled (true);
        refreshValues();
        break;
    case completion::setModifierDone:
        confirmSet();
        break;
    default:
        break;
    }
}

void ModifierDlgContent::confirmSet()
{
    if (services.presets == nullptr)
        return;

    // This is the last modifier entry the preset manager reports. It is compared with the last
    // value this dialog sent and with the dialog's own target.
    const ModifierEntry entry = services.presets->getLastModifierEntry();
    // own means the entry echoes exactly the block, parameter and field sent last. ours means it
    // belongs to the modifier this dialog shows, whatever the field.
    const bool own = lastSent.blockId != 0 && entry.blockId == lastSent.blockId && entry.paramId == lastSent.paramId &&
                     entry.index == lastSent.field;
    const bool ours = entry.blockId == targetBlock && entry.paramId == targetModifierParam;

    // A source that comes or goes changes which fields apply: the unit is asked for all of them again.
    const bool source = entry.index == ModifierSlot::sourceControllerField();
    // Example: sourceValue 0 and entry value 3 differ in being zero, so the query runs; a change
    // from 3 to 5 runs none.
    if (findSlot() != nullptr && ours && source && ((sourceValue == 0) != (entry.value == 0)))
        services.presets->queryModifierValues (targetBlock, { targetModifierParam });

    if (ours)
        if (auto* widget = findWidget (entry.index))
        {
            // For the echo of the dialog's own send, holdPosition is set only during this update,
            // and the widget's previous flag is restored after.
            const bool held = widget->holdPosition;
            if (own)
                widget->holdPosition = true;
            widget->updateFromDevice (entry.value, knobPosition (entry.value), entry.text);
            widget->holdPosition = held;
            if (source)
                sourceValue = entry.value;
        }

    // The last sent value is sent again. lastSent is cleared only when setModifier returns true,
    // so a false keeps it for the next matching confirmation.
    if (own && lastSent.blockId != 0)
        if (services.presets->setModifier (lastSent.blockId, lastSent.paramId, lastSent.field, lastSent.value))
            lastSent = {};

    enableBySource();
    showGraph();
    updateBroadcast();
}

void ModifierDlgContent::setWidgetsEnabled (bool enabled)
{
    for (auto& widget : widgets)
        if (auto* component = componentOf (widget.get()))
            component->setEnabled (enabled);
}

void ModifierDlgContent::onWidgetEvent (QAVEffectParam& widget)
{
    // The widget is highlighted before any check, so even a widget without a field gets the frame.
    highlight (&widget);

    const int code = widget.getEventCode();
    if (widget.paramId == noField || services.presets == nullptr)
        return;

    const auto field = widget.paramId;
    auto& presets = *services.presets;
    switch (code)
    {
    case QAVEffectParam::toggledEvent:
    // Absolute values are sent and kept in lastSent, so confirmSet can recognize the unit's echo.
    case QAVEffectParam::valueChangedEvent:
    {
        const auto value = (std::uint16_t) widget.getDeviceValue();
        presets.setModifier (targetBlock, targetModifierParam, field, value);
        lastSent = { targetBlock, targetModifierParam, field, value };
        break;
    }
    case QAVEffectParam::stepUpEvent:
    case QAVEffectParam::largeStepUpEvent:
    case QAVEffectParam::stepDownEvent:
    case QAVEffectParam::largeStepDownEvent:
        // Steps send only their direction and size, with no value, and leave lastSent as it is.
        presets.nudgeModifier (targetBlock, targetModifierParam, field, QAVEffectParam::isUpStep (code),
                               QAVEffectParam::isLargeStep (code));
        break;
    case QAVEffectParam::doubleClickedEvent:
        presets.resetModifier (targetBlock, targetModifierParam, field);
        break;
    case QAVEffectParam::textCommittedEvent:
        // Typed text is sent as the widget's float value through setModifierDirect.
        presets.setModifierDirect (targetBlock, targetModifierParam, field, widget.getFloatValue());
        break;
    default:
        break;
    }
}

void ModifierDlgContent::highlight (QAVEffectParam* widget)
{
    // A widget without a component is not highlighted and leaves the current highlight in place.
    if (componentOf (widget) == nullptr)
        return;

    highlighted = widget;
    repaint();
}

//==============================================================================
void ModifierDlgContent::setResult (int code)
{
    {
        // The lock covers only the store into result; sendChangeMessage runs after it is released.
        const juce::ScopedLock sl (resultLock);
        result = code;
    }

    sendChangeMessage();
}

int ModifierDlgContent::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

void ModifierDlgContent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);

    // The title is drawn on every paint inside titleBarBounds, with an ellipsis when it is too
    // long.
    g.setFont (titleFont.withHeight (titleFontSize));
    g.setColour (titleColour);
    g.drawText (title, titleBarBounds, juce::Justification::centred, true);

    drawHighlightFrame (g, componentOf (highlighted));
}

bool ModifierDlgContent::keyPressed (const juce::KeyPress& key)
{
    // Only Escape is consumed; every other key returns false and passes on.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void ModifierDlgContent::mouseDown (const juce::MouseEvent& e)
{
    // A press outside dlgBounds, measured in the dialog's coordinates, closes the dialog.
    if (! dlgBounds.contains (e.getEventRelativeTo (this).getPosition()))
        close();
}

void ModifierDlgContent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        close();
}

void ModifierDlgContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // There are three kinds of source: the preset manager's notifications, the main window's pause
    // toggles and the dialog's own widgets.
    if (services.presets != nullptr && source == services.presets)
    {
        handleCompletionCode (services.presets->getNotification());
        return;
    }

    if (window != nullptr && source == window)
    {
        if (window->hasPauseToggled())
            setWidgetsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
        return;
    }

    for (auto& widget : widgets)
        if (source == widget.get())
        {
            onWidgetEvent (*widget);
            return;
        }
}

void ModifierDlgContent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // The graph and close button take the dialog's scale through applyScale with false, the same
    // way as the widgets below.
    passScaleTo ({ graph.get(), closeButton.get() }, false);
    for (auto& widget : widgets)
        if (auto* resizable = dynamic_cast<QAVResizableComponent*> (widget.get()))
        {
            resizable->scaleFactor = scaleFactor;
            resizable->applyScale (false);
        }
}
} // namespace zr4
