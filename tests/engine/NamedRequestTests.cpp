/*
 * Checks that every named request of the engine, whether begun through its public call or by
 * starting its state machine directly, sends the expected run of messages to the virtual unit,
 * ends in the done state, and reports its start code once and its done code last. Each row of a
 * table gives a prepare step, run after connecting and before the log is cleared, a start step,
 * and a function that builds the expected lines after the run, since some rows depend on state
 * gathered while preparing (a stored dump, the scene or block clipboard). Expected lines come from
 * helpers that build scene queries, decode dumps into log lines and retarget a dump at the edit
 * buffer. Lines are compared token by token with "*" as a wildcard, and a final pass requires
 * every named request index to have at least one row.
 */
#include "engine/EngineTestSupport.h"
#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExMessageStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zr4
{
namespace
{
using namespace test;

/** Lines match when each token is equal or the expected token is "*". */
bool sameMessages (const juce::StringArray& got, const juce::StringArray& expected)
{
    // A different number of lines fails at once, so a missing or extra message is reported as a
    // mismatch and neither array is indexed past its end.
    if (got.size() != expected.size())
        return false;

    for (int i = 0; i < got.size(); ++i)
    {
        // Double quotes act as quote characters, so a quoted name with a space, such as the preset
        // name "CLEAN CHORUS", stays a single token on both sides.
        const auto a = juce::StringArray::fromTokens (got[i], " ", "\"");
        const auto b = juce::StringArray::fromTokens (expected[i], " ", "\"");
        if (a.size() != b.size())
            return false;

        // Only the expected side can hold the wildcard: "PARAM_SET 112 * * 1" matches "PARAM_SET
        // 112 7 300 1" but not "PARAM_SET 112 7 300 0".
        for (int t = 0; t < a.size(); ++t)
            if (b[t] != "*" && a[t] != b[t])
                return false;
    }

    return true;
}

// Returns the line repeated count times; a count of zero or less gives an empty array.
juce::StringArray times (int count, const juce::String& line)
{
    juce::StringArray out;
    for (int i = 0; i < count; ++i)
        out.add (line);

    return out;
}

// Concatenates the parts in the order given, keeping duplicates, so expected runs can be assembled
// from reusable pieces.
juce::StringArray join (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray out;
    for (const auto& part : parts)
        out.addArray (part);

    return out;
}

// Renders the float's raw bit pattern as an unsigned decimal, the form the direct-set rows expect
// in the log; 0.5f has the bits 0x3F000000 and gives "1056964608".
juce::String bits (float value)
{
    // Copying the bytes with memcpy reads the float's bits without casting the pointer.
    std::uint32_t word = 0;
    std::memcpy (&word, &value, sizeof (word));
    // Widening to 64 bits keeps patterns at or above 2^31, such as those of negative floats, from
    // printing as negative numbers.
    return juce::String ((juce::int64) word);
}

/** The six scene parameters of the scene, as queries. */
juce::StringArray sceneQueries (int scene)
{
    // Order is block 140 and 173 at the scene number, then block 141 at the scene plus 74, 82, 92
    // and 100; scene 1 gives parameters 1, 1, 75, 83, 93 and 101. scenePaste and the swap row rely
    // on this same order.
    return {
        "PARAM_SET 140 " + juce::String (scene) + " 0 0",      "PARAM_SET 173 " + juce::String (scene) + " 0 0",
        "PARAM_SET 141 " + juce::String (scene + 74) + " 0 0", "PARAM_SET 141 " + juce::String (scene + 82) + " 0 0",
        "PARAM_SET 141 " + juce::String (scene + 92) + " 0 0", "PARAM_SET 141 " + juce::String (scene + 100) + " 0 0"
    };
}

/** The messages of a blob as the unit logs them. */
juce::StringArray describeBlob (const juce::MemoryBlock& blob)
{
    // The stream splits the blob into single SysEx messages so each can be decoded on its own.
    SysExMessageStream stream;
    stream.setBlob (blob.getData(), blob.getSize(), -2);

    juce::StringArray out;
    // The block is reset after each message so the next one is read into an empty block; the loop
    // ends when nextMessage returns false.
    for (juce::MemoryBlock message; stream.nextMessage (message); message.reset())
        out.add (
            VirtualUnitLogEntry::decode (juce::MidiMessage (message.getData(), (int) message.getSize())).describe());

    return out;
}

/** The edit buffer's dump, retargeted at the edit buffer as a paste sends it. */
juce::MemoryBlock asEditBufferPaste (juce::MemoryBlock dump)
{
    // The dump is modified through its own buffer; the caller's copy is untouched because the
    // block is taken by value.
    auto* bytes = static_cast<std::uint8_t*> (dump.getData());
    // The first 0xF7 byte ends the first SysEx message of the dump, the patch start that carries
    // the bank and program.
    const auto* end = static_cast<const std::uint8_t*> (std::memchr (bytes, 0xf7, dump.getSize()));
    // The length adds one so the closing 0xF7 byte is part of the message handed to the parser.
    const juce::MidiMessage start (bytes, (int) (end - bytes) + 1);

    PresetDumpHeader header;
    parsePatchStart (start, header);
    // Bank and program 127 address the edit buffer, the same pair the snapshot row expects as
    // "PATCH_DUMP 127 127".
    header.bank = header.program = 127;

    juce::MidiMessage rebuilt;
    buildPatchStartMessage (rebuilt, header);
    // Writes the rebuilt header over the old one in place; the messages after it are left as the
    // unit dumped them.
    std::memcpy (bytes, rebuilt.getRawData(), (size_t) rebuilt.getRawDataSize());
    return dump;
}

// Shared opening of the load and resync runs; the scene queries for scene 0 and loadPresetTail
// follow it in both.
const juce::StringArray loadPresetMessages{ "QUERY_STATES",        "GET_GRID",   "CPU_LOAD",
                                            "GET_FLAGS",           "QUERY_NAME", "BPM",
                                            "PARAM_SET 141 33 0 0" };
const juce::StringArray loadPresetTail{ "GET_MODIFIER_INFO 127", "LAYOUT_SET 0 0 127 0", "FSGRID 0 0" };

// The current preset of a fresh unit is preset 0 ("CLEAN CHORUS"): Compressor 1 (100), Chorus 1 (116), Delay 1
// (112) and Reverb 1 (110) along the top row, every block on its X side, the chorus depth (parameter 4)
// driven by the first modifier. Block 112 is the block most rows work on.
TEST_F (EngineTest, EveryNamedRequestSendsWhatItsStepsGiveAndEndsWithItsDoneCode)
{
    // One case of the table; several rows may share a request when the same machine serves
    // different entry points.
    struct Row
    {
        const char* what;
        NamedRequest request;
        std::function<void()> prepare; // after start-up, before the log is cleared
        // Returns whether the request was accepted; a false return fails the row before anything
        // is run.
        std::function<bool()> start;
        // Called only after the run, so rows can read clipboards and stored dumps that prepare or
        // the run filled in.
        std::function<juce::StringArray()> expected;
    };

    // Builds a start step that skips the engine's public call: it starts the named machine itself
    // and lets fill set its fields after start(), for requests with no entry point of their own.
    const auto direct = [this] (NamedRequest request, const std::function<void (PresetStateMachine&)>& fill)
    {
        return [this, request, fill]
        {
            auto& m = engine->getMachine (request);
            // A machine that is already running is left alone and the row fails through its start
            // assertion.
            if (m.running != 0)
                return false;

            m.start();
            fill (m);
            return true;
        };
    };

    // fixed wraps a constant list as an expected step; none is the prepare step for rows that need
    // no setup.
    const auto fixed = [] (juce::StringArray lines) { return [lines] { return lines; }; };
    const auto none = [] {};
    // Number of parameters of block 112, the length of every pasted-parameter run in the X/Y rows.
    const int delayParams = expectedParamCount (112);
    // Filled by fetchPreset and read by reference in the paste and store rows; each row that
    // prepares with fetchPreset refills it.
    juce::MemoryBlock storedPreset;

    // A preset to paste: preset 5 as the unit dumps it.
    const auto fetchPreset = [this, &storedPreset]
    {
        // Exports preset 5 of bank 0 as data and runs the request to the end so the engine holds
        // its dump before the row starts.
        ASSERT_TRUE (engine->exportPreset (0, 5, PresetManager::ExportKind::presetData));
        ASSERT_TRUE (runToEnd (NamedRequest::getPresetData));
        storedPreset = engine->getLastPresetDump();
        ASSERT_FALSE (storedPreset.isEmpty());
    };

    const auto readDelay = [this]
    {
        // Reads all parameters of block 112 without the editor page; the row that passes true also
        // expects an EDIT_EFFECT first.
        ASSERT_TRUE (engine->queryEffectAllParams (112, false));
        ASSERT_TRUE (runToEnd (NamedRequest::queryEffectAllParams));
    };

    const auto copyDelayX = [this]
    {
        // Fills the X/Y clipboard from side 0 of block 112 so the paste row has data to write.
        ASSERT_TRUE (engine->copyXYToClipboard (112, 0));
        ASSERT_TRUE (runToEnd (NamedRequest::xyClipboard));
    };

    // The scene clipboard is filled by a direct call with no runToEnd; scenePaste later reads
    // whatever it captured.
    const auto captureScene = [this] { ASSERT_TRUE (engine->captureSceneState (engine->sceneClipboard)); };

    // Scene rows paste what the clipboard holds: each block's side and bypass, then the scene values found.
    const auto scenePaste = [this] (int scene)
    {
        // Read when the expected step runs, so the lines match what captureScene stored for this
        // row.
        const auto& clip = engine->sceneClipboard;
        juce::StringArray out;
        // The side is inverted here: an entry flagged 1 is expected as "XY 112 0 1", any other
        // flag as "XY 112 1 1".
        for (const auto& entry : clip.xyList)
            out.add ("XY " + juce::String (entry.blockId) + (entry.flag == 1 ? " 0 1" : " 1 1"));

        // Bypass entries go out with their flag unchanged, as parameter 255 of the block.
        for (const auto& entry : clip.bypassList)
            out.add ("PARAM_SET " + juce::String (entry.blockId) + " 255 " + juce::String (entry.flag) + " 1");

        // Same block and parameter order as sceneQueries; slot 2 at scene 3 gives "PARAM_SET 141
        // 77 <raw> 1".
        const int params[] = { 0, 0, 74, 82, 92, 100 };
        const int blocks[] = { 140, 173, 141, 141, 141, 141 };
        // Only slots marked present produce a write, so an empty capture yields just the side and
        // bypass lines.
        for (int slot = 0; slot < SceneSnapshot::numValues; ++slot)
            if (clip.values[slot].present == 1)
                out.add ("PARAM_SET " + juce::String (blocks[slot]) + " " + juce::String (params[slot] + scene) + " " +
                         juce::String (clip.values[slot].raw) + " 1");

        return out;
    };

    // Block 112 is the delay on the top row, block 116 the chorus whose parameter 4 has the
    // modifier.
    const Row rows[] = {
        { "bypass a block", NamedRequest::bypassBlock, none, [this] { return engine->bypassBlock (112, true); },
          fixed ({ "PARAM_SET 112 255 1 1", "GET_FLAGS" }) },
        { "bypass every block of the preset, the fixed ones too", NamedRequest::bypassAllBlocks, none,
          [this] { return engine->bypassAllBlocks(); },
          fixed ({ "PARAM_SET 100 255 1 1", "PARAM_SET 116 255 1 1", "PARAM_SET 112 255 1 1", "PARAM_SET 110 255 1 1",
                   "PARAM_SET 139 255 1 1", "PARAM_SET 140 255 1 1", "PARAM_SET 173 255 1 1", "PARAM_SET 141 255 1 1",
                   "GET_FLAGS" }) },
        { "initialize a block, keeping its effect type", NamedRequest::initializeBlock, readDelay,
          [this] { return engine->initializeBlock (112, true); },
          fixed ({ "SET_DEFAULTS 112", "PARAM_SET 112 " + juce::String (typeParamIdForBlock (112)) + " 0 1",
                   "GET_FLAGS", "CPU_LOAD" }) },
        { "query the device version", NamedRequest::queryDeviceVersion, none,
          [this] { return engine->queryDeviceVersion(); }, fixed ({ "WHO_AM_I", "QUERY_VERSION" }) },
        { "initialization", NamedRequest::initialization, none, [this] { return engine->initialize(); },
          fixed ({ "QUERY_NAME_BY_NUM 127 127", "PATCHNUM", "SET_SCENE 127", "GET_MIDI_CHANNEL", "GET_CONFIG 766" }) },
        { "query the current preset number", NamedRequest::queryCurrentPresetNumber, none,
          [this] { return engine->queryCurrentPresetNumber(); }, fixed ({ "PATCHNUM", "SET_SCENE 127" }) },
        { "refresh the configuration", NamedRequest::refreshConfig, none, [this] { return engine->refreshConfig(); },
          fixed ({ "GET_MIDI_CHANNEL", "GET_CONFIG 766" }) },
        { "refresh the preset names", NamedRequest::refreshPresetNames, none,
          [this] { return engine->refreshPresetNames(); }, fixed ({ "QUERY_NAME_BY_NUM 127 127" }) },
        { "load the preset", NamedRequest::loadPreset, none, [this] { return engine->loadPreset(); },
          fixed (join ({ loadPresetMessages, sceneQueries (0), loadPresetTail })) },
        { "resync the preset", NamedRequest::resyncPreset, none, [this] { return engine->resyncPreset(); },
          fixed (join ({ loadPresetMessages, sceneQueries (0), loadPresetTail, { "GET_POSITION" } })) },
        { "change the scene", NamedRequest::changeScene, none, [this] { return engine->changeScene (1); },
          fixed (join ({ { "SET_SCENE 1", "QUERY_STATES" }, sceneQueries (1), { "CPU_LOAD" } })) },
        { "save the preset", NamedRequest::savePreset, none, [this] { return engine->savePreset (0, 5); },
          fixed ({ "SAVE_PATCH 0 5", "GET_FLAGS", "QUERY_NAME" }) },
        { "change the preset", NamedRequest::changePreset, none, [this] { return engine->changePreset (3, true); },
          fixed ({ "RECALL_PATCH 0 3", "GET_FLAGS" }) },
        { "recall a preset", NamedRequest::recallPreset, none, [this] { return engine->recallPreset (0, 3); },
          fixed ({ "RECALL_PATCH 0 3" }) },
        { "rename the preset", NamedRequest::setName, none,
          [this]
          {
              // setPresetName returns nothing, so the row counts it as accepted when the setName
              // machine is running afterwards.
              engine->setPresetName ("LEAD");
              return engine->getMachine (NamedRequest::setName).running != 0;
          },
          fixed ({ "SET_NAME \"LEAD\"", "GET_FLAGS", "QUERY_NAME" }) },
        { "delete a block", NamedRequest::deleteBlock, none, [this] { return engine->deleteBlock (2); },
          fixed ({ "PLACE_EFFECT 0 2", "GET_GRID", "GET_FLAGS", "CPU_LOAD", "GET_MODIFIER_INFO 127", "FSGRID 0 0" }) },
        { "insert a block", NamedRequest::insertBlock, none, [this] { return engine->insertBlockOfType (4, 133); },
          fixed ({ "PLACE_EFFECT 133 4", "GET_GRID", "GET_FLAGS", "QUERY_STATES", "CPU_LOAD", "FSGRID 0 0" }) },
        { "move a block", NamedRequest::moveBlock, none, [this] { return engine->moveBlock (3, moveDown, 1); },
          fixed ({ "MOVE_EFFECT 3 1 3", "GET_GRID", "GET_FLAGS", "QUERY_STATES" }) },
        { "swap two blocks, linking them as before", NamedRequest::blockSwap, none,
          [this] { return engine->swapBlocks (0, 1); },
          fixed ({ "MODIFIER_DUMP 116", "PLACE_EFFECT 100 1", "PLACE_EFFECT 116 0",
                   "MODIFIER 116 15 1 0 65534 0 32767 65534 32767 0 116 4 0 0 0 32767 32767", "CONNECT_EFFECT 0 1 1",
                   "CONNECT_EFFECT 0 1 1", "CONNECT_EFFECT 1 2 1", "GET_MODIFIER_INFO 127", "GET_GRID", "GET_FLAGS",
                   "QUERY_STATES", "CPU_LOAD" }) },
        { "connect two cells", NamedRequest::blockConnect, none,
          [this] {
              // One connection of cells 1 and 6 becomes one "CONNECT_EFFECT 1 6 1", followed by
              // the grid and flag reads.
              return engine->connectBlocks ({ { 1, 6, 1 } });
          },
          fixed ({ "CONNECT_EFFECT 1 6 1", "GET_GRID", "GET_FLAGS" }) },
        { "insert and connect (started directly)", NamedRequest::insertAndConnect, none,
          direct (NamedRequest::insertAndConnect,
                  [] (PresetStateMachine& m)
                  {
                      // The insertion logs as "PLACE_EFFECT 133 4", the type before the cell; its
                      // middle field does not appear in the log.
                      m.insertions = { { 4, 0, 133 } };
                      m.connections = { { 4, 5, 1 } };
                  }),
          fixed (
              { "PLACE_EFFECT 133 4", "CONNECT_EFFECT 4 5 1", "GET_GRID", "GET_FLAGS", "QUERY_STATES", "CPU_LOAD" }) },
        { "clear the preset: every occupied cell emptied, the fixed blocks reset, the name emptied",
          NamedRequest::clearPreset, none, [this] { return engine->clearPreset(); },
          fixed ({ "SET_SCENE 0", "PLACE_EFFECT 0 0", "PLACE_EFFECT 0 1", "PLACE_EFFECT 0 2", "PLACE_EFFECT 0 3",
                   "SET_DEFAULTS 139", "SET_DEFAULTS 140", "SET_DEFAULTS 173", "SET_NAME \"\"", "GET_GRID", "GET_FLAGS",
                   "CPU_LOAD", "QUERY_NAME", "GET_MODIFIER_INFO 127" }) },
        { "initialize the preset", NamedRequest::initializePreset, none, [this] { return engine->initializePreset(); },
          fixed (join ({ { "SET_SCENE 0", "SET_DEFAULTS 100", "SET_DEFAULTS 116", "SET_DEFAULTS 112",
                           "SET_DEFAULTS 110", "SET_DEFAULTS 139", "SET_DEFAULTS 140", "SET_DEFAULTS 173",
                           "SET_NAME \"INIT\"", "GET_FLAGS", "QUERY_STATES", "QUERY_NAME" },
                         sceneQueries (0),
                         { "GET_MODIFIER_INFO 127" } })) },
        { "paste a preset into the edit buffer", NamedRequest::pastePreset, fetchPreset,
          [this, &storedPreset] { return engine->pastePreset (0, 0, &storedPreset, true); },
          [&storedPreset] { return describeBlob (asEditBufferPaste (storedPreset)); } },
        { "copy a block (started directly)", NamedRequest::blockCopy, none,
          direct (NamedRequest::blockCopy, [] (PresetStateMachine& m) { m.blockId = 116; }),
          fixed ({ "GET_ALL_PARAMS 116", "MODIFIER_DUMP 116" }) },
        { "paste the copied block", NamedRequest::blockPaste,
          [this, direct]
          {
              // Runs a block copy of 116 to the end first so the block clipboard holds data for
              // pasteBlock to send.
              ASSERT_TRUE (direct (NamedRequest::blockCopy, [] (PresetStateMachine& m) { m.blockId = 116; })());
              ASSERT_TRUE (runToEnd (NamedRequest::blockCopy));
          },
          [this] { return engine->pasteBlock (116, nullptr); },
          [this]
          {
              // The clipboard data goes back out as the same messages it was read as, then the
              // chorus modifier, the modifier read and the preset name of the fresh unit.
              return join ({ describeBlob (engine->blockClipboard.data),
                             { "MODIFIER 116 15 1 0 65534 0 32767 65534 32767 0 116 4 0 0 0 32767 32767",
                               "GET_MODIFIER_INFO 127", "SET_NAME \"CLEAN CHORUS\"", "GET_FLAGS", "QUERY_STATES" } });
          } },
        { "read one block for the library", NamedRequest::blockLibraryQuery, none,
          [this] { return engine->queryBlockLibraryData (112); },
          fixed ({ "GET_ALL_PARAMS 112", "MODIFIER_DUMP 112" }) },
        { "read every block for the library: one pass per block", NamedRequest::blockLibraryQueryAll, none,
          [this] { return engine->queryBlockLibraryData (0); },
          fixed ({ "GET_ALL_PARAMS 100", "MODIFIER_DUMP 100", "GET_ALL_PARAMS 116", "MODIFIER_DUMP 116",
                   "GET_ALL_PARAMS 112", "MODIFIER_DUMP 112", "GET_ALL_PARAMS 110", "MODIFIER_DUMP 110",
                   "GET_ALL_PARAMS 139", "MODIFIER_DUMP 139", "GET_ALL_PARAMS 140", "MODIFIER_DUMP 140",
                   "GET_ALL_PARAMS 173", "MODIFIER_DUMP 173", "GET_ALL_PARAMS 141", "MODIFIER_DUMP 141" }) },
        { "load the block library (nothing to send)", NamedRequest::blockLibraryLoad, none,
          [this] { return engine->loadBlockLibrary(); }, fixed ({}) },
        { "read every parameter definition", NamedRequest::queryParamDefinitions, none,
          [this] { return engine->queryParamDefinitions(); },
          []
          {
              // Collects the info queries and the string queries in separate lists, so all info
              // reads precede all string reads in the expected run.
              juce::StringArray info, strings;
              for (int type = 1; type <= 42; ++type)
              {
                  // A type with no block gives a block id of zero or less, and the loop condition
                  // then skips it with no queries.
                  const int block = firstBlockIdOfType (type);
                  for (int p = 0; block > 0 && p < expectedParamCount ((std::uint16_t) block); ++p)
                  {
                      info.add ("GET_PARAM_INFO " + juce::String (block) + " " + juce::String (p));
                      strings.add ("GET_PARAM_STRINGS " + juce::String (block) + " " + juce::String (p));
                  }
              }

              return join ({ info, strings });
          } },
        { "read a block's parameters for its editor page", NamedRequest::queryEffectAllParams, none,
          [this] { return engine->queryEffectAllParams (112, true); },
          fixed ({ "EDIT_EFFECT 112", "PARAM_DUMP 112" }) },
        { "read some parameters", NamedRequest::queryEffectSubsetParams, none,
          [this] {
              // Each subset entry becomes a query line with its own block and parameter, in the
              // order given.
              return engine->queryEffectSubsetParams ({ { 112, 1, 0, 0 }, { 116, 2, 0, 0 } });
          },
          fixed ({ "PARAM_SET 112 1 0 0", "PARAM_SET 116 2 0 0" }) },
        { "set a parameter", NamedRequest::setParam, none, [this] { return engine->setParam (112, 2, 1000); },
          fixed ({ "PARAM_SET 112 2 1000 1", "GET_FLAGS", "CPU_LOAD" }) },
        { "step a parameter down", NamedRequest::setParam, none,
          [this] { return engine->nudgeParam (112, 2, false, false); },
          fixed ({ "PARAM_SET 112 2 0 4", "GET_FLAGS", "CPU_LOAD" }) },
        { "step a parameter up by the other step", NamedRequest::setParam, none,
          [this] { return engine->nudgeParam (112, 2, true, true); },
          fixed ({ "PARAM_SET 112 2 0 5", "GET_FLAGS", "CPU_LOAD" }) },
        { "step a parameter down by the other step", NamedRequest::setParam, none,
          [this] { return engine->nudgeParam (112, 2, false, true); },
          fixed ({ "PARAM_SET 112 2 0 6", "GET_FLAGS", "CPU_LOAD" }) },
        { "set a parameter directly (started directly)", NamedRequest::setParamDirect, none,
          direct (NamedRequest::setParamDirect,
                  [] (PresetStateMachine& m)
                  {
                      m.blockId = 112;
                      m.paramId = 2;
                      // The float is not sent as a decimal; the expected line carries its bit
                      // pattern through bits.
                      m.directValue = 0.5f;
                  }),
          fixed ({ "SET_PARAM_DIRECT 112 2 " + bits (0.5f), "GET_FLAGS", "CPU_LOAD" }) },
        { "set several parameters (started directly)", NamedRequest::setMultipleParams, none,
          direct (NamedRequest::setMultipleParams,
                  [] (PresetStateMachine& m) {
                      // Both writes go out in list order before one flag read and one load read.
                      m.paramSets = { { 112, 2, 10, 1 }, { 112, 3, 20, 1 } };
                  }),
          fixed ({ "PARAM_SET 112 2 10 1", "PARAM_SET 112 3 20 1", "GET_FLAGS", "CPU_LOAD" }) },
        { "read the effect graph (started directly)", NamedRequest::queryEffectGraph, none,
          direct (NamedRequest::queryEffectGraph, [] (PresetStateMachine&) {}), fixed ({ "GET_GRAPH" }) },
        { "read one effect graph", NamedRequest::queryEffectGraphIndex, none,
          [this] { return engine->queryEffectGraphIndex (112, 2); }, fixed ({ "GET_GRAPHN 2" }) },
        { "paste a scene", NamedRequest::scenePaste, captureScene, [this] { return engine->pasteScene(); },
          [=] {
              // The current scene of a fresh unit is 0, so the clipboard's values use scene
              // offsets of 0.
              return join ({ scenePaste (0), { "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "paste a scene into all eight, then return", NamedRequest::scenePasteAll, captureScene,
          [this] { return engine->pasteSceneAll(); },
          [=]
          {
              // Each of the eight scenes is selected and gets the clipboard with its own offsets,
              // then scene 0 is selected again.
              juce::StringArray out;
              for (int scene = 0; scene < 8; ++scene)
                  out.addArray (join ({ { "SET_SCENE " + juce::String (scene) }, scenePaste (scene) }));

              return join ({ out, { "SET_SCENE 0", "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "swap the current scene with scene 2", NamedRequest::sceneSwap, none,
          [this] { return engine->swapScenes (2); },
          [=]
          {
              // Scene 0's state goes into scene 2 and scene 2's into scene 0; the values are the unit's.
              const auto states = juce::StringArray{ "XY 100 0 1", "XY 116 0 1", "XY 112 0 1", "XY 110 0 1",
                                                     "XY 139 * 1", "XY 140 * 1", "XY 173 * 1" };
              // The unit decides the bypass values, so only the block and parameter are checked;
              // the fixed blocks' sides are wildcards in states too.
              const auto bypass =
                  juce::StringArray{ "PARAM_SET 100 255 * 1", "PARAM_SET 116 255 * 1", "PARAM_SET 112 255 * 1",
                                     "PARAM_SET 110 255 * 1", "PARAM_SET 139 255 * 1", "PARAM_SET 140 255 * 1",
                                     "PARAM_SET 173 255 * 1" };
              // Turns each query into a write with a wildcard value: for scene 2, "PARAM_SET 141
              // 76 0 0" becomes "PARAM_SET 141 76 * 1".
              const auto values = [] (int scene)
              {
                  juce::StringArray out;
                  for (auto line : sceneQueries (scene))
                      out.add (line.upToLastOccurrenceOf (" 0 0", false, false) + " * 1");

                  return out;
              };

              // Selects scene 2 and reads it, writes scene 0's state into it, selects scene 0 and
              // writes scene 2's state, then reads the states and scene 0 again.
              return join ({ { "SET_SCENE 2", "QUERY_STATES" },
                             sceneQueries (2),
                             states,
                             bypass,
                             values (2),
                             { "SET_SCENE 0" },
                             states,
                             bypass,
                             values (0),
                             { "QUERY_STATES", "GET_FLAGS" },
                             sceneQueries (0) });
          } },
        { "bypass a block in every scene", NamedRequest::sceneBlockBypass, none,
          [this] { return engine->setSceneBlockBypass (112, true); },
          []
          {
              // Each of the eight scenes is selected and block 112 bypassed in it, ending back on
              // scene 0.
              juce::StringArray out;
              for (int scene = 0; scene < 8; ++scene)
                  out.addArray ({ "SET_SCENE " + juce::String (scene), "PARAM_SET 112 255 1 1" });

              return join ({ out, { "SET_SCENE 0", "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "set a block's side in every scene", NamedRequest::sceneBlockSetXY, none,
          [this] { return engine->setSceneBlockXY (112, 1); },
          []
          {
              // Same walk as the bypass row, with the side set to Y and a CPU load read at the
              // end.
              juce::StringArray out;
              for (int scene = 0; scene < 8; ++scene)
                  out.addArray ({ "SET_SCENE " + juce::String (scene), "XY 112 1 1" });

              return join ({ out, { "SET_SCENE 0", "QUERY_STATES", "GET_FLAGS", "CPU_LOAD" } });
          } },
        { "switch a block to Y", NamedRequest::setXY, none, [this] { return engine->setXY (112, 1); },
          fixed ({ "XY 112 1 1", "GET_FLAGS", "CPU_LOAD", "QUERY_STATES", "PARAM_DUMP 112" }) },
        { "copy the side in use to the X/Y clipboard", NamedRequest::xyClipboard, none,
          [this] { return engine->copyXYToClipboard (112, 0); }, fixed ({ "PARAM_DUMP 112", "MODIFIER_DUMP 112" }) },
        { "copy the other side: switch to it and back", NamedRequest::xyClipboard, none,
          [this] { return engine->copyXYToClipboard (112, 1); },
          fixed (
              { "XY 112 1 1", "QUERY_STATES", "PARAM_DUMP 112", "MODIFIER_DUMP 112", "XY 112 0 1", "QUERY_STATES" }) },
        { "paste the X/Y clipboard onto the side in use", NamedRequest::xyClipboard, copyDelayX,
          [this] { return engine->pasteXYFromClipboard (112, 0); },
          [=]
          {
              // The paste writes every parameter of block 112 once; values are wildcards because
              // they are the unit's.
              return join ({ times (delayParams, "PARAM_SET 112 * * 1"),
                             { "GET_MODIFIER_INFO 127", "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "copy X onto Y", NamedRequest::xyClipboard, readDelay,
          [this]
          {
              // copyXYState returns nothing, so acceptance is judged by the xyClipboard machine
              // running afterwards.
              engine->copyXYState (112, 0, 1);
              return engine->getMachine (NamedRequest::xyClipboard).running != 0;
          },
          [=]
          {
              // Switches to Y, writes the values read from X, switches back to X; the state read
              // happens twice at the end.
              return join ({ { "XY 112 1 1", "QUERY_STATES" },
                             times (delayParams, "PARAM_SET 112 * * 1"),
                             { "XY 112 0 1", "QUERY_STATES", "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "swap X and Y", NamedRequest::xyClipboard, none,
          [this]
          {
              // swapXY also returns nothing and shares the xyClipboard machine, checked the same
              // way.
              engine->swapXY (112);
              return engine->getMachine (NamedRequest::xyClipboard).running != 0;
          },
          [=]
          {
              // Reads X, then Y, writes the X values into Y, then the Y values into X, and leaves
              // the block on X.
              return join ({ { "XY 112 0 1", "QUERY_STATES", "PARAM_DUMP 112", "MODIFIER_DUMP 112", "XY 112 1 1",
                               "QUERY_STATES", "PARAM_DUMP 112", "XY 112 0 1", "QUERY_STATES" },
                             times (delayParams, "PARAM_SET 112 * * 1"),
                             { "XY 112 1 1", "QUERY_STATES" },
                             times (delayParams, "PARAM_SET 112 * * 1"),
                             { "XY 112 0 1", "QUERY_STATES", "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "read every modifier's attachment (started directly)", NamedRequest::modifierIdQueryAll, none,
          direct (NamedRequest::modifierIdQueryAll, [] (PresetStateMachine&) {}), fixed ({ "GET_MODIFIER_INFO 127" }) },
        { "read the fields of a parameter's modifier", NamedRequest::modifierIdQueryValues, none,
          [this] { return engine->queryModifierValues (116, { 4 }); },
          []
          {
              // One query per field, 15 in all, for parameter 4 of block 116.
              juce::StringArray out;
              for (int field = 0; field < 15; ++field)
                  out.add ("MODIFIER_SET 116 4 " + juce::String (field) + " 0 0");

              return out;
          } },
        { "set a modifier field", NamedRequest::setModifier, none,
          [this] { return engine->setModifier (116, 4, 2, 30000); },
          fixed ({ "MODIFIER_SET 116 4 2 30000 1", "GET_FLAGS" }) },
        { "reset a modifier field", NamedRequest::setModifier, none,
          [this] { return engine->resetModifier (116, 4, 2); }, fixed ({ "MODIFIER_SET 116 4 2 0 2", "GET_FLAGS" }) },
        { "step a modifier field up", NamedRequest::setModifier, none,
          [this] { return engine->nudgeModifier (116, 4, 2, true, false); },
          fixed ({ "MODIFIER_SET 116 4 2 0 3", "GET_FLAGS" }) },
        { "set a modifier field directly", NamedRequest::setModifierDirect, none,
          [this] { return engine->setModifierDirect (116, 4, 2, 0.25f); },
          fixed ({ "SET_MODPARAM_DIRECT 116 4 2 " + bits (0.25f), "GET_FLAGS" }) },
        { "set the tempo", NamedRequest::setTempo, none, [this] { return engine->setTempo (140); },
          fixed ({ "PARAM_SET 141 32 140 1", "GET_FLAGS" }) },
        { "use the global tempo", NamedRequest::setTempoToUse, none, [this] { return engine->setTempoToUse (1); },
          fixed ({ "PARAM_SET 141 33 1 1", "GET_FLAGS", "BPM" }) },
        { "read the tempo (started directly)", NamedRequest::getTempo, none,
          direct (NamedRequest::getTempo, [] (PresetStateMachine&) {}), fixed ({ "BPM" }) },
        { "export a preset", NamedRequest::fileExport, none,
          [this] { return engine->exportPreset (0, 5, PresetManager::ExportKind::fileExport); },
          fixed ({ "PATCH_DUMP 0 5" }) },
        { "export a preset as a template", NamedRequest::fileExportToTemplates, none,
          [this] { return engine->exportPreset (0, 5, PresetManager::ExportKind::exportToTemplates); },
          fixed ({ "PATCH_DUMP 0 5" }) },
        { "fetch a preset's data", NamedRequest::getPresetData, none,
          [this] { return engine->exportPreset (0, 5, PresetManager::ExportKind::presetData); },
          fixed ({ "PATCH_DUMP 0 5" }) },
        { "take a snapshot of the edit buffer", NamedRequest::fileSnapshot, none,
          [this] {
              // Passing the edit buffer number as both bank and program requests a dump of the
              // edit buffer.
              return engine->exportPreset (editBufferNumber, editBufferNumber, PresetManager::ExportKind::fileSnapshot);
          },
          fixed ({ "PATCH_DUMP 127 127" }) },
        { "export the preset as CSV: every value of both sides, then the sides put back", NamedRequest::fileExportCsv,
          none, [this] { return engine->exportPresetCsv(); },
          []
          {
              // The modifier of chorus parameter 4 is read field by field before any side is
              // switched.
              juce::StringArray modifier;
              for (int field = 0; field < 15; ++field)
                  modifier.add ("MODIFIER_SET 116 4 " + juce::String (field) + " 0 0");

              // Only the four grid blocks change side; the fixed blocks appear in the dumps but
              // get no XY message.
              const auto setSide = [] (int side)
              {
                  juce::StringArray out;
                  for (auto block : { 100, 116, 112, 110 })
                      out.add ("XY " + juce::String (block) + " " + juce::String (side) + " 1");

                  return out;
              };

              const juce::StringArray dumps{ "PARAM_DUMP 100", "PARAM_DUMP 116", "PARAM_DUMP 112", "PARAM_DUMP 110",
                                             "PARAM_DUMP 139", "PARAM_DUMP 140", "PARAM_DUMP 173", "PARAM_DUMP 141" };

              // Every block is dumped on side 0 and again on side 1, then the grid blocks are put
              // back on side 0.
              return join ({ { "GET_MODIFIER_INFO 127" },
                             modifier,
                             setSide (0),
                             { "QUERY_STATES" },
                             dumps,
                             setSide (1),
                             { "QUERY_STATES" },
                             dumps,
                             setSide (0),
                             { "QUERY_STATES", "GET_FLAGS" } });
          } },
        { "read the block states", NamedRequest::queryBlockStates, none, [this] { return engine->queryBlockStates(); },
          fixed ({ "CPU_LOAD", "QUERY_STATES" }) },
        { "store a slot without data or name", NamedRequest::managePreset, none,
          [this] { return engine->managePreset (5, nullptr, nullptr); },
          fixed ({ "RECALL_PATCH 0 5", "SAVE_PATCH 0 5" }) },
        { "store a slot with data and a name", NamedRequest::managePreset, fetchPreset,
          [this, &storedPreset]
          {
              const juce::String name ("STORED");
              return engine->managePreset (6, &storedPreset, &name);
          },
          [&storedPreset]
          {
              // The slot is recalled, the dump is sent retargeted at the edit buffer, renamed, and
              // then saved into slot 6.
              return join ({ { "RECALL_PATCH 0 6" },
                             describeBlob (asEditBufferPaste (storedPreset)),
                             { "SET_NAME \"STORED\"", "SAVE_PATCH 0 6" } });
          } },
        { "mute the outputs", NamedRequest::muteOutputs, none, [this] { return engine->muteOutputs (0); },
          fixed ({ "MUTE 0" }) },
        { "disconnect the editor", NamedRequest::editorDisconnect, none, [this] { return engine->disconnectEditor(); },
          fixed ({ "EDITOR_DISCONNECT" }) },
        { "show a block's page on the unit (started directly)", NamedRequest::editEffect, none,
          direct (NamedRequest::editEffect, [] (PresetStateMachine& m) { m.blockId = 112; }),
          fixed ({ "EDIT_EFFECT 112" }) },
        { "retrigger the MIDI traffic", NamedRequest::retriggerMidiTraffic, none,
          [this] { return engine->retriggerMidiTraffic(); }, fixed ({ "QUERY_VERSION" }) },
        { "set a layout value of the current scene", NamedRequest::setLayout, none,
          [this] { return engine->setLayout (-1, 3, 1); }, fixed ({ "LAYOUT_SET 1 0 3 1" }) },
        { "read a layout value", NamedRequest::getLayout, none, [this] { return engine->getLayout (2, 9); },
          fixed ({ "LAYOUT_SET 0 2 9 0" }) },
        { "write the footswitch grid", NamedRequest::setFootswitchGrid, none,
          [this] {
              // Two rows of three values are sent as one FSGRID message, values in row order,
              // followed by a flag read.
              return engine->setFootswitchGrid ({ { { 1, 2, 3 } }, { { 4, 5, 6 } } });
          },
          fixed ({ "FSGRID 1 2 1 2 3 4 5 6", "GET_FLAGS" }) },
        { "read the footswitch grid", NamedRequest::getFootswitchGrid, none,
          [this] { return engine->getFootswitchGrid(); }, fixed ({ "FSGRID 0 0" }) },
        { "refresh the cabinet names (codes only)", NamedRequest::refreshCabNames, none,
          [this] { return engine->refreshCabNames (0, 0, 0); }, fixed ({}) },
        { "import a user cabinet (codes only)", NamedRequest::importUserCab, none,
          [this] { return engine->importUserCab (nullptr, 0); }, fixed ({}) },
    };

    // One flag per named request, indexed by its enum value.
    std::vector<bool> covered ((size_t) numNamedRequests, false);

    for (const auto& row : rows)
    {
        // Names the row in any failure message from this iteration.
        SCOPED_TRACE (row.what);
        // Each row starts from a freshly set up unit and connection, so no row's state carries
        // into the next.
        start (5);
        forwardUnitEvents = true;
        connect();
        row.prepare();
        // An ASSERT inside prepare only leaves the lambda, so the fatal failure is checked here to
        // stop the row.
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (isIdle());
        // Log and recorded codes are cleared after setup, so only the messages and codes of this
        // row's request are compared.
        clearUnitLog();
        recorder->codes.clear();

        ASSERT_TRUE (row.start());
        auto& machine = engine->getMachine (row.request);
        ASSERT_TRUE (runToEnd (row.request));
        // Delivers any notification still held so the done code is among the recorded codes before
        // they are checked.
        engine->broadcastPendingNotification();

        EXPECT_EQ (machine.endState, QavStateMachine::done);
        // The start code must appear exactly once, and the done code must be the last code
        // recorded.
        EXPECT_EQ (recorder->count (machine.startCode), 1);
        ASSERT_FALSE (recorder->codes.empty());
        EXPECT_EQ (recorder->codes.back(), machine.doneCode);

        const auto got = received();
        const auto expected = row.expected();
        // On a mismatch both runs are printed whole, one message per line, to show where they
        // part.
        EXPECT_TRUE (sameMessages (got, expected)) << "received:\n"
                                                   << got.joinIntoString ("\n") << "\nexpected:\n"
                                                   << expected.joinIntoString ("\n");
        // Several rows can mark the same request; the mark only needs to be set once.
        covered[(size_t) row.request] = true;
    }

    // Any request without a row fails with its table name, so a newly added request needs its own
    // row here.
    for (int i = 0; i < numNamedRequests; ++i)
        EXPECT_TRUE (covered[(size_t) i]) << namedRequestTable[i].name << " has no row";
}
} // namespace
} // namespace zr4
