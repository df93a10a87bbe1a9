/*
 * Checks that the save dialog's file browser leaves out file names that are not valid UTF-8, by
 * finding the browser's list among the dialog's children, waiting for it to finish loading and
 * reading back the names it holds.
 */
#include "widgets/SaveFileDialog.h"

#include "support/NamesNotUtf8.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Searches the component tree depth first and returns the first list found, or nullptr when none
// is there.
juce::DirectoryContentsDisplayComponent* findFileList (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* list = dynamic_cast<juce::DirectoryContentsDisplayComponent*> (child))
            return list;
        if (auto* inner = findFileList (*child))
            return inner;
    }
    return nullptr;
}

TEST (SaveFileDialog, ListsNoNameThatIsNotUtf8)
{
    const test::TemporaryFolder folder;
    const auto& root = folder.root;
    const test::FolderOfNamesNotUtf8 names (root, ".syx", { 0xf0, 0xf7 });

    SaveFileDialog dialog ("Save Preset", root.getChildFile ("new.syx"), "*.syx");
    auto* list = findFileList (dialog);
    ASSERT_NE (list, nullptr);

    // The browser lists the folder on a thread of its own.
    auto& contents = list->directoryContentsList;
    test::runMessagesUntil ([&contents] { return ! contents.isStillLoading(); }, 500);
    // Asserting again tells a finished listing apart from the wait running out of time.
    ASSERT_FALSE (contents.isStillLoading());

    juce::StringArray listed;
    for (int i = 0; i < contents.getNumFiles(); ++i)
        listed.add (contents.getFile (i).getRelativePathFrom (root));
    // Sorting fixes the order, so only which names were listed is compared.
    listed.sort (false);
    EXPECT_EQ (listed.joinIntoString (", "), "plain.syx, presets");
}
} // namespace
} // namespace zr4
