#include "app/QAVAutoUpdateDownloadThread.h"

#include "base/AtomicFileWrite.h"

#include <algorithm>
#include <memory>

namespace zr4
{
QAVAutoUpdateDownloadThread::QAVAutoUpdateDownloadThread (const juce::String& address, const juce::String& path,
                                                          std::atomic<double>& progressTarget, int timeout)
    : juce::Thread ("Download Thread")
    , installerAddress (address)
    , progress (progressTarget)
    , filePath (path)
    , timeoutMs (timeout)
{
}

QAVAutoUpdateDownloadThread::~QAVAutoUpdateDownloadThread()
{
    signalThreadShouldExit();
    cancel();

    // With its transfer cancelled the thread ends within about a second; it is never killed mid-write.
    waitForThreadToExit (-1);
}

void QAVAutoUpdateDownloadThread::cancel()
{
    cancelFlag = true;

    const juce::ScopedLock sl (lock);
    if (activeRequest != nullptr)
        activeRequest->cancel();
}

juce::String QAVAutoUpdateDownloadThread::getWriteError() const
{
    const juce::ScopedLock sl (lock);
    return writeError;
}

juce::String QAVAutoUpdateDownloadThread::getRefusal() const
{
    const juce::ScopedLock sl (lock);
    return refusal;
}

juce::String QAVAutoUpdateDownloadThread::getWrittenPath() const
{
    const juce::ScopedLock sl (lock);
    return writtenPath;
}

void QAVAutoUpdateDownloadThread::run()
{
    result = InstallerDownloadResult::notWritten;
    downloaded.reset();

    std::unique_ptr<WebRequest> request;

    {
        const juce::ScopedLock sl (lock);

        if (cancelFlag.load() || threadShouldExit())
        {
            result = InstallerDownloadResult::cancelled;
            return;
        }

        request = std::make_unique<WebRequest> (installerAddress, timeoutMs);
        request->setDeadline (deadlineMs);
        activeRequest = request.get();
    }

    const auto finish = [this, &request] (InstallerDownloadResult code)
    {
        {
            const juce::ScopedLock sl (lock);
            activeRequest = nullptr;
        }

        request.reset();
        result = code;
    };

    // Only a whole answer with status 200 and a length is an installer; an error page is none, and without a
    // length nothing tells a complete download from a cut one.
    const auto opened = request->open();

    // The feed may name an installer where the program does not go (plain http to another computer) just as a
    // redirect may lead there: either way the user learns which address and why. A feed that names no installer
    // has no address to name.
    if (opened == WebFetchResult::Outcome::refusedRedirect ||
        (opened == WebFetchResult::Outcome::refusedAddress && installerAddress.isNotEmpty()))
    {
        const juce::ScopedLock sl (lock);
        refusal = request->getRefusal();
    }

    if (opened != WebFetchResult::Outcome::ok || request->getStatusCode() != 200)
        return finish (cancelFlag.load() ? InstallerDownloadResult::cancelled : InstallerDownloadResult::incomplete);

    const auto total = request->getTotalLength();
    const auto expected = total - request->getPosition();
    auto remaining = expected;

    if (total < 0 || expected > maxInstallerBytes)
        return finish (InstallerDownloadResult::incomplete);

    char buffer[readSize];
    int running = 0;

    while (remaining > 0 && ! cancelFlag.load() && ! threadShouldExit())
    {
        const auto chunk = (int) std::min<std::int64_t> (remaining, readSize);
        const auto got = request->read (buffer, chunk);

        // A read that brings nothing means the transfer ended, broke off, stalled past the time-out or was
        // cancelled: waiting for more would spin for ever.
        if (got <= 0)
            break;

        downloaded.append (buffer, (size_t) got);
        running += got;
        remaining = total - request->getPosition();
        progress = (double) running / (double) expected;
    }

    if (cancelFlag.load())
        return finish (InstallerDownloadResult::cancelled);

    if (remaining != 0)
        return finish (InstallerDownloadResult::incomplete);

    finish (writeFile() ? InstallerDownloadResult::written : InstallerDownloadResult::notWritten);
}

bool QAVAutoUpdateDownloadThread::writeFile()
{
    const auto target = juce::File::isAbsolutePath (filePath) ? juce::File (filePath) : juce::File();
    juce::String error;

    juce::File written;

    if (target == juce::File())
        error = "The path is not a full path.";
    else if (const auto result = writeNewFileAtomically (target, downloaded, written); result.failed())
        error = result.getErrorMessage();

    const juce::ScopedLock sl (lock);
    writeError = error;
    writtenPath = error.isEmpty() ? written.getFullPathName() : juce::String();
    return error.isEmpty();
}
} // namespace zr4
