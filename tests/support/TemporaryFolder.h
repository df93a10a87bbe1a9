#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zr4::test
{
/** A fresh folder of the test's own under the temporary folder, removed with everything in it afterwards: by its
    bytes, since JUCE's own removal cannot name what a test wrote under names that are not UTF-8. ctest runs tests
    side by side, each in a process of its own, so the name holds the process and a drawn number: a counted name
    (the first free one) was the same folder for two of them, and the first to end took the other's files with it. */
struct TemporaryFolder
{
    explicit TemporaryFolder (const juce::String& prefix = "zr4-test")
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile (prefix + "-" + juce::String (::getpid()) + "-" +
                                   juce::String::toHexString (juce::Random().nextInt64())))
    {
        root.createDirectory();
    }

    ~TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all (root.getFullPathName().toStdString(), error);
    }

    const juce::File root;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

/** Empty files in a folder that is there, named first + a number from 0 + last, made with the system's calls: JUCE's
    take a while over thousands. False when one could not be made. */
inline bool makeEmptyFiles (const juce::File& folder, const std::string& first, int count, const std::string& last = {})
{
    const auto prefix = folder.getFullPathName().toStdString() + "/" + first;
    for (int i = 0; i < count; ++i)
    {
        const int fd = ::open ((prefix + std::to_string (i) + last).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close (fd);
    }
    return true;
}
} // namespace zr4::test
