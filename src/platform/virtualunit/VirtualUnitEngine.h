#pragma once

#include "link/MessageRecords.h"
#include "platform/virtualunit/VirtualDumpReceiver.h"
#include "platform/virtualunit/VirtualParameterEditor.h"
#include "platform/virtualunit/VirtualPreset.h"
#include "platform/virtualunit/VirtualUnitMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zr4
{
/** What the virtual unit says to one message: the replies that answer it, then what the unit says on its
    own because of it (a preset number after a recall, a resync after a scene change). */
struct VirtualUnitResponse
{
    std::vector<juce::MidiMessage> replies;
    std::vector<juce::MidiMessage> followUps;
};

//=======================================================================
/**
    The simulated unit itself: its whole memory and how it answers every message the editor can send,
    without threads or ports (the VirtualUnit around it delivers the messages and sends the answers).

    Holds 128 presets in the unit's word format (VirtualPreset), the edit buffer decoded, the current
    preset, scene and edited flag, the global block and footswitch assignments, the MIDI channel, the
    tempo, tuner and looper state, the knob watch list and the modifier broadcast. Every start gives the
    same factory memory.

    Answers follow the catalogue: a request for a foreign model byte is ignored (WHO_AM_I excepted, which
    is sent with 0x7F), a message with a bad checksum is refused with a non-zero STATUS_MSG naming it,
    and so is a request the unit cannot carry out; unknown function codes get no answer.

    Thread: not thread-safe; the VirtualUnit calls it under its lock.
*/
class VirtualUnitEngine final
{
public:
    static constexpr int numPresets = zr4PresetCount;
    static constexpr int defaultFirmwareMajor = 5;
    static constexpr int defaultFirmwareMinor = 2;
    static constexpr std::uint32_t tunerIntervalMs = 100;

    /** model: 5 (ZR4) or 10 (ZR4 MK II). */
    explicit VirtualUnitEngine (int model);

    int getModel() const noexcept { return model; }

    /** The firmware version QUERY_VERSION reports (5.02 unless set). */
    void setFirmwareVersion (int major, int minor) noexcept
    {
        firmwareMajor = major;
        firmwareMinor = minor;
    }

    /** Answers one message from the program; now is the program clock's time (for the periodic messages
        a request switches on). */
    VirtualUnitResponse handle (const juce::MidiMessage& message, std::uint32_t now);

    /** What the unit sends by itself as time passes: tempo beats (when on) and tuner readings while the
        tuner is shown. */
    std::vector<juce::MidiMessage> tick (std::uint32_t now);

    /** Milliseconds until tick has something to send; -1 when nothing is due. */
    int msUntilNextTick (std::uint32_t now) const;

    //=======================================================================
    // Things done at the unit itself; each returns what the unit sends about it.

    /** Loads preset 0-127 into the edit buffer, scene 0: a preset number message. */
    std::vector<juce::MidiMessage> changePreset (int program);

    /** Changes the scene: block states and a resync request. */
    std::vector<juce::MidiMessage> changeScene (int scene);

    /** A value changed on the unit's front panel: a resync request. */
    std::vector<juce::MidiMessage> editParameter (std::uint16_t blockId, int paramId, std::uint16_t raw);

    /** A knob turned on the block the unit shows: a knob broadcast when the editor watches the parameter. */
    std::vector<juce::MidiMessage> turnKnob (int paramId, std::uint16_t raw);

    /** A footswitch bypasses or engages the block in the current scene: block states. */
    std::vector<juce::MidiMessage> toggleBypass (std::uint16_t blockId);

    /** A footswitch switches the block between X and Y in the current scene: block states. */
    std::vector<juce::MidiMessage> toggleXY (std::uint16_t blockId);

    /** The unit switches a block of the grid off for lack of CPU: block states, with bit 7 of the block's flag
        byte set until the next change of the grid (a placement, move, connection or another preset). */
    std::vector<juce::MidiMessage> switchOffForCpu (std::uint16_t blockId);

    std::vector<juce::MidiMessage> tempoBeat();

    /** The tuner's reading (note 0-11, string 0-5, cents 0-127, 63 in tune): sent at once while shown. */
    std::vector<juce::MidiMessage> setTunerReading (int note, int string, int cents);

    /** The looper's state: sent while the editor shows the looper. */
    std::vector<juce::MidiMessage> setLooperState (int stateA, int stateB);

    /** The live position 0-127 of the watched modifier: sent while the editor watches it. */
    std::vector<juce::MidiMessage> moveModifier (int position);

    /** The unit ends the editor session. */
    std::vector<juce::MidiMessage> disconnectEditor();

    /** Forgets a preset or block dump being received: a message of it was refused before it got here. */
    void dropIncomingDumps() { dumps.reset(); }

    /** Renames stored preset 0-127 (and the edit buffer when that preset is loaded): the unit says nothing about
        it, so the editor learns the name only when it reads the names again. */
    std::vector<juce::MidiMessage> renamePreset (int program, const juce::String& name);

    /** Sets the channel 1-16 the unit listens on; like a rename, the unit does not announce it. */
    std::vector<juce::MidiMessage> setMidiChannel (int channel);

    /** Beats start one beat after now. */
    void setTempoBeatsEnabled (bool shouldSendBeats, std::uint32_t now) noexcept
    {
        tempoBeatsEnabled = shouldSendBeats;
        lastBeat = now;
    }

    //=======================================================================
    /** What a real unit keeps while switched off: the 128 presets (with their scenes), the global values and
        tempo, the global footswitches, the MIDI channel and the preset last loaded. */
    juce::MemoryBlock saveMemory() const;

    /** Replaces the memory by a saved one and loads its last preset; false, changing nothing, when the data is
        not memory of this model in the current format. */
    bool loadMemory (const juce::MemoryBlock& data);

    /** True once after each change of the kept memory (a stored preset, the footswitches, a global value). */
    bool takeMemoryChanged() noexcept;

    //=======================================================================
    // What tests read.
    VirtualPreset::Words getStoredPreset (int program) const;

    /** The dump the unit sends for a preset (bank and program editBufferNumber: the edit buffer): PATCH_START, the data
        messages, PATCH_END. */
    std::vector<juce::MidiMessage> presetDump (int bank, int program) const;

    VirtualPreset::Words getEditBufferWords() const { return editBuffer.toWords(); }
    const VirtualPreset& getEditBuffer() const noexcept { return editBuffer; }
    int getCurrentProgram() const noexcept { return currentProgram; }
    int getCurrentScene() const noexcept { return scene; }
    bool isEdited() const noexcept { return edited; }
    bool isTunerShown() const noexcept { return tunerShown; }

    /** The footswitch entries as FSGRID reports them: the edit buffer's function and momentary flag, the global
        function and kind. */
    std::vector<FootswitchGridEntry> getFootswitchEntries() const;
    bool isMuted() const noexcept { return muted; }
    int getCpuLoad() const;

private:
    struct GlobalFootswitch
    {
        std::uint16_t function = 0;
        std::uint16_t kind = FootswitchGridEntry::notGlobal; // a FootswitchGridEntry::GlobalKind
    };

    struct Answer;

    void answer (int code, const juce::MidiMessage& message, VirtualUnitResponse& response);

    // Each answers its group of requests; false for a code of another group.
    bool answerPresetRequest (Answer& a);
    bool answerGridRequest (Answer& a);
    bool answerParameterRequest (Answer& a);
    bool answerUnitRequest (Answer& a);

    void answerSetName (Answer& a);
    void answerSaveOrRecall (Answer& a);
    void answerSetScene (Answer& a);
    void answerXY (Answer& a);
    void answerLayout (Answer& a);
    void answerEffectDump (Answer& a);
    void answerKnobWatch (Answer& a);
    void answerControlChange (const juce::MidiMessage& message, std::uint32_t now, VirtualUnitResponse& response);

    /** The beats per minute the unit runs at: the preset's tempo, or the global one when the preset uses it. */
    std::uint16_t currentTempo() const;

    juce::MidiMessage presetNumber() const;
    juce::MidiMessage nameReply (int program) const;
    juce::MidiMessage blockStates() const;
    juce::MidiMessage sceneReply() const;
    juce::MidiMessage gridReply() const;
    juce::MidiMessage graphReply (int code, int graph) const;
    juce::MidiMessage layoutRecord (int scene, int item) const;
    juce::MidiMessage footswitchReply (int gridId) const;
    juce::MidiMessage knobBroadcast (const std::vector<std::uint16_t>& paramIds) const;
    juce::MidiMessage tunerMessage() const;

    void storeUploadedPreset (VirtualUnitResponse& response);
    int setLayout (int scene, int item, int value);
    void setFootswitches (const std::vector<FootswitchGridEntry>& entries);
    void loadPreset (int program);
    void setDefaults (std::uint16_t blockId);
    bool isPresetSlot (int bank, int program) const;

    const int model;
    int firmwareMajor = defaultFirmwareMajor, firmwareMinor = defaultFirmwareMinor;
    const VirtualUnitMessages messages;

    std::vector<VirtualPreset::Words> slots;
    VirtualPreset editBuffer;
    int currentProgram = 0;
    int scene = 0;
    bool edited = false;

    VirtualGlobalValues globals;
    VirtualGlobalValues keptGlobals; // as last saved or loaded
    bool memoryChanged = false;
    std::array<GlobalFootswitch, numFootswitches> globalFootswitches{};
    VirtualParameterEditor parameters;

    int midiChannel = 0; // 0-15
    bool muted = false;
    std::uint8_t position = 0;

    bool tempoBeatsEnabled = true;
    std::uint32_t lastBeat = 0;
    bool tunerShown = false;
    std::uint32_t lastTunerReading = 0;
    TunerRecord tuner;

    bool looperShown = false;
    LooperStateRecord looper;

    std::vector<std::uint16_t> cpuSwitchedOff; // blocks of the grid switched off for lack of CPU
    std::uint16_t shownBlock = 0;              // the block whose page the unit shows (EDIT_EFFECT)
    std::vector<std::uint16_t> watchedParams;
    bool modifierWatched = false;
    std::uint8_t modifierPosition = 0;

    VirtualDumpReceiver dumps;

    JUCE_DECLARE_NON_COPYABLE (VirtualUnitEngine)
};
} // namespace zr4
