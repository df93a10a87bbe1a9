#include "platform/virtualunit/VirtualUnit.h"

#include "base/AtomicFileWrite.h"
#include "base/RegularFileRead.h"
#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"

namespace zr4
{
namespace
{
constexpr int busyWaitLimitMs = 20; // how long a test's clock may move before the unit looks again
constexpr int stopTimeoutMs = 5000;

juce::MidiMessage withBadChecksum (const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (! message.isSysEx() || size < 3)
        return message;

    std::vector<std::uint8_t> bytes (message.getRawData(), message.getRawData() + size);
    auto& checksum = bytes[(size_t) (size - sysExTrailerSize)];
    checksum = (std::uint8_t) ((checksum ^ 1) & 0x7f);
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
    , onMemoryNotStored (options.onMemoryNotStored)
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

bool VirtualUnit::isQuiet() const
{
    // The device first: once it is idle, whatever it handed over is already in the queue below.
    if (! device->isIdle())
        return false;

    const juce::ScopedLock sl (lock);
    return ! delivering && (outgoing.empty() || (std::int32_t) (MillisecondClock::now() - outgoing.front().due) < 0);
}

int VirtualUnit::msUntilNextSend() const
{
    const juce::ScopedLock sl (lock);
    if (outgoing.empty())
        return -1;

    return juce::jmax (0, (int) (std::int32_t) (outgoing.front().due - MillisecondClock::now()));
}

//==============================================================================
void VirtualUnit::receive (const juce::MidiMessage& message)
{
    juce::String notStored;

    {
        const juce::ScopedLock sl (lock);
        // Kept short: the program polls the unit for as long as it runs.
        if (log.size() == logCapacity)
            log.pop_front();

        log.push_back (VirtualUnitLogEntry::decode (message));
        const int code = log.back().functionCode;
        const auto now = MillisecondClock::now();

        VirtualUnitResponse response;
        bool handled = false;
        Delivery delivery;
        delivery.received = now;
        delivery.due = now + latencyMs.load();

        // The first fault that takes effect on this answer spoils it; one that cannot (an answer without
        // messages, a refusal after the message was carried out) waits for a later message.
        faults.apply (code, ++numReceived,
                      [&] (const VirtualUnitFault& fault)
                      {
                          if (fault.kind == VirtualUnitFault::Kind::errorStatus)
                          {
                              if (handled || code < 0)
                                  return false;

                              // A refused message is not carried out, and ends a dump under way.
                              engine.dropIncomingDumps();
                              response.replies.push_back (messages.status (code, fault.status));
                              handled = true;
                              return true;
                          }

                          if (! handled)
                          {
                              response = engine.handle (message, now);
                              handled = true;
                          }

                          return spoil (fault, code, response, delivery);
                      });

        if (! handled)
            response = engine.handle (message, now);

        auto& replies = response.replies;
        enqueue (replies, delivery.due, delivery.gap);
        const auto last = delivery.due + delivery.gap * (std::uint32_t) replies.size();

        if (delivery.unplug)
        {
            outgoing.push_back ({ last, {}, true }); // nothing the unit would say after it reaches the program
        }
        else
        {
            enqueue (delivery.stray, last + delivery.strayDelay, 0);
            enqueue (response.followUps, last, 0);
        }

        if (engine.takeMemoryChanged())
            notStored = saveMemory();
    }

    tellMemoryNotStored (notStored);
    wake.signal();
}

bool VirtualUnit::spoil (const VirtualUnitFault& fault, int code, VirtualUnitResponse& response,
                         Delivery& delivery) const
{
    using Kind = VirtualUnitFault::Kind;
    auto& replies = response.replies;
    const int count = (int) replies.size();
    const int piece = fault.piece >= 0 ? fault.piece : count / 2;

    switch (fault.kind)
    {
    case Kind::noReply:
        if (count == 0)
            return false;

        replies.clear();
        return true;

    case Kind::lateReply:
        if (count == 0)
            return false;

        delivery.due = delivery.received + fault.delayMs;
        return true;

    case Kind::inPieces:
        if (count < 2)
            return false;

        delivery.gap = fault.delayMs;
        return true;

    case Kind::badChecksum:
        for (auto& reply : replies)
        {
            if (! VirtualUnitMessages::carriesChecksum (reply))
                continue;

            const auto corrupted = withBadChecksum (reply);
            reply = corrupted; // a copy: moving into a message leaks its old buffer
            return true;
        }

        return false;

    case Kind::strayReply:
        if (count == 0)
            return false;

        delivery.stray.push_back (replies.back());
        delivery.strayDelay = fault.delayMs;
        return true;

    case Kind::partialReply:
    {
        if (count < 2 || piece >= count)
            return false;

        // Copied rather than erased: moving one JUCE 7.0.5 message onto another leaks the target's buffer.
        std::vector<juce::MidiMessage> kept;
        for (int i = 0; i < count; ++i)
            if (i < piece || (! fault.cut && i > piece))
                kept.push_back (replies[(size_t) i]);

        replies.swap (kept);
        return true;
    }

    case Kind::portVanishes:
        if (code < 0)
            return false;

        replies.resize ((size_t) juce::jlimit (0, count, piece));
        delivery.unplug = true;
        return true;

    case Kind::errorStatus:
        break;
    }

    return false;
}

void VirtualUnit::loadMemory()
{
    if (memoryFile == juce::File())
        return;

    // Memory of this model is always the same size; a link to a device or a pipe in its place is never opened, so
    // the start cannot wait on it or fill the memory.
    juce::MemoryBlock data;
    const auto outcome = readRegularFile (memoryFile, (std::int64_t) engine.saveMemory().getSize(), data);
    if (outcome == RegularFileOutcome::missing)
    {
        juce::Logger::writeToLog ("Virtual unit: no stored memory yet; starting with the factory presets.");
        return;
    }

    if (outcome == RegularFileOutcome::read && engine.loadMemory (data))
        return;

    if (outcome != RegularFileOutcome::read)
        juce::Logger::writeToLog ("Virtual unit: " + describeFailedRead (memoryFile, outcome));

    // Kept aside, so the next store does not overwrite what someone may still want, and the notice comes once;
    // never over a file set aside before, which may be the memory someone wants back.
    juce::File aside;
    if (const auto moved = moveAside (memoryFile, memoryFile.withFileExtension (".damaged"), aside); moved.failed())
        juce::Logger::writeToLog ("Virtual unit: the stored memory could not be read, nor set aside (" +
                                  moved.getErrorMessage() + "); starting with the factory presets.");
    else
        juce::Logger::writeToLog ("Virtual unit: the stored memory could not be read (kept as " +
                                  aside.getFullPathName() + "); starting with the factory presets.");
}

juce::String VirtualUnit::saveMemory()
{
    if (memoryFile == juce::File())
        return {};

    const auto result = writeFileAtomically (memoryFile, engine.saveMemory());
    if (result.wasOk())
    {
        memoryStoreFailing = false;
        return {};
    }

    juce::Logger::writeToLog ("Virtual unit: could not store its memory: " + result.getErrorMessage());

    // A full disk fails every store after the first: one word per run, or the user hears of it at every edit.
    if (memoryStoreFailing)
        return {};

    memoryStoreFailing = true;
    return result.getErrorMessage().isNotEmpty() ? result.getErrorMessage() : juce::String ("unknown error");
}

void VirtualUnit::tellMemoryNotStored (const juce::String& reason) const
{
    if (reason.isNotEmpty() && onMemoryNotStored)
        onMemoryNotStored (reason, memoryFile);
}

void VirtualUnit::enqueue (const std::vector<juce::MidiMessage>& toSend, std::uint32_t due, std::uint32_t gap)
{
    for (const auto& message : toSend)
    {
        outgoing.push_back ({ due, message, false });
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
        bool unplug = false;
        int waitMs = -1; // whatever gives the unit something to do signals wake

        {
            const juce::ScopedLock sl (lock);
            const auto now = MillisecondClock::now();
            enqueue (engine.tick (now), now, 0);

            // In order, like a serial line: a message held back holds back what follows it.
            while (! outgoing.empty() && (std::int32_t) (now - outgoing.front().due) >= 0)
            {
                if (outgoing.front().unplug)
                {
                    unplug = true;
                    outgoing.clear(); // whatever was on its way is lost with the cable
                    break;
                }

                due.push_back (outgoing.front().message);
                outgoing.pop_front();
            }

            delivering = ! due.empty() || unplug;

            // On the program's own clock the unit sleeps until its next beat or reading is due; a test's clock
            // moves without waking it, so under one it looks again every few milliseconds.
            const int nextTick = engine.msUntilNextTick (now);
            if (! outgoing.empty())
                waitMs = 1;
            else if (nextTick >= 0)
                waitMs =
                    juce::jmax (1, MillisecondClock::isReplaced() ? juce::jmin (busyWaitLimitMs, nextTick) : nextTick);
        }

        for (const auto& message : due)
            device->sendToProgram (message);

        if (unplug)
            device->setPresent (false);

        if (delivering)
        {
            const juce::ScopedLock sl (lock);
            delivering = false;
        }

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
    juce::String notStored;

    {
        const juce::ScopedLock sl (lock);
        send (engine.renamePreset (program, name));
        if (engine.takeMemoryChanged())
            notStored = saveMemory();
    }

    tellMemoryNotStored (notStored);
}

void VirtualUnit::setMidiChannelAtUnit (int channel)
{
    juce::String notStored;

    {
        const juce::ScopedLock sl (lock);
        send (engine.setMidiChannel (channel));
        if (engine.takeMemoryChanged())
            notStored = saveMemory();
    }

    tellMemoryNotStored (notStored);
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
