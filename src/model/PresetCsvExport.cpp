/*
 * Writes the effects' parameters as CSV, one line per labelled parameter: its X and Y display
 * texts and, when a modifier drives it, thirteen modifier field texts. exportPresetCsv hands a
 * writer lambda to writeFileAtomically. The lambda writes the header and walks the states,
 * skipping effects whose sides are both stale. For each parameter it picks a label, builds the 17
 * fields, quotes those that need it and joins them with commas.
 */
#include "base/AtomicFileWrite.h"
#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "model/EffectManager.h"
#include "model/StorageFolders.h"

namespace zr4
{
namespace
{
// The modifier fields in the order of the CSV columns after the two values: the header's "Modifier Controller" to
// "Off Val".
const char* const modifierColumns[] = { "MOD_CTRTLID", "MOD_AUTOENGAGE", "MOD_PCRESET", "MOD_MIN",   "MOD_MAX",
                                        "MOD_STARTPT", "MOD_MIDPT",      "MOD_ENDPT",   "MOD_SLOPE", "MOD_SCALE",
                                        "MOD_OFFSET",  "MOD_DAMPING",    "MOD_OFFVAL" };

// Labels and display texts may hold commas, quotes or line breaks; such a field is quoted, its
// quotes doubled, so that every line keeps its 17 columns.
juce::String csvField (const juce::String& text)
{
    // Example: a "b",c becomes "a ""b"",c" and stays one column; text with none of those
    // characters passes unchanged.
    if (! text.containsAnyOf (",\"\r\n"))
        return text;

    return "\"" + text.replace ("\"", "\"\"") + "\"";
}

juce::String valueText (const EffectState& state, int paramId, int side)
{
    // A stale side, or a value the state cannot give, yields an empty column rather than an
    // outdated text.
    const auto stale = side == EffectState::sideX ? state.xStale : state.yStale;
    ParamValueEntry entry;

    if (stale || ! state.getParamValue (paramId, side, entry))
        return {};

    return entry.text;
}
} // namespace

juce::Result EffectManager::exportPresetCsv (const EffectLayoutManager& layouts, const juce::String& path) const
{
    const auto file = fileAtPath (path);

    return writeFileAtomically (
        file,
        [&] (juce::OutputStream& out)
        {
            // Seventeen names, matching the four leading fields plus the thirteen entries of
            // modifierColumns.
            out << "Effect Name, Param Label, Param Value (X), Param Value (Y), Modifier Controller, Auto-Engage, "
                   "PC Reset, Min, Max, Start, Mid, End, Slope, Scale, Offset, Damping, Off Val\n";

            for (auto* state : states)
            {
                // An effect with only one stale side is still written, with that side's value
                // column empty.
                if (state->xStale && state->yStale)
                    continue;

                const auto blockId = state->blockId;
                const auto blockName = nameForCode (blockNames, blockId);
                const auto typeParam = typeParamIdForBlock (blockId);
                const auto bypassedParam = bypassedParamId (blockId);
                const auto globalMixParam = globalMixParamId (blockId);

                for (int p = 0; p < (int) state->xValues.size(); ++p)
                {
                    juce::String label;

                    // The type, bypass and global-mix parameters get fixed labels before the
                    // layout is asked for one.
                    if (p == typeParam)
                        label = "Effect Type";
                    else if (p == bypassedParam)
                        label = "Bypassed";
                    else if (p == globalMixParam)
                        label = "Global Mix";
                    else
                        paramLabel (blockId, p, layouts, label);

                    // Parameters with no label get no line at all.
                    if (label.isEmpty())
                        continue;

                    juce::StringArray fields{ blockName, label, valueText (*state, p, EffectState::sideX),
                                              valueText (*state, p, EffectState::sideY) };
                    const auto* slot = findModifier (blockId, p);

                    // Each column's code name gives the slot field to read. Without a modifier,
                    // each column is an empty string, so every line still has 17 fields.
                    for (auto* column : modifierColumns)
                        fields.add (slot != nullptr ? slot->fields[paramIdOf (effectTypeModifierDialog, column)].text
                                                    : juce::String());

                    for (auto& field : fields)
                        field = csvField (field);

                    out << fields.joinIntoString (",") << "\n";
                }
            }

            return true;
        });
}
} // namespace zr4
