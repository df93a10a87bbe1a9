/*
 * Checks the virtual unit's table of effect parameter definitions from four sides. Every parameter
 * control in the shipped layout file must find a definition whose kind suits its widget. A walk of
 * every effect type through the engine's parameter-info and parameter-strings replies must match
 * the table. Display texts must carry unit codes that text parsing and the kind word agree on. The
 * raw values of stepped parameters must sit at positions a drop-down decodes back to the same
 * choice.
 */
#include "platform/virtualunit/VirtualEffectLibrary.h"

#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/ParameterNameTables.h"
#include "link/SysExFrame.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"
#include "platform/virtualunit/VirtualUnitEngine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zr4
{
namespace
{
// Turns the code name into an id through the type's name table and looks that id up; callers
// assert that the result is not null.
const VirtualParamDefinition* findByName (int effectType, const char* codeName)
{
    return VirtualEffectLibrary::getInstance().find (effectType,
                                                     codeForName (parameterNameTable (effectType), codeName));
}

// Every control of the shipped editor pages finds its parameter on the unit, with a kind its widget can
// show: a switch two values, a drop-down a list (labels, or a range of numbers the editor lists itself),
// a knob or slider a continuous range or plain numbers.
TEST (VirtualEffectLibrary, EveryParameterTheShippedPagesShowHasAFittingDefinition)
{
    // The path comes from the build through ZR4_BLOCK_LAYOUT_FILE; a file that does not parse
    // stops the test at once.
    auto document = juce::parseXML (juce::File (ZR4_BLOCK_LAYOUT_FILE));
    ASSERT_NE (document, nullptr);
    Zr4EffectLayoutManager layouts;
    addLayoutNameTables (layouts);
    layouts.loadLayouts (*document);

    const auto& library = VirtualEffectLibrary::getInstance();
    int checked = 0;

    for (int i = 0; i < layouts.getNumEffectLayouts(); ++i)
    {
        auto* layout = layouts.getEffectLayout (i);
        if (layout->effectType == effectTypeLayoutPage || layout->effectType == effectTypeModifierDialog)
            continue; // layout values and modifier fields, not parameters

        for (auto* variant : layout->variants)
            for (auto* page : variant->pages)
                for (auto* list : { &page->ownControls, &page->parameterControls, &page->mixerControls })
                    for (auto* control : *list)
                    {
                        // The looper's buttons send controller messages; the ids 0xF000 (pitch tonic,
                        // looper position) are the editor's own, beyond the 14 bits of a parameter id.
                        if (! control->hasParam || control->controlType == EditorControl::pushButton ||
                            control->paramId == 0xf000)
                            continue;

                        // A control's own block id wins over its page's; with neither set, the
                        // layout's effect type is used directly.
                        const auto block = control->blockId != 0 ? control->blockId : page->blockId;
                        const int type = block != 0 ? effectTypeForBlock (block) : layout->effectType;
                        const auto* param = library.find (type, control->paramId);
                        const auto where = control->name + " (" +
                                           nameForCode (parameterNameTable (type), control->paramId) + ", page " +
                                           page->name + ")";
                        SCOPED_TRACE (where.toStdString());
                        // ASSERT returns from the whole test, so the first control without a
                        // definition ends the walk instead of cascading into null dereferences.
                        ASSERT_NE (param, nullptr);
                        ++checked;

                        switch (control->controlType)
                        {
                        case EditorControl::toggle:
                        case EditorControl::toggleSingleLine:
                        case EditorControl::reverseToggle:
                            // A switch must be stepped, with exactly the raw values 0 and 1.
                            EXPECT_TRUE (param->stepped);
                            EXPECT_EQ (param->getMinRaw(), 0);
                            EXPECT_EQ (param->getMaxRaw(), 1);
                            break;

                        case EditorControl::dropdown:
                        case EditorControl::dropdownSmall:
                        case EditorControl::dropdownLarge:
                        case EditorControl::dropdownHuge:
                            EXPECT_TRUE (param->stepped);
                            // A drop-down needs either labels or, when the editor lists the
                            // numbers itself, at least two raw values to choose from.
                            EXPECT_TRUE (! param->labels.isEmpty() || param->getMaxRaw() > param->getMinRaw());
                            break;

                        default:
                            // Any other control is a knob or slider: it may be stepped only
                            // without labels, and its range must not be empty.
                            EXPECT_TRUE (! param->stepped || param->labels.isEmpty()) << "a knob shows a number";
                            EXPECT_LT (param->minimum, param->maximum);
                            break;
                        }
                    }
    }

    // A floor on the count, so the test fails if few or no controls were loaded instead of passing
    // with nothing checked.
    EXPECT_GT (checked, 700);
}

TEST (VirtualEffectLibrary, DefinitionWalkGetsADefinitionForEveryParameterOfEveryType)
{
    // The editor's walk: the first block of every effect type, parameters 0 to the expected count.
    VirtualUnitEngine unit (5);
    ScopedActiveModelByte model (5);
    int walked = 0;

    // A type without any block gives a negative first block id and is skipped.
    for (int type = 1; type <= 42; ++type)
    {
        const int block = firstBlockIdOfType (type);
        if (block < 0)
            continue;

        // The ids run from 0 up to the count the block is expected to have.
        for (int id = 0; id < expectedParamCount ((std::uint16_t) block); ++id)
        {
            SCOPED_TRACE (nameForCode (parameterNameTable (type), id).toStdString() + " of block " +
                          std::to_string (block));
            juce::MidiMessage request;
            buildGetParamInfoMessage (request, block, id);
            const auto info = unit.handle (request, 0).replies;
            // Each request must draw exactly one reply.
            ASSERT_EQ (info.size(), 1u);

            ParamInfoRecord record;
            ASSERT_TRUE (parseParamInfoReply (info[0], record));
            const auto* param = VirtualEffectLibrary::getInstance().find (type, id);
            ASSERT_NE (param, nullptr);
            float minimum = 0, maximum = 0;
            // Words 1 and 2 hold the bit patterns of the minimum and maximum floats; memcpy
            // reinterprets them without breaking aliasing rules, and the comparison is exact
            // because the same floats are expected back.
            std::memcpy (&minimum, &record.words[1], sizeof (float));
            std::memcpy (&maximum, &record.words[2], sizeof (float));
            EXPECT_EQ (minimum, param->minimum);
            EXPECT_EQ (maximum, param->maximum);
            // Bits 4 to 7 of word 0 carry the stepped flag: a word of 0x15 gives (0x15 >> 4) &
            // 0x0f = 1, stepped.
            EXPECT_EQ ((record.words[0] >> 4) & 0x0f, param->stepped ? 1u : 0u);

            buildGetParamStringsMessage (request, block, id);
            juce::StringArray labels;
            // at (0) throws on an empty reply list instead of reading past it, and the test
            // reports the throw as a failure.
            ASSERT_TRUE (parseParamStringsReply (unit.handle (request, 0).replies.at (0), labels));
            EXPECT_EQ (labels, param->labels);

            // The editor takes the value of a value-label parameter as the index of its list (or, for the
            // controllers' quantize, lists the numbers of the range itself).
            if (usesValueLabels ((std::uint16_t) block, id))
            {
                EXPECT_TRUE (param->stepped);
                // With labels, the raw range must start at 0 and have one label per value: a
                // maximum raw of 3 needs 4 labels.
                EXPECT_TRUE (labels.isEmpty() || (param->getMinRaw() == 0 && labels.size() == param->getMaxRaw() + 1));
            }

            // The default must lie in the raw range and format to some text.
            EXPECT_GE (param->defaultRaw, param->getMinRaw());
            EXPECT_LE (param->defaultRaw, param->getMaxRaw());
            EXPECT_TRUE (param->formatText (param->defaultRaw).isNotEmpty());
            ++walked;
        }
    }

    // The exact total pins how many parameters the walk covers.
    EXPECT_EQ (walked, 812);
}

TEST (VirtualEffectLibrary, DisplayTextsCarryTheUnitsTheEditorRecognises)
{
    struct Case
    {
        int type;
        const char* param;
        std::uint16_t raw;
        const char* text;
        int unitCode;
    };

    // Each case gives a raw value, the text it must format to and the unit code that text carries;
    // 0 and 65534 reach the ends of a range and 32767 its middle, as 50.0 % for the chorus mix
    // shows, while label and tempo texts carry code 0.
    const Case cases[] = {
        { 8, "DELAY_TIME", 65534, "2000 ms", 4 },       { 7, "REVERB_TIME", 0, "0.10 sec", 3 },
        { 4, "PEQ_FREQ1", 65534, "20000 Hz", 2 },       { 2, "COMP_THRESH", 0, "-80.0 dB", 1 },
        { 10, "CHORUS_MIX", 32767, "50.0 %", 5 },       { 16, "TREMOLO_PHASE", 65534, "360 deg", 6 },
        { 17, "PITCH_DETUNE1", 0, "-50.0 ct", 7 },      { 8, "DELAY_TEMPO", 11, "1/4", 0 },
        { 17, "PITCH_NUMREPEATS", 8, "INFINITE", 0 },   { 37, "CONTROLLERS_LFO1QUANTIZE", 0, "OFF", 0 },
        { 37, "CONTROLLERS_TEMPO", 120, "120 BPM", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.param);
        const auto* param = findByName (c.type, c.param);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->formatText (c.raw), c.text);
        // The code parsed back from the text and the low four bits of the kind word must both
        // equal the expected code, so text, parser and kind word agree.
        EXPECT_EQ (unitCodeForText (param->formatText (c.raw)), c.unitCode);
        EXPECT_EQ ((int) (param->getKindWord() & 0x0f), c.unitCode);
    }
}

TEST (VirtualEffectLibrary, SteppedValuesSitWhereTheEditorsDropDownsReadThem)
{
    // A drop-down of n choices reads a broadcast position p as p / round (127 / n), capped at n - 1.
    for (const auto* param : { findByName (8, "DELAY_TEMPO"), findByName (7, "REVERB_TYPE"),
                               findByName (2, "COMP_AUTO"), findByName (37, "CONTROLLERS_SEQSTAGES") })
    {
        ASSERT_NE (param, nullptr);
        SCOPED_TRACE (param->codeName.toStdString());
        // n counts the choices: a raw range of 0 to 3 gives n = 4.
        const int n = (int) param->getMaxRaw() - (int) param->getMinRaw() + 1;
        // The step is 127 / n rounded, never below 1: n = 4 gives 31.75 + 0.5, truncated to 32,
        // while any n above 254 would round to 0 and is held at 1.
        const int step = juce::jmax (1, (int) (127.0 / n + 0.5));
        // Each raw value's position divided by the step, capped at n - 1, must give back its
        // offset from the minimum: with n = 4, offset 3 needs a position of 96 or more.
        for (int raw = param->getMinRaw(); raw <= param->getMaxRaw(); ++raw)
            EXPECT_EQ (juce::jmin (n - 1, param->getPosition ((std::uint16_t) raw) / step), raw - param->getMinRaw());
    }
}
} // namespace
} // namespace zr4
