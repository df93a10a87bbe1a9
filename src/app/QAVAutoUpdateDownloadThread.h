#pragma once

#include "model/WebRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace zr4
{
/** How an installer download ended. */
enum class InstallerDownloadResult
{
    notWritten = 0, // every byte arrived but the file could not be written
    written = 1,
    cancelled = 2,
    incomplete = 3, // not complete or not to be trusted
};

//==============================================================================
/**
    Downloads the program's installer into memory on the thread "Download Thread", publishes its progress
    as a fraction, and writes the bytes to the chosen file when they have all arrived. The update component
    starts it once the user has accepted an update and picked a folder, watches it from its timer, cancels
    it, and reads its result once the thread has ended.

    Results: written when every byte arrived and the file was written; cancelled; incomplete when the download
    is not complete or not to be trusted (no answer, an address or a redirect not followed, a status other than
    200, no length announced, more than 512 MiB announced, fewer bytes than announced, a stall longer than the
    time-out, more than deadlineMs in all); notWritten when every byte arrived but the file could not be written
    (getWriteError says why).

    Nothing is written unless the download is complete, and then through a temporary file that takes its
    name only once it is whole. No file is ever replaced: when one stands at the path, the installer gets
    the first free name with a number added ("setup (2).bin"); getWrittenPath names the file written. The
    file is never run or made executable.

    Thread: construct, start, cancel and delete on the message thread; run() on its own thread. The progress
    and the cancel flag cross without a lock; the result is read after the thread has ended.
*/
class QAVAutoUpdateDownloadThread final : public juce::Thread
{
public:
    static constexpr std::int64_t maxInstallerBytes = 512LL * 1024 * 1024;
    static constexpr int readSize = 1024;

    /** The whole download must end within this: long enough for the largest installer on a slow line, and
        nobody waits on it but the progress view, which can cancel it. */
    static constexpr int deadlineMs = 30 * 60 * 1000;

    QAVAutoUpdateDownloadThread (const juce::String& installerAddress, const juce::String& filePath,
                                 std::atomic<double>& progress, int timeoutMs = WebRequest::defaultTimeoutMs);

    /** Cancels the transfer, then waits for the thread. */
    ~QAVAutoUpdateDownloadThread() override;

    const juce::String& getFilePath() const noexcept { return filePath; }

    /** Sets the cancel flag and cancels the transfer, so that a read under way returns at once. */
    void cancel();

    /** Read by the update component; set by cancel(). False from construction, so a cancel that comes
        before the thread starts counts too. */
    std::atomic<bool> cancelFlag{ false };

    /** Valid once the thread has ended. */
    InstallerDownloadResult getResult() const noexcept { return result.load(); }

    /** Why the file could not be written (notWritten). */
    juce::String getWriteError() const;

    /** What was refused when the installer's address, or a redirect of it, was not followed (incomplete), else
        empty. */
    juce::String getRefusal() const;

    /** The file the installer was written to (written): the path, or the same with a number added. */
    juce::String getWrittenPath() const;

    void run() override;

private:
    bool writeFile();

    const juce::String installerAddress;
    std::atomic<double>& progress;
    juce::MemoryBlock downloaded;
    const juce::String filePath;
    const int timeoutMs;
    std::atomic<InstallerDownloadResult> result{ InstallerDownloadResult::notWritten };

    juce::CriticalSection lock; // guards the request under way, the refusal, the write error and the path written
    WebRequest* activeRequest = nullptr;
    juce::String refusal, writeError, writtenPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVAutoUpdateDownloadThread)
};
} // namespace zr4
