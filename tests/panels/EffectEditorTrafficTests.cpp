// The effect editor's parameter traffic: widget events to requests, pending values, the broadcasts it decodes,
// its direct messages, and what code 65 does.

#include "link/ProtocolTables.h"
#include "panels/DirectMessageQueue.h"
#include "panels/EditorDirectMessages.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/PendingParamValues.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/ParamControlUtilities.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"

#include <cstring>

namespace zr4::test
{
namespace
{
std::int64_t bitsOf (float value)
{
    std::uint32_t word = 0;
    std::memcpy (&word, &value, sizeof (word));
    return word;
}

//==============================================================================
TEST (PendingParamValues, KeepTheNewestOfEachParameterInTheOrderMade)
{
    using Value = PendingParamValues::Value;
    PendingParamValues pending;
    pending.park (112, 2, 100);
    pending.park (112, 20, 1);  // a toggle clicked meanwhile
    pending.park (112, 5, 7);   // a second knob
    pending.park (112, 2, 300); // the first knob again: replaces its value, goes to the back
    pending.park (112, 5, 9);

    EXPECT_EQ (pending.getValues(), (std::vector<Value>{ { 112, 20, 1 }, { 112, 2, 300 }, { 112, 5, 9 } }));
    EXPECT_TRUE (pending.contains (112, 2));
    EXPECT_FALSE (pending.contains (113, 2)) << "values belong to a block";

    EXPECT_TRUE (pending.drop (112, 2));
    EXPECT_FALSE (pending.drop (112, 2));

    Value oldest;
    ASSERT_TRUE (pending.takeOldest (oldest));
    EXPECT_EQ (oldest, (Value{ 112, 20, 1 }));
    ASSERT_TRUE (pending.takeOldest (oldest));
    EXPECT_EQ (oldest, (Value{ 112, 5, 9 }));
    EXPECT_FALSE (pending.takeOldest (oldest));
    EXPECT_TRUE (pending.isEmpty());
}

TEST (DirectMessageQueue, ATimedOutMessageIsReportedOnlyWhenItsFlagsAskAndFreedUnlessKept)
{
    using Q = DirectMessageQueue;
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    // Its output closed, the transport settles every message at once as timed out and holds none of them.
    Z5MidiProcessing transport (VirtualMidiDevice::getDeviceLayer());
    ASSERT_FALSE (transport.isOutputOpen());

    struct Case
    {
        const char* what;
        std::uint32_t flags;
        bool reported, kept;
    };
    const Case cases[] = {
        { "no flags", 0, false, false },
        { "the report asked for", Q::reportTimeOut, true, false },
        { "kept by its owner", Q::keptByOwner, false, true },
        { "reported and kept", Q::reportTimeOut | Q::keptByOwner, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Q queue (&transport);
        auto request = std::make_unique<SysExRequest>();
        buildLooperStateMessage (request->requestMessage, 1);
        request->ownerFlags = c.flags;
        auto* sent = request.get();
        ASSERT_TRUE (queue.send (std::move (request)));
        ASSERT_EQ (queue.size(), 1);
        ASSERT_EQ (sent->getState(), 2);

        const auto promptsBefore = prompts.getPrompts().size();
        int completed = 0, reportsBuilt = 0;
        queue.checkFront ([&completed] (const SysExRequest&) { ++completed; },
                          [&reportsBuilt] (const SysExRequest& r)
                          {
                              ++reportsBuilt;
                              return EditorDirectMessages::timeOutText (r);
                          });

        EXPECT_EQ (completed, 0);
        EXPECT_EQ (reportsBuilt, 1) << "the text is built whether shown or not";
        EXPECT_EQ (queue.size(), 0);
        ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + (c.reported ? 1u : 0u));
        if (c.reported)
        {
            const auto& shown = prompts.getPrompts().back();
            EXPECT_EQ (shown.icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (shown.title,
                       "EffectEditorContent: Message timed out for opCode: SYSEX_LOOPER_STATE. Recvd 0, expected 1");
            EXPECT_TRUE (shown.message.isEmpty());
        }

        // A kept message is its owner's again, marked settled. One not kept was freed by the queue: it is not
        // touched here, and were it not freed the leak check of a sanitizer build would fail this test.
        if (c.kept)
        {
            const std::unique_ptr<SysExRequest> owned (sent);
            EXPECT_EQ (owned->ownerFlags, c.flags | Q::settledFlag);
        }
    }

    // Without a transport nothing is sent, and the message is freed at once.
    Q queue (nullptr);
    EXPECT_FALSE (queue.send (std::make_unique<SysExRequest>()));
    EXPECT_EQ (queue.size(), 0);
}

//==============================================================================
class EditorTraffic : public EditorPanel
{
protected:
    void SetUp() override
    {
        connectAndSettle();
        show (delay);
        unit->clearLog();
    }

    /** Parameter sets the unit received: block, parameter, value, mode. */
    std::vector<std::vector<std::int64_t>> paramSets() const { return receivedFields (SYSEX_PARAM_SET); }

    /** With the unit answering after 5 ms of the test's clock: one tick, nothing waited for. */
    void tickOnce() { window->timerCallback(); }

    /** Ticks, letting the unit's clock run 6 ms for each answer, until the condition holds (default: idle). */
    void answerSlowly (const std::function<bool()>& done = {})
    {
        const auto finished = [&] { return done ? done() : isIdle() && ! presets->isNotificationPending(); };
        for (int i = 0; i < 400 && ! finished(); ++i)
        {
            const int received = unit->getNumReceived();
            tickOnce();
            if (auto* request = presets->getOutstandingRequest(); request != nullptr && request->getState() == 0)
            {
                ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() > received || request->getState() != 0; }));
                clock.advance (6);
                ASSERT_TRUE (waitUntil ([request] { return request->getState() != 0; }));
            }
        }
        ASSERT_TRUE (finished());
    }

    /** Every parameter id the unit was sent stays within 14 bits. */
    void expectNoOwnIdsSent() const
    {
        for (const auto& entry : unit->getLog())
        {
            std::vector<std::int64_t> ids;
            if (entry.functionCode == SYSEX_PARAM_SET || entry.functionCode == SYSEX_SET_PARAM_DIRECT)
                ids.push_back (entry.fields[1]);
            if (entry.functionCode == SYSEX_BROADCAST_KNOB)
                ids.assign (entry.fields.begin() + 1, entry.fields.end());
            for (auto id : ids)
                EXPECT_LT (id, 0x4000) << entry.describe();
        }
    }
};

TEST_F (EditorTraffic, EventsBecomeTheirRequests)
{
    const int channel = settings->midiChannel;

    // A switch bound to a controller sends a control change on the unit's channel, and no parameter.
    TestWidget cc (delay, 9);
    cc.sendsControlChange = true;
    cc.controlChangeNumber = 80;
    for (int on : { 1, 0 })
    {
        cc.deviceValue = on;
        act (cc, 2);
        settleDirectMessages();
    }
    juce::StringArray controlChanges;
    controlChanges.add ("CC " + juce::String (channel) + " 80 127");
    controlChanges.add ("CC " + juce::String (channel) + " 80 0");
    ASSERT_TRUE (waitUntil ([&] { return received().size() >= controlChanges.size(); }))
        << "the unit never took the control changes";
    EXPECT_EQ (received(), controlChanges);

    // Steps and the double click become "Set Param" modes; a typed value goes to "Set Param Direct".
    struct Row
    {
        const char* what;
        int code;
        std::vector<std::int64_t> expected;
    };
    const Row rows[] = {
        { "step up", 5, { delay, 2, 0, 3 } },      { "step up, other size", 6, { delay, 2, 0, 5 } },
        { "step down", 7, { delay, 2, 0, 4 } },    { "step down, other size", 8, { delay, 2, 0, 6 } },
        { "double click", 9, { delay, 2, 0, 2 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        unit->clearLog();
        TestWidget w (delay, 2);
        act (w, row.code);
        settle();
        ASSERT_EQ (paramSets().size(), 1u);
        EXPECT_EQ (paramSets()[0], row.expected);
    }

    // 10.5 typed over the labels 0, 5, 10, 20 is the index of 10.
    ParamInfoRecord info;
    info.blockId = delay;
    info.paramId = 10;
    info.words[0] = 0x10;
    effects->storeParamInfo (info);
    effects->storeParamStrings (delay, 10, { "0", "5", "10", "20" });
    unit->clearLog();
    TestWidget typed (delay, 10);
    typed.floatValue = 10.5f;
    act (typed, 10);
    settle();
    EXPECT_EQ (receivedFields (SYSEX_SET_PARAM_DIRECT),
               (std::vector<std::vector<std::int64_t>>{ { delay, 10, bitsOf (2.0f) } }));

    // The editor's own ids never reach the unit, whatever the event.
    unit->clearLog();
    TestWidget own (delay, EffectEditorContent::ownValueParam);
    own.deviceValue = 3;
    own.floatValue = 3.0f;
    for (int code : { 2, 4, 5, 9, 10 })
    {
        act (own, code);
        settle();
    }
    EXPECT_TRUE (paramSets().empty());
    EXPECT_TRUE (receivedFields (SYSEX_SET_PARAM_DIRECT).empty());
    expectNoOwnIdsSent();
}

TEST_F (EditorTraffic, ADoubleClickOnTheLayoutPageSetsTheItemsDefault)
{
    // The two MIDI channels start at channel 1; every other layout item, the "Off" ones among them, at 0.
    struct Row
    {
        const char* what;
        std::uint16_t item;
        std::int64_t value;
    };
    const Row rows[] = {
        { "program change channel", 12, 1 }, { "control change channel", 17, 1 }, { "program change", 11, 0 },
        { "control change number", 16, 0 },  { "bypass placement", 13, 0 },
    };

    std::int16_t preset = 0, scene = 0;
    ASSERT_TRUE (presets->getCurrentPresetAndScene (preset, scene));
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        unit->clearLog();
        TestWidget w (layoutPageBlockId, row.item);
        act (w, 9);
        settle();
        EXPECT_EQ (receivedFields (SYSEX_LAYOUT_SET),
                   (std::vector<std::vector<std::int64_t>>{ { 1, scene, row.item, row.value } }));
    }
}

TEST_F (EditorTraffic, TheGlobalMixSwitchSetsItsOwnParameter)
{
    auto* mix = pageWidget<QAVRotaryKnob> ((std::uint16_t) mixParamId (delay));
    ASSERT_NE (mix, nullptr);
    ASSERT_NE (mix->getGlobalMixButton(), nullptr);
    mix->getGlobalMixButton()->setToggleState (true, juce::dontSendNotification);
    act (*mix, 11);
    settle();
    ASSERT_EQ (paramSets().size(), 1u);
    EXPECT_EQ (paramSets()[0], (std::vector<std::int64_t>{ delay, (std::int64_t) globalMixParamId (delay),
                                                           (std::int64_t) mix->getAuxValue(), 1 }));
}

// The Synth's stepped parameters take only the values of their steps: k x 65534 / (maximum - minimum).
TEST_F (EditorTraffic, SynthSteppedValuesAreQuantised)
{
    unit->changePresetAtUnit (7); // "SYNTH PAD"
    ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (19); }));
    settle();
    constexpr std::uint16_t synth = 144;
    ASSERT_TRUE (presets->getGridCells().contains (synth));

    struct Row
    {
        float minimum, maximum;
        int value;
        std::int64_t sent;
    };
    const Row rows[] = {
        { 0, 4, 65534, 65534 }, { 0, 4, 20000, 16383 }, { 0, 4, 40000, 32767 },
        { 0, 4, 50000, 49150 }, { 0, 4, 10000, 0 },     { 2, 2, 12345, 12345 }, // no range: as it is
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        unit->clearLog();
        TestWidget w (synth, 14);
        w.displayMin = row.minimum;
        w.displayMax = row.maximum;
        w.deviceValue = row.value;
        act (w, 4);
        settle();
        ASSERT_EQ (paramSets().size(), 1u);
        EXPECT_EQ (paramSets()[0][2], row.sent);
    }

    // A step of these parameters is always the fine one.
    unit->clearLog();
    TestWidget w (synth, 3);
    act (w, 6);
    settle();
    ASSERT_EQ (paramSets().size(), 1u);
    EXPECT_EQ (paramSets()[0][3], 3);
}

// A knob turned fast while the unit answers slowly: the first value goes out, later ones wait, and only the
// newest of each parameter follows, one per answer, oldest first.
TEST_F (EditorTraffic, FastEditsSendTheFirstAndTheLastValueOfEachControl)
{
    unit->setLatency (5);
    TestWidget knob (delay, 2);
    for (int value : { 1000, 2000, 3000 })
    {
        knob.deviceValue = value;
        act (knob, 4);
    }
    tickOnce(); // the first value leaves
    for (int value : { 4000, 5000 })
    {
        knob.deviceValue = value;
        act (knob, 4);
    }
    answerSlowly();

    std::vector<std::vector<std::int64_t>> expected{ { delay, 2, 1000, 1 }, { delay, 2, 5000, 1 } };
    EXPECT_EQ (paramSets(), expected);

    // A knob in flight, then a toggle clicked and a second knob turned: each reaches the unit with its last value.
    unit->clearLog();
    TestWidget toggle (delay, 9);
    TestWidget second (delay, 4);
    knob.deviceValue = 100;
    act (knob, 4);
    tickOnce();
    toggle.deviceValue = 1;
    act (toggle, 2);
    for (int value : { 7000, 8000 })
    {
        second.deviceValue = value;
        act (second, 4);
    }
    knob.deviceValue = 200;
    act (knob, 4);
    EXPECT_EQ (editor().getPendingValues().getValues().size(), 3u);
    answerSlowly();

    // Between them the value that follows Feedback (4) is read again: a set with mode 0.
    std::vector<std::vector<std::int64_t>> sets;
    for (const auto& set : paramSets())
        if (set[3] == 1)
            sets.push_back (set);
    expected = { { delay, 2, 100, 1 }, { delay, 9, 1, 1 }, { delay, 4, 8000, 1 }, { delay, 2, 200, 1 } };
    EXPECT_EQ (sets, expected);
    EXPECT_TRUE (editor().getPendingValues().isEmpty());
}

// The answer for a value while a newer one waits: the page's knob shows the answer's text but keeps its place
// (the user is still turning it), and the newer value leaves at once.
TEST_F (EditorTraffic, AnswerWithANewerValueWaitingKeepsTheKnobInPlace)
{
    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    const auto angle = time->getAngle();

    unit->setLatency (5);
    TestWidget knob (delay, 2);
    knob.deviceValue = 65000;
    act (knob, 4);
    tickOnce();
    knob.deviceValue = 64000;
    act (knob, 4);

    answerSlowly ([this] { return lastCode == 65; });
    EXPECT_EQ (time->getAngle(), angle) << "no jump while the newer value waits";
    EXPECT_EQ (time->getReadout()->getText(), presets->getLastParamValue().text);
    EXPECT_FALSE (time->holdPosition);
    EXPECT_TRUE (editor().getPendingValues().isEmpty()) << "the newer value went out";

    answerSlowly();
    EXPECT_NE (time->getAngle(), angle) << "the last answer moves it";
    ASSERT_EQ (paramSets().size(), 2u);
    EXPECT_EQ (paramSets()[1][2], 64000);
}

TEST_F (EditorTraffic, ChoosingAnotherBlockDropsThePendingValues)
{
    TestWidget knob (delay, 2);
    knob.deviceValue = 1000;
    act (knob, 4);
    knob.deviceValue = 2000;
    act (knob, 4);
    ASSERT_FALSE (editor().getPendingValues().isEmpty());
    editor().showEffect (110, false);
    EXPECT_TRUE (editor().getPendingValues().isEmpty());
    settle();
    ASSERT_EQ (paramSets().size(), 1u);
}

//==============================================================================
// Delay parameter 1 (its type) rebuilds the pages and reads every value again; parameter 3 reads again the values
// that follow it and have a widget on the page (4 has, 6 has not).
TEST_F (EditorTraffic, DelayTypeRebuildsAndRatioReadsItsDependents)
{
    // Held weakly: a new widget may well be given the old one's address, so addresses prove nothing.
    juce::Component::SafePointer<juce::Component> before (
        ParamControlUtilities::componentOf (editor().findPageWidget (2)));
    ASSERT_NE (before.getComponent(), nullptr);
    TestWidget type (delay, 1);
    type.deviceValue = 1;
    act (type, 2);
    settle();
    EXPECT_EQ (receivedFields (SYSEX_PARAM_DUMP).size(), 1u) << received().joinIntoString ("\n");
    EXPECT_EQ (before.getComponent(), nullptr) << "the page was built again: its widgets are new";
    EXPECT_NE (editor().findPageWidget (2), nullptr);
    ASSERT_NE (editor().getHighlightedWidget(), nullptr);
    EXPECT_EQ (editor().getHighlightedWidget()->paramId, 1);

    unit->clearLog();
    ASSERT_NE (editor().findPageWidget (4), nullptr);
    ASSERT_EQ (editor().findPageWidget (6), nullptr);
    TestWidget ratio (delay, 3);
    ratio.deviceValue = 20000;
    act (ratio, 4);
    settle();

    const auto sets = paramSets();
    ASSERT_EQ (sets.size(), 2u) << received().joinIntoString ("\n");
    EXPECT_EQ (sets[0], (std::vector<std::int64_t>{ delay, 3, 20000, 1 }));
    EXPECT_EQ (sets[1], (std::vector<std::int64_t>{ delay, 4, 0, 0 })) << "a read of the dependent";
    EXPECT_TRUE (receivedFields (SYSEX_PARAM_DUMP).empty());
    EXPECT_TRUE (editor().getPageRefreshList().isEmpty()) << "code 63 showed it";
}

//==============================================================================
/** The broadcasts the unit sends while the editor watches, decoded onto the page. */
TEST_F (EditorTraffic, KnobBroadcastsAreDecodedByTheKindOfWidget)
{
    auto* hold = pageWidget<QAVToggleButton> (27);
    ASSERT_NE (hold, nullptr);

    // A drop-down of three choices: the position steps are 42 wide.
    auto* dropDown = pageWidget<DropDownLargeList> (0);
    ASSERT_NE (dropDown, nullptr);
    dropDown->setItems ({ "1", "2", "3" }, { "A", "B", "C" }, { 0, 1, 2 }, {}, 0);

    struct Row
    {
        std::uint16_t paramId;
        std::uint8_t position;
        int raw;
    };
    const Row rows[] = {
        { 27, 62, 0 }, { 27, 63, 1 }, { 0, 127, 2 }, { 0, 84, 2 }, { 0, 41, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.paramId) + " at " + juce::String (row.position));
        BroadcastKnobRecord record;
        record.count = 1;
        record.ids[0] = row.paramId;
        record.values[0] = row.position;
        editor().applyKnobBroadcast (record);

        const auto value = modelValue (delay, row.paramId);
        EXPECT_EQ ((int) value.value, row.raw);
        EXPECT_EQ ((int) value.field3, row.position);
        if (row.paramId == 27)
        {
            EXPECT_EQ (hold->getToggleState(), row.raw == 1);
        }
        else
        {
            EXPECT_EQ (dropDown->getDeviceValue(), row.raw);
        }
    }

    // A parameter without a widget on the page still takes the position.
    BroadcastKnobRecord record;
    record.count = 1;
    record.ids[0] = 6;
    record.values[0] = 99;
    editor().applyKnobBroadcast (record);
    EXPECT_EQ (modelValue (delay, 6).field3, 99);
}

TEST_F (EditorTraffic, LooperStateBitsAreStoredAsTheirWeights)
{
    effects->clearEffectStates();
    editor().setLooperView (true);
    editor().applyLooperState ({ 0x41, 77 });

    const std::pair<int, int> expected[] = { { 16, 1 },  { 17, 0 },
                                             { 18, 0 },  { 19, 0 },
                                             { 21, 0 },  { 22, 0 },
                                             { 20, 64 }, { EffectEditorContent::ownValueParam, 77 } };
    for (const auto& [paramId, raw] : expected)
    {
        SCOPED_TRACE (paramId);
        EXPECT_EQ ((int) modelValue (looperBlockId, paramId).value, raw);
    }
    EXPECT_TRUE (effects->findEffectState (looperBlockId)->xStale) << "the block's own values are still to be read";

    editor().setLooperView (false);
    editor().applyLooperState ({ 0x02, 5 });
    EXPECT_EQ (modelValue (looperBlockId, 17).value, 0) << "ignored with the view off";
}

// Deleted while the unit has not yet answered a message of its own, the editor hands it to the transport, which
// frees it once settled (the sanitizers watch this).
TEST_F (EditorTraffic, AMessageInFlightOutlivesTheEditor)
{
    unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, SYSEX_LOOPER_STATE, 1));
    editor().setLooperView (true);
    ASSERT_EQ (editor().getDirectMessages().size(), 1);
    ASSERT_TRUE (waitUntil ([this] { return unit->getNumReceived() > 0; }));

    window.reset(); // the editor goes first, as at quit
    EXPECT_EQ (midi->getNumAdoptedRequests(), 1);
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    EXPECT_TRUE (waitUntil ([this] { return midi->getNumAdoptedRequests() == 0; }));
}
} // namespace
} // namespace zr4::test
