#include "widgets/SystemOpener.h"

#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

namespace zr4
{
namespace
{
/** Runs the message loop until the opener has told its outcome, for at most about five seconds. */
bool pumpWhileOpening (const SystemOpener& opener)
{
    return test::runMessagesUntil ([&opener] { return ! opener.isOpening(); }, 500);
}

struct Case
{
    const char* what;
    juce::StringArray command; // the file's path is added last
    const char* reason;        // empty: opened
};

TEST (SystemOpener, TellsFromTheOpenersExitWhetherItOpenedTheFile)
{
    const test::TemporaryFolder scratch ("zr4-opener");
    const auto notes = scratch.root.getChildFile ("Release Notes.pdf");
    ASSERT_TRUE (notes.replaceWithText ("%PDF-1.4"));

    const Case cases[] = {
        { "an opener that takes the file, its path one argument", { "/bin/sh", "-c", "test -f \"$0\"" }, "" },
        { "an opener that fails", { "/bin/false" }, "/bin/false ended with status 1" },
        { "a status of its own", { "/bin/sh", "-c", "exit 3" }, "/bin/sh ended with status 3" },
        { "no such opener on the PATH", { "zr4-no-such-opener" }, "zr4-no-such-opener was not found" },
        { "no such opener at a path", { "/nowhere/xdg-open" }, "/nowhere/xdg-open was not found" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SystemOpener opener (c.command);
        int told = 0;
        std::optional<juce::Result> outcome;
        opener.open (notes,
                     [&] (const juce::Result& r)
                     {
                         EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
                         ++told;
                         outcome = r;
                     });

        ASSERT_TRUE (pumpWhileOpening (opener));
        ASSERT_EQ (told, 1);
        EXPECT_EQ (outcome->getErrorMessage(), c.reason);
        EXPECT_EQ (outcome->wasOk(), juce::String (c.reason).isEmpty());
    }
}

TEST (SystemOpener, ReturnsAtOnceAndStopsWaitingWhenItGoes)
{
    const test::TemporaryFolder scratch ("zr4-opener");
    const auto release = scratch.root.getChildFile ("release");

    // The opener ends only once the test lets it: the file it is given appears.
    const juce::StringArray waitsForTheFile{ "/bin/sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done" };
    {
        SystemOpener opener (waitsForTheFile);
        bool told = false;
        opener.open (release, [&] (const juce::Result& r) { told = r.wasOk(); });
        EXPECT_TRUE (opener.isOpening());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (told) << "still opening";

        ASSERT_TRUE (release.replaceWithText ("go"));
        ASSERT_TRUE (pumpWhileOpening (opener));
        EXPECT_TRUE (told);
    }

    // Gone while its opener still runs: it neither waits for the opener nor tells anyone.
    ASSERT_TRUE (release.deleteFile());
    bool told = false;
    {
        SystemOpener opener (waitsForTheFile);
        opener.open (release, [&told] (const juce::Result&) { told = true; });
    }
    ASSERT_TRUE (release.replaceWithText ("go")); // the opener left behind ends too
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (told);
}
} // namespace
} // namespace zr4
