#pragma once

#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4::testing
{
/** A suite whose tests build widgets from the shipped skin's generic records: the skin is loaded once for the
    suite and freed in its tear-down, while JUCE still runs. */
class ShippedControlsTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        skin = std::make_unique<SkinManager>();
        ASSERT_TRUE (BuiltInSkin::load (*skin).wasOk());
        shipped = std::make_unique<Zr4ControlManager>();
        shipped->load (skin.get());
    }

    static void TearDownTestSuite()
    {
        shipped.reset();
        skin.reset();
    }

    static inline std::unique_ptr<SkinManager> skin;
    static inline std::unique_ptr<Zr4ControlManager> shipped;
};
} // namespace zr4::testing
