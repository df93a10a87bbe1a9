/*
 * Simulates the unit's side of the editor protocol. handle() takes each incoming message and fills
 * a VirtualUnitResponse: replies come first, then follow-ups. Non-SysEx messages go to the
 * tuner-display check; SysEx messages must pass the maker, model and checksum checks before
 * answer() passes them through four answer groups keyed by function code. All answers read and
 * change shared state: the stored slots, the edit buffer (the preset being played and edited), the
 * scene, the globals and global footswitches, and the edited and memoryChanged flags. The
 * unit-side event methods and tick() return messages the unit sends unprompted. saveMemory and
 * loadMemory serialise slots, globals, footswitches, channel and program; takeMemoryChanged
 * reports a store once.
 */
#include "platform/virtualunit/VirtualUnitEngine.h"

#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "platform/virtualunit/VirtualGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace zr4
{
namespace
{

// Reads a field of up to 64 bits assembled from septets and keeps only its low 32 bits. The wider
// parameter values of PARAM_SET, SET_PARAM_DIRECT and the modifier requests arrive this way.
std::uint32_t field32 (const juce::MidiMessage& message, const SysExFieldLayout* layout, int fieldId)
{
    return (std::uint32_t) readSeptets64 (message, layoutFieldOffset (layout, fieldId),
                                          layoutFieldWidth (layout, fieldId));
}

// Looked up by name once: the unit's thread reads the tempo each time it schedules its next beat.
int controllersTempoParam()
{
    // A function-local static, so the name lookup runs only on the first call, and C++ makes that
    // first initialisation safe across threads.
    static const int id = paramIdOf (effectTypeControllers, "CONTROLLERS_TEMPO");
    return id;
}

} // namespace

//==============================================================================
VirtualUnitEngine::VirtualUnitEngine (int unitModel)
    : model (unitModel)
    , messages ((std::uint8_t) unitModel)
    , parameters (messages, editBuffer, scene, globals)
{
    // The index into slots is the program number: slot p holds factory preset p as stored words,
    // the same form that saves and dumps use.
    for (int program = 0; program < numPresets; ++program)
        slots.push_back (VirtualPreset::makeFactory (program, model).toWords());

    // One default raw value per global parameter, in library order. loadMemory later insists on
    // exactly this count.
    for (const auto& param : VirtualEffectLibrary::getInstance().paramsOf (effectTypeGlobal))
        globals.values.push_back (param.defaultRaw);

    // Bank up and down on the last two switches, for every preset.
    globalFootswitches[6] = { bankUpBlockId, FootswitchGridEntry::globalLatching };
    globalFootswitches[7] = { bankDownBlockId, FootswitchGridEntry::globalLatching };

    tuner.values[0] = 9; // A on the fifth string, in tune
    tuner.values[1] = 4;
    tuner.values[2] = 63;

    // Must come after the slots are filled. It copies slot 0 into the edit buffer and sets program
    // 0 and scene 0.
    loadPreset (0);
    // Sets the baseline that handle() compares globals against; without it the first message would
    // see the globals as changed and flag the memory as changed.
    keptGlobals = globals;
}

//==============================================================================
namespace
{
constexpr std::uint32_t memoryMagic = 0x5a523456; // "ZR4V"
constexpr std::uint32_t memoryFormat = 1;
} // namespace

// Writes in a fixed order: magic, format, model, preset count, then each slot's word count and
// words, the globals' count, values and tempo, two shorts per footswitch, the channel and the
// program. loadMemory reads back in exactly this order, so any change here must be mirrored there.
juce::MemoryBlock VirtualUnitEngine::saveMemory() const
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) memoryMagic);
    out.writeInt ((int) memoryFormat);
    out.writeInt (model);
    out.writeInt (numPresets);
    for (const auto& words : slots)
    {
        // Each slot carries its own word count; loadMemory accepts it only when it equals
        // VirtualPreset::numWords.
        out.writeInt ((int) words.size());
        for (auto w : words)
            out.writeShort ((short) w);
    }

    out.writeInt ((int) globals.values.size());
    for (auto v : globals.values)
        out.writeShort ((short) v);
    out.writeShort ((short) globals.tempo);

    // The number of footswitches is not written; the reader assumes the array has the same size as
    // globalFootswitches.
    for (const auto& f : globalFootswitches)
    {
        out.writeShort ((short) f.function);
        out.writeShort ((short) f.kind);
    }

    // The channel is stored 0-based (0 to 15), the range loadMemory checks.
    out.writeInt (midiChannel);
    out.writeInt (currentProgram);
    return out.getMemoryBlock();
}

// Parses everything into temporaries and commits only once every check has passed, so a false
// return leaves the engine exactly as it was.
bool VirtualUnitEngine::loadMemory (const juce::MemoryBlock& data)
{
    // The stream reads the caller's block without copying it, so data must stay alive for the
    // whole call.
    juce::MemoryInputStream in (data, false);
    // Gives the count only when it is between 0 and limit and enough bytes remain for that many
    // 16-bit values, otherwise -1. For example, a damaged count of 1,000,000 yields -1, which
    // never equals the expected count, so the load fails without allocating.
    auto readCount = [&in] (int limit)
    {
        const int n = in.readInt();
        return n >= 0 && n <= limit && in.getNumBytesRemaining() >= (juce::int64) n * 2 ? n : -1;
    };

    // The checks short-circuit in order. A file written for the other model fails the model check,
    // and one with a different preset count fails too.
    if ((std::uint32_t) in.readInt() != memoryMagic || (std::uint32_t) in.readInt() != memoryFormat ||
        in.readInt() != model || in.readInt() != numPresets)
        return false;

    std::vector<VirtualPreset::Words> newSlots;
    for (int p = 0; p < numPresets; ++p)
    {
        const int n = readCount (VirtualPreset::numWords);
        if (n != VirtualPreset::numWords)
            return false;

        VirtualPreset::Words words ((size_t) n);
        for (auto& w : words)
            w = (std::uint16_t) in.readShort();

        // Each preset's words are decoded into a throwaway preset first, so one damaged preset
        // fails the whole load instead of reaching slots.
        VirtualPreset check;
        if (! check.fromWords (words, model))
            return false;

        newSlots.push_back (std::move (words));
    }

    // The file must carry exactly as many global values as this build has global parameters; more
    // or fewer rejects the file.
    const int numGlobals = readCount ((int) globals.values.size());
    if (numGlobals != (int) globals.values.size())
        return false;

    VirtualGlobalValues newGlobals;
    for (int i = 0; i < numGlobals; ++i)
        newGlobals.values.push_back ((std::uint16_t) in.readShort());
    // Tempo and footswitch values are taken as read. Only the channel, the program and the exact
    // end of the data are checked below.
    newGlobals.tempo = (std::uint16_t) in.readShort();

    auto newFootswitches = globalFootswitches;
    for (auto& f : newFootswitches)
    {
        f.function = (std::uint16_t) in.readShort();
        f.kind = (std::uint16_t) in.readShort();
    }

    const int channel = in.readInt();
    const int program = in.readInt();
    // Leftover bytes mean the data does not match this format, so the file is rejected even when
    // everything before it parsed.
    if (channel < 0 || channel > 15 || program < 0 || program >= numPresets || in.getNumBytesRemaining() != 0)
        return false;

    // Commit point: nothing above changed the engine.
    slots = std::move (newSlots);
    globals = newGlobals;
    // Keeping keptGlobals in step stops the next handle() from reporting the freshly loaded
    // globals as a change.
    keptGlobals = globals;
    globalFootswitches = newFootswitches;
    midiChannel = channel;
    // The edit buffer is rebuilt from the stored slot of the saved program, with scene 0 and no
    // edits.
    loadPreset (program);
    // The engine now matches the file, so any flag set by the calls above is cleared.
    memoryChanged = false;
    return true;
}

// Reads and clears the flag in one step, so each change since the last call is reported exactly
// once to whoever writes the memory file.
bool VirtualUnitEngine::takeMemoryChanged() noexcept
{
    return std::exchange (memoryChanged, false);
}

//==============================================================================
VirtualUnitResponse VirtualUnitEngine::handle (const juce::MidiMessage& message, std::uint32_t now)
{
    // An empty response means the unit stays silent.
    VirtualUnitResponse response;
    if (! message.isSysEx())
    {
        // Only the tuner-display controller on the unit's channel has any effect; every other
        // non-SysEx message is ignored.
        answerControlChange (message, now, response);
        return response;
    }

    const auto* bytes = message.getRawData();
    const int size = message.getRawDataSize();
    std::uint8_t addressed = 0;
    // Too short to hold a frame, or not carrying this maker's id. getSysExModel also extracts the
    // model byte into addressed.
    if (size < sysExFrameOverhead || ! getSysExModel (bytes, size, addressed))
        return response; // another maker's message

    const int code = bytes[sysExFunctionIndex];
    // WHO_AM_I is answered before the model and checksum checks, so discovery works whatever its
    // model byte and checksum.
    if (code == SYSEX_WHO_AM_I)
    {
        // Discovery comes with the model byte 0x7F; the answer carries the unit's own model.
        response.replies.push_back (messages.status (SYSEX_WHO_AM_I, statusDone));
        return response;
    }

    if (addressed != model)
        return response; // addressed to another model: the editor's version walk relies on the silence

    // The checksum byte sits just before the trailer and covers every byte before it. A mismatch
    // gets statusBadChecksum whatever the function code.
    const int checksumIndex = size - sysExTrailerSize;
    if (bytes[checksumIndex] != sysExChecksum (bytes, (size_t) checksumIndex))
    {
        dumps.reset(); // a dump with a damaged message never reaches its target
        response.replies.push_back (messages.status (code, statusBadChecksum));
        return response;
    }

    // This runs for every SysEx message that passes the checks, including codes the unit ignores.
    answer (code, message, response);

    // Global values change through the parameter editor; comparing is cheaper than marking every path.
    if (globals.values != keptGlobals.values || globals.tempo != keptGlobals.tempo)
    {
        // Moving the baseline means each change to the globals raises memoryChanged once, and the
        // next comparison starts from the new values.
        keptGlobals = globals;
        memoryChanged = true;
    }

    return response;
}

void VirtualUnitEngine::answerControlChange (const juce::MidiMessage& message, std::uint32_t now,
                                             VirtualUnitResponse& response)
{
    // getChannel() counts from 1 and midiChannel from 0, hence the +1: midiChannel 0 listens on
    // channel 1.
    if (! message.isController() || message.getChannel() != midiChannel + 1 ||
        message.getControllerNumber() != tunerDisplayController)
        return;

    tunerShown = message.getControllerValue() >= 64; // 127 shows the tuner, 1 hides it
    if (tunerShown)
    {
        // Restarting lastTunerReading makes tick() wait a full tunerIntervalMs after this
        // immediate reading before sending the next one.
        lastTunerReading = now;
        response.followUps.push_back (tunerMessage());
    }
}

/** One message being answered: what came in, and where the answer goes. */
struct VirtualUnitEngine::Answer
{
    // Lives only for one answer() call and holds references to the incoming message and to the
    // response being built. Handlers set changed through the reference arguments they pass to the
    // grid and parameter calls.
    const int code;
    const juce::MidiMessage& message;
    VirtualUnitResponse& response;
    const VirtualUnitMessages& messages;
    bool changed = false; // the edit buffer changed: the preset reads as edited

    void reply (const juce::MidiMessage& m) { response.replies.push_back (m); }

    void replyAll (const std::vector<juce::MidiMessage>& all)
    {
        response.replies.insert (response.replies.end(), all.begin(), all.end());
    }

    void status (int result) { reply (messages.status (code, result)); }
    void followUp (const juce::MidiMessage& m) { response.followUps.push_back (m); }

    // Reads field fieldId of the incoming message as placed by layout; blockId() below is field 0
    // of a layout, oneWord unless given.
    int get (const SysExFieldLayout* layout, int fieldId) const { return readLayoutField (message, layout, fieldId); }
    std::uint32_t get32 (const SysExFieldLayout* layout, int fieldId) const
    {
        return field32 (message, layout, fieldId);
    }

    std::uint16_t blockId (const SysExFieldLayout* layout = layouts::oneWord) const
    {
        return (std::uint16_t) get (layout, 0);
    }
};

// The groups are tried in order and the || stops at the first one that claims the code, so two
// groups must never handle the same code. A code no group claims gets no reply at all.
void VirtualUnitEngine::answer (int code, const juce::MidiMessage& message, VirtualUnitResponse& response)
{
    Answer a{ code, message, response, messages };

    if (! (answerPresetRequest (a) || answerGridRequest (a) || answerParameterRequest (a) || answerUnitRequest (a)))
        return; // codes the unit does not answer

    // Only handlers that set a.changed reach this. Those that set edited themselves (SET_NAME,
    // SET_DEFAULTS, XY, layout, footswitches) never clear the CPU switch-offs here.
    if (a.changed)
    {
        edited = true;
        if (code == SYSEX_PLACE_EFFECT || code == SYSEX_MOVE_EFFECT || code == SYSEX_CONNECT_EFFECT)
            cpuSwitchedOff.clear(); // the unit weighs the new grid's load afresh
    }
}

//==============================================================================
bool VirtualUnitEngine::answerPresetRequest (Answer& a)
{
    // Each case returns true even when it refuses, so answer() stops looking once the code is
    // claimed.
    switch (a.code)
    {
    case SYSEX_PATCHNUM:
        a.reply (presetNumber());
        return true;

    case SYSEX_QUERY_NAME_BY_NUM:
    {
        const int bank = a.get (layouts::twoBytes, 0);
        const int program = a.get (layouts::twoBytes, 1);
        // Both fields equal to allPresetNames asks for every name: one reply per preset, in
        // program order.
        if (bank == allPresetNames && program == allPresetNames)
            for (int p = 0; p < numPresets; ++p)
                a.reply (nameReply (p));
        else if (isPresetSlot (bank, program))
            a.reply (nameReply (program));
        else
            a.status (statusRefused);
        return true;
    }

    // Reads the edit buffer, so an unsaved rename shows here while QUERY_NAME_BY_NUM, which reads
    // the slots, still gives the stored name.
    case SYSEX_QUERY_NAME:
    {
        VirtualUnitMessages::Payload payload;
        for (auto c : editBuffer.name)
            payload.byte (c);

        a.reply (messages.payload (a.code, payload));
        return true;
    }

    case SYSEX_SET_NAME:
        answerSetName (a);
        return true;

    case SYSEX_SAVE_PATCH:
    case SYSEX_RECALL_PATCH:
        answerSaveOrRecall (a);
        return true;

    case SYSEX_GET_FLAGS:
        a.reply (messages.fields (a.code, layouts::oneByte, { edited ? 1u : 0u })); // bit 0: edited
        return true;

    case SYSEX_SET_SCENE:
        answerSetScene (a);
        return true;

    case SYSEX_QUERY_STATES:
        // Two replies in this order: the block states, then the current scene.
        a.reply (blockStates());
        a.reply (sceneReply());
        return true;

    case SYSEX_PATCH_DUMP:
    {
        const int bank = a.get (layouts::twoBytes, 0);
        const int program = a.get (layouts::twoBytes, 1);
        // Bank and program both equal to editBufferNumber dump the edit buffer; any other valid
        // pair dumps a stored slot.
        if ((bank == editBufferNumber && program == editBufferNumber) || isPresetSlot (bank, program))
            a.replyAll (presetDump (bank, program));
        else
            a.status (statusRefused);
        return true;
    }

    case SYSEX_PATCH_START:
    case SYSEX_PATCH_DATA:
    case SYSEX_PATCH_END:
    {
        // dumps collects START, DATA and END across separate messages, and each of them gets its
        // own status. Only the END that completes an upload stores it, and any follow-up from that
        // store goes out after that status.
        bool complete = false;
        a.status (dumps.receivePreset (a.code, a.message, complete));
        if (complete)
            storeUploadedPreset (a.response);
        return true;
    }

    default:
        return false;
    }
}

void VirtualUnitEngine::answerSetName (Answer& a)
{
    // The message must hold the whole fixed-width name field; a shorter one gets statusBadCount
    // and changes nothing.
    if (a.message.getRawDataSize() < sysExFrameOverhead + nameFieldBytes)
    {
        a.status (statusBadCount);
        return;
    }

    const auto* field = a.message.getRawData() + layoutFieldOffset (layouts::nameField, 0);
    juce::String name;
    // All nameFieldBytes bytes are taken, each masked to 7 bits, and the whole string is handed to
    // setName.
    for (int i = 0; i < nameFieldBytes; ++i)
        name += juce::String::charToString ((juce::juce_wchar) (field[i] & 0x7f));

    editBuffer.setName (name);
    // Sets edited directly instead of through a.changed, so answer() sees no change for this code.
    edited = true;
    a.status (statusDone);
}

void VirtualUnitEngine::answerSaveOrRecall (Answer& a)
{
    const int bank = a.get (layouts::twoBytes, 0);
    const int program = a.get (layouts::twoBytes, 1);
    if (! isPresetSlot (bank, program))
    {
        a.status (statusRefused);
        return;
    }

    if (a.code == SYSEX_SAVE_PATCH)
    {
        // The save copies the edit buffer into the slot but leaves currentProgram alone. It clears
        // edited only when the slot is the current program, because only then does the buffer
        // match its slot again.
        slots[(size_t) program] = editBuffer.toWords();
        memoryChanged = true;
        if (program == currentProgram)
            edited = false;

        a.status (statusDone);
        return;
    }

    // Recall drops any edits, resets the scene to 0 and clears the CPU switch-offs and partial
    // dumps. The status reply comes first, then the preset number as a follow-up.
    loadPreset (program);
    a.status (statusDone);
    a.followUp (presetNumber());
}

void VirtualUnitEngine::answerSetScene (Answer& a)
{
    const int wanted = a.get (layouts::oneByte, 0);
    // currentSceneQuery only asks: the scene is reported without change.
    if (wanted == currentSceneQuery)
    {
        a.reply (sceneReply());
    }
    else if (wanted < numScenes)
    {
        scene = wanted;
        a.reply (sceneReply());
        // After a real change, the scene reply is followed by a separate RESYNC follow-up.
        a.followUp (messages.empty (SYSEX_RESYNC));
    }
    else
    {
        a.status (statusRefused);
    }
}

//==============================================================================
bool VirtualUnitEngine::answerGridRequest (Answer& a)
{
    // The VirtualGrid calls return the status to send and set a.changed through their last
    // argument.
    switch (a.code)
    {
    case SYSEX_GET_GRID:
        a.reply (gridReply());
        return true;

    case SYSEX_PLACE_EFFECT:
        a.status (VirtualGrid::place (editBuffer, a.blockId (layouts::wordAndByte), a.get (layouts::wordAndByte, 1),
                                      model, a.changed));
        return true;

    case SYSEX_CONNECT_EFFECT:
        a.status (VirtualGrid::connect (editBuffer, a.get (layouts::threeBytes, 0), a.get (layouts::threeBytes, 1),
                                        a.get (layouts::threeBytes, 2) != 0, a.changed));
        return true;

    case SYSEX_MOVE_EFFECT:
        a.status (VirtualGrid::move (editBuffer, a.get (layouts::threeBytes, 0), a.get (layouts::threeBytes, 1),
                                     a.get (layouts::threeBytes, 2), a.changed));
        return true;

    case SYSEX_SET_DEFAULTS:
    {
        const auto blockId = a.blockId();
        // setDefaults dereferences the block without checking, so this refusal for a block missing
        // from the edit buffer is required.
        if (editBuffer.findBlock (blockId) == nullptr)
        {
            a.status (statusRefused);
            return true;
        }

        setDefaults (blockId);
        a.status (statusDone);
        return true;
    }

    case SYSEX_EDIT_EFFECT:
    {
        // The shown block drives turnKnob, knob broadcasts and the graph reply. An unknown block
        // is refused and leaves the shown block as it was.
        const auto blockId = a.blockId();
        if (parameters.hasBlock (blockId))
            shownBlock = blockId;

        a.status (parameters.hasBlock (blockId) ? statusDone : statusRefused);
        return true;
    }

    case SYSEX_XY:
        answerXY (a);
        return true;

    case SYSEX_LAYOUT_SET:
        answerLayout (a);
        return true;

    case SYSEX_FSGRID:
    {
        std::uint8_t gridId = 0;
        std::vector<FootswitchGridEntry> entries;
        // If parsing leaves gridId at 0, the message counts as a read. Only grid 1 writes the
        // footswitches, and any other id just gets the current entries.
        parseFootswitchGridReply (a.message, gridId, entries);
        if (gridId == 1)
            setFootswitches (entries);

        a.reply (footswitchReply (gridId));
        return true;
    }

    default:
        return false;
    }
}

void VirtualUnitEngine::answerXY (Answer& a)
{
    const auto blockId = a.blockId (layouts::xyRequest);
    auto* block = editBuffer.findBlock (blockId);
    // Blocks without Y values cannot switch and are refused.
    if (block == nullptr || block->y.empty())
    {
        a.status (statusRefused);
        return;
    }

    // Field 2 set to 1 makes this a write, with field 1 choosing Y; edited is raised only when the
    // choice actually changes. The reply reports the block's state after any write.
    if (a.get (layouts::xyRequest, 2) == 1)
    {
        const bool useY = a.get (layouts::xyRequest, 1) == 1;
        edited = edited || useY != block->usesY (scene);
        block->setUsesY (scene, useY);
    }

    a.reply (messages.fields (a.code, layouts::wordAndByte, { blockId, block->usesY (scene) ? 1u : 0u }));
}

void VirtualUnitEngine::answerLayout (Answer& a)
{
    const int set = a.get (layouts::layoutSetRequest, 0);
    const int layoutScene = a.get (layouts::layoutSetRequest, 1);
    const int item = a.get (layouts::layoutSetRequest, 2);
    const int value = a.get (layouts::layoutSetRequest, 3);

    // Set 0 with allLayoutItems returns every record, numScenes times numLayoutItems replies,
    // scene by scene.
    if (set == 0 && item == allLayoutItems)
    {
        for (int s = 0; s < numScenes; ++s)
            for (int i = 0; i < numLayoutItems; ++i)
                a.reply (layoutRecord (s, i));
    }
    else if (layoutScene >= numScenes || item >= numLayoutItems)
    {
        a.status (statusRefused);
    }
    else
    {
        // Only set 1 writes; any other set value reads back the single record.
        if (set == 1)
            setLayout (layoutScene, item, value);

        a.reply (layoutRecord (layoutScene, item));
    }
}

//==============================================================================
bool VirtualUnitEngine::answerParameterRequest (Answer& a)
{
    // Most cases hand the request to the parameter editor, which builds the reply and sets
    // a.changed for edits.
    switch (a.code)
    {
    case SYSEX_PARAM_DUMP:
        a.replyAll (parameters.paramDump (a.blockId()));
        return true;

    case SYSEX_PARAM_SET:
        a.reply (parameters.paramSet (a.blockId (layouts::paramSet), a.get (layouts::paramSet, 1),
                                      a.get32 (layouts::paramSet, 2), a.get (layouts::paramSet, 3), a.changed));
        return true;

    case SYSEX_SET_PARAM_DIRECT:
        a.reply (parameters.paramDirect (a.blockId (layouts::setParamDirect), a.get (layouts::setParamDirect, 1),
                                         a.get32 (layouts::setParamDirect, 2), a.changed));
        return true;

    case SYSEX_GET_PARAM_INFO:
        a.reply (parameters.paramInfo (a.blockId (layouts::blockAndParam), a.get (layouts::blockAndParam, 1)));
        return true;

    case SYSEX_GET_PARAM_STRINGS:
        a.reply (parameters.paramStrings (a.blockId (layouts::blockAndParam), a.get (layouts::blockAndParam, 1)));
        return true;

    case SYSEX_GET_ALL_PARAMS:
        a.replyAll (parameters.allParams (a.blockId()));
        return true;

    case SYSEX_EFFECT_START:
    case SYSEX_EFFECT_DATA:
    case SYSEX_EFFECT_END:
        answerEffectDump (a);
        return true;

    case SYSEX_GET_GRAPH:
        a.reply (graphReply (a.code, 0));
        return true;

    case SYSEX_GET_GRAPHN:
        a.reply (graphReply (a.code, a.get (layouts::oneByte, 0)));
        return true;

    case SYSEX_BROADCAST_KNOB:
        answerKnobWatch (a);
        return true;

    case SYSEX_GET_MODIFIER_INFO:
        a.replyAll (parameters.modifierInfo (a.get (layouts::oneWord, 0)));
        return true;

    case SYSEX_MODIFIER_SET:
        a.reply (parameters.modifierSet (a.blockId (layouts::modifierSet), a.get (layouts::modifierSet, 1),
                                         a.get (layouts::modifierSet, 2), a.get32 (layouts::modifierSet, 3),
                                         a.get (layouts::modifierSet, 4), a.changed));
        return true;

    case SYSEX_SET_MODPARAM_DIRECT:
        a.reply (parameters.modifierDirect (
            a.blockId (layouts::setModParamDirect), a.get (layouts::setModParamDirect, 1),
            a.get (layouts::setModParamDirect, 2), a.get32 (layouts::setModParamDirect, 3), a.changed));
        return true;

    case SYSEX_MODIFIER_DUMP:
        a.replyAll (parameters.modifierDump (a.blockId()));
        return true;

    case SYSEX_MODIFIER:
    {
        ModifierDumpEntry record;
        std::vector<std::uint32_t> values;
        const bool parsed = parseModifierMessage (a.message, record) && record.valueCount > 0;
        values.assign (record.values, record.values + record.valueCount);
        // The paste counts as a change only when the message parsed with at least one value and
        // pasteModifier accepted it; the status mirrors that result.
        a.changed = parsed && parameters.pasteModifier ((std::uint16_t) record.blockId, values);
        a.status (a.changed ? statusDone : statusRefused);
        return true;
    }

    case SYSEX_BROADCAST_MODIFIER:
        // While watching is on, moveModifier pushes each new position; turning it on replies with
        // the current position at once.
        modifierWatched = a.get (layouts::twoBytes, 0) != 0;
        if (modifierWatched)
            a.reply (messages.fields (a.code, layouts::oneByte, { modifierPosition }));
        else
            a.status (statusDone);
        return true;

    default:
        return false;
    }
}

void VirtualUnitEngine::answerEffectDump (Answer& a)
{
    // Gives the stored value count the upload should carry for a block, or -1 for a block the
    // parameter editor does not have. This lets dumps judge the uploaded data against the target
    // block.
    const auto valueCount = [this] (std::uint16_t blockId)
    {
        return parameters.hasBlock (blockId)
                   ? VirtualEffectLibrary::getInstance().storedCount (effectTypeForBlock (blockId))
                   : -1;
    };

    bool complete = false;
    a.status (dumps.receiveEffect (a.code, a.message, valueCount, complete));
    // The values are applied only when the END message completes the upload; a.changed takes
    // applyAllParams' result.
    if (complete)
        a.changed = parameters.applyAllParams (dumps.getEffectHeader().blockId, dumps.getEffectValues());
}

void VirtualUnitEngine::answerKnobWatch (Answer& a)
{
    // The count is capped at maxWatchedKnobs. The ids follow the count field, each paramIdSeptets
    // wide: the third id starts at first + 2 * paramIdSeptets. The list is replaced each time, and
    // a count of 0 clears it.
    const int count = juce::jmin (a.get (layouts::broadcastKnob, 0), maxWatchedKnobs);
    const int first = layoutFieldOffset (layouts::broadcastKnob, 1);
    watchedParams.clear();
    for (int i = 0; i < count; ++i)
        watchedParams.push_back ((std::uint16_t) readSeptets (a.message, first + paramIdSeptets * i, paramIdSeptets));

    if (watchedParams.empty())
        a.status (statusDone); // the editor stops watching
    else
        a.reply (knobBroadcast (watchedParams));
}

//==============================================================================
bool VirtualUnitEngine::answerUnitRequest (Answer& a)
{
    switch (a.code)
    {
    case SYSEX_QUERY_VERSION:
        // Firmware major and minor, followed by four fields that are always 0.
        a.reply (messages.fields (a.code, layouts::queryVersion,
                                  { (std::uint32_t) firmwareMajor, (std::uint32_t) firmwareMinor, 0, 0, 0, 0 }));
        return true;

    case SYSEX_CPU_LOAD:
        a.reply (messages.fields (a.code, layouts::oneByte, { (std::uint32_t) getCpuLoad() }));
        return true;

    case SYSEX_GET_MIDI_CHANNEL:
        a.reply (messages.fields (a.code, layouts::oneByte, { (std::uint32_t) midiChannel }));
        return true;

    case SYSEX_GET_CONFIG:
    {
        // The unit counts its presets from 0.
        const bool known = a.get (layouts::oneWord, 0) == configItemDisplayOffset;
        // The flag is 1 only for the display-offset item, and the value field is always 0,
        // matching presets counted from 0.
        a.reply (messages.fields (a.code, layouts::configReply, { known ? 1u : 0u, 0u }));
        return true;
    }

    case SYSEX_GET_POSITION:
        a.reply (messages.fields (a.code, layouts::oneByte, { position }));
        return true;

    case SYSEX_MUTE:
    {
        const int value = a.get (layouts::oneByte, 0);
        // Only 0 and 1 are accepted; anything higher is refused and leaves the mute state
        // unchanged.
        if (value > 1)
        {
            a.status (statusRefused);
            return true;
        }

        muted = value == 0; // 0 mutes, 1 unmutes
        a.status (statusDone);
        return true;
    }

    case SYSEX_BPM:
        a.reply (messages.fields (a.code, layouts::oneWord, { currentTempo() }));
        return true;

    case SYSEX_LOOPER_STATE:
        // The request sets whether the looper is shown, and the reply always carries the current
        // looper states. setLooperState pushes changes only while it is shown.
        looperShown = a.get (layouts::oneByte, 0) == 1;
        a.reply (messages.fields (a.code, layouts::twoBytes, { looper.stateA, looper.stateB }));
        return true;

    case SYSEX_EDITOR_DISCONNECT:
    // Acknowledged with statusDone and no state change.
    case SYSEX_DELETE_CABIR:
        a.status (statusDone);
        return true;

    default:
        return false;
    }
}

//==============================================================================
juce::MidiMessage VirtualUnitEngine::presetNumber() const
{
    // Bank is always 0, as every preset lives in bank 0.
    return messages.fields (SYSEX_PATCHNUM, layouts::twoBytes, { 0u, (std::uint32_t) currentProgram });
}

juce::MidiMessage VirtualUnitEngine::nameReply (int program) const
{
    VirtualUnitMessages::Payload payload;
    payload.fields (layouts::presetNameEntry, { 0u, (std::uint32_t) program }); // every preset is in bank 0
    for (auto c : VirtualPreset::nameOfWords (slots[(size_t) program]))
        payload.byte (c);

    return messages.payload (SYSEX_QUERY_NAME_BY_NUM, payload);
}

// Lists the grid's non-empty cells in grid order, then the signal-end blocks. An id that findBlock
// cannot resolve is skipped, so the message may hold fewer words than ids.
juce::MidiMessage VirtualUnitEngine::blockStates() const
{
    std::vector<std::uint16_t> ids;
    for (const auto& cell : editBuffer.grid)
        if (cell.blockId != 0)
            ids.push_back (cell.blockId);

    // Besides the grid, QUERY_STATES reports the input gate and the two outputs.
    ids.insert (ids.end(), std::begin (signalEndBlockIds), std::end (signalEndBlockIds));

    // One word per block and no checksum byte: the last word's last septet takes its place. The
    // word is read back byte-reversed, so the block id goes into bits 24-31 and the flags into the low
    // byte: bit 0 engaged, bit 1 on X, bit 7 switched off for lack of CPU.
    std::vector<std::uint8_t> bytes = { sysExStart,        manufacturerId[0],   manufacturerId[1],
                                        manufacturerId[2], messages.getModel(), (std::uint8_t) SYSEX_QUERY_STATES };
    for (auto id : ids)
    {
        const auto* block = editBuffer.findBlock (id);
        if (block == nullptr)
            continue;

        const bool switchedOff = std::find (cpuSwitchedOff.begin(), cpuSwitchedOff.end(), id) != cpuSwitchedOff.end();
        const std::uint32_t stored =
            ((std::uint32_t) id & blockStateIdMask) | (switchedOff ? blockStateSwitchedOff : 0u) |
            (block->usesY (scene) ? 0u : blockStateUsesX) | (block->isEngaged (scene) ? blockStateEngaged : 0u);
        // swap reverses the byte order: 0x11223344 becomes 0x44332211. The swapped word is then
        // cut into blockStateSeptets groups of 7 bits, lowest bits first.
        const std::uint32_t word = juce::ByteOrder::swap (stored);
        for (int septet = 0; septet < blockStateSeptets; ++septet)
            bytes.push_back ((std::uint8_t) ((word >> (7 * septet)) & 0x7f));
    }

    bytes.push_back (sysExEnd);
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

juce::MidiMessage VirtualUnitEngine::sceneReply() const
{
    return messages.fields (SYSEX_SET_SCENE, layouts::oneByte, { (std::uint32_t) scene });
}

juce::MidiMessage VirtualUnitEngine::gridReply() const
{
    // Two septet groups per cell, the block id then the routing, in grid order.
    VirtualUnitMessages::Payload payload;
    for (const auto& cell : editBuffer.grid)
        payload.septets (cell.blockId, gridWordSeptets).septets (cell.routing, gridWordSeptets);

    return messages.payload (SYSEX_GET_GRID, payload);
}

juce::MidiMessage VirtualUnitEngine::graphReply (int code, int graph) const
{
    // A response curve that follows the first value of the block the unit shows: enough for the editor's
    // graph to move when that value does.
    const auto* block = editBuffer.findBlock (shownBlock);
    // amount is the first value as a fraction of the continuous maximum, or 0.5 when no block is
    // shown or it has no X values.
    const double amount = block != nullptr && ! block->x.empty()
                              ? (double) block->valuesFor (scene)[0] / VirtualParamDefinition::continuousMaxRaw
                              : 0.5;

    VirtualUnitMessages::Payload payload;
    for (int i = 0; i < numGraphValues; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * (graph + 1) * i / (double) numGraphValues;
        // The amplitude runs from 1000 at amount 0 to 7000 at amount 1. With amount 0.5, graph 0
        // and a sample a quarter of the way through, the value is 4000. Graph n draws n + 1 cycles
        // over numGraphValues samples.
        const int value = juce::roundToInt ((1000.0 + 6000.0 * amount) * std::sin (phase));
        // Two's complement in the value's septets.
        payload.septets ((std::uint32_t) value & (std::uint32_t) largestSeptetValue (graphValueSeptets),
                         graphValueSeptets);
    }

    return messages.payload (code, payload);
}

juce::MidiMessage VirtualUnitEngine::layoutRecord (int layoutScene, int item) const
{
    // No range check here; callers must pass a scene below numScenes and an item below
    // numLayoutItems.
    return messages.fields (
        SYSEX_LAYOUT_SET, layouts::layoutSetReply,
        { (std::uint32_t) layoutScene, (std::uint32_t) item, editBuffer.layout[(size_t) layoutScene][(size_t) item] });
}

std::vector<FootswitchGridEntry> VirtualUnitEngine::getFootswitchEntries() const
{
    // Merges the two halves of each switch: the function and momentary flag come from the edit
    // buffer's preset footswitches, the global function and kind from globalFootswitches.
    std::vector<FootswitchGridEntry> entries ((size_t) numFootswitches);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& own = editBuffer.footswitches[i];
        const auto& global = globalFootswitches[i];
        entries[i].values[FootswitchGridEntry::presetFunctionField] = own.function;
        entries[i].values[FootswitchGridEntry::globalFunctionField] = global.function;
        entries[i].setGlobalKind (global.kind);
        entries[i].setPresetMomentary (own.momentary);
    }

    return entries;
}

juce::MidiMessage VirtualUnitEngine::footswitchReply (int gridId) const
{
    VirtualUnitMessages::Payload payload;
    // The grid id is echoed, then the switch count, then every value of every entry as
    // footswitchValueSeptets-wide groups.
    payload.fields (layouts::fsGrid, { (std::uint32_t) gridId, (std::uint32_t) numFootswitches });
    for (const auto& entry : getFootswitchEntries())
        for (auto value : entry.values)
            payload.septets (value, footswitchValueSeptets);

    return messages.payload (SYSEX_FSGRID, payload);
}

juce::MidiMessage VirtualUnitEngine::knobBroadcast (const std::vector<std::uint16_t>& paramIds) const
{
    VirtualUnitMessages::Payload payload;
    for (auto id : paramIds)
    {
        const auto* param = parameters.find (shownBlock, id);
        // Positions are read on the shown block. A parameter it lacks is still listed, with
        // position 0.
        const auto position = param != nullptr ? param->getPosition (parameters.getValue (shownBlock, *param)) : 0;
        payload.septets (id, paramIdSeptets).septets (position, knobPositionSeptets);
    }

    return messages.payload (SYSEX_BROADCAST_KNOB, payload);
}

juce::MidiMessage VirtualUnitEngine::tunerMessage() const
{
    return messages.fields (SYSEX_TUNER, layouts::threeBytes, { tuner.values[0], tuner.values[1], tuner.values[2] });
}

std::vector<juce::MidiMessage> VirtualUnitEngine::presetDump (int bank, int program) const
{
    // The dump is taken by value, so the messages reflect the words at the moment of the request.
    const auto words = bank == editBufferNumber ? editBuffer.toWords() : slots[(size_t) program];

    std::vector<juce::MidiMessage> dump;
    dump.push_back (messages.fields (SYSEX_PATCH_START, layouts::patchStart,
                                     { (std::uint32_t) bank, (std::uint32_t) program, (std::uint32_t) words.size() }));

    // One DATA message starts at each multiple of dumpDataSlots words. START carries bank, program
    // and word count; END carries the XOR of all words, for the receiver to check.
    for (size_t first = 0; first < words.size(); first += dumpDataSlots)
    {
        juce::MidiMessage data;
        buildPatchDataMessage (data, words.data() + first, dumpDataSlots);
        dump.push_back (messages.adopt (data));
    }

    dump.push_back (messages.fields (SYSEX_PATCH_END, layouts::patchEnd,
                                     { (std::uint32_t) xorWords16 (words.data(), words.size()) }));
    return dump;
}

//==============================================================================
int VirtualUnitEngine::getCpuLoad() const
{
    return VirtualGrid::cpuLoad (editBuffer);
}

void VirtualUnitEngine::storeUploadedPreset (VirtualUnitResponse& response)
{
    const auto& header = dumps.getPresetHeader();
    // An upload to a stored slot changes only that slot and marks the memory, with no follow-up.
    // The edit buffer is left alone even when the slot is the current program.
    if (header.bank != editBufferNumber)
    {
        slots[(size_t) header.program] = dumps.getPresetWords();
        memoryChanged = true;
        return;
    }

    // An upload to the edit buffer replaces it, resets the scene to 0 and marks the preset edited.
    // The preset number then goes out as a follow-up.
    editBuffer.fromWords (dumps.getPresetWords(), model);
    scene = 0;
    edited = true;
    response.followUps.push_back (presetNumber()); // the preset paste waits for it
}

int VirtualUnitEngine::setLayout (int layoutScene, int item, int value)
{
    // Relays, MIDI program and channel and the MIDI controller are set per scene; the other items once per preset.
    static const int relay1 = paramIdOf (effectTypeLayoutPage, "LAYOUT_RELAY1");
    // This midiChannel is the layout item id of the page's MIDI channel, not the unit's own
    // channel member.
    static const int midiChannel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICH");
    static const int controlNumber = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_NUM");
    // Items from relay1 to the MIDI channel item, and from controlNumber up, are written to
    // layoutScene only; every other item is written to all scenes. For example, an item below
    // relay1 sent for scene 2 changes every scene.
    const bool perScene = (item >= relay1 && item <= midiChannel) || item >= controlNumber;
    for (int s = 0; s < numScenes; ++s)
        if (! perScene || s == layoutScene)
            editBuffer.layout[(size_t) s][(size_t) item] = (std::uint16_t) value;

    edited = true;
    return statusDone;
}

void VirtualUnitEngine::setFootswitches (const std::vector<FootswitchGridEntry>& entries)
{
    // Entries beyond numFootswitches are ignored, and switches with no entry keep their values.
    for (size_t i = 0; i < entries.size() && i < (size_t) numFootswitches; ++i)
    {
        const auto& entry = entries[i];
        editBuffer.footswitches[i] = { entry.values[FootswitchGridEntry::presetFunctionField],
                                       (std::uint16_t) entry.presetMomentary() };
        globalFootswitches[i] = { entry.values[FootswitchGridEntry::globalFunctionField],
                                  (std::uint16_t) entry.globalKind() };
    }

    // The memory is marked changed because the global footswitches are part of the stored memory;
    // edited is raised because the preset's own ones changed too.
    memoryChanged = true;
    edited = true;
}

void VirtualUnitEngine::loadPreset (int program)
{
    // Resets everything tied to the previous buffer: scene, edited, CPU switch-offs and any
    // partial upload.
    editBuffer.fromWords (slots[(size_t) program], model);
    currentProgram = program;
    scene = 0;
    edited = false;
    cpuSwitchedOff.clear();
    dumps.reset();
    // The shown block becomes the first grid cell's block, which can be 0 when that cell is empty.
    shownBlock = editBuffer.grid[0].blockId;
}

void VirtualUnitEngine::setDefaults (std::uint16_t blockId)
{
    auto* block = editBuffer.findBlock (blockId);
    // The block must exist, which the caller checks. Its sceneBits are kept, so only the block's
    // other contents return to defaults.
    const auto sceneBits = block->sceneBits;
    *block = VirtualPreset::makeBlock (blockId, model);
    block->sceneBits = sceneBits;
    edited = true;
}

bool VirtualUnitEngine::isPresetSlot (int bank, int program) const
{
    return bank == 0 && program >= 0 && program < numPresets; // every preset of a ZR4 is in bank 0
}

VirtualPreset::Words VirtualUnitEngine::getStoredPreset (int program) const
{
    // A program outside the slots gives empty words instead of an error.
    return program >= 0 && program < numPresets ? slots[(size_t) program] : VirtualPreset::Words();
}

//==============================================================================
std::vector<juce::MidiMessage> VirtualUnitEngine::tick (std::uint32_t now)
{
    std::vector<juce::MidiMessage> sent;

    // The beat interval is 60000 / tempo ms, with the tempo floored at 1: tempo 120 gives 500 ms.
    // Taking the unsigned difference as signed keeps the test right across clock wraparound.
    if (tempoBeatsEnabled && (std::int32_t) (now - lastBeat) >= 60000 / juce::jmax (1, (int) currentTempo()))
    {
        // The next beat is timed from now, so a late tick sends one beat instead of catching up
        // with a burst.
        lastBeat = now;
        sent.push_back (messages.empty (SYSEX_TEMPO));
    }

    if (tunerShown && (std::int32_t) (now - lastTunerReading) >= (std::int32_t) tunerIntervalMs)
    {
        lastTunerReading = now;
        sent.push_back (tunerMessage());
    }

    return sent;
}

std::uint16_t VirtualUnitEngine::currentTempo() const
{
    // The preset's controllers tempo wins when that parameter exists; otherwise the global tempo
    // applies.
    const auto* tempoParam = parameters.find (controllersBlockId, controllersTempoParam());
    return tempoParam != nullptr ? parameters.getValue (controllersBlockId, *tempoParam) : globals.tempo;
}

int VirtualUnitEngine::msUntilNextTick (std::uint32_t now) const
{
    // The smallest time left over the enabled timers: -1 when neither runs, 0 when one is overdue.
    // Tempo 120 with the last beat 300 ms ago gives 200 when the tuner is hidden.
    int wait = -1;
    const auto until = [&wait, now] (std::uint32_t last, int interval)
    {
        const int left = juce::jmax (0, interval - (std::int32_t) (now - last));
        wait = wait < 0 ? left : juce::jmin (wait, left);
    };

    if (tempoBeatsEnabled)
        until (lastBeat, 60000 / juce::jmax (1, (int) currentTempo()));

    if (tunerShown)
        until (lastTunerReading, (int) tunerIntervalMs);

    return wait;
}

//==============================================================================
std::vector<juce::MidiMessage> VirtualUnitEngine::changePreset (int program)
{
    // Only programs that name a stored slot are taken; anything else changes nothing and sends
    // nothing.
    if (! isPresetSlot (0, program))
        return {};

    loadPreset (program);
    return { presetNumber() };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::changeScene (int newScene)
{
    if (newScene < 0 || newScene >= numScenes)
        return {};

    scene = newScene;
    // Sends the block states for the new scene, then a RESYNC.
    return { blockStates(), messages.empty (SYSEX_RESYNC) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::editParameter (std::uint16_t blockId, int paramId, std::uint16_t raw)
{
    // When setValue refuses, nothing is sent and edited keeps its value.
    if (! parameters.setValue (blockId, paramId, raw))
        return {};

    edited = true;
    return { messages.empty (SYSEX_RESYNC) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::turnKnob (int paramId, std::uint16_t raw)
{
    // Turns the knob on the shown block. A broadcast goes out only when the editor watches that
    // parameter.
    if (! parameters.setValue (shownBlock, paramId, raw))
        return {};

    edited = true;
    if (std::find (watchedParams.begin(), watchedParams.end(), paramId) == watchedParams.end())
        return {};

    return { knobBroadcast ({ (std::uint16_t) paramId }) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::toggleBypass (std::uint16_t blockId)
{
    auto* block = editBuffer.findBlock (blockId);
    if (block == nullptr)
        return {};

    // Toggles only the current scene's engaged state.
    block->setEngaged (scene, ! block->isEngaged (scene));
    edited = true;
    return { blockStates() };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::toggleXY (std::uint16_t blockId)
{
    auto* block = editBuffer.findBlock (blockId);
    if (block == nullptr || block->y.empty())
        return {};

    block->setUsesY (scene, ! block->usesY (scene));
    edited = true;
    return { blockStates() };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::switchOffForCpu (std::uint16_t blockId)
{
    // Only a block present in the grid can be switched off. It is listed once, and the list is
    // cleared by loadPreset or by a place, move or connect that changes the buffer.
    const auto inGrid = std::any_of (editBuffer.grid.begin(), editBuffer.grid.end(),
                                     [blockId] (const VirtualGridCell& cell) { return cell.blockId == blockId; });
    if (blockId == 0 || ! inGrid)
        return {};

    if (std::find (cpuSwitchedOff.begin(), cpuSwitchedOff.end(), blockId) == cpuSwitchedOff.end())
        cpuSwitchedOff.push_back (blockId);
    return { blockStates() };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::tempoBeat()
{
    return { messages.empty (SYSEX_TEMPO) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::setTunerReading (int note, int string, int cents)
{
    // Values are clamped, then stored even while the tuner is hidden; they go out at once only
    // when it is shown.
    tuner.values[0] = (std::uint32_t) juce::jlimit (0, 11, note);
    tuner.values[1] = (std::uint32_t) juce::jlimit (0, 5, string);
    tuner.values[2] = (std::uint32_t) juce::jlimit (0, 127, cents);
    if (! tunerShown)
        return {};

    return { tunerMessage() };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::setLooperState (int stateA, int stateB)
{
    // Masked, not clamped: 130 becomes 2.
    looper.stateA = (std::uint8_t) (stateA & 0x7f);
    looper.stateB = (std::uint8_t) (stateB & 0x7f);
    if (! looperShown)
        return {};

    return { messages.fields (SYSEX_LOOPER_STATE, layouts::twoBytes, { looper.stateA, looper.stateB }) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::moveModifier (int newPosition)
{
    // Clamped to 0 to 127 before it is stored.
    modifierPosition = (std::uint8_t) juce::jlimit (0, 127, newPosition);
    if (! modifierWatched)
        return {};

    return { messages.fields (SYSEX_BROADCAST_MODIFIER, layouts::oneByte, { modifierPosition }) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::disconnectEditor()
{
    // Nothing changes in the engine; only the status message is sent.
    return { messages.status (SYSEX_EDITOR_DISCONNECT, statusDone) };
}

std::vector<juce::MidiMessage> VirtualUnitEngine::renamePreset (int program, const juce::String& name)
{
    if (! isPresetSlot (0, program))
        return {};

    // The stored slot is renamed, and the edit buffer too when that slot is the current program.
    // No message is sent.
    VirtualPreset::setNameOfWords (slots[(size_t) program], name);
    if (program == currentProgram)
        editBuffer.setName (name);

    memoryChanged = true;
    return {};
}

std::vector<juce::MidiMessage> VirtualUnitEngine::setMidiChannel (int channel)
{
    if (channel < 1 || channel > 16)
        return {};

    // Takes channels 1 to 16 and stores them 0-based: channel 16 is stored as 15.
    midiChannel = channel - 1;
    memoryChanged = true;
    return {};
}
} // namespace zr4
