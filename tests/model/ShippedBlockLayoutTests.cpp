/*
 * Loads the shipped block layout document once per suite, through the same XML guard the program
 * uses, and checks it against the link tables. The tests cover the document's header and device
 * entries, that the controls it holds all survive parsing, the page counts per block, that each
 * reported parameter lands on some page, the named pages the panels look up, the routing-page
 * geometry, labels, and which parameters modifiers can take. The document and the layout manager
 * are static and built in SetUpTestSuite, and every test shares them. The helpers flatten a page's
 * three control lists so the tests can treat them as one.
 */
#include "base/XmlTextGuard.h"
#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zr4
{
namespace
{
// The file the program and the virtual unit read; the skin archive packs it unchanged.
class ShippedBlockLayout : public ::testing::Test
{
protected:
    // Runs once before any test of the suite. The name tables are registered on the manager before
    // loadLayouts reads the document, so the names in the document can be looked up as it is read.
    static void SetUpTestSuite()
    {
        document = parseXmlFile (juce::File (ZR4_BLOCK_LAYOUT_FILE)); // through the guard, as the program reads it
        ASSERT_NE (document, nullptr) << ZR4_BLOCK_LAYOUT_FILE;

        layouts = std::make_unique<Zr4EffectLayoutManager>();
        addLayoutNameTables (*layouts);
        layouts->loadLayouts (*document);
    }

    // Releases in the reverse order of creation: the manager goes first, then the document it was
    // loaded from.
    static void TearDownTestSuite()
    {
        layouts.reset();
        document.reset();
    }

    // Passes an empty second argument to the lookup. A block without a layout records a failure
    // and returns one shared empty variant, so callers can go on checking sizes and names without
    // a null check.
    static const EffectVariantLayout& variantOf (int blockId)
    {
        auto* variant = layouts->pageLayoutFor ((std::uint16_t) blockId, {});
        EXPECT_NE (variant, nullptr) << "block " << blockId;
        static const EffectVariantLayout none ({});
        return variant != nullptr ? *variant : none;
    }

    // Keeps the list's order, so comparing with an expected StringArray checks the order of the
    // tabs as well as their names.
    static juce::StringArray pageNames (const EffectVariantLayout& variant)
    {
        juce::StringArray names;
        for (auto* page : variant.pages)
            names.add (page->name);
        return names;
    }

    // Visits the own, parameter and mixer controls in that order. The routing test keeps only the
    // first control it sees for each id, so it depends on this order.
    template <typename Callback>
    static void forEachControl (const PageLayout& page, Callback&& callback)
    {
        for (auto* list : { &page.ownControls, &page.parameterControls, &page.mixerControls })
            for (auto* control : *list)
                callback (*control);
    }

    // Controls without a parameter are skipped, and ids that appear more than once collapse into a
    // single set entry.
    static std::set<int> paramsOfPage (const PageLayout& page)
    {
        std::set<int> ids;
        forEachControl (page,
                        [&] (const EditorControl& c)
                        {
                            if (c.hasParam)
                                ids.insert (c.paramId);
                        });
        return ids;
    }

    static inline std::unique_ptr<juce::XmlElement> document;
    static inline std::unique_ptr<Zr4EffectLayoutManager> layouts;
};

// The root must carry the name and version 1. The Device children, matched without regard to case,
// must all be at major version 5 and cover models 5 and 10 exactly. A duplicate model still passes
// the set comparison, while a missing or extra model fails it.
TEST_F (ShippedBlockLayout, PassesTheStartUpChecks)
{
    EXPECT_EQ (document->getStringAttribute ("name"), "ZR4-Edit");
    EXPECT_TRUE (document->hasAttribute ("version"));
    EXPECT_EQ (document->getStringAttribute ("version").getIntValue(), 1);

    std::set<int> models;
    for (auto* child : document->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("Device"))
            continue;

        models.insert (child->getIntAttribute ("model"));
        EXPECT_EQ (child->getIntAttribute ("majorVersion"), 5);
    }

    EXPECT_EQ (models, (std::set<int>{ 5, 10 }));
}

// The load report must be empty. The EditorControl elements counted anywhere in the tree must
// equal the controls held by the variants plus those on their pages, so any control the loader
// skips makes the two counts differ.
TEST_F (ShippedBlockLayout, EveryNameResolvesAndNoControlIsDropped)
{
    EXPECT_TRUE (layouts->getLoadReport().isEmpty()) << layouts->getLoadReport().joinIntoString ("\n");

    int inDocument = 0;
    // This is a std::function rather than a plain lambda so that it can call itself on each child
    // element.
    std::function<void (const juce::XmlElement&)> count = [&] (const juce::XmlElement& e)
    {
        for (auto* child : e.getChildIterator())
        {
            if (child->getTagName() == "EditorControl")
                ++inDocument;
            count (*child);
        }
    };
    count (*document);

    int parsed = 0;
    for (int i = 0; i < layouts->getNumEffectLayouts(); ++i)
    {
        for (auto* variant : layouts->getEffectLayout (i)->variants)
        {
            // Controls held by the variant itself count alongside the page controls.
            parsed += variant->controls.size();
            for (auto* page : variant->pages)
            {
                EXPECT_GT (page->layoutIndex, 0) << page->name;
                forEachControl (*page, [&] (const EditorControl&) { ++parsed; });
            }
        }
    }

    EXPECT_EQ (parsed, inDocument);
    // The document must yield exactly 32 effect layouts.
    EXPECT_EQ (layouts->getNumEffectLayouts(), 32);
}

TEST_F (ShippedBlockLayout, EveryBlockWithParametersHasAtMostEightPages)
{
    // The list starts with the global and layout-page blocks. It then takes each table row that is
    // available and expects parameters; the table ends at a row whose blockId is -1.
    juce::Array<int> blocks{ globalBlockId, layoutPageBlockId };
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
        if (isBlockIdAvailable ((std::uint16_t) row->blockId) && expectedParamCount ((std::uint16_t) row->blockId) > 0)
            blocks.add (row->blockId);

    for (auto block : blocks)
    {
        const auto& variant = variantOf (block);
        EXPECT_GE (variant.pages.size(), 1) << "block " << block;
        EXPECT_LE (variant.countPagesForVersion (5, 0, {}), 8) << "block " << block;
    }

    // The modifier dialog is an effect layout of its own, with a single page. The ASSERTs stop the
    // test before a null is dereferenced.
    auto* dialog = layouts->findEffectLayout (effectTypeModifierDialog);
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (dialog->findVariant ({}), nullptr);
    EXPECT_EQ (dialog->findVariant ({})->pages.size(), 1);
}

// Every value the unit reports for a block is editable on some page, apart from what the editor shows
// elsewhere: the block's bypass (the grid), a Global Mix switch (the mix knob's button), and unnamed or
// spare ids.
TEST_F (ShippedBlockLayout, EveryParameterOfEveryBlockIsPlaced)
{
    std::map<int, std::set<int>> placed; // effect type -> parameter ids

    // First pass: each control that carries a parameter is filed under the effect type of its own
    // blockId when it has one. Otherwise it goes under the type of its page's blockId, and failing
    // that under the layout's type. This lets a page shared by several blocks hold parameters for
    // each of them.
    for (int i = 0; i < layouts->getNumEffectLayouts(); ++i)
    {
        auto* layout = layouts->getEffectLayout (i);
        for (auto* variant : layout->variants)
        {
            for (auto* page : variant->pages)
            {
                const auto pageType = page->blockId != 0 ? effectTypeForBlock (page->blockId) : layout->effectType;
                forEachControl (*page,
                                [&] (const EditorControl& c)
                                {
                                    if (! c.hasParam)
                                        return;
                                    const auto type = c.blockId != 0 ? effectTypeForBlock (c.blockId) : pageType;
                                    // The sequencer expansion below adds ids 37 to 52 for steps 0
                                    // to 15 and ids 55 to 70 for steps 16 to 31. For example, step
                                    // 16 gives 55 + 16 - 16 = 55, and step 31 gives 70.
                                    placed[type].insert (c.paramId);

                                    // The sequencer panel turns one slider into the 32 steps.
                                    if (c.controlType == EditorControl::sequencerSlider)
                                        for (int step = 0; step < 32; ++step)
                                            placed[type].insert (step < 16 ? 37 + step : 55 + step - 16);
                                });
            }
        }
    }

    // Second pass: the set's insert returns false for a type already seen. A type shared by
    // several blocks is therefore checked only once, using the first available block's parameter
    // count.
    std::set<int> typesDone;
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
    {
        const auto block = (std::uint16_t) row->blockId;
        const auto type = effectTypeForBlock (block);

        if (! isBlockIdAvailable (block) || ! typesDone.insert (type).second)
            continue;

        auto* names = parameterNameTable (type);
        for (int p = 0; p < expectedParamCount (block); ++p)
        {
            // The name comes from the type's name table. An id without a name gives an empty
            // string, which the next line skips.
            const auto name = nameForCode (names, p);
            if (name.isEmpty() || name.contains ("SPARE") || name.endsWith ("_BYPASS") || p == globalMixParamId (block))
                continue;

            // A set holds an id at most once, so the expected count of 1 means the id was placed
            // at all.
            EXPECT_EQ (placed[type].count (p), 1u) << name.toStdString();
        }
    }

    // These ids are placed outside the table loop and are checked directly: two global names
    // looked up by code, layout-page ids 0 to 18 inclusive, and id 61440 for the looper and for
    // type 17.
    for (auto* name : { "GLOBAL_F1_TAP", "GLOBAL_F3_HOLD" })
        EXPECT_EQ (placed[effectTypeGlobal].count (codeForName (parameterNameTable (effectTypeGlobal), name)), 1u);
    for (int p = 0; p <= 18; ++p)
        EXPECT_EQ (placed[effectTypeLayoutPage].count (p), 1u) << "layout page item " << p;
    EXPECT_EQ (placed[effectTypeLooper].count (61440), 1u) << "loop position";
    EXPECT_EQ (placed[17].count (61440), 1u) << "pitch tonic";
}

TEST_F (ShippedBlockLayout, PagesThePanelsLookForByName)
{
    // Both lists are compared in order, so tabs shared between blocks must also appear at the same
    // positions.
    const juce::StringArray footswitchPages{ "Preset", "Global", "Function", "MIDI 1", "MIDI 2", "Relay 1", "Relay 2" };
    const juce::StringArray gateOutPages{ "Gate", "Out [Pre]", "Out [Post]" };

    // Tabs that switch block keep their position, so blocks sharing pages list them alike.
    for (auto block : { 1, 171, 172, 174, 175 })
        EXPECT_EQ (pageNames (variantOf (block)), footswitchPages) << "block " << block;
    for (auto block : { 139, 140, 173 })
        EXPECT_EQ (pageNames (variantOf (block)), gateOutPages) << "block " << block;

    // The global variant mixes blocks. Its first three pages belong to the global block itself,
    // "MIDI 2" to block 172 and "Relay 1" to block 174. The Function page must hold exactly ids 45
    // to 50.
    const auto& global = variantOf (globalBlockId);
    for (auto* name : { "Preset", "Global", "Function" })
        EXPECT_EQ (global.findPage (name)->blockId, globalBlockId) << name;
    EXPECT_EQ (global.findPage ("MIDI 2")->blockId, 172);
    EXPECT_EQ (global.findPage ("Relay 1")->blockId, 174);
    EXPECT_EQ (paramsOfPage (*global.findPage ("Function")), (std::set<int>{ 45, 46, 47, 48, 49, 50 }));

    // On block 140, the parameter controls of each Out page must carry exactly ids 0 to 7.
    std::set<int> sceneLevels{ 0, 1, 2, 3, 4, 5, 6, 7 };
    for (auto* name : { "Out [Pre]", "Out [Post]" })
    {
        std::set<int> ids;
        for (auto* c : variantOf (140).findPage (name)->parameterControls)
            ids.insert (c->paramId);
        EXPECT_EQ (ids, sceneLevels) << name;
    }

    const auto& controllers = variantOf (controllersBlockId);
    for (auto* name : { "Sequencer", "Modifiers", "Scene", "Ctrl Switch" })
        EXPECT_NE (controllers.findPage (name), nullptr) << name;

    std::set<int> sequencerTypes;
    for (auto* c : controllers.findPage ("Sequencer")->parameterControls)
        sequencerTypes.insert (c->controlType);
    EXPECT_EQ (sequencerTypes.count (EditorControl::sequencerSlider), 1u);
    EXPECT_EQ (sequencerTypes.count (EditorControl::sequencerReadout), 1u);

    // Each step adds two ids, so s = 0 adds 74 and 82. The Scene page must hold 74 to 89, and the
    // Ctrl Switch page 92 to 107.
    std::set<int> sceneValues, switchValues;
    for (int s = 0; s < 8; ++s)
    {
        sceneValues.insert ({ 74 + s, 82 + s });
        switchValues.insert ({ 92 + s, 100 + s });
    }
    EXPECT_EQ (paramsOfPage (*controllers.findPage ("Scene")), sceneValues);
    EXPECT_EQ (paramsOfPage (*controllers.findPage ("Ctrl Switch")), switchValues);

    const auto& looper = variantOf (looperBlockId);
    EXPECT_EQ (pageNames (looper), (juce::StringArray{ "LOOPER", "TRIM", "LOCATION" }));
    // Counts the LOOPER page's parameter controls that have a MIDI controller; seven are expected.
    int transport = 0;
    for (auto* c : looper.findPage ("LOOPER")->parameterControls)
        transport += c->hasMidiController ? 1 : 0;
    EXPECT_EQ (transport, 7);

    const auto& config = variantOf (layoutPageBlockId);
    for (auto* name : { "MIDI CC", "MIDI PC", "Relay 1", "Relay 2" })
        EXPECT_NE (config.findPage (name), nullptr) << name;

    // The dialog's only page must hold ids 0 to 7 and 10 to 14; ids 8 and 9 are absent.
    auto* dialogPage = layouts->findEffectLayout (effectTypeModifierDialog)->findVariant ({})->pages[0];
    EXPECT_EQ (paramsOfPage (*dialogPage), (std::set<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14 }));
}

// The editor fits the loop picture between the switches of effects 1 and 8 and the split drop-down (0),
// and shows each layout-page control the configuration value of its scene.
TEST_F (ShippedBlockLayout, RoutingPageLeavesRoomForTheLoopPicture)
{
    // The first page of the layout-page block is the routing page. byParam keeps the first control
    // found for each id, in forEachControl's order.
    auto* routing = variantOf (layoutPageBlockId).pages[0];
    std::map<int, const EditorControl*> byParam;
    forEachControl (*routing,
                    [&] (const EditorControl& c)
                    {
                        if (byParam.count (c.paramId) == 0)
                            byParam[c.paramId] = &c;
                    });

    // The sum is 3 only when all three ids are present. That guarantees the map lookups below find
    // real entries rather than inserting nulls.
    ASSERT_EQ (byParam.count (0) + byParam.count (1) + byParam.count (8), 3u);
    // Control 1 must sit above control 8 (smaller y), and control 0 to the right of control 1.
    EXPECT_LT (byParam[1]->exactY, byParam[8]->exactY);
    EXPECT_GT (byParam[0]->exactX, byParam[1]->exactX);

    for (auto* page : variantOf (layoutPageBlockId).pages)
        forEachControl (*page,
                        [&] (const EditorControl& c)
                        {
                            // On every layout page, each control except parameter 19 must carry a
                            // scene below 8.
                            const bool graphic = c.paramId == 19; // the graphics name the end marker
                            EXPECT_TRUE (graphic || (c.hasScene && c.scene < 8)) << page->name << " " << c.name;
                        });
}

// Labels name parameters in modifier summaries and the CSV export; blocks that share a page list must still
// get their own parameters' names.
TEST_F (ShippedBlockLayout, PlacedParametersHaveLabelsOfTheirOwnBlock)
{
    // The effect manager is set to firmware major 5 before any label lookup.
    Zr4EffectManager effects;
    effects.firmwareMajor = 5;

    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
    {
        const auto block = (std::uint16_t) row->blockId;
        if (! isBlockIdAvailable (block))
            continue;

        for (int p = 0; p < expectedParamCount (block); ++p)
        {
            // Seeded with non-empty text, so this check fails only when paramLabel writes an empty
            // label; the call's return value is not checked here.
            juce::String label ("unset");
            effects.paramLabel (block, p, *layouts, label);
            EXPECT_TRUE (label.isNotEmpty()) << "block " << block << " parameter " << p;
        }
    }

    // Each case must return true and give exactly this label. Block 141's parameter 74 matches the
    // first Scene id checked above.
    const struct
    {
        int block, param;
        const char* label;
    } cases[] = {
        { 140, 0, "Scene 1" },    { 173, 9, "Pan" },  { 139, 0, "Threshold" },
        { 172, 4, "PC Channel" }, { 112, 2, "Time" }, { 141, 74, "Ctl1 Scene 1" },
    };

    for (const auto& c : cases)
    {
        juce::String label;
        EXPECT_TRUE (effects.paramLabel ((std::uint16_t) c.block, c.param, *layouts, label));
        EXPECT_EQ (label, c.label) << "block " << c.block;
    }
}

// Arguments are an effect type and a parameter id: continuous values and the bypass mode are
// assignable, while the selector and the controllers type are not.
TEST_F (ShippedBlockLayout, ModifiersAttachToContinuousParametersAndBypassModes)
{
    EXPECT_TRUE (layouts->isModifierAssignable (8, 2)) << "delay time";
    EXPECT_TRUE (layouts->isModifierAssignable (8, 17)) << "delay mix";
    EXPECT_TRUE (layouts->isModifierAssignable (8, 20)) << "delay bypass mode";
    EXPECT_TRUE (layouts->isModifierAssignable (3, 0)) << "graphic EQ band";
    EXPECT_FALSE (layouts->isModifierAssignable (8, 0)) << "a model selector";
    EXPECT_FALSE (layouts->isModifierAssignable (effectTypeControllers, 1)) << "controllers drive modifiers";

    // On block 112's first page, any mixer control for id 20 must use modifier id 255.
    auto* delayMain = variantOf (112).pages[0];
    for (auto* c : delayMain->mixerControls)
        EXPECT_TRUE (c->paramId != 20 || c->modifierParamId == 255) << "the bypass mode edits the bypass modifier";
}
} // namespace
} // namespace zr4
