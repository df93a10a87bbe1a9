#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace zr4::test
{
/** A fresh folder of the test's own, removed with everything in it afterwards: by its bytes, since JUCE's own
    removal cannot name what a test wrote under names that are not UTF-8. */
struct TemporaryFolder
{
    explicit TemporaryFolder (const juce::String& prefix = "zr4-test")
        : root (juce::File::createTempFile (prefix))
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
} // namespace zr4::test
