/*
 * Builds and runs the step-sequencer overlay. The constructor reads the skin section for the
 * frame, the step positions and the close button. open builds the step widgets from the layout's
 * Sequencer page, expands each sequencer slider or readout template into one widget per step, and
 * hooks listeners to them; close deletes them all. Widget broadcasts move the highlight, and the
 * window's pause broadcasts switch enabling. Open and close store a result under a lock and
 * broadcast it.
 */
#include "panels/SequencerContent.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/EditorControl.h"
#include "model/EffectVariantLayout.h"
#include "model/PageLayout.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ShellPort.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/HighlightFrame.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/Zr4ControlManager.h"

namespace zr4
{
namespace
{
// Passes the parameter-control builder base only the five services it takes, copied from the
// shell's set.
ParamControlUtilities::Services builderServicesOf (const ShellServices& shell)
{
    return { shell.presets, shell.effects, shell.layouts, shell.controls, shell.settings };
}
} // namespace

SequencerContent::SequencerContent (ShellPort* mainWindow, const ShellServices& shell)
    : ParamControlUtilities (builderServicesOf (shell))
    , window (mainWindow)
    , services (shell)
{
    // The skin gives the frame's position and size, so it is read before setBounds; without the
    // section the frame keeps its defaults and no close button exists.
    loadSkin();
    setBounds (frame.positionX, frame.positionY, frame.width, frame.height);
    setFocusContainerType (FocusContainerType::focusContainer);
    setVisible (false);
}

SequencerContent::~SequencerContent()
{
    // The highlight points into the vector, so it is cleared first; listeners are removed so
    // neither this panel nor the editor's listener stays registered with widgets being deleted.
    highlighted = nullptr;
    for (auto& widget : stepWidgets)
        widget->removeAllChangeListeners();
    stepWidgets.clear();
}

std::uint16_t SequencerContent::stepParam (int step)
{
    // The steps' parameters run in two stretches, the first half's and the second half's, with other parameters
    // between them.
    static const int firstHalf = paramIdOf (effectTypeControllers, "CONTROLLERS_SEQ1");
    static const int secondHalf = paramIdOf (effectTypeControllers, "CONTROLLERS_SEQ17");
    constexpr int half = numSteps / 2;
    // Step 16 gives firstHalf + 15, step 17 gives secondHalf and step 20 gives secondHalf + 3.
    // Both static bases are looked up only once, on the first call.
    return (std::uint16_t) (step <= half ? firstHalf + step - 1 : secondHalf + step - half - 1);
}

void SequencerContent::loadSkin()
{
    auto* section =
        skin::findChild (services.skin != nullptr ? services.skin->getSkinRoot() : nullptr, "SequencerDialog");
    if (section == nullptr)
        return;

    const auto& e = *section;
    frame.read (services.skin, e);

    sliderPositionX = skin::integer (e, "sliderPositionX");
    sliderPositionY = skin::integer (e, "sliderPositionY");
    sliderXOffset = skin::integer (e, "sliderXOffset");
    fieldEvenPositionX = skin::integer (e, "fieldEvenPositionX");
    fieldEvenPositionY = skin::integer (e, "fieldEvenPositionY");
    fieldOddPositionX = skin::integer (e, "fieldOddPositionX");
    fieldOddPositionY = skin::integer (e, "fieldOddPositionY");
    fieldXOffset = skin::integer (e, "fieldXOffset");

    if (auto* widget = skin::findWidget (section, "Close"))
    {
        closeButton = createDrawableButtonFromSkin (services.skin, widget, "Close", this, false);
        if (closeButton != nullptr)
        {
            closeButton->setEnabled (true);
            addAndMakeVisible (*closeButton);
        }
    }
}

//==============================================================================
void SequencerContent::open (juce::ChangeListener* listener)
{
    // The panel becomes visible first, since the focus grab below runs only while isShowing holds.
    setVisible (true);
    setWantsKeyboardFocus (true);

    // Enabled even while communication is paused: the next pause switch decides.
    buildSteps();
    setControlsEnabled (true);

    // The caller's listener is optional; the panel always listens, so a widget's change moves the
    // highlight.
    for (auto& widget : stepWidgets)
    {
        if (listener != nullptr)
            widget->addChangeListener (listener);
        widget->addChangeListener (this);
    }

    // Focus goes to the first widget only if it wants keyboard focus, otherwise to the panel, so
    // Escape still reaches keyPressed.
    highlighted = stepWidgets.empty() ? nullptr : stepWidgets.front().get();
    auto* first = componentOf (highlighted);
    if (isShowing())
        (first != nullptr && first->getWantsKeyboardFocus() ? first : static_cast<juce::Component*> (this))
            ->grabKeyboardFocus();
    repaint();

    setResult (resultOpen);
}

void SequencerContent::buildSteps()
{
    // Without either model nothing is built, and the panel opens with only its frame and close
    // button.
    if (services.effects == nullptr || services.layouts == nullptr)
        return;

    juce::String variantName;
    services.effects->currentVariantName (blockId, 0, variantName);
    const auto* variant = services.layouts->pageLayoutFor (blockId, variantName);
    // The current variant name picks the page layout; with no Sequencer page the panel stays
    // empty.
    const auto* page = variant != nullptr ? variant->findPage ("Sequencer") : nullptr;
    if (page == nullptr)
        return;

    for (const auto* control : page->parameterControls)
    {
        if (control->controlType != EditorControl::sequencerSlider &&
            control->controlType != EditorControl::sequencerReadout)
        {
            // Every control that is not a step template is built once, exactly as the page
            // describes it.
            addStepWidget (*control);
            continue;
        }

        const bool slider = control->controlType == EditorControl::sequencerSlider;
        for (int step = 1; step <= numSteps; ++step)
        {
            // Each step copies the template and overrides only its parameter, name and position;
            // an exact position with zero offsets puts it where the skin values say.
            EditorControl stepControl (*control);
            stepControl.hasParam = true;
            stepControl.paramId = stepParam (step);
            stepControl.name = juce::String (step);
            stepControl.hasExactPosition = true;
            stepControl.offsetX = stepControl.offsetY = 0;

            // The skin counts the fields from step 0, so its "even" row holds the odd steps.
            const int k = (step - 1) / 2;
            // For step 5, k is 2: the slider sits at sliderPositionX + 4 * sliderXOffset and the
            // field on the even row at fieldEvenPositionX + 2 * fieldXOffset. Step 6 also has k 2,
            // so it takes the same x on the odd row.
            if (slider)
            {
                stepControl.exactX = sliderPositionX + (step - 1) * sliderXOffset;
                stepControl.exactY = sliderPositionY;
            }
            else if (step % 2 == 1)
            {
                stepControl.exactX = fieldEvenPositionX + k * fieldXOffset;
                stepControl.exactY = fieldEvenPositionY;
            }
            else
            {
                stepControl.exactX = fieldOddPositionX + k * fieldXOffset;
                stepControl.exactY = fieldOddPositionY;
            }
            addStepWidget (stepControl);
        }
    }
}

void SequencerContent::addStepWidget (const EditorControl& control)
{
    // A control the builder cannot make gives null and is skipped.
    auto widget = createParamControl (blockId, &control, nullptr, false);
    if (widget == nullptr)
        return;

    if (auto* resizable = dynamic_cast<QAVResizableComponent*> (widget.get()))
    {
        // New widgets take the panel's current scale, so steps built after a zoom match the rest.
        resizable->scaleFactor = scaleFactor;
        resizable->applyScale (false);
    }
    if (auto* component = componentOf (widget.get()))
        addAndMakeVisible (*component);

    stepWidgets.push_back (std::move (widget));
}

void SequencerContent::close()
{
    setVisible (false);
    setWantsKeyboardFocus (false);
    setControlsEnabled (false);

    // The highlight is cleared before the vector empties so it never points at a deleted widget.
    // Each widget ends any text edit and stops broadcasting before it is detached.
    highlighted = nullptr;
    for (auto& widget : stepWidgets)
    {
        widget->removeAllChangeListeners();
        widget->endTextEdit();
        if (auto* component = componentOf (widget.get()))
            removeChildComponent (component);
    }
    stepWidgets.clear();

    setResult (resultClosed);
}

void SequencerContent::setControlsEnabled (bool enabled)
{
    for (auto& widget : stepWidgets)
    {
        if (dynamic_cast<QAVLabelComponent*> (widget.get()) != nullptr)
            continue;
        if (auto* component = componentOf (widget.get()))
            component->setEnabled (enabled);
    }
}

void SequencerContent::collectControls (std::uint16_t block, std::uint16_t paramId,
                                        std::vector<QAVEffectParam*>& out) const
{
    // Only the Controllers block has step widgets; any other block adds nothing.
    if (block != blockId)
        return;

    for (auto& widget : stepWidgets)
        if (paramId == anyParam || widget->paramId == paramId)
            out.push_back (widget.get());
}

bool SequencerContent::ownsWidget (const juce::Component* component) const
{
    for (auto& widget : stepWidgets)
        if (componentOf (widget.get()) == component)
            return true;
    return false;
}

void SequencerContent::setResult (int code)
{
    {
        // The lock covers only the stored code; the change message goes out after it is released
        // and reaches listeners asynchronously.
        const juce::ScopedLock sl (resultLock);
        result = code;
    }

    sendChangeMessage();
}

int SequencerContent::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

void SequencerContent::highlight (QAVEffectParam* widget)
{
    highlighted = widget;
    // Focus moves only to a widget that is on screen; the repaint redraws the highlight frame at
    // its new place.
    if (auto* component = componentOf (widget); component != nullptr && component->isShowing())
        component->grabKeyboardFocus();
    repaint();
}

//==============================================================================
void SequencerContent::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    frame.paint (g, frame.titleString);

    drawHighlightFrame (g, componentOf (highlighted));
}

void SequencerContent::mouseDown (const juce::MouseEvent& e)
{
    // The position is taken relative to this panel because dlgBounds is in the panel's own
    // coordinates.
    if (! frame.dlgBounds.contains (e.getEventRelativeTo (this).getPosition()))
        close();
}

bool SequencerContent::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false, so they travel on to the parent.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void SequencerContent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        close();
}

void SequencerContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (window != nullptr && source == window)
    {
        // Only a pause switch changes enabling. Without the MIDI layer the controls stay enabled;
        // otherwise they follow the paused state.
        if (window->hasPauseToggled())
            setControlsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
        return;
    }

    // A broadcast from a step widget highlights that widget; broadcasts from anything else are
    // ignored.
    for (auto& widget : stepWidgets)
        if (source == widget.get())
        {
            highlight (widget.get());
            return;
        }
}

void SequencerContent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);

    passScaleTo ({ closeButton.get() }, false);
    // Step widgets get the same scale hand-off as when they are built.
    for (auto& widget : stepWidgets)
        if (auto* resizable = dynamic_cast<QAVResizableComponent*> (widget.get()))
        {
            resizable->scaleFactor = scaleFactor;
            resizable->applyScale (false);
        }
}
} // namespace zr4
