#include "widgets/SystemOpener.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zr4
{
namespace
{
SystemOpener* overrideOpener = nullptr;

// How often a waiting thread looks whether it should give up: the program closing waits at most about this.
constexpr int exitCheckMs = 50;
constexpr int stopTimeoutMs = 2000;

/** True when the program can be started: a path that names a file, or a name found in one of PATH's folders. */
bool canBeFound (const juce::String& program)
{
    if (program.containsChar ('/'))
        return juce::File::createFileWithoutCheckingPath (program).existsAsFile();

    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (juce::File::isAbsolutePath (folder) && juce::File (folder).getChildFile (program).existsAsFile())
            return true;

    return false;
}
} // namespace

//==============================================================================
/** One opener started and waited for; told back to the owner once it has ended. */
class SystemOpener::Run final : public juce::Thread
{
public:
    Run (SystemOpener& ownerToTell, const juce::StringArray& argumentsToRun, Outcome outcomeToTell)
        : juce::Thread ("SystemOpener")
        , outcome (std::move (outcomeToTell))
        , owner (ownerToTell)
        , arguments (argumentsToRun)
    {
    }

    ~Run() override { stopThread (stopTimeoutMs); }

    void run() override
    {
        result = waitForOpener();
        if (threadShouldExit())
            return; // the owner is going: nobody to tell

        ended = true;
        owner.triggerAsyncUpdate();
    }

    juce::Result waitForOpener()
    {
        const auto program = arguments[0];
        if (! canBeFound (program))
            return juce::Result::fail (program + " was not found");

        // Its output goes nowhere: a viewer it starts inherits it, and may write for as long as it stays open.
        juce::ChildProcess process;
        if (! process.start (arguments, 0))
            return juce::Result::fail (program + " could not be started");

        // A desktop whose opener only returns when the viewer closes keeps this thread for that long.
        while (! process.waitForProcessToFinish (exitCheckMs))
            if (threadShouldExit())
                return juce::Result::ok();

        const auto status = process.getExitCode();
        if (status != 0)
            return juce::Result::fail (program + " ended with status " + juce::String (status));

        return juce::Result::ok();
    }

    const Outcome outcome;
    juce::Result result = juce::Result::ok(); // read once ended is set
    std::atomic<bool> ended{ false };

private:
    SystemOpener& owner;
    const juce::StringArray arguments;
};

//==============================================================================
SystemOpener::SystemOpener (const juce::StringArray& openerCommand)
    : command (openerCommand)
{
}

SystemOpener::~SystemOpener()
{
    for (auto* run : runs)
        run->signalThreadShouldExit();

    runs.clear();
    cancelPendingUpdate();
}

SystemOpener& SystemOpener::getInstance()
{
    if (overrideOpener != nullptr)
        return *overrideOpener;

    static SystemOpener real;
    return real;
}

SystemOpener::ScopedOverride::ScopedOverride (SystemOpener& replacement)
    : previous (overrideOpener)
{
    overrideOpener = &replacement;
}

SystemOpener::ScopedOverride::~ScopedOverride()
{
    overrideOpener = previous;
}

void SystemOpener::open (const juce::File& file, Outcome outcome)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto arguments = command;
    arguments.add (file.getFullPathName());

    auto* run = runs.add (std::make_unique<Run> (*this, arguments, std::move (outcome)));
    if (! run->startThread())
    {
        runs.removeObject (run, false);
        const std::unique_ptr<Run> notStarted (run);
        if (notStarted->outcome)
            notStarted->outcome (juce::Result::fail ("no thread could be started to open it"));
    }
}

void SystemOpener::reveal (const juce::File& file)
{
    file.revealToUser();
}

bool SystemOpener::isOpening() const
{
    return ! runs.isEmpty();
}

void SystemOpener::handleAsyncUpdate()
{
    // Taken out before anyone is told: an outcome may open something else.
    std::vector<std::unique_ptr<Run>> ended;
    for (int i = runs.size(); --i >= 0;)
        if (runs[i]->ended)
            ended.emplace_back (runs.removeAndReturn (i));

    for (auto it = ended.rbegin(); it != ended.rend(); ++it)
    {
        (*it)->waitForThreadToExit (stopTimeoutMs);
        if ((*it)->outcome)
            (*it)->outcome ((*it)->result);
    }
}
} // namespace zr4
