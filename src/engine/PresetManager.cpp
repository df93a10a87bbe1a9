/*
 * Runs the named requests against the unit. buildRequestTable turns namedRequestTable into
 * configured machines and a poll list ordered by pollPosition. Each tick first broadcasts a
 * pending completion code, then polls: normally only the first running machine is stepped, but
 * every running one is looked at while the link is down. A step's request waits in outstanding
 * until the device manager settles it. settleOutstanding then commits and advances, retries, or
 * fails the run that asked, and failures queue alerts that hold normal stepping back while one is
 * shown.
 */
#include "engine/PresetManager.h"

#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "link/UnitSettingsTarget.h"
#include "link/Z5MidiProcessing.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"

#include <algorithm>

namespace zr4
{
namespace
{
// A request's progress bar appears only once this much time has passed since its start time, so
// short requests never show it.
constexpr std::uint32_t progressDelayMs = 125;
// settleOutstanding counts each failed try in retryCount and gives up only when the count exceeds
// this: starting from 0, failures one and two leave the step to resend, and the third makes the
// count 3 and ends or skips the step.
constexpr std::uint8_t maxRetries = 2; // three tries in all

/** The program's settings keep the unit's MIDI channel and configuration value. */
class ProgramSettingsTarget final : public UnitSettingsTarget
{
public:
    void setUnitMidiChannel (std::uint16_t channel) override
    {
        // Without a settings instance the value is dropped; getInstanceWithoutCreating never
        // creates one.
        if (auto* settings = Zr4GlobalConfiguration::getInstanceWithoutCreating())
            settings->midiChannel = channel;
    }

    void setUnitConfigValue (std::uint16_t value) override
    {
        if (auto* settings = Zr4GlobalConfiguration::getInstanceWithoutCreating())
            settings->unitConfigValue = value;
    }
};

ProgramSettingsTarget programSettings;

// A preset the unit refused to save is not stored: ending the request with its done code would tell the
// user it is safe, so it fails as a refused upload does.
bool isRefusedSave (const SysExRequest& request)
{
    const auto code = request.getFunctionCode();
    if (code != SYSEX_SAVE_PATCH)
        return false;

    juce::MidiMessage reply;
    // Every reply is scanned, and one status for the save function whose result is not statusDone
    // is enough to count the save as refused, even if other replies report done.
    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        StatusReply status;
        if (parseStatus (reply, status) && status.functionCode == code && status.result != statusDone)
            return true;
    }

    return false;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON (PresetManager)

PresetManager::PresetManager (Z5MidiProcessing* transportToUse, EffectManager* effectModelToFeed,
                              UnitSettingsTarget* settingsToFeed, Zr4BlockLibraryManager* library)
    : DeviceManager (transportToUse, effectModelToFeed, settingsToFeed)
    , blockLibrary (library)
{
    sceneClipboard.clear();
    swapA.clear();
    swapB.clear();
    multiSender.setTransport (transportToUse);
    buildRequestTable();
}

// The default constructor wires the program-wide singletons and the shared programSettings target.
PresetManager::PresetManager()
    : PresetManager (Z5MidiProcessing::getInstance(), Zr4EffectManager::getInstance(), &programSettings,
                     Zr4BlockLibraryManager::getInstance())
{
}

PresetManager::~PresetManager()
{
    // Clears the singleton pointer so that getInstance does not hand out this instance once it is
    // destroyed.
    clearSingletonInstance();
}

void PresetManager::buildRequestTable()
{
    for (const auto& row : namedRequestTable)
    {
        auto& machine = getMachine (row.id);
        machine.startCode = row.startCode;
        machine.doneCode = row.doneCode;
        machine.setName (row.name);
        // quiet turns progress off, barAndBusy also turns the wait cursor on, and barOnly shows
        // the bar without the cursor.
        machine.showProgress = row.progress == NamedRequestRow::quiet ? 0 : 1;
        machine.setBusy = row.progress == NamedRequestRow::barAndBusy ? 1 : 0;

        if (row.nameArgument != nullptr)
            machine.setNameArgument (row.nameArgument);

        // Steps are added in table order; a row with no steps adds none here.
        for (const auto& step : row.steps)
            machine.addStep (step.id, step.required);
    }

    std::vector<const NamedRequestRow*> order;
    for (const auto& row : namedRequestTable)
        order.push_back (&row);

    // poll steps only the first running machine in pollList, so a lower pollPosition wins the
    // tick; rows sharing a position have no set order among themselves.
    std::sort (order.begin(), order.end(), [] (auto* a, auto* b) { return a->pollPosition < b->pollPosition; });

    for (auto* row : order)
        pollList.add (&getMachine (row->id));
}

//==============================================================================
void PresetManager::tick (bool linkDown)
{
    // The pending code goes out before poll reads isNotificationPending, so a broadcast here does
    // not hold this tick's stepping back.
    broadcastPendingNotification();
    poll (linkDown);
}

bool PresetManager::broadcastPendingNotification()
{
    // When no code waits nothing is sent; otherwise sendSynchronousChangeMessage calls the
    // listeners before returning.
    if (! completionCodes.takePending())
        return false;

    sendSynchronousChangeMessage();
    return true;
}

void PresetManager::poll (bool linkDown)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const bool codePending = isNotificationPending();
    const bool paused = transport != nullptr && transport->isCommunicationPaused();

    if (linkDown)
    {
        // While the link is down failTimedOut raises no alert; reportFailures is restored when
        // quiet goes out of scope.
        const juce::ScopedValueSetter<bool> quiet (reportFailures, false);

        for (auto* machine : pollList)
        {
            if (machine->running == 0)
                continue;

            // A run that has begun and owns the outstanding request keeps being stepped, so that
            // its request settles before the run ends; every other running machine is flushed and
            // its progress UI ended at once.
            if (machine->getCurrentStepId() != step::beginCommunications && outstanding.belongsTo (*machine))
            {
                runStep (*machine);
            }
            else
            {
                machine->finish (QavStateMachine::flushed);
                endRunUi (*machine);
            }
        }
    }
    else if (! alerts.isShowing())
    {
        // Only the first running request is looked at. While paused, one that has not begun does not begin
        // (and holds back everything behind it); one that has begun goes on, and its requests wait in the
        // transport. Otherwise a code not yet broadcast holds the stepping back.
        for (auto* machine : pollList)
        {
            if (machine->running == 0)
                continue;

            // For example, while paused with the first running machine still at
            // beginCommunications, it is held, and the break below keeps every machine behind it
            // from running too.
            const bool held = paused ? machine->getCurrentStepId() == step::beginCommunications : codePending;
            if (! held)
                runStep (*machine);

            break;
        }
    }

    // These run every tick, whether or not anything was stepped: replies are processed, a settled
    // request whose run is gone is released, and the next alert is shown if none is up.
    processReplies();
    outstanding.releaseIfOrphaned();
    alerts.showNext();
}

void PresetManager::runStep (PresetStateMachine& machine)
{
    if (machine.running == 0)
        return;

    // The answer that settles in this tick may end another request than the one stepped.
    auto* otherOwner = outstanding.getOwner() != &machine ? outstanding.getOwner() : nullptr;
    // Only a machine that was running before this step counts, so endRunUi is not called for one
    // that had already ended.
    const bool otherWasRunning = otherOwner != nullptr && otherOwner->running != 0;

    // For example, at 100 ms after startTime nothing shows; from 125 ms on the bar shows
    // progressText on every step.
    if (machine.showProgress == 1 && progressBar != nullptr &&
        MillisecondClock::hasElapsed (machine.startTime, MillisecondClock::now(), progressDelayMs))
        progressBar->showRequestProgress (machine.progressText);

    if (machine.setBusy == 1 && busyCursor != nullptr)
        busyCursor->setBusy (true);

    if (transport == nullptr || ! transport->arePortsOpen())
    {
        // A request in flight ends only once its answer or its time-out has been handled, so that the
        // transport never holds a request nobody owns.
        if (outstanding.belongsTo (machine))
        {
            if (outstanding.isSettled())
            {
                // Its own request has settled: it is dropped unread and the run ends as linkDown;
                // while still unsettled the machine stays running and is looked at again next
                // tick.
                outstanding.drop();
                machine.finish (QavStateMachine::linkDown);
            }
        }
        else
        {
            // Another run's settled answer is handed to that run before this one ends.
            if (outstanding.isSettled())
                settleOutstanding();

            machine.finish (QavStateMachine::linkDown);
        }
    }
    else
    {
        // Another run's settled answer is delivered first, emptying the outstanding slot that this
        // step's own request needs, since hold expects it empty.
        if (! outstanding.belongsTo (machine) && outstanding.isSettled())
            settleOutstanding();

        const int stepId = machine.getCurrentStepId();
        // Step ids past lastStepWithAction have no action and count as done, so the machine simply
        // advances.
        const auto result = stepId <= step::lastStepWithAction ? runAction (machine, stepId) : StepResult::done;

        // decided means the action already chose the run's course, as failLocally does, so
        // followUp is skipped; it is also skipped once the action has ended the run.
        if (machine.running != 0 && result != StepResult::decided)
            followUp (machine, result);
    }

    // The UI of this machine, and of the other owner only if settling ended it during this call,
    // is put back.
    if (machine.running == 0)
        endRunUi (machine);

    if (otherWasRunning && otherOwner->running == 0)
        endRunUi (*otherOwner);
}

void PresetManager::followUp (PresetStateMachine& machine, StepResult result)
{
    if (! outstanding.isEmpty())
    {
        // Pending, in flight or not yet handled: the next tick looks again. Another request's answer waits
        // for the run that asked.
        if (outstanding.belongsTo (machine) && outstanding.isSettled())
            settleOutstanding();

        return;
    }

    // Only with nothing outstanding does done advance; an issued step waits for settleOutstanding
    // to call nextStep.
    if (result == StepResult::done)
        machine.nextStep();
}

//==============================================================================
void PresetManager::settleOutstanding()
{
    // take empties the slot first, so whatever follows, a new request can be held.
    auto answer = outstanding.take();
    if (answer.orphaned)
        return; // the run that asked has ended or started over

    // Only complete counts as answered; any other settled state is treated as a failed try.
    const bool complete = answer.request->getState() == SysExRequest::complete;
    const bool refused = complete && isRefusedSave (*answer.request);
    auto& owner = *answer.owner;

    if (refused)
    {
        // A refused save ends the run as a time-out with the same alert, and its commit never
        // runs.
        failTimedOut (owner);
        return;
    }

    if (complete)
    {
        // The commit keeps the step's work only after a full answer; then the machine moves on.
        if (answer.commit)
            answer.commit();

        owner.nextStep();
        return;
    }

    if (++owner.retryCount <= maxRetries)
        return; // the step sends its request again when it next has the tick

    // After the last try a required step ends the run as timedOut.
    if (owner.isCurrentStepRequired())
        failTimedOut (owner);
    else
        owner.QavStateMachine::nextStep(); // an optional step is skipped whole
}

PresetManager::StepResult PresetManager::issue (PresetStateMachine& machine, SysExRequest* request,
                                                std::function<void()> commit)
{
    // Nothing could be sent: the step's work is over for this item, so a list or a walk does not stick on it.
    if (request == nullptr)
    {
        if (commit)
            commit();

        return StepResult::done;
    }

    // The request and its commit wait in outstanding; issued keeps the machine on its step until
    // the request settles.
    outstanding.hold (request, machine, std::move (commit));
    return StepResult::issued;
}

//==============================================================================
void PresetManager::failTimedOut (PresetStateMachine& machine)
{
    // The run ends first; the alert, naming the step at endStepId, goes up only while failures are
    // reported (not during a link-down flush) and when the machine's reportTimeout is 1.
    machine.finish (QavStateMachine::timedOut);

    if (! reportFailures || machine.reportTimeout != 1)
        return;

    alerts.addTimeOut (machine.name, describeStep (machine.endStepId));
}

PresetManager::StepResult PresetManager::failLocally (PresetStateMachine& machine, const juce::String& title,
                                                      const juce::String& message)
{
    // Unlike failTimedOut this always queues an alert, and it returns decided so runStep does not
    // call followUp.
    machine.finish (QavStateMachine::failed);
    alerts.add (title, message);
    return StepResult::decided;
}

void PresetManager::endRunUi (PresetStateMachine& machine)
{
    // Undoes what runStep turned on, by the same showProgress and setBusy flags;
    // hideRequestProgress is called even if the bar never appeared.
    if (machine.showProgress == 1 && progressBar != nullptr)
        progressBar->hideRequestProgress();

    if (machine.setBusy == 1 && busyCursor != nullptr)
        busyCursor->setBusy (false);
}

//==============================================================================
PresetStateMachine* PresetManager::findActiveRequest() const
{
    // Machines still waiting at beginCommunications do not count as active; the first other
    // running one in poll order is returned.
    for (auto* machine : pollList)
        if (machine->running != 0 && machine->getCurrentStepId() != step::beginCommunications)
            return machine;

    return nullptr;
}

void PresetManager::collectBlockIds (IdValueList& out)
{
    DeviceManager::collectBlockIds (out);

    // Each fixed preset block id not already among the plain ids is added, so none appears twice;
    // each check is a linear scan.
    for (auto id : presetFixedBlockIds)
    {
        bool present = false;
        for (int i = 0; i < out.getNumPlainIds(); ++i)
            present = present || out.plainIdAt (i) == id;

        if (! present)
            out.addPlainId (id);
    }
}

bool PresetManager::setCurrentPreset (const int* bankAndProgram)
{
    if (bankAndProgram == nullptr)
        return false;

    // When the active request armed a wait that has not been released, this first change releases
    // it and is itself refused and counted.
    if (auto* active = findActiveRequest(); active != nullptr && active->waitArmed == 1 && active->waitReleased == 0)
    {
        active->waitReleased = 1;
        ++refusedPresetChanges;
        return false;
    }

    // While loads are blocked every change is refused and counted.
    if (presetLoadBlocked == 1)
    {
        ++refusedPresetChanges;
        return false;
    }

    // A change that goes through starts loadPreset, records the preset and resets the refusal
    // count.
    loadPreset();
    DeviceManager::setCurrentPreset (bankAndProgram);
    refusedPresetChanges = 0;
    return true;
}

bool PresetManager::setCurrentPreset (int bank, int program)
{
    const int bankAndProgram[2] = { bank, program };
    return setCurrentPreset (bankAndProgram);
}

void PresetManager::addAcceptedDevices (const DeviceVersionRecord* table)
{
    // Rows are copied up to the row whose model is (std::uint32_t) -1, which is not added; a null
    // table adds nothing.
    for (auto* row = table; row != nullptr && row->model != (std::uint32_t) -1; ++row)
        acceptedDevices.add (*row);
}

std::uint8_t PresetManager::connectedModel() const
{
    // The identity answer wins, then the firmware's model byte, then activeModelByte.
    if (identityValid)
        return identityModel;

    return firmwareValid ? firmware.modelByte : activeModelByte.load();
}

//==============================================================================
bool PresetManager::preDispatchReply (const SysExRequest& request)
{
    const auto& message = request.requestMessage;
    // Only complete requests whose sent message holds a full header and begins with sysExStart are
    // looked at; the function byte of the sent message picks the handler, and true means the reply
    // was handled here.
    if (request.getState() != SysExRequest::complete || message.getRawDataSize() < sysExHeaderSize ||
        message.getRawData()[0] != sysExStart)
        return false;

    switch (message.getRawData()[sysExFunctionIndex])
    {
    case SYSEX_FSGRID:
        handleFootswitchGridReply (request);
        return true;
    case SYSEX_LAYOUT_SET:
        handleLayoutReply (request);
        return true;
    default:
        return false;
    }
}

void PresetManager::handleFootswitchGridReply (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t gridId = 0;
    std::vector<FootswitchGridEntry> entries;
    // A missing or unparsable first reply leaves the stored grid as it was.
    if (! request.getReply (0, reply) || ! parseFootswitchGridReply (reply, gridId, entries))
        return;

    footswitchGrid.gridId = gridId;
    footswitchGrid.entryCount = (std::uint32_t) entries.size();
    footswitchGrid.entries = std::move (entries);
}

void PresetManager::handleLayoutReply (const SysExRequest& request)
{
    // With an effect model that is not a Zr4EffectManager, replies are parsed but nothing is
    // stored.
    auto* zr4Effects = dynamic_cast<Zr4EffectManager*> (effectModel);
    // The mode is read from field 0 of the sent layout-set request and applies to every reply.
    const auto mode = (std::uint8_t) readLayoutField (request.requestMessage, layouts::layoutSetRequest, 0);
    juce::MidiMessage reply;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        LayoutValueRecord record;
        if (parseLayoutSetReply (reply, record) && zr4Effects != nullptr)
            zr4Effects->setConfigValue ({ mode, record.scene, record.item, record.value });
    }
}

SysExRequest* PresetManager::sendFootswitchGrid (const PresetStateMachine::FootswitchRequest* record)
{
    // A null record sends nothing; issue then treats the null request as a finished item.
    if (record == nullptr)
        return nullptr;

    const int setFlag = (int) record->setFlag;
    const std::vector<FootswitchGridEntry> none;
    // With setFlag 0 no entries are sent, whatever the record holds.
    const auto& entries = setFlag != 0 ? record->entries : none;

    return issueBuilt ([&] (SysExRequest& r)
                       { return buildFootswitchGridMessage (r.requestMessage, setFlag, entries); });
}

//==============================================================================
bool PresetManager::captureSceneState (SceneSnapshot& out) const
{
    // Cleared first, so a false return leaves an empty snapshot.
    out.clear();

    std::int16_t preset = 0, scene = 0;
    if (! getCurrentPresetAndScene (preset, scene))
        return false;

    out.scene = scene;

    for (auto word : blockStates)
    {
        // The block id sits in the blockStateIdMask bits of each word; words with id 0 are
        // skipped.
        const auto blockId = (std::uint16_t) (word & blockStateIdMask);
        if (blockId == 0)
            continue;

        std::uint8_t disabled = 0;
        const auto bypassed = (std::uint8_t) (isBlockEngaged (blockId, disabled) ? 0 : 1);
        int side = 0;
        // With an XY selection isX is 1 for side 0; without one it falls back to bypassed, so an
        // engaged block without a selection gets isX 0.
        const auto isX = getBlockXYSelection (blockId, side) ? (std::uint8_t) (side == 0 ? 1 : 0) : bypassed;

        out.bypassList.push_back ({ blockId, bypassed, 0 });
        out.xyList.push_back ({ blockId, isX, 0 });
    }

    // Without an effect model the lists are filled but no values are read, and the capture still
    // succeeds.
    if (effectModel == nullptr)
        return true;

    auto readSlot = [&] (int slot, std::uint16_t blockId, int paramId)
    {
        int side = 0;
        getBlockXYSelection (blockId, side);

        ParamValueEntry entry;
        // A negative param id or a value the model lacks leaves the slot with present unset.
        if (paramId < 0 || ! effectModel->getParamValue (blockId, paramId, side, entry))
            return;

        auto& value = out.values[slot];
        value.present = 1;
        value.raw = entry.value;
        // Only the first four slots also keep the text as a number; later slots keep just the raw
        // value.
        if (slot < 4)
            value.number = entry.text.getFloatValue();
    };

    // Slots 0 and 1 read the output mixer entry for the scene; slots 2 onward read a controller
    // parameter chosen by slot and scene.
    readSlot (0, outputPreBlockId, outputMixerIndex (outputPreBlockId, scene));
    readSlot (1, outputPostBlockId, outputMixerIndex (outputPostBlockId, scene));
    for (int slot = 2; slot < SceneSnapshot::numValues; ++slot)
        readSlot (slot, controllersBlockId, controllersSceneParam (slot, scene));
    return true;
}
} // namespace zr4
