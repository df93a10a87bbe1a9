/*
 * Connects one input and one output of a MidiDeviceLayer to the transport. Names come only from
 * the cached lists. openByName walks a copy of a list and hands each match to openInputAt or
 * openOutputAt, which close the current port before opening a new one. Incoming messages pass from
 * the device thread through QAVMidiInputCallback into appendReceived, which buffers them and
 * raises a flag; takeReceived drains the buffer under a single lock. send and the two flag getters
 * feed the activity lights.
 */
#include "link/MidiPortPair.h"

namespace zr4
{
void QAVMidiInputCallback::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (pair != nullptr)
        pair->appendReceived (message);
}

//==============================================================================
MidiPortPair::MidiPortPair (MidiDeviceLayer& deviceLayer, std::function<void()> arrivalCallback)
    : devices (deviceLayer)
    , onMessageArrived (std::move (arrivalCallback))
{
}

MidiPortPair::~MidiPortPair()
{
    // The input is stopped first, so the callback, which is a member of this object, is no longer
    // entered while the object is destroyed.
    closeInput();
    closeOutput();
}

//==============================================================================
void MidiPortPair::setInputDeviceNames (const juce::StringArray& names)
{
    const juce::ScopedLock sl (inputSide.listLock);
    if (&names != &inputSide.deviceNames)
        inputSide.deviceNames = names;
}

void MidiPortPair::setOutputDeviceNames (const juce::StringArray& names)
{
    const juce::ScopedLock sl (outputSide.listLock);
    if (&names != &outputSide.deviceNames)
        outputSide.deviceNames = names;
}

juce::StringArray MidiPortPair::getInputDeviceNames() const
{
    return copyNames (inputSide);
}

juce::StringArray MidiPortPair::getOutputDeviceNames() const
{
    return copyNames (outputSide);
}

juce::StringArray MidiPortPair::copyNames (const Side& side)
{
    const juce::ScopedLock sl (side.listLock);
    return side.deviceNames;
}

//==============================================================================
template <typename OpenAt>
bool MidiPortPair::openByName (Side& side, const juce::String& wanted, OpenAt&& openAt)
{
    // Held for the whole search so that the transport's re-open cannot slip in between two attempts.
    const juce::ScopedLock pl (side.portLock);
    // The search walks a copy, so the list lock is not held while devices are being opened.
    const auto names = copyNames (side);

    for (int i = 0; i < names.size(); ++i)
        if ((wanted.isEmpty() || names[i].indexOf (wanted) >= 0) && openAt (i))
            return true;

    return false;
}

bool MidiPortPair::openInputByName (const juce::String& wanted)
{
    return openByName (inputSide, wanted, [this] (int i) { return openInputAt (i); });
}

bool MidiPortPair::openOutputByName (const juce::String& wanted)
{
    return openByName (outputSide, wanted, [this] (int i) { return openOutputAt (i); });
}

bool MidiPortPair::openInputAt (int index)
{
    const juce::ScopedLock pl (inputSide.portLock);
    // The old input is closed before anything else, so it stops calling the shared callback before
    // a new port can start feeding it.
    closeInput();

    const auto names = copyNames (inputSide);
    if (! juce::isPositiveAndBelow (index, names.size()))
        return false;

    auto opened = devices.openInput (names[index], callback);
    if (opened == nullptr)
        return false;

    input = std::move (opened);
    input->start();
    // The full listed name is stored, not the search text, so isInputPresent can compare it
    // exactly against later lists.
    inputSide.name = names[index];
    return true;
}

bool MidiPortPair::openOutputAt (int index)
{
    const juce::ScopedLock pl (outputSide.portLock);
    closeOutput();

    const auto names = copyNames (outputSide);
    if (! juce::isPositiveAndBelow (index, names.size()))
        return false;

    auto opened = devices.openOutput (names[index]);
    if (opened == nullptr)
        return false;

    output = std::move (opened);
    outputSide.name = names[index];
    return true;
}

bool MidiPortPair::closeInput()
{
    const juce::ScopedLock pl (inputSide.portLock);
    if (input == nullptr)
        return false;

    // The port is stopped before reset, so appendReceived is no longer entered from it while it is
    // destroyed.
    input->stop();
    input.reset();
    inputSide.name.clear();
    return true;
}

bool MidiPortPair::closeOutput()
{
    const juce::ScopedLock pl (outputSide.portLock);
    if (output == nullptr)
        return false;

    output.reset();
    outputSide.name.clear();
    return true;
}

bool MidiPortPair::getInputName (juce::String& name) const
{
    const juce::ScopedLock pl (inputSide.portLock);
    if (input == nullptr)
        return false;

    name = inputSide.name;
    return true;
}

bool MidiPortPair::getOutputName (juce::String& name) const
{
    const juce::ScopedLock pl (outputSide.portLock);
    if (output == nullptr)
        return false;

    name = outputSide.name;
    return true;
}

bool MidiPortPair::isPresent (const Side& side, bool isOpen)
{
    // A port that is still open counts as absent as soon as a list refresh drops its exact name;
    // checkPorts relies on this to re-open it.
    return isOpen && copyNames (side).contains (side.name);
}

bool MidiPortPair::isInputPresent() const
{
    const juce::ScopedLock pl (inputSide.portLock);
    return isPresent (inputSide, input != nullptr);
}

bool MidiPortPair::isOutputPresent() const
{
    const juce::ScopedLock pl (outputSide.portLock);
    return isPresent (outputSide, output != nullptr);
}

//==============================================================================
void MidiPortPair::send (const juce::MidiMessage* message)
{
    {
        const juce::ScopedLock pl (outputSide.portLock);
        // The check happens inside the port lock, so the output cannot be closed between the check
        // and the send.
        if (message == nullptr || output == nullptr)
            return;

        output->sendMessageNow (*message);
    }

    const juce::ScopedLock sl (sentLock);
    sent = true;
}

bool MidiPortPair::appendReceived (const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock rl (receiveLock);
        receiveBuffer.addEvent (message, 0);

        const juce::ScopedLock dl (dataArrivedLock);
        dataArrived = true;
    }

    // The callback runs after both locks are released, so the thread it wakes does not block at
    // once on receiveLock.
    if (onMessageArrived)
        onMessageArrived();

    return true;
}

bool MidiPortPair::takeReceived (juce::MidiBuffer& out)
{
    // One copy under one lock per pass: the input thread waits at most for this.
    const juce::ScopedLock rl (receiveLock);
    if (! receiveBuffer.isEmpty())
    {
        // Copies every event from sample 0 onward (length -1), appending them to whatever out
        // already holds.
        out.addEvents (receiveBuffer, 0, -1, 0);
        receiveBuffer.clear();
    }

    return true;
}

bool MidiPortPair::takeDataArrivedFlag()
{
    const juce::ScopedLock dl (dataArrivedLock);
    return std::exchange (dataArrived, false);
}

bool MidiPortPair::takeSentFlag()
{
    const juce::ScopedLock sl (sentLock);
    return std::exchange (sent, false);
}
} // namespace zr4
