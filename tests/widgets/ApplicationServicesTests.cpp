/*
 * Checks the process-wide lookup of the application's services. In the test binary, with no
 * application, find() returns null. ScopedOverride objects stack, and destroying each one restores
 * whatever was in force before it.
 */
#include "widgets/ApplicationServices.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Every hook gives an empty answer. The tests only compare this object's address.
struct NoServices final : ApplicationServices
{
    juce::ApplicationCommandManager* getCommandManager() override { return nullptr; }
    PresetListContent* getPresetChooser() override { return nullptr; }
    void createInsertBlockMenu (juce::PopupMenu&) override {}
    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override { return nullptr; }
    bool invokeInsertBlock (std::uint16_t) override { return false; }
    void invokeLibraryInsert (std::uint16_t) override {}
};
} // namespace

TEST (ApplicationServices, TestBinaryWithoutApplicationFindsNone)
{
    EXPECT_EQ (ApplicationServices::find(), nullptr);
}

TEST (ApplicationServices, OverridesNestAndRestoreThePrevious)
{
    NoServices outer, inner;
    {
        ApplicationServices::ScopedOverride a (outer);
        EXPECT_EQ (ApplicationServices::find(), &outer);
        {
            ApplicationServices::ScopedOverride b (inner);
            EXPECT_EQ (ApplicationServices::find(), &inner);
        }
        EXPECT_EQ (ApplicationServices::find(), &outer);
    }
    // With both scopes closed, find() is back to null, as in the first test.
    EXPECT_EQ (ApplicationServices::find(), nullptr);
}
} // namespace zr4
