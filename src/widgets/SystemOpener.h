#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    The one way the program hands a file or folder to the desktop: opening it in the program the system
    associates with it (a folder in the file manager, a PDF in its viewer), or showing it selected in its
    folder. The snapshot folder and release-notes commands, the disk browser's "Show in folder", the block
    library's folder and the update check's installer all go through getInstance().

    open() runs the opener program ("xdg-open" unless another is given) with the file's path as its last
    argument, as a child process waited for on a thread of its own, and tells the caller on the message thread
    whether it opened the file: its exit status is the only sign (a desktop with no viewer for the file starts
    the opener all the same). The opener is not stopped when the program closes; whatever it opened stays open.

    Tests put a recording opener in place with ScopedOverride, so that nothing starts on the test machine and
    the test can see what would have been opened; one made with another program (one that fails, say) shows
    what the program does with the outcome.

    Failure: open()'s outcome carries the reason nothing opened the file (the opener was not found, or ended
    with a status other than 0); reveal() reports nothing (the system's file manager says what it could not
    show).

    Thread: message thread; the waiting is done on the threads "SystemOpener".
*/
class SystemOpener : private juce::AsyncUpdater
{
public:
    /** What open() found out, on the message thread: ok, or why nothing opened the file. */
    using Outcome = std::function<void (const juce::Result&)>;

    static constexpr const char* defaultProgram = "xdg-open";

    /** The opener program and its first arguments; the file's path is added after them. */
    explicit SystemOpener (const juce::StringArray& openerCommand = juce::StringArray (defaultProgram));

    /** Stops waiting for the openers still running, without stopping them; their outcomes are not told. */
    ~SystemOpener() override;

    /** The installed override when there is one, else the opener that asks the system. */
    static SystemOpener& getInstance();

    /** Puts another opener in place of the real one for its own lifetime (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (SystemOpener& replacement);
        ~ScopedOverride();

    private:
        SystemOpener* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    /** Starts opening the file or folder as the desktop would on a double click and returns at once; outcome
        (when given) hears how it went once the opener has ended. */
    virtual void open (const juce::File& file, Outcome outcome = {});

    /** Shows the file selected in its folder, or the folder itself (juce::File::revealToUser). */
    virtual void reveal (const juce::File& file);

    /** True while an opener runs or its outcome has not been told yet (tests wait for it). */
    bool isOpening() const;

private:
    class Run;

    void handleAsyncUpdate() override;

    const juce::StringArray command;
    juce::OwnedArray<Run> runs; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemOpener)
};
} // namespace zr4
