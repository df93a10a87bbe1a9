/*
 * Turns one control element of a page layout into an EditorControl, binding each parameter name it
 * gives to an id. Names are looked up in the table of the control's effect type, and in the global
 * table when that fails. Every problem goes to reportProblem. A control of unknown type, or one
 * left without a parameter, is dropped, while smaller faults only lose the attribute concerned.
 */
#include "model/Zr4EffectLayoutManager.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "model/LayoutNameTables.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4EffectLayoutManager)

Zr4EffectLayoutManager::Zr4EffectLayoutManager() = default;

Zr4EffectLayoutManager::~Zr4EffectLayoutManager()
{
    clearSingletonInstance();
}

int Zr4EffectLayoutManager::effectTypeOf (std::uint16_t blockId) const
{
    return effectTypeForBlock (blockId);
}

// Returns unknownParamId when the effect type has no name table, and -1 when neither that table
// nor the global one knows the name.
int Zr4EffectLayoutManager::nameTable (int effectType, const juce::String& paramName) const
{
    auto* table = parameterNameTable (effectType);

    if (table == nullptr)
        return unknownParamId;

    const auto id = codeForName (table, paramName);
    return id != -1 ? id : codeForName (parameterNameTable (effectTypeGlobal), paramName);
}

// Returns the id as nameTable gives it, so a placeholder id still binds. Only a name that is not
// found (-1) makes the caller leave the attribute out.
int Zr4EffectLayoutManager::resolveParam (int effectType, const juce::String& paramName,
                                          const juce::String& controlName, const char* attribute)
{
    const auto id = nameTable (effectType, paramName);

    // A placeholder is reported only when it came from a missing table, not when a table lookup
    // happened to yield the same value.
    if (id == -1)
        reportProblem ("control \"" + controlName + "\": " + attribute + " \"" + paramName +
                       "\" names no parameter of effect type " + juce::String (effectType));
    else if (id == unknownParamId && parameterNameTable (effectType) == nullptr)
        reportProblem ("control \"" + controlName + "\": " + attribute + " \"" + paramName +
                       "\" binds to a placeholder id: effect type " + juce::String (effectType) +
                       " has no parameter names");

    return id;
}

std::unique_ptr<EditorControl> Zr4EffectLayoutManager::readEditorControl (int effectType,
                                                                          const juce::XmlElement& element)
{
    auto control = std::make_unique<EditorControl>();
    control->name = element.getStringAttribute ("name");

    const auto typeName = element.getStringAttribute ("type");
    control->controlType = codeForName (controlTypeNames, typeName);

    if (control->controlType == -1)
    {
        reportProblem ("control \"" + control->name + "\" of unknown type \"" + typeName + "\" is dropped");
        return nullptr;
    }

    // Spacers and vertical dividers bind to nothing, so they skip all parameter reading and cannot
    // be dropped for lacking one.
    if (control->controlType != EditorControl::spacer && control->controlType != EditorControl::verticalDivider)
    {
        const auto blockName = element.getStringAttribute ("effectName");

        if (blockName.isNotEmpty())
        {
            const auto blockId = lookupNameTable (getBlockIdNames(), blockName);

            if (blockId != -1)
            {
                control->blockId = (std::uint16_t) blockId;
                // A named block overrides the effect type passed in, for every later lookup on
                // this control.
                effectType = effectTypeOf (control->blockId);
            }
            else
            {
                // The control is kept and its names are looked up under the effect type that was
                // passed in.
                reportProblem ("control \"" + control->name + "\": unknown block name \"" + blockName + "\"");
            }
        }

        const auto paramName = element.getStringAttribute ("parameterName");
        const auto controllerName = element.getStringAttribute ("controllerName");

        // A controller name stands in for the parameter name, so a missing parameter name is no fault then.
        if (paramName.isNotEmpty() || controllerName.isEmpty())
        {
            // With neither name given, the empty parameter name is still looked up, so the failure
            // is reported.
            if (const auto id = resolveParam (effectType, paramName, control->name, "parameterName"); id != -1)
            {
                control->hasParam = true;
                control->paramId = (std::uint16_t) id;
            }
        }

        if (const auto modifierName = element.getStringAttribute ("modifierName"); modifierName.isNotEmpty())
        {
            if (const auto id = resolveParam (effectType, modifierName, control->name, "modifierName"); id != -1)
            {
                control->hasModifierParam = true;
                control->modifierParamId = (std::uint16_t) id;
            }
        }

        if (controllerName.isNotEmpty())
        {
            // Resolved after parameterName, so a controller's id replaces the parameter's id when
            // both resolve.
            if (const auto id = resolveParam (effectType, controllerName, control->name, "controllerName"); id != -1)
            {
                control->hasParam = true;
                control->paramId = (std::uint16_t) id;
            }

            // For the looper, the controller name also maps to a MIDI controller number, through a
            // separate table.
            if (effectType == effectTypeLooper)
            {
                if (const auto cc = codeForName (looperControllerNames, controllerName); cc != -1)
                {
                    control->hasMidiController = true;
                    control->midiControllerNumber = (std::uint16_t) cc;
                }
            }
        }

        if (! control->hasParam)
        {
            reportProblem ("control \"" + control->name + "\" has no parameter and is dropped");
            return nullptr;
        }
    }

    // A missing or non-numeric offset reads as 0.
    control->offsetX = element.getStringAttribute ("offsetX").getIntValue();
    control->offsetY = element.getStringAttribute ("offsetY").getIntValue();

    if (const auto position = element.getStringAttribute ("positionExact"); position.isNotEmpty())
    {
        control->hasExactPosition = true;
        // The text is split into exactX and exactY by parseVersionText.
        parseVersionText (position, control->exactX, control->exactY);
    }

    if (const auto sceneText = element.getStringAttribute ("sceneNum"); sceneText.isNotEmpty())
    {
        const auto scene = sceneText.getIntValue();

        // The layout format allows one past the last scene.
        if (scene >= 0 && scene <= numScenes)
        {
            control->hasScene = true;
            control->scene = scene;
        }
        else
        {
            reportProblem ("control \"" + control->name + "\": scene " + sceneText + " is ignored");
        }
    }

    // The two attributes set the lower and upper firmware gate bits of gates.
    readGate (element, "version_gtet", FirmwareGates::lowerGateBit, control->gates);
    readGate (element, "version_lt", FirmwareGates::upperGateBit, control->gates);

    // Without col the column keeps its default rather than becoming 0.
    if (const auto column = element.getStringAttribute ("col"); column.isNotEmpty())
        control->column = column.getIntValue();

    if (const auto controllingName = element.getStringAttribute ("controllingParamName"); controllingName.isNotEmpty())
    {
        if (const auto id = resolveParam (effectType, controllingName, control->name, "controllingParamName"); id != -1)
        {
            control->controlled = true;
            control->controllingParamId = (std::uint16_t) id;

            juce::StringArray values;
            values.addTokens (element.getStringAttribute ("controllingParamValue"), ",", "");
            // Each value is trimmed, read as an integer and narrowed to 16 bits. The text values
            // are split on commas but not trimmed.
            for (auto& value : values)
                control->controllingValues.add ((std::uint16_t) value.trim().getIntValue());

            control->controllingTexts.addTokens (element.getStringAttribute ("controllingParamStrValue"), ",", "");
        }
    }

    juce::StringArray locks;
    locks.addTokens (element.getStringAttribute ("lock"), ",", "");

    // Each lock name is trimmed and looked up on its own, and names that do not resolve are left
    // out of lockParams.
    for (auto& lock : locks)
        if (const auto id = resolveParam (effectType, lock.trim(), control->name, "lock"); id != -1)
            control->lockParams.add ((std::uint16_t) id);

    const auto styleName = element.getStringAttribute ("labelStyle");
    const auto style = codeForName (labelStyleNames, styleName);
    // A missing or unknown style falls back to labelBelowStd, but only a non-empty unknown name is
    // reported.
    control->labelStyle = style != -1 ? style : EditorControl::labelBelowStd;

    if (style == -1 && styleName.isNotEmpty())
        reportProblem ("control \"" + control->name + "\": unknown label style \"" + styleName + "\"");

    // A missing labelWidth reads as 0.
    control->labelWidth = (std::uint16_t) element.getStringAttribute ("labelWidth").getIntValue();
    return control;
}
} // namespace zr4
