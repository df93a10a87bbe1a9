#pragma once

#include "app/ShellTestSupport.h"
#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "panels/EffectEditorContent.h"
#include "widgets/QAVEffectParam.h"

#include <gtest/gtest.h>

namespace zr4::test
{
//==============================================================================
/**
    The effect editor inside the main window, connected to the virtual unit, with the shipped page layouts and
    control records and auto-pause off. The unit's definitions come from the cache seeded for the run.
*/
class EditorPanel : public ShellTest
{
protected:
    static constexpr std::uint16_t delay = 112; // in the grid of the unit's first preset

    EditorPanel()
        : ShellTest (true)
    {
        settings->checkAutoPauseOnResync = false;
    }

    EffectEditorContent& editor() { return *content->getEffectEditor(); }

    /** No request runs and the last one's code has been broadcast. */
    bool settled() { return isIdle() && ! presets->isNotificationPending(); }

    /** Connected, and the preset the unit reported after "Initialization" loaded. */
    void connectAndSettle()
    {
        connect();
        ASSERT_TRUE (tickUntil ([this] { return codes.contains (19) && settled(); }));
    }

    /** Shows the block, then ticks until its values have arrived and its page is built. */
    void show (std::uint16_t blockId)
    {
        codes.clear();
        editor().showEffect (blockId, false);
        ASSERT_TRUE (tickUntil ([this] { return codes.contains (61) && settled(); }));
    }

    void settle()
    {
        ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    }

    /** Ticks until the editor's own messages have been answered and taken from its queue. */
    void settleDirectMessages()
    {
        for (int i = 0; i < 100 && editor().getDirectMessages().size() > 0; ++i)
        {
            const auto* front = editor().getDirectMessages().front();
            ASSERT_TRUE (waitUntil ([front] { return front->getState() != 0; }));
            tick();
        }
        ASSERT_EQ (editor().getDirectMessages().size(), 0);
    }

    /** What the user did to a widget, delivered as its change message delivers it. */
    void act (QAVEffectParam& widget, int code)
    {
        widget.setEventCode (code);
        editor().changeListenerCallback (&widget);
    }

    /** The unit's log since it was last cleared, one description per message ("PARAM_SET 112 2 1000 1"). */
    juce::StringArray received() const
    {
        juce::StringArray out;
        for (const auto& entry : unit->getLog())
            out.add (entry.describe());
        return out;
    }

    /** The messages of one function code the unit received, as their numeric fields. */
    std::vector<std::vector<std::int64_t>> receivedFields (int functionCode) const
    {
        std::vector<std::vector<std::int64_t>> out;
        for (const auto& entry : unit->getLog())
            if (entry.functionCode == functionCode)
                out.push_back (entry.fields);
        return out;
    }

    template <typename Widget>
    Widget* pageWidget (std::uint16_t paramId)
    {
        return dynamic_cast<Widget*> (editor().findPageWidget (paramId));
    }

    /** The value the model holds for the block's parameter on the side the unit uses. */
    ParamValueEntry modelValue (std::uint16_t blockId, int paramId)
    {
        int side = 0;
        presets->getBlockXYSelection (blockId, side);
        ParamValueEntry value;
        EXPECT_TRUE (effects->getParamValue (blockId, paramId, side, value)) << blockId << "/" << paramId;
        return value;
    }
};

/** A parameter widget whose values a test sets: what a knob or a switch would report. */
struct TestWidget : public QAVEffectParam
{
    explicit TestWidget (std::uint16_t block = 0, std::uint16_t param = 0xffff)
    {
        blockId = block;
        paramId = param;
    }

    int getDeviceValue() override { return deviceValue; }
    float getFloatValue() override { return floatValue; }
    std::int16_t getAuxValue() override { return auxValue; }
    void updateFromDevice (std::uint16_t raw, std::uint16_t position, const juce::String& text) override
    {
        shownRaw = raw;
        shownPosition = position;
        shownText = text;
    }

    int deviceValue = 0;
    float floatValue = 0.0f;
    std::int16_t auxValue = 0;
    int shownRaw = -1, shownPosition = -1;
    juce::String shownText;
};
} // namespace zr4::test
