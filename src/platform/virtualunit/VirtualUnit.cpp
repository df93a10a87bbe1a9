#include "platform/virtualunit/VirtualUnit.h"

#include "link/MillisecondClock.h"
#include "model/AtomicFileWrite.h"

namespace zr4
{
namespace
{
constexpr int idleWaitMs = 100;
constexpr int busyWaitLimitMs = 20; // how long a test's clock may move before the unit looks again
constexpr int stopTimeoutMs = 5000;

juce::MidiMessage withBadChecksum (const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (! message.isSysEx() || size < 3)
        return message;

    std::vector<std::uint8_t> bytes (message.getRawData(), message.getRawData() + size);
    bytes[(size_t) size - 2] = (std::uint8_t) ((bytes[(size_t) size - 2] ^ 1) & 0x7f);
    return juce::MidiMessage (bytes.data(), size);
}

bool listsUnit (const juce::StringArray& names)
{
    for (const auto& name : names)
        if (name.contains ("ZR4 MIDI"))
            return true;

    return false;
}
} // namespace

//==============================================================================
VirtualUnit::VirtualUnit()
    : VirtualUnit (Options())
{
}

VirtualUnit::VirtualUnit (const Options& options)
    : juce::Thread ("VirtualUnit")
    , model (options.model)
    , latencyMs (options.latencyMs)
    , messages ((std::uint8_t) options.model)
    , engine (options.model)
    , memoryFile (options.memoryFile)
{
    engine.setTempoBeatsEnabled (options.tempoBeats, MillisecondClock::now());
    engine.setFirmwareVersion (options.firmwareMajor, options.firmwareMinor);
    loadMemory();
    device =
        std::make_unique<VirtualMidiDevice> (options.deviceName, [this] (const juce::MidiMessage& m) { receive (m); });
    startThread();
}

VirtualUnit::~VirtualUnit()
{
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopTimeoutMs);
    device.reset(); // unplugs the ports and stops the delivery of the program's messages
}

std::unique_ptr<VirtualUnit> VirtualUnit::createUnlessUnitListed (MidiDeviceLayer& systemDevices,
                                                                  const Options& options)
{
    if (listsUnit (systemDevices.getInputNames()) && listsUnit (systemDevices.getOutputNames()))
        return {};

    return std::make_unique<VirtualUnit> (options);
}

void VirtualUnit::setTempoBeats (bool shouldSendBeats)
{
    {
        const juce::ScopedLock sl (lock);
        engine.setTempoBeatsEnabled (shouldSendBeats, MillisecondClock::now());
    }

    wake.signal();
}

//==============================================================================
void VirtualUnit::addFault (const VirtualUnitFault& fault)
{
    const juce::ScopedLock sl (lock);
    faults.add (fault);
}

void VirtualUnit::clearFaults()
{
    const juce::ScopedLock sl (lock);
    faults.clear();
}

std::vector<VirtualUnitLogEntry> VirtualUnit::getLog() const
{
    const juce::ScopedLock sl (lock);
    return { log.begin(), log.end() };
}

void VirtualUnit::clearLog()
{
    const juce::ScopedLock sl (lock);
    log.clear();
}

int VirtualUnit::getNumReceived() const
{
    const juce::ScopedLock sl (lock);
    return numReceived;
}

//==============================================================================
void VirtualUnit::receive (const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl (lock);
        // Kept short: the program polls the unit for as long as it runs.
        if (log.size() == logCapacity)
            log.pop_front();

        log.push_back (VirtualUnitLogEntry::decode (message));
        const int code = log.back().functionCode;

        const auto now = MillisecondClock::now();
        const auto fault = faults.take (code, ++numReceived);
        using Kind = VirtualUnitFault::Kind;

        if (fault && fault->kind == Kind::errorStatus)
        {
            // A refused message is not carried out.
            enqueue ({ messages.status (code, fault->status) }, now + latencyMs.load(), 0);
        }
        else
        {
            auto response = engine.handle (message, now);
            auto& replies = response.replies;
            auto due = now + latencyMs.load();
            std::uint32_t gap = 0;
            std::vector<juce::MidiMessage> stray;

            if (fault && ! replies.empty())
            {
                switch (fault->kind)
                {
                case Kind::noReply:
                    replies.clear();
                    break;
                case Kind::lateReply:
                    due = now + fault->delayMs;
                    break;
                case Kind::inPieces:
                    gap = fault->delayMs;
                    break;
                case Kind::badChecksum:
                {
                    const auto corrupted = withBadChecksum (replies.front());
                    replies.front() = corrupted; // a copy: moving into a message leaks its old buffer
                    break;
                }
                case Kind::strayReply:
                    stray.push_back (replies.back());
                    break;
                case Kind::errorStatus:
                    break;
                }
            }

            enqueue (replies, due, gap);
            const auto last = due + gap * (std::uint32_t) replies.size();
            enqueue (stray, last + (stray.empty() ? 0 : fault->delayMs), 0);
            enqueue (response.followUps, last, 0);
        }

        if (engine.takeMemoryChanged())
            saveMemory();
    }

    wake.signal();
}

void VirtualUnit::loadMemory()
{
    if (memoryFile == juce::File())
        return;

    juce::MemoryBlock data;
    if (! memoryFile.existsAsFile())
    {
        juce::Logger::writeToLog ("Virtual unit: no stored memory yet; starting with the factory presets.");
        return;
    }

    if (memoryFile.loadFileAsData (data) && engine.loadMemory (data))
        return;

    // Kept aside, so the next store does not overwrite what someone may still want, and the notice comes once.
    const auto aside = memoryFile.withFileExtension (".damaged");
    memoryFile.moveFileTo (aside);
    juce::Logger::writeToLog ("Virtual unit: the stored memory could not be read (kept as " + aside.getFullPathName() +
                              "); starting with the factory presets.");
}

void VirtualUnit::saveMemory()
{
    if (memoryFile == juce::File())
        return;

    memoryFile.getParentDirectory().createDirectory();
    const auto result = writeFileAtomically (memoryFile, engine.saveMemory());
    if (result.failed())
        juce::Logger::writeToLog ("Virtual unit: could not store its memory: " + result.getErrorMessage());
}

void VirtualUnit::enqueue (const std::vector<juce::MidiMessage>& toSend, std::uint32_t due, std::uint32_t gap)
{
    for (const auto& message : toSend)
    {
        outgoing.push_back ({ due, message });
        due += gap;
    }
}

void VirtualUnit::send (const std::vector<juce::MidiMessage>& toSend)
{
    enqueue (toSend, MillisecondClock::now() + latencyMs.load(), 0);
    wake.signal();
}

void VirtualUnit::run()
{
    while (! threadShouldExit())
    {
        std::vector<juce::MidiMessage> due;
        int waitMs = idleWaitMs;

        {
            const juce::ScopedLock sl (lock);
            const auto now = MillisecondClock::now();
            enqueue (engine.tick (now), now, 0);

            // In order, like a serial line: a message held back holds back what follows it.
            while (! outgoing.empty() && (std::int32_t) (now - outgoing.front().due) >= 0)
            {
                due.push_back (outgoing.front().message);
                outgoing.pop_front();
            }

            const int nextTick = engine.msUntilNextTick (now);
            if (! outgoing.empty())
                waitMs = 1;
            else if (nextTick >= 0)
                waitMs = juce::jlimit (1, busyWaitLimitMs, nextTick);
        }

        for (const auto& message : due)
            device->sendToProgram (message);

        wake.wait (waitMs);
    }
}

//==============================================================================
void VirtualUnit::changePresetAtUnit (int program)
{
    const juce::ScopedLock sl (lock);
    send (engine.changePreset (program));
}

void VirtualUnit::changeSceneAtUnit (int scene)
{
    const juce::ScopedLock sl (lock);
    send (engine.changeScene (scene));
}

void VirtualUnit::editAtUnit (std::uint16_t blockId, int paramId, std::uint16_t raw)
{
    const juce::ScopedLock sl (lock);
    send (engine.editParameter (blockId, paramId, raw));
}

void VirtualUnit::turnKnobAtUnit (int paramId, std::uint16_t raw)
{
    const juce::ScopedLock sl (lock);
    send (engine.turnKnob (paramId, raw));
}

void VirtualUnit::pressBypassSwitch (std::uint16_t blockId)
{
    const juce::ScopedLock sl (lock);
    send (engine.toggleBypass (blockId));
}

void VirtualUnit::pressXYSwitch (std::uint16_t blockId)
{
    const juce::ScopedLock sl (lock);
    send (engine.toggleXY (blockId));
}

void VirtualUnit::switchOffBlockForCpu (std::uint16_t blockId)
{
    const juce::ScopedLock sl (lock);
    send (engine.switchOffForCpu (blockId));
}

void VirtualUnit::sendTempoBeat()
{
    const juce::ScopedLock sl (lock);
    send (engine.tempoBeat());
}

void VirtualUnit::setTunerReading (int note, int string, int cents)
{
    const juce::ScopedLock sl (lock);
    send (engine.setTunerReading (note, string, cents));
}

void VirtualUnit::setLooperState (int stateA, int stateB)
{
    const juce::ScopedLock sl (lock);
    send (engine.setLooperState (stateA, stateB));
}

void VirtualUnit::moveModifier (int position)
{
    const juce::ScopedLock sl (lock);
    send (engine.moveModifier (position));
}

void VirtualUnit::disconnectEditor()
{
    const juce::ScopedLock sl (lock);
    send (engine.disconnectEditor());
}

void VirtualUnit::renamePresetAtUnit (int program, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    send (engine.renamePreset (program, name));
    if (engine.takeMemoryChanged())
        saveMemory();
}

void VirtualUnit::setMidiChannelAtUnit (int channel)
{
    const juce::ScopedLock sl (lock);
    send (engine.setMidiChannel (channel));
    if (engine.takeMemoryChanged())
        saveMemory();
}

void VirtualUnit::setPresent (bool shouldBePresent)
{
    if (! shouldBePresent)
    {
        const juce::ScopedLock sl (lock);
        outgoing.clear(); // whatever was on its way is lost with the cable
    }

    device->setPresent (shouldBePresent);
}
} // namespace zr4
