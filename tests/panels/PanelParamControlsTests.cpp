// The parameter controls of the panels that build their own: the effect editor lists a drop-down's choices as the
// builder does, and the modifier dialog fills its own parameters' choices and builds their drop-downs through its
// override.

#include "model/EditorControl.h"
#include "panels/EffectEditorContent.h"
#include "panels/ModifierDlgContent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/ParamControlTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using ParamControls = test::ParamControlTest;

constexpr std::uint16_t reverb = 110;

template <typename Widget>
Widget* as (const std::unique_ptr<QAVEffectParam>& widget)
{
    return dynamic_cast<Widget*> (widget.get());
}

TEST_F (ParamControls, PanelOverrides)
{
    learn (reverb, { 43 });
    EffectEditorContent editor (nullptr, services());
    ParamControlUtilities base (services());
    const auto fromEditor = listFor (editor, reverb, 43);
    const auto fromBase = listFor (base, reverb, 43);
    EXPECT_EQ (fromEditor.labels, fromBase.labels);
    EXPECT_EQ (fromEditor.values, fromBase.values);

    ModifierDlgContent modifier (nullptr, services());
    struct Case
    {
        std::uint16_t paramId;
        bool result;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        { 0, true, 26, "None", "Control Switch 2" }, // MOD_CTRTLID
        { 10, true, 7, "Off", "Fast Position" },     // MOD_AUTOENGAGE
        { 11, true, 2, "Off", "On" },                // MOD_PCRESET
        { 5, false, 0, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paramId);
        const auto l = listFor (modifier, 0xffff, c.paramId);
        EXPECT_EQ (l.result, c.result);
        ASSERT_EQ (l.labels.size(), c.count);
        if (c.count == 0)
            continue;
        EXPECT_EQ (l.labels[0], c.first);
        EXPECT_EQ (l.labels[c.count - 1], c.last);
        EXPECT_EQ (l.values, range (0, c.count - 1));
        EXPECT_EQ (l.numbers[0], c.count > 9 ? "01  " : "1  ");
    }

    // The modifier dialog's drop-downs are filled through its override.
    auto control = controlOf (EditorControl::dropdownLarge, 10, "Auto Engage"); // MOD_AUTOENGAGE
    const auto widget = modifier.createParamControl (0xffff, control.get(), nullptr, false);
    ASSERT_NE (as<DropDownLargeList> (widget), nullptr);
    EXPECT_EQ (as<DropDownLargeList> (widget)->getItems().size(), 7u);
}
} // namespace
} // namespace zr4
