/*
 * Tests Zr4EffectManager's export of the current preset to CSV. Values are stored per block and
 * per side, X or Y, and a side is exported only while it is not stale. Each labelled parameter of
 * a block gives one line: the block's type, global mix and bypassed parameters, and each control
 * on its layout page. Modifier fields follow the two values on that line. Cells holding commas or
 * quotes are quoted with their quotes doubled, and a file that cannot be written is reported as a
 * failure.
 */
#include "link/BlockVocabulary.h"
#include "model/LayoutNameTables.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Labels for two delay parameters, one of them with a comma; the chorus has no page at all.
const char* delayPages = R"(<L><EffectLayouts><EditorControls name="Delay"><EffectVariants><EffectVariant>
    <Page name="Main" layout="GENERIC_EFFECT_LAYOUT">
      <EditorControl type="knob" name="Time, ms" parameterName="DELAY_TIME"/>
      <EditorControl type="knob" name="Mix" parameterName="DELAY_MIX"/>
    </Page>
  </EffectVariant></EffectVariants></EditorControls></EffectLayouts></L>)";

// Seventeen columns: block, label, X and Y values, then thirteen modifier columns that stay empty
// for an unmodified parameter.
const char* header = "Effect Name, Param Label, Param Value (X), Param Value (Y), Modifier Controller, Auto-Engage, "
                     "PC Reset, Min, Max, Start, Mid, End, Slope, Scale, Offset, Damping, Off Val\n";

struct PresetCsvExportTest : public ::testing::Test
{
    PresetCsvExportTest()
    {
        addLayoutNameTables (layouts);
        layouts.loadLayouts (*juce::parseXML (delayPages));
        effects.firmwareMajor = 5;
    }

    // Stores values with ids 0 to count - 1, each text being the prefix followed by the id, for
    // example "x0" to "x22" for 23 values.
    void storeValues (std::uint16_t blockId, int side, int count, const char* prefix)
    {
        for (int p = 0; p < count; ++p)
        {
            ParamValueEntry entry;
            entry.blockId = blockId;
            entry.paramId = (std::uint16_t) p;
            entry.text = prefix + juce::String (p);
            ASSERT_TRUE (effects.storeParamValue (side, entry));
        }
    }

    juce::String exported()
    {
        const auto file = storage.documents().getChildFile ("exports/preset.csv");
        EXPECT_TRUE (effects.exportPresetCsv (layouts, file.getFullPathName()).wasOk());
        return file.loadFileAsString();
    }

    TemporaryStorage storage;
    Zr4EffectLayoutManager layouts;
    Zr4EffectManager effects;
};

TEST_F (PresetCsvExportTest, WritesOneLinePerLabelledParameterOfCurrentBlocks)
{
    // Delay 1: current X values for 0 to 22, Y values beyond them; a modifier on its mix.
    storeValues (112, EffectState::sideX, 23, "x");
    storeValues (112, EffectState::sideY, 30, "y");
    // Replaces "x2" with a text holding a comma and quotes, which is exported as "1,000 ""ms"""
    // inside quotes.
    ParamValueEntry time;
    time.blockId = 112;
    time.paramId = 2;
    time.text = "1,000 \"ms\"";
    effects.storeParamValue (EffectState::sideX, time);

    // Modifier 100 sits on parameter 17, the mix, and its texts f0 upward show where each field
    // lands: the Mix line orders them f0, f10, f11, f1 to f6, f13, f14, f7, f12.
    auto* modifier = effects.findModifierById (100);
    modifier->blockId = 112;
    modifier->paramId = 17;
    for (int field = 0; field < ModifierSlot::numFields; ++field)
        modifier->fields[field].text = "f" + juce::String (field);

    // Delay 2 is being read again on both sides; Chorus 1 only on X.
    storeValues (113, EffectState::sideX, 23, "stale");
    storeValues (116, EffectState::sideX, 16, "x");
    // After the reset, clearing flags picks what is current: both sides of 112, only Y of 116 and
    // nothing of 113. Values stored before the reset still show for 112.
    effects.resetEffectStates();
    effects.findEffectState (112)->xStale = false;
    effects.findEffectState (112)->yStale = false;
    effects.findEffectState (116)->yStale = false;
    storeValues (116, EffectState::sideY, 16, "y");

    // These pin the ids behind the expected lines: 21 and 22 for the delay and 14 and 15 for the
    // chorus, which gives x21, y22, y14 and y15.
    ASSERT_EQ (typeParamIdForBlock (112), 0);
    ASSERT_EQ (globalMixParamId (112), 21);
    ASSERT_EQ (bypassedParamId (112), 22);
    ASSERT_EQ (typeParamIdForBlock (116), 0);
    ASSERT_EQ (globalMixParamId (116), 14);
    ASSERT_EQ (bypassedParamId (116), 15);

    // Delay Y values 23 to 29 and unlabelled parameters give no lines. Chorus 1's X cells are
    // empty because that side is stale, and Delay 2 gives no line at all.
    EXPECT_EQ (exported(), juce::String (header) + "Delay 1,Effect Type,x0,y0,,,,,,,,,,,,,\n"
                                                   "Delay 1,\"Time, ms\",\"1,000 \"\"ms\"\"\",y2,,,,,,,,,,,,,\n"
                                                   "Delay 1,Mix,x17,y17,f0,f10,f11,f1,f2,f3,f4,f5,f6,f13,f14,f7,f12\n"
                                                   "Delay 1,Global Mix,x21,y21,,,,,,,,,,,,,\n"
                                                   "Delay 1,Bypassed,x22,y22,,,,,,,,,,,,,\n"
                                                   "Chorus 1,Effect Type,,y0,,,,,,,,,,,,,\n"
                                                   "Chorus 1,Global Mix,,y14,,,,,,,,,,,,,\n"
                                                   "Chorus 1,Bypassed,,y15,,,,,,,,,,,,,\n");
}

TEST_F (PresetCsvExportTest, WritesNoZeroBytes)
{
    // With one X value stored, the Y cell stays empty; empty cells add no bytes between their
    // commas.
    storeValues (112, EffectState::sideX, 1, "x");

    juce::MemoryBlock bytes;
    effects.exportPresetCsv (layouts, storage.documents().getChildFile ("preset.csv").getFullPathName());
    ASSERT_TRUE (storage.documents().getChildFile ("preset.csv").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), juce::String (header) + "Delay 1,Effect Type,x0,,,,,,,,,,,,,,\n");

    for (size_t i = 0; i < bytes.getSize(); ++i)
        ASSERT_NE (bytes[i], 0) << i;
}

TEST_F (PresetCsvExportTest, AFileThatCannotBeWrittenIsLeftAlone)
{
    storeValues (112, EffectState::sideX, 1, "x");
    // The target path is a folder holding a file, so the CSV cannot be written there.
    const auto folder = storage.documents().getChildFile ("preset.csv");
    ASSERT_TRUE (folder.getChildFile ("keep.txt").create().wasOk());

    const auto result = effects.exportPresetCsv (layouts, folder.getFullPathName());
    EXPECT_TRUE (result.failed()) << "the caller learns that nothing was written";
    EXPECT_TRUE (result.getErrorMessage().contains (folder.getFullPathName()));
    EXPECT_TRUE (folder.getChildFile ("keep.txt").existsAsFile());
}
} // namespace
} // namespace zr4
