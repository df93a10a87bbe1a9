#pragma once

#include "engine/EngineTestSupport.h"
#include "model/EditorControl.h"
#include "model/GlobalConfiguration.h"
#include "model/LayoutNameTables.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4EffectLayoutManager.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "widgets/ParamControlUtilities.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zr4::test
{
//==============================================================================
/**
    Parameter pages as the program builds them: the shipped skin's control records and the shipped page layouts
    (both loaded once for the suite), the request engine connected to the virtual unit, the parameter
    definitions the unit reports for the parameters a test names, and settings of the test's own.
*/
class ParamControlTest : public EngineTest
{
public:
    static void SetUpTestSuite()
    {
        skin = std::make_unique<SkinManager>();
        ASSERT_TRUE (BuiltInSkin::load (*skin).wasOk());
        controls = std::make_unique<Zr4ControlManager>();
        controls->load (skin.get());

        document = juce::parseXML (juce::File (ZR4_BLOCK_LAYOUT_FILE));
        ASSERT_NE (document, nullptr);
        layouts = std::make_unique<Zr4EffectLayoutManager>();
        addLayoutNameTables (*layouts);
        layouts->loadLayouts (*document);
    }

    static void TearDownTestSuite()
    {
        layouts.reset();
        document.reset();
        controls.reset();
        skin.reset();
    }

protected:
    void SetUp() override { connect(); }

    ~ParamControlTest() override
    {
        stop(); // the transport lets go of the requests before they are deleted
        requests.clear();
    }

    ParamControlUtilities::Services services()
    {
        return { engine.get(), effects.get(), layouts.get(), controls.get(), &settings };
    }

    /** Asks the unit for the definition and the value labels of each parameter, as the start-up walk does. */
    void learn (std::uint16_t blockId, std::initializer_list<int> paramIds)
    {
        for (auto paramId : paramIds)
            for (auto* request :
                 { engine->requestParamInfo (blockId, paramId), engine->requestParamStrings (blockId, paramId) })
            {
                ASSERT_NE (request, nullptr);
                requests.emplace_back (request);
                ASSERT_TRUE (waitUntil (
                    [&]
                    {
                        engine->processReplies();
                        return engine->getNumQueuedRequests() == 0;
                    }));
            }
    }

    /** Makes the factory preset current, as a preset change at the unit does, and reads the block's values as
        the effect editor does when the block is selected. */
    void recall (int program, std::uint16_t blockId)
    {
        unit->changePresetAtUnit (program);
        int bank = -1, number = -1;
        ASSERT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, number); }));
        ASSERT_TRUE (engine->setCurrentPreset (bank, number));
        ASSERT_TRUE (runToEnd (NamedRequest::loadPreset));
        ASSERT_TRUE (engine->queryEffectAllParams (blockId, true));
        ASSERT_TRUE (runToEnd (NamedRequest::queryEffectAllParams));
    }

    /** The value the model holds for the block's parameter on its X side. */
    ParamValueEntry valueOf (std::uint16_t blockId, int paramId) const
    {
        ParamValueEntry entry;
        EXPECT_TRUE (effects->getParamValue (blockId, paramId, 0, entry)) << blockId << "/" << paramId;
        return entry;
    }

    static std::unique_ptr<EditorControl> controlOf (int type, std::uint16_t paramId, const juce::String& name = "Ctl")
    {
        auto control = std::make_unique<EditorControl>();
        control->controlType = type;
        control->hasParam = true;
        control->paramId = paramId;
        control->name = name;
        control->labelStyle = EditorControl::labelAbove;
        return control;
    }

    /** A drop-down's value choices as the builder fills them. */
    struct Listed
    {
        bool result;
        juce::StringArray numbers, labels;
        juce::Array<std::uint16_t> values;
    };

    static Listed listFor (ParamControlUtilities& builder, std::uint16_t blockId, std::uint16_t paramId)
    {
        Listed out;
        juce::Array<std::uint8_t> flags;
        out.result = builder.fillValueChoices (blockId, paramId, out.numbers, out.labels, out.values, flags);
        EXPECT_TRUE (flags.isEmpty());
        EXPECT_EQ (out.numbers.size(), out.labels.size());
        EXPECT_EQ (out.values.size(), out.labels.size());
        return out;
    }

    static juce::Array<std::uint16_t> range (int from, int to)
    {
        juce::Array<std::uint16_t> values;
        for (int v = from; v <= to; ++v)
            values.add ((std::uint16_t) v);
        return values;
    }

    static inline std::unique_ptr<SkinManager> skin;
    static inline std::unique_ptr<Zr4ControlManager> controls;
    static inline std::unique_ptr<juce::XmlElement> document;
    static inline std::unique_ptr<Zr4EffectLayoutManager> layouts;

    TemporaryStorage storage;
    GlobalConfiguration settings{ "ZR4 MIDI", "ZR4 MIDI" };
    std::vector<std::unique_ptr<SysExRequest>> requests;
};
} // namespace zr4::test
