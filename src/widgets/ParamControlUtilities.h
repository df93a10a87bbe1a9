#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
class EditorControl;
class EffectLayoutManager;
class EffectManager;
class GlobalConfiguration;
class PresetManager;
class QAVEffectParam;
class Zr4ControlManager;
struct SkinLayoutEntry;

//==============================================================================
/**
    Turns one control of a page layout into a live parameter widget: picks the widget kind by the control's
    type, places it from the page's skin geometry, binds it to its block and parameter (value range, modifier and
    Global Mix pairing, MIDI controller, scene, locked parameters) and, for a drop-down, fills its value choices.

    A mix-in of the panels that build parameter pages. How a page is built with it (the effect editor's seams):
    - For each control of the page (PageLayout: ownControls, parameterControls, mixerControls with mixer = true),
      call createParamControl() with the page's block and the SkinLayoutEntry of the page's layout index; add
      componentOf (widget) as a child, listen to the widget (QAVEffectParam is a ChangeBroadcaster) and keep
      the widget: the caller owns it.
    - Show the unit's values with updateFromDevice (value, knob position, display text) of the model's
      ParamValueEntry; nothing here reads values for a widget.
    - Before a page is rebuilt, call closeChoiceWindow() on each DropDownLargeList among the widgets, so the
      preset chooser does not stay open for a drop-down that is going away.
    - fillValueChoices() may be called again on its own to refill a drop-down (QAVDropDownEx::setItems) whose
      list depends on another parameter: the Pitch notes on PITCH_TONIC (61440, which the unit never reports:
      the editor stores it in the model), the Multi-Delay feedback send and return (76, 77) on each other.
    - The effect editor overrides fillValueChoices() with a plain call of the base (EffectEditorContent); the
      modifier dialog with its own lists of the modifier fields (ModifierDlgContent); the sequencer page keeps
      the base. The last list argument (italic flags) is for overrides; the base adds none.

    The services are taken at construction: the program's singletons (which the application creates before its
    window), or those a panel or test hands in. Any may be missing; what needs a missing one is left out as the
    operations say.

    Thread: message thread.
*/
class ParamControlUtilities
{
public:
    /** What the pages are built from. */
    struct Services
    {
        PresetManager* presetManager = nullptr; // the request engine: which value set a block uses
        EffectManager* effectModel = nullptr;
        EffectLayoutManager* layouts = nullptr;
        const Zr4ControlManager* controls = nullptr; // the widget factories, with their skin store
        GlobalConfiguration* settings = nullptr;     // KNOB_TRACKING and MOUSE_SCROLLING; defaults without
    };

    /** The program's singletons, those that exist (none is created here). */
    static Services programServices();

    ParamControlUtilities();
    explicit ParamControlUtilities (const Services& services);
    virtual ~ParamControlUtilities();

    /** The widget for the control, bound to its parameter: blockId stands for the control's block when the
        control names none (0). skinEntry places grid controls (none: at 0, 0 plus the offsets); mixer is true
        for the controls of a Mixer grid. The caller owns the widget; its component is componentOf (result).
        Null for a spacer, an unknown type, a missing control, and without the effect model, the layouts or the
        control factories. */
    std::unique_ptr<QAVEffectParam> createParamControl (std::uint16_t blockId, const EditorControl* control,
                                                        const SkinLayoutEntry* skinEntry, bool mixer);

    /** Appends the value choices of a drop-down of the block's parameter: the item numbers (the drop-down's
        group texts), the labels and the values the unit uses. italicFlags is for overrides; the base adds
        none. True when the lists were filled (possibly with no items); false without the request engine or the
        effect model, and for a parameter without any labels that no rule lists itself. */
    virtual bool fillValueChoices (std::uint16_t blockId, std::uint16_t paramId, juce::StringArray& itemNumbers,
                                   juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                                   juce::Array<std::uint8_t>& italicFlags);

    /** The component every widget made here is. */
    static juce::Component* componentOf (QAVEffectParam* widget);

    /** Item numbers 1 to count, zero-padded to the digit count of count, each followed by two blanks. */
    static void appendItemNumbers (int count, juce::StringArray& itemNumbers);

    /** Where a control goes: its exact position, or its grid cell (Mixer or Parameters grid of the skin entry),
        plus its offsets. */
    static juce::Point<int> positionOf (const EditorControl& control, const SkinLayoutEntry* skinEntry, bool mixer);

    const Services& getServices() const noexcept { return services; }

private:
    std::unique_ptr<QAVEffectParam> createWidget (const EditorControl& control, std::uint16_t blockId,
                                                  std::uint16_t paramId, int effectType, bool modifiable,
                                                  juce::Point<int> position);
    void bind (QAVEffectParam& widget, const EditorControl& control, std::uint16_t blockId, std::uint16_t paramId,
               std::uint16_t modifierParamId);

    Services services;

    JUCE_DECLARE_NON_COPYABLE (ParamControlUtilities)
};
} // namespace zr4
