#pragma once

#include "app/ShellTestSupport.h"
#include "library/BankManagerListContent.h"
#include "library/UnitMemory.h"
#include "link/CodeNameEntry.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "widgets/QavScrollableListCtrl.h"

#include <map>

namespace zr4::test
{
//==============================================================================
/**
    The preset manager in the running shell over the virtual unit: connected and idle, opened by command 1302
    as the user opens it. step() is one tick of the main window that also drives the engine's upload sender (its
    timer needs a message loop) and lets the test's clock time out what the unit was told to leave unanswered
    (silence()). Boxes are scripted; an unanswered question is a Cancel.
*/
class PresetManagerTest : public ShellTest
{
protected:
    PresetManagerTest()
    {
        // The unit's own preset changes reach the manager's check instead of pausing communication.
        settings->checkAutoPauseOnResync = false;
    }

    BankManagerListContent& manager() { return *content->getPresetManager(); }
    QavScrollableListCtrl& cells() { return *manager().getList(); }

    static juce::String text (int textId) { return nameForCode (defaultTexts, textId); }

    //==============================================================================
    void step()
    {
        const auto logged = unit->getLog().size();
        window->timerCallback();
        driveSender();

        auto* request = presets->getOutstandingRequest();
        if (request == nullptr || request->getState() != 0)
            return;

        if (auto silent = silentCodes.find (request->getFunctionCode());
            silent != silentCodes.end() && silent->second > 0)
        {
            // Once the unit has it, only the time-out can settle it.
            ASSERT_TRUE (waitUntil ([this, request, logged] { return unitHasReceived (*request, logged); }));
            --silent->second;
            clock.advance (SysExRequest::defaultTimeoutMs + 1);
        }

        ASSERT_TRUE (waitUntil ([request] { return request->getState() != 0; }))
            << "the unit never answered " << (int) request->getFunctionCode();
    }

    bool stepUntil (const std::function<bool()>& condition, int maxSteps = 5000)
    {
        for (int i = 0; i < maxSteps; ++i)
        {
            if (condition())
                return true;

            step();
            if (::testing::Test::HasFatalFailure())
                return false;
        }

        return condition();
    }

    /** Until no request runs and no code waits, so every code has been heard. */
    void settle()
    {
        ASSERT_TRUE (stepUntil ([this] { return isIdle() && ! presets->isNotificationPending(); }));
    }

    void connectIdle()
    {
        connect();
        settle();
    }

    /** The unit leaves the next times messages of the code unanswered; the test's clock times them out. */
    void silence (int functionCode, int times)
    {
        unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, functionCode, times));
        silentCodes[functionCode] += times;
    }

    /** The unit's ports vanish in the middle of whatever runs; what was in flight times out on the test's clock. */
    void loseLink()
    {
        unit->setPresent (false);
        clock.advance (MidiProcessing::deviceListIntervalMs);
        midi->timerCallback();
        clock.advance (MidiProcessing::portCheckIntervalMs + 1);
        ASSERT_TRUE (waitUntil ([this] { return ! midi->arePortsOpen(); }));
        for (int i = 0; i < 4 && ! isIdle(); ++i)
        {
            clock.advance (SysExRequest::defaultTimeoutMs + 1);
            ASSERT_TRUE (waitUntil (
                [this]
                {
                    auto* request = presets->getOutstandingRequest();
                    return request == nullptr || request->getState() != 0;
                }));
            window->timerCallback();
        }
    }

    /** The unit plugged back: the ports reopen by name and "Initialization" ends again. */
    void reconnect()
    {
        unit->setPresent (true);
        clock.advance (MidiProcessing::deviceListIntervalMs);
        midi->timerCallback();
        clock.advance (MainAppWindow::reopenIntervalMs + 1);
        ASSERT_TRUE (stepUntil ([this] { return window->isLinkUp(); }));
        const int initialised = codeCount (11);
        ASSERT_TRUE (stepUntil ([this, initialised] { return codeCount (11) > initialised; }));
        settle();
    }

    void openManager()
    {
        target->invokeCommand (1302);
        ASSERT_TRUE (manager().isVisible());
        settle();
    }

    //==============================================================================
    void select (const std::vector<int>& slots)
    {
        cells().setSelected (-1, false, false, false);
        for (auto slot : slots)
            cells().setSelected (slot, true, false, false);
    }

    /** Dragged cells dropped on a cell, as the list reports it: event 3 copy, 4 move, 5 swap. */
    void drop (const std::vector<int>& sources, int target, int event)
    {
        select (sources);
        ASSERT_TRUE (cells().startDrag());
        const int kind = event == QavScrollableListCtrl::dropKind2Event   ? 2
                         : event == QavScrollableListCtrl::dropKind3Event ? 3
                                                                          : 1;
        cells().dropOntoCell (cells().getCell (target), cells().getCell (sources.front()), kind, 0);
        cells().dispatchPendingMessages();
    }

    /** Renamed in place: the cell's editor opened, typed into and committed. */
    void renameInPlace (int slot, const juce::String& name)
    {
        select ({ slot });
        auto* cell = cells().getCell (slot);
        ASSERT_TRUE (cell->beginRename());
        auto& label = cell->getRenameLabel();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (name, false);
        label.hideEditor (false);
        cell->dispatchPendingMessages(); // the cell tells its list, which tells the manager at once
    }

    bool press (const juce::KeyPress& key) { return manager().keyPressed (key); }
    static juce::KeyPress ctrl (char letter) { return { letter, juce::ModifierKeys::ctrlModifier, 0 }; }

    //==============================================================================
    int flagsOf (int slot)
    {
        int flags = -1;
        manager().getPendingChanges().getFlags (slot, flags);
        return flags;
    }

    juce::String cellName (int slot)
    {
        juce::String number, name;
        cells().getCell (slot)->getTexts (number, name);
        return name;
    }

    juce::MemoryBlock dataOf (int slot) { return manager().getPendingChanges().get (slot)->data; }

    /** The name inside a preset dump. */
    static juce::String nameInDump (const juce::MemoryBlock& dump)
    {
        PresetDump parsed;
        juce::String name;
        if (parsed.parse (dump, activeModelByte.load()))
            parsed.getName (name);
        return name;
    }

    VirtualPreset::Words storedWords (int slot) { return unitStoredWords (*unit, slot); }
    juce::String storedName (int slot) { return unitStoredName (*unit, slot); }
    bool unitMuted() { return isUnitMuted (*unit); }

    /** The unit's log as "CODE first-field" entries of the given codes, in order. */
    juce::StringArray unitLog (std::initializer_list<int> functionCodes)
    {
        juce::StringArray out;
        for (const auto& entry : unit->getLog())
            for (auto code : functionCodes)
                if (entry.functionCode == code)
                    out.add (entry.describe());
        return out;
    }

    int promptsWith (int textId) const
    {
        int n = 0;
        for (const auto& p : prompts.getPrompts())
            n += p.message == text (textId) ? 1 : 0;
        return n;
    }

    int codeCount (int code) const
    {
        int n = 0;
        for (auto c : codes)
            n += c == code ? 1 : 0;
        return n;
    }

private:
    void driveSender() { driveUploadSender(); }

    /** Whether the request's message is among what the unit received after the first entries of its log. */
    bool unitHasReceived (const SysExRequest& request, size_t after) const
    {
        const auto* bytes = request.requestMessage.getRawData();
        const std::vector<std::uint8_t> wanted (bytes, bytes + request.requestMessage.getRawDataSize());
        const auto log = unit->getLog();
        for (size_t i = after; i < log.size(); ++i)
            if (log[i].bytes == wanted)
                return true;
        return false;
    }

    std::map<int, int> silentCodes;
};

//==============================================================================
/**
    Hands every prompt to the test's scripted service; a test overrides the calls it wants to watch or hook.
*/
class ForwardingPrompts : public PromptService
{
public:
    explicit ForwardingPrompts (ScriptedPromptService& answersFrom)
        : answers (answersFrom)
    {
    }

    void showMessage (juce::MessageBoxIconType i, const juce::String& t, const juce::String& m,
                      const juce::String& b) override
    {
        answers.showMessage (i, t, m, b);
    }

    void showMessageAsync (juce::MessageBoxIconType i, const juce::String& t, const juce::String& m,
                           const juce::String& b, std::function<void()> onClosed) override
    {
        answers.showMessageAsync (i, t, m, b, std::move (onClosed));
    }

    int askButtons (juce::MessageBoxIconType i, const juce::String& t, const juce::String& m,
                    const juce::StringArray& buttons) override
    {
        return answers.askButtons (i, t, m, buttons);
    }

    void askButtonsAsync (juce::MessageBoxIconType i, const juce::String& t, const juce::String& m,
                          const juce::StringArray& buttons, std::function<void (int)> onChosen) override
    {
        answers.askButtonsAsync (i, t, m, buttons, std::move (onChosen));
    }

    juce::File chooseFile (const FileRequest& r) override { return answers.chooseFile (r); }

    void chooseFileAsync (const FileRequest& r, std::function<void (const juce::File&)> onChosen) override
    {
        answers.chooseFileAsync (r, std::move (onChosen));
    }

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& o) override
    {
        return answers.showMenu (menu, o);
    }

    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& o,
                        std::function<void (int)> onChosen) override
    {
        answers.showMenuAsync (menu, o, std::move (onChosen));
    }

protected:
    ScriptedPromptService& answers;
};

//==============================================================================
/**
    Answers like the scripted service, but lets the test run ticks while a question is "open", as the user's
    modal box would: the hook runs before each question is answered.
*/
class QuestionHook final : public ForwardingPrompts
{
public:
    using ForwardingPrompts::ForwardingPrompts;

    std::function<void()> whileAsked;

    int askButtons (juce::MessageBoxIconType i, const juce::String& t, const juce::String& m,
                    const juce::StringArray& buttons) override
    {
        if (auto hook = std::exchange (whileAsked, nullptr))
            hook();
        return ForwardingPrompts::askButtons (i, t, m, buttons);
    }
};
} // namespace zr4::test
