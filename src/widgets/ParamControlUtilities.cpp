/*
 * Creates the editor's parameter widgets and fills their drop-down lists. createParamControl picks
 * the block and asks the control manager's factories for the widget of the control's type. It then
 * places the widget on the skin's grid and binds it to the parameter's definition, its modifier
 * state and the settings. fillValueChoices builds each drop-down's labels, values and item
 * numbers. A parameter named in choiceRows gets its rule's list, some parameters list the unit's
 * labels in unit order, and the rest list those labels sorted.
 */
#include "widgets/ParamControlUtilities.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/ParameterNameTables.h"
#include "link/TextConversions.h"
#include "model/EditorControl.h"
#include "model/EffectLayoutManager.h"
#include "model/SkinLayoutEntry.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SliderSwitchLabel.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/Zr4ControlManager.h"

#include <algorithm>
#include <vector>

namespace zr4
{
namespace
{
//==============================================================================
// The lists the drop-downs of these parameters show instead of the unit's labels.
const CodeNameEntry choiceNoteNames[] = {
    { 0, "C" }, { 1, "C#" }, { 2, "D" }, { 3, "D#" },  { 4, "E" },  { 5, "F" },      { 6, "F#" },
    { 7, "G" }, { 8, "G#" }, { 9, "A" }, { 10, "A#" }, { 11, "B" }, { -1, nullptr },
};

const CodeNameEntry routingSplits[] = {
    { 0, "0 Pre / 8 Post" }, { 1, "1 Pre / 7 Post" }, { 2, "2 Pre / 6 Post" }, { 3, "3 Pre / 5 Post" },
    { 4, "4 Pre / 4 Post" }, { 5, "5 Pre / 3 Post" }, { 6, "6 Pre / 2 Post" }, { 7, "7 Pre / 1 Post" },
    { 8, "8 Pre / 0 Post" }, { -1, nullptr },
};

// Codes start at 1 here, so the drop-down's values are 1 to 3 rather than list positions.
const CodeNameEntry bypassPlacements[] = { { 1, "Pre" }, { 2, "Post" }, { 3, "All" }, { -1, nullptr } };
const CodeNameEntry layoutRelayOutputs[] = {
    { 0, "Off" }, { 1, "Tip" }, { 2, "Ring" }, { 3, "Both" }, { -1, nullptr }
};
const CodeNameEntry relayBlockOutputs[] = { { 0, "Tip" }, { 1, "Ring" }, { 2, "Both" }, { -1, nullptr } };
const CodeNameEntry relayModes[] = { { 0, "Latching" }, { 1, "Auto-Off" }, { -1, nullptr } };
const CodeNameEntry relayInitialStates[] = { { 0, "Off" }, { 1, "On" }, { -1, nullptr } };
const CodeNameEntry reverbQualities[] = { { 0, "Normal" }, { 1, "High" }, { -1, nullptr } };

const CodeNameEntry footswitchFunctions[] = {
    { 0, "None" },
    { 1, "Single Preset/Bank" },
    { 2, "Sticky Preset/Bank" },
    { 3, "Sticky Preset +/-" },
    { 4, "Single Scene" },
    { 5, "Sticky Scene" },
    { 6, "Preset Up" },
    { 7, "Preset Down" },
    { 8, "Tempo Tap" },
    { 9, "Tuner" },
    { 10, "Single X/Y" },
    { 11, "Sticky X/Y" },
    { 12, "Looper Control" },
    { 13, "True Bypass" },
    { 14, "Bank Up" },
    { 15, "Bank Down" },
    { 16, "Scene 1/2 Toggle" },
    { 17, "Exit" },
    { -1, nullptr },
};

// The functions each footswitch may take, in menu order: only the first switch selects presets directly, and
// a hold cannot tap the tempo.
const std::vector<int> footswitchOneTap{ 0, 1, 2, 3, 4, 5, 16, 6, 7, 14, 15, 8, 9, 10, 11, 12, 13, 17 };
// The first switch's tap list without code 8.
const std::vector<int> footswitchOneHold{ 0, 1, 2, 3, 4, 5, 16, 6, 7, 14, 15, 9, 10, 11, 12, 13, 17 };
// Compared with the first switch's tap list, codes 1 to 3 are absent.
const std::vector<int> footswitchOtherTap{ 0, 4, 5, 16, 6, 7, 14, 15, 8, 9, 10, 11, 12, 13, 17 };
// The tap list just above without code 8.
const std::vector<int> footswitchOtherHold{ 0, 4, 5, 16, 6, 7, 14, 15, 9, 10, 11, 12, 13, 17 };

// The layout page's MIDI program change and controller number at "Off".
constexpr std::uint16_t midiOff = 0x3fff;

//==============================================================================
/** Lists being built by one rule: labels and values, and whether they are numbered and re-cased. */
struct Choices
{
    // The value is cast to 16 bits, so it must lie in 0 to 65535. Each call adds one label and one
    // value, which keeps the two arrays parallel.
    void add (const juce::String& label, int value)
    {
        labels.add (label);
        values.add ((std::uint16_t) value);
    }

    void addTable (const CodeNameEntry* table)
    {
        // Stops at the code -1 row, which is never added.
        for (auto* row = table; row->code != -1; ++row)
            add (row->name, row->code);
    }

    void addRange (int from, int to, int labelOffset = 0)
    {
        // Inclusive at both ends. The offset changes only the label, so addRange (0, 3, 1) lists
        // labels 1 to 4 with values 0 to 3.
        for (int v = from; v <= to; ++v)
            add (juce::String (v + labelOffset), v);
    }

    juce::StringArray labels;
    juce::Array<std::uint16_t> values;
    // Item numbers are produced unless a rule clears this, and recased labels go through
    // normalizeNameCase in fillValueChoices.
    bool numbered = true;
    bool recased = false;
};

bool isAnyOf (int value, std::initializer_list<int> candidates)
{
    return std::find (candidates.begin(), candidates.end(), value) != candidates.end();
}

/** The unit's labels sorted as a reader expects (numbers by value, letters ignoring case); each keeps the
    index of the first label of that text in the unit's order as its value. */
void addSortedLabels (const juce::StringArray& unitOrder, Choices& choices)
{
    auto sorted = unitOrder;
    // Sorts a copy with compareNatural. The sort is stable, so labels that compare equal keep the
    // unit's order. Unit order 10, 2, A becomes 2, 10, A with values 1, 0, 2.
    std::stable_sort (sorted.begin(), sorted.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; });
    for (const auto& label : sorted)
        choices.add (label, unitOrder.indexOf (label));
}

float scaled (const ParamDefinition& definition, float value)
{
    // Kind 1 values are used as defined and all others are multiplied by the scale, so a minimum
    // of 0.5 with scale 100 reads 50.
    return definition.valueKind() == 1 ? value : value * definition.scale;
}

//==============================================================================
/** What a rule reads: the parameter, its range and labels as the unit defined them, and the block's current values
    on the side (X or Y) it shows. */
struct ChoiceSource
{
    // Reads the current value of any of the block's parameters, on the side chosen for the block.
    bool currentValue (int param, ParamValueEntry& entry) const
    {
        return model.getParamValue (blockId, param, side, entry);
    }

    // The model and unitLabels are references, so a source lives only as long as the
    // fillValueChoices call that builds it.
    const EffectManager& model;
    std::uint16_t blockId;
    int side;
    int paramId;
    const ParamDefinition* definition;
    int lo, hi;
    const juce::StringArray& unitLabels;
};

/** Fills the choices of one parameter; false when it has none of its own, so the unit's labels are listed. */
using ChoiceRule = bool (*) (const ChoiceSource&, Choices&);

template <const CodeNameEntry* table>
bool listTable (const ChoiceSource&, Choices& c)
{
    // The table is a template argument, so there is one function per table and each fits the
    // ChoiceRule pointer type.
    c.addTable (table);
    return true;
}

template <const std::vector<int>& codes>
bool listFootswitchFunctions (const ChoiceSource&, Choices& c)
{
    // Listed in the order of the codes vector, with each label looked up by code in
    // footswitchFunctions. The value is the function code, not the list position.
    for (auto code : codes)
        c.add (nameForCode (footswitchFunctions, code), code);
    return true;
}

bool listDefinedRange (const ChoiceSource& s, Choices& c)
{
    c.addRange (s.lo, s.hi);
    return true;
}

bool listRepeatsThenInfinite (const ChoiceSource& s, Choices& c)
{
    // With lo 1 and hi 5 the list is 1, 2, 3, 4, INFINITE, where the last entry holds value 5.
    for (int v = s.lo; v <= s.hi; ++v)
        c.add (v == s.hi ? juce::String ("INFINITE") : juce::String (v), v);
    c.recased = true;
    return true;
}

bool listLabelsButNone (const ChoiceSource& s, Choices& c)
{
    // Values keep the unit's index, so dropping a label leaves a gap: labels none, 1/4, 1/8 give
    // values 1 and 2. The match ignores case.
    for (int i = 0; i < s.unitLabels.size(); ++i)
        if (! s.unitLabels[i].containsIgnoreCase ("NONE"))
            c.add (s.unitLabels[i], i);
    c.recased = true;
    return true;
}

bool listNotesFromTheTonic (const ChoiceSource& s, Choices& c)
{
    ParamValueEntry entry;
    // Only an unreadable value falls back to the unit's labels. A readable value with blank text
    // gives an empty list that still counts as handled.
    if (! s.currentValue (s.paramId, entry))
        return false;

    if (entry.text.trim().isNotEmpty())
    {
        // The notes are named from the tonic; the unit reports the intervals.
        ParamValueEntry tonic;
        // Without a readable tonic, key 0 is used and the notes are named from C.
        const int key = s.currentValue (paramIdOf (effectTypePitch, "PITCH_TONIC"), tonic) ? tonic.value : 0;
        // Runs from field4 to field5 of the entry, and positions of 12 or more are skipped.
        for (int v = entry.field4; v <= entry.field5; ++v)
            if (v < 12)
            {
                // With tonic 9 and position 5 the note is (5 + 9) % 12 = 2, listed as D with value
                // 2. The stored value is the note, not the position.
                const int note = (v + key) % 12;
                c.add (nameForCode (choiceNoteNames, note), note);
            }
    }
    return true;
}

// The feedback send tap cannot come before the return tap; the unit counts taps from 0.
bool listFeedbackSendFromReturn (const ChoiceSource& s, Choices& c)
{
    ParamValueEntry entry;
    if (! s.currentValue (paramIdOf (effectTypeMultiDelay, "MULTITAP_FBKRET"), entry))
        return false;

    // Starts at the return tap's current value and ends at the defined maximum. Labels count from
    // 1, so return 2 and maximum 7 list labels 3 to 8 with values 2 to 7.
    c.addRange (entry.value, s.definition != nullptr ? (int) s.definition->maximum : s.hi, 1);
    return true;
}

bool listFeedbackReturnUpToSend (const ChoiceSource& s, Choices& c)
{
    ParamValueEntry entry;
    if (! s.currentValue (paramIdOf (effectTypeMultiDelay, "MULTITAP_FBKSEND"), entry))
        return false;

    // The mirror of the send rule: it runs from the defined minimum up to the send tap's current
    // value, with each label one above its value.
    c.addRange (s.definition != nullptr ? (int) s.definition->minimum : s.lo, entry.value, 1);
    return true;
}

bool listMidiChannels (const ChoiceSource&, Choices& c)
{
    // Values 1 to 16, matching their labels, with no item numbers.
    c.addRange (1, 16);
    c.numbered = false;
    return true;
}

bool listNumberedMidiChannels (const ChoiceSource&, Choices& c)
{
    // The same channels as listMidiChannels, but with item numbers kept.
    c.addRange (1, 16);
    return true;
}

bool listMidiValues (const ChoiceSource&, Choices& c)
{
    c.addRange (0, 127); // a MIDI data byte
    c.numbered = false;
    return true;
}

bool listOffThenMidiValues (const ChoiceSource& s, Choices& c)
{
    // Off comes first and carries midiOff, which lies outside 0 to 127 and so cannot collide with
    // a data value. The list ends up unnumbered because listMidiValues clears numbered.
    c.add ("Off", midiOff);
    return listMidiValues (s, c);
}

bool listOffThenDefinedRange (const ChoiceSource& s, Choices& c)
{
    // The lowest value is labelled Off instead of its number: lo 0 and hi 4 give Off, 1, 2, 3, 4.
    for (int v = s.lo; v <= s.hi; ++v)
        c.add (v == s.lo ? juce::String ("Off") : juce::String (v), v);
    return true;
}

bool listOnThenOff (const ChoiceSource&, Choices& c)
{
    // On is listed first even though its value is 1.
    c.add ("On", 1);
    c.add ("Off", 0);
    c.recased = true;
    return true;
}

/** The parameters whose drop-downs list something else than the unit's labels: those of firstParam to lastParam
    (by id; lastParam null for firstParam alone) in the effect type's parameter table. */
struct ChoiceRow
{
    int effectType;
    const char* firstParam;
    const char* lastParam;
    ChoiceRule rule;
};

// A range covers every id between its two names' ids, including any other parameter whose id falls
// between them. findChoiceRule takes the first row that matches, so a parameter covered by two
// rows gets the earlier row's rule.
const ChoiceRow choiceRows[] = {
    { effectTypePitch, "PITCH_NUMREPEATS", nullptr, listRepeatsThenInfinite },
    { effectTypePitch, "PITCH_TEMPO", nullptr, listLabelsButNone },
    { effectTypePitch, "PITCH_CUSTOMNOTES", nullptr, listDefinedRange },
    { effectTypePitch, "PITCH_NOTE2", "PITCH_NOTE8", listNotesFromTheTonic },
    { effectTypePitch, "PITCH_TONIC", nullptr, listTable<choiceNoteNames> },
    { effectTypeMultiDelay, "MULTITAP_FBKSEND", nullptr, listFeedbackSendFromReturn },
    { effectTypeMultiDelay, "MULTITAP_FBKRET", nullptr, listFeedbackReturnUpToSend },
    { effectTypeMidi, "MIDIBLK_PC_MIDI_CH", nullptr, listMidiChannels },
    { effectTypeMidi, "MIDIBLK_CC1_CH", nullptr, listMidiChannels },
    { effectTypeMidi, "MIDIBLK_PC_ON_VAL", "MIDIBLK_PC_OFF_VAL", listMidiValues },
    { effectTypeMidi, "MIDIBLK_CC1_NUM", nullptr, listMidiValues },
    { effectTypeMidi, "MIDIBLK_CC1_ON_VAL", "MIDIBLK_CC1_OFF_VAL", listMidiValues },
    { effectTypeLayoutPage, "LAYOUT_NUMPREFX", nullptr, listTable<routingSplits> },
    { effectTypeLayoutPage, "LAYOUT_BYPASSMODE", nullptr, listTable<bypassPlacements> },
    { effectTypeLayoutPage, "LAYOUT_RELAY1", "LAYOUT_RELAY2", listTable<layoutRelayOutputs> },
    { effectTypeLayoutPage, "LAYOUT_RELAY1_MODE", "LAYOUT_RELAY2_MODE", listTable<relayModes> },
    { effectTypeLayoutPage, "LAYOUT_MIDIPC", nullptr, listOffThenMidiValues },
    { effectTypeLayoutPage, "LAYOUT_MIDICC_NUM", nullptr, listOffThenMidiValues },
    { effectTypeLayoutPage, "LAYOUT_MIDICH", nullptr, listNumberedMidiChannels },
    { effectTypeLayoutPage, "LAYOUT_MIDICC_CH", nullptr, listNumberedMidiChannels },
    { effectTypeLayoutPage, "LAYOUT_MIDICC_VAL", nullptr, listMidiValues },
    { effectTypeRelay1, "RELAYBLK_RELAY", nullptr, listTable<relayBlockOutputs> },
    { effectTypeRelay1, "RELAYBLK_INITSTATE", nullptr, listTable<relayInitialStates> },
    { effectTypeRelay1, "RELAYBLK_MODE", nullptr, listTable<relayModes> },
    { effectTypeRelay2, "RELAYBLK_RELAY", nullptr, listTable<relayBlockOutputs> },
    { effectTypeRelay2, "RELAYBLK_INITSTATE", nullptr, listTable<relayInitialStates> },
    { effectTypeRelay2, "RELAYBLK_MODE", nullptr, listTable<relayModes> },
    { effectTypeControllers, "CONTROLLERS_SEQSTAGES", nullptr, listDefinedRange },
    { effectTypeControllers, "CONTROLLERS_LFO1QUANTIZE", "CONTROLLERS_LFO2QUANTIZE", listOffThenDefinedRange },
    { effectTypeControllers, "CONTROLLERS_SW1_VAL1", "CONTROLLERS_SW2_VAL8", listOnThenOff },
    { effectTypeReverb, "REVERB_QUALITY", nullptr, listTable<reverbQualities> },
    { effectTypeGlobal, "GLOBAL_F1_TAP", nullptr, listFootswitchFunctions<footswitchOneTap> },
    { effectTypeGlobal, "GLOBAL_F1_HOLD", nullptr, listFootswitchFunctions<footswitchOneHold> },
    { effectTypeGlobal, "GLOBAL_F2_TAP", nullptr, listFootswitchFunctions<footswitchOtherTap> },
    { effectTypeGlobal, "GLOBAL_F2_HOLD", nullptr, listFootswitchFunctions<footswitchOtherHold> },
    { effectTypeGlobal, "GLOBAL_F3_TAP", nullptr, listFootswitchFunctions<footswitchOtherTap> },
    { effectTypeGlobal, "GLOBAL_F3_HOLD", nullptr, listFootswitchFunctions<footswitchOtherHold> },
};

/** The rule of the block's parameter; null when no row names it. The names resolve to ids once. */
ChoiceRule findChoiceRule (int effectType, int paramId)
{
    struct Resolved
    {
        int effectType, firstId, lastId;
        ChoiceRule rule;
    };

    // Built once, on the first call. The names are resolved to ids there and never again, so each
    // later search compares integers only.
    static const auto resolved = []
    {
        std::vector<Resolved> rows;
        for (const auto& row : choiceRows)
            rows.push_back ({ row.effectType, paramIdOf (row.effectType, row.firstParam),
                              paramIdOf (row.effectType, row.lastParam != nullptr ? row.lastParam : row.firstParam),
                              row.rule });
        return rows;
    }();

    // A linear scan in table order in which the first matching row wins.
    for (const auto& row : resolved)
        if (row.effectType == effectType && paramId >= row.firstId && paramId <= row.lastId)
            return row.rule;

    return nullptr;
}
} // namespace

//==============================================================================
ParamControlUtilities::Services ParamControlUtilities::programServices()
{
    // Each manager is fetched without being created and may be null. createParamControl and
    // fillValueChoices check the ones they need before using them.
    return { PresetManager::getInstanceWithoutCreating(), Zr4EffectManager::getInstanceWithoutCreating(),
             Zr4EffectLayoutManager::getInstanceWithoutCreating(), Zr4ControlManager::getInstanceWithoutCreating(),
             Zr4GlobalConfiguration::getInstanceWithoutCreating() };
}

ParamControlUtilities::ParamControlUtilities()
    : ParamControlUtilities (programServices())
{
}

// Takes the managers directly, so a caller can supply its own instead of the program's.
ParamControlUtilities::ParamControlUtilities (const Services& programParts)
    : services (programParts)
{
}

ParamControlUtilities::~ParamControlUtilities() = default;

juce::Component* ParamControlUtilities::componentOf (QAVEffectParam* widget)
{
    // Null when the widget is not also a juce::Component.
    return dynamic_cast<juce::Component*> (widget);
}

void ParamControlUtilities::appendItemNumbers (int count, juce::StringArray& itemNumbers)
{
    // Pads every number to the width of the largest one: count 12 gives 01 to 12, each followed by
    // two spaces.
    const int digits = juce::String (count).length();
    for (int i = 1; i <= count; ++i)
        itemNumbers.add (juce::String (i).paddedLeft ('0', digits) + "  ");
}

juce::Point<int> ParamControlUtilities::positionOf (const EditorControl& control, const SkinLayoutEntry* skinEntry,
                                                    bool mixer)
{
    // An exact position wins outright, and the offsets are not added to it.
    if (control.hasExactPosition)
        return { control.exactX, control.exactY };

    juce::Point<int> at;
    // The grid cell times the spacing plus the origin, taken from the mixer set or the parameters
    // set. Column 2 with spacing 80 and origin 10 gives x 170. Without a skin entry the grid part
    // stays at (0, 0).
    if (skinEntry != nullptr)
        at = mixer ? juce::Point<int> (control.column * skinEntry->mixerSpacingX + skinEntry->mixerX,
                                       control.row * skinEntry->mixerSpacingY + skinEntry->mixerY)
                   : juce::Point<int> (control.column * skinEntry->parametersSpacingX + skinEntry->parametersX,
                                       control.row * skinEntry->parametersSpacingY + skinEntry->parametersY);
    return at + juce::Point<int> (control.offsetX, control.offsetY);
}

//==============================================================================
std::unique_ptr<QAVEffectParam> ParamControlUtilities::createParamControl (std::uint16_t pageBlockId,
                                                                           const EditorControl* control,
                                                                           const SkinLayoutEntry* skinEntry, bool mixer)
{
    // Needs the effect model, the layouts and the control factories, and returns nothing when any
    // of them is missing. The settings are optional, and the preset manager is used only when
    // drop-down lists are filled.
    JUCE_ASSERT_MESSAGE_THREAD
    if (control == nullptr || services.effectModel == nullptr || services.layouts == nullptr ||
        services.controls == nullptr)
        return {};

    // A block id of 0 in the control stands for the page's own block.
    const auto blockId = control->blockId != 0 ? control->blockId : pageBlockId;
    const int effectType = effectTypeForBlock (blockId);
    const auto paramId = control->paramId;
    // When the control has no modifier parameter of its own, its modifier follows the parameter
    // itself.
    const auto modifierParamId = control->hasModifierParam ? control->modifierParamId : paramId;
    const bool modifiable = services.layouts->isModifierAssignable (effectType, paramId);

    auto widget =
        createWidget (*control, blockId, paramId, effectType, modifiable, positionOf (*control, skinEntry, mixer));
    // Binding runs only once the factory has made a widget.
    if (widget != nullptr)
        bind (*widget, *control, blockId, paramId, modifierParamId);
    return widget;
}

std::unique_ptr<QAVEffectParam> ParamControlUtilities::createWidget (const EditorControl& control,
                                                                     std::uint16_t blockId, std::uint16_t paramId,
                                                                     int effectType, bool modifiable,
                                                                     juce::Point<int> at)
{
    const auto& factories = *services.controls;
    const auto& name = control.name;
    // Sets the top-left position and then moves the widget into the base pointer. A null widget
    // stays null and is never positioned.
    const auto placed = [at] (auto widget) -> std::unique_ptr<QAVEffectParam>
    {
        if (widget == nullptr)
            return {};
        widget->setTopLeftPosition (at);
        return widget;
    };

    switch (control.controlType)
    {
    case EditorControl::knob:
    {
        // Only the block's mix parameter is paired with the global mix id. Otherwise the pairing
        // flag is false, and jmax turns the id passed into 0.
        const int mixPairing = mixParamId (blockId) == (int) paramId ? globalMixParamId (blockId) : -1;
        auto knob = factories.createKnob (factories.knobSpec, name, modifiable, mixPairing != -1,
                                          (std::uint16_t) juce::jmax (0, mixPairing));
        if (knob == nullptr)
            return {};

        const int tracking = services.settings != nullptr ? services.settings->knobTracking : 0;
        // Setting 1 or 2 selects drag mode 0 or 1, and any other value keeps the knob's own mode.
        if (tracking == 1 || tracking == 2)
            knob->dragMode = tracking - 1;

        // The unit shows a value in parentheses while the parameter does not apply.
        knob->disableOnMarker = true;
        knob->markerCharacter = '(';
        return placed (std::move (knob));
    }

    case EditorControl::toggle:
    case EditorControl::reverseToggle:
    {
        auto toggle = factories.createToggle (modifiable, name, factories.toggleSpec);
        // reverseToggle differs from toggle only in the inverted flag.
        if (toggle != nullptr)
            toggle->inverted = control.controlType == EditorControl::reverseToggle;
        return placed (std::move (toggle));
    }

    case EditorControl::toggleSingleLine:
        return placed (factories.createToggle (modifiable, name, factories.toggleSingleLineSpec));

    case EditorControl::pushButton:
        return placed (factories.createPushButton (modifiable, name));

    case EditorControl::slider:
        return placed (factories.createSlider (name, modifiable, factories.sliderSpec));

    case EditorControl::dropdown:
    case EditorControl::dropdownSmall:
    case EditorControl::dropdownLarge:
    case EditorControl::dropdownHuge:
    {
        // Indexed from dropdown, so the four dropdown types must stay consecutive in this order:
        // dropdown gets size 1, small 0, large 2 and huge 3.
        static constexpr int fieldSizes[] = { 1, 0, 2, 3 };
        const int fieldSize = fieldSizes[control.controlType - EditorControl::dropdown];
        auto dropDown = factories.createLargeDropDown (fieldSize, modifiable ? 1 : 0, control.labelStyle, name);
        if (dropDown == nullptr)
            return {};

        // Assigns the value and lays the drop-down out again only when the value actually changes.
        const auto relayout = [&dropDown] (auto& field, auto value)
        {
            if (field == value)
                return;
            field = value;
            dropDown->layoutControls();
        };
        relayout (dropDown->fixedLabelWidth, control.labelWidth);

        juce::StringArray itemNumbers, labels;
        juce::Array<std::uint16_t> values;
        juce::Array<std::uint8_t> italicFlags;
        // When no list can be built, the drop-down is left without items.
        if (fillValueChoices (blockId, paramId, itemNumbers, labels, values, italicFlags))
            dropDown->setItems (itemNumbers, labels, values, italicFlags, 0);

        // The routing split and bypass placement name their choices in two lines under the field.
        if (effectType == effectTypeLayoutPage && (paramId == paramIdOf (effectType, "LAYOUT_NUMPREFX") ||
                                                   paramId == paramIdOf (effectType, "LAYOUT_BYPASSMODE")))
        {
            relayout (dropDown->labelLineCount, 2);
            relayout (dropDown->labelDrop, true);
        }
        return placed (std::move (dropDown));
    }

    case EditorControl::meter:
        // Meters are created with an empty name, unlike the other widgets.
        return placed (factories.createMeter ({}, factories.meterSpec));

    case EditorControl::labelReadOnly:
    {
        auto label = factories.createLabel (name, factories.labelSpec);
        if (label != nullptr)
        {
            label->setEditable (false, false, false);
            label->setWantsKeyboardFocus (false);
        }
        return placed (std::move (label));
    }

    case EditorControl::sequencerSlider:
        return placed (factories.createSequencerSlider (name));

    case EditorControl::sequencerReadout:
        return placed (factories.createSequencerReadout (factories.sequencerReadoutSpec));

    case EditorControl::verticalDivider:
        return placed (factories.createBorderedImage (factories.dividerSpec));

    case EditorControl::relaySwitch:
        // Relay and config switches are never modifier-assignable, whatever the layouts report.
        return placed (factories.createToggle (false, name, factories.relayToggleSpec));

    case EditorControl::configSwitch:
        return placed (factories.createToggle (false, name, factories.configToggleSpec));

    case EditorControl::configLabel:
        // These three are made directly rather than through the factories. SliderSwitchLabel and
        // FxConfigGraphic take the position in their constructors, while FxLoopGraphic is given
        // none here.
        return std::make_unique<SliderSwitchLabel> (factories.getSkin(), at.x, at.y);

    case EditorControl::fxLoopGraphic:
        return std::make_unique<FxLoopGraphic> (factories.getSkin());

    case EditorControl::fxConfigGraphic:
        return std::make_unique<FxConfigGraphic> (factories.getSkin(), at.x, at.y,
                                                  dynamic_cast<const Zr4EffectManager*> (services.effectModel));

    default:
        // An unlisted control type gives no widget, so createParamControl returns nothing.
        return {};
    }
}

void ParamControlUtilities::bind (QAVEffectParam& widget, const EditorControl& control, std::uint16_t blockId,
                                  std::uint16_t paramId, std::uint16_t modifierParamId)
{
    int valueKind = 0;
    float minimum = 0.0f, maximum = 0.0f;
    // Without a definition the widget gets value kind 0 and a display range of 0 to 0.
    if (const auto* definition = services.effectModel->findParamDefinition (blockId, paramId))
    {
        valueKind = definition->valueKind();
        minimum = scaled (*definition, definition->minimum);
        maximum = scaled (*definition, definition->maximum);
    }

    widget.blockId = blockId;
    widget.paramId = paramId;
    widget.valueKind = valueKind;
    widget.displayMin = minimum;
    widget.displayMax = maximum;
    widget.clampEntry = false;
    widget.applyDisplayOptions();
    widget.modifierParamId = modifierParamId;

    if (control.hasMidiController)
    {
        widget.sendsControlChange = true;
        widget.controlChangeNumber = control.midiControllerNumber;
    }
    if (control.hasScene)
    {
        widget.hasLayoutId = true;
        widget.layoutId = (std::uint16_t) control.scene;
    }
    // Each locked parameter id is narrowed to 16 bits and attached to the widget.
    for (auto locked : control.lockParams)
        widget.addAttachedId ((std::int16_t) locked);

    // Only a non-zero block is looked up, and a slot whose source controller is not 0 counts as
    // attached.
    if (blockId != 0)
        if (const auto* slot = services.effectModel->findModifier (blockId, modifierParamId))
        {
            const bool attached = slot->sourceController() != 0;
            // modifierChanged runs only when the attached state really flips, not on every bind.
            if (widget.modifierAttached != attached)
            {
                widget.modifierAttached = attached;
                widget.modifierChanged();
            }
        }

    const int scrolling = services.settings != nullptr ? services.settings->mouseScrolling : 0;
    // Setting 1 keeps the wheel direction and 2 reverses it, while other values leave the widget
    // alone. reverseWheelChanged runs only when the flag flips.
    if ((scrolling == 1 || scrolling == 2) && widget.reverseWheel != (scrolling == 2))
    {
        widget.reverseWheel = scrolling == 2;
        widget.reverseWheelChanged();
    }

    // Stepped and enumerated kinds step one value at a time; continuous ones in the larger step.
    widget.largeStep = isAnyOf (valueKind, { 1, 10, 11, 12 }) ? 0 : 1;

    // Components get the control's name, and a widget that is not a Component is left unnamed.
    if (auto* component = componentOf (&widget))
        component->setName (control.name);
}

//==============================================================================
bool ParamControlUtilities::fillValueChoices (std::uint16_t blockId, std::uint16_t paramId,
                                              juce::StringArray& itemNumbers, juce::StringArray& labels,
                                              juce::Array<std::uint16_t>& values, juce::Array<std::uint8_t>&)
{
    // Appends to the caller's arrays without clearing them. When it returns false nothing has been
    // appended.
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.presetManager == nullptr || services.effectModel == nullptr)
        return false;

    const auto& model = *services.effectModel;
    const int type = effectTypeForBlock (blockId);
    const int p = paramId;

    int side = 0;
    // The side falls back to 0 when the preset manager cannot report the block's X/Y selection.
    if (! services.presetManager->getBlockXYSelection (blockId, side))
        side = 0;

    const auto* definition = model.findParamDefinition (blockId, paramId);
    // The defined range is scaled, truncated to an integer and reduced to 16 bits: a minimum of
    // 0.5 with scale 10 gives lo 5.
    const int lo = definition != nullptr ? (int) (std::uint16_t) (int) (definition->minimum * definition->scale) : 0;
    const int hi = definition != nullptr ? (int) (std::uint16_t) (int) (definition->maximum * definition->scale) : 0;
    // A local value, so the reference that ChoiceSource keeps stays valid for the whole call.
    const auto unitLabels = definition != nullptr ? definition->valueLabels : juce::StringArray();

    Choices c;
    bool allLabels = false;

    // A rule that returns false hands the parameter over to the sorted unit labels below.
    if (const auto rule = findChoiceRule (type, p))
        allLabels = ! rule ({ model, blockId, side, p, definition, lo, hi, unitLabels }, c);
    else if (usesValueLabels (blockId, p))
    {
        // Listed in unit order, with each label's value being its index.
        for (int i = 0; i < unitLabels.size(); ++i)
            c.add (unitLabels[i], i);
        c.recased = true;
    }
    else
        allLabels = true;

    if (allLabels)
    {
        // With no rule list and no unit labels there are no choices at all.
        if (unitLabels.isEmpty())
            return false;
        addSortedLabels (unitLabels, c);
        c.recased = true;
    }

    // Case is normalized after sorting, so the order follows the unit's own spelling.
    if (c.recased)
        for (auto& label : c.labels)
            normalizeNameCase (label);

    // Unnumbered lists still get one empty item number per label, which keeps all three arrays the
    // same length.
    if (c.numbered)
        appendItemNumbers (c.labels.size(), itemNumbers);
    else
        for (int i = 0; i < c.labels.size(); ++i)
            itemNumbers.add ({});

    labels.addArray (c.labels);
    values.addArray (c.values);
    return true;
}
} // namespace zr4
