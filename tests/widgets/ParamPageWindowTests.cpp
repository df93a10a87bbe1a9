// A page of parameter controls with the unit's values, in a window titled "ZR4-Edit" drawn by the program's
// look-and-feel and connected to the virtual unit: the Delay block's first page of the shipped layouts, built
// control by control through ParamControlUtilities. To look at it (or click its drop-downs with xdotool under
// Xvfb), set ZR4_PARAM_PAGE_SECONDS to keep the window up that long. With ZR4_SHOWCASE_PNG set the window is saved
// beside that file as "<name>-param-page.png".

#include "model/SkinLayoutEntry.h"
#include "skin/QavLookAndFeel.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/JucePromptService.h"
#include "widgets/ParamControlTestSupport.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
constexpr std::uint16_t delay = 112;

class ParamPageWindow : public test::ParamControlTest, private juce::Timer
{
protected:
    void SetUp() override
    {
        ParamControlTest::SetUp();
        lookAndFeel.loadSkin (skin.get());

        ASSERT_NE (variant = layouts->pageLayoutFor (delay, {}), nullptr);
        ASSERT_FALSE (variant->pages.isEmpty());
        page = variant->pages[0];

        // What the program has read by the time a block is selected: the definitions, then the block's values.
        forEachControl ([this] (const EditorControl& control, bool) { learn (delay, { control.paramId }); });
        ASSERT_TRUE (engine->queryEffectAllParams (delay, true));
        ASSERT_TRUE (runToEnd (NamedRequest::queryEffectAllParams));

        // The page geometry the effect editor will read from the skin's PageLayout entry.
        geometry.parametersX = 4;
        geometry.parametersY = 40;
        geometry.parametersSpacingX = 108;
        geometry.parametersSpacingY = 112;
        geometry.mixerX = 990;
        geometry.mixerY = 40;
        geometry.mixerSpacingX = 108;
        geometry.mixerSpacingY = 112;

        content.setSize (1208, 268);
        for (int i = 0; i < variant->pages.size(); ++i)
        {
            auto tab = controls->createToggleButton (variant->pages[i]->name);
            tab->setTopLeftPosition (tab->getPosition() + juce::Point<int> (i * controls->tabSpec.tabSpacingX, 0));
            tab->setToggleState (i == 0);
            content.addAndMakeVisible (*tab);
            tabs.push_back (std::move (tab));
        }

        ParamControlUtilities builder (services());
        forEachControl (
            [&] (const EditorControl& control, bool mixer)
            {
                auto widget = builder.createParamControl (delay, &control, &geometry, mixer);
                ASSERT_NE (widget, nullptr) << control.name;
                ParamValueEntry value;
                if (effects->getParamValue (delay, control.paramId, 0, value))
                    widget->updateFromDevice (value.value, value.field3, value.text);
                content.addAndMakeVisible (ParamControlUtilities::componentOf (widget.get()));
                widgets.push_back (std::move (widget));
            });

        window = std::make_unique<juce::DocumentWindow> ("ZR4-Edit", juce::Colour (0xff1a1d23),
                                                         juce::DocumentWindow::closeButton);
        window->setLookAndFeel (&lookAndFeel);
        window->setContentNonOwned (&content, true);
        window->setTopLeftPosition (0, 0);
        lookAndFeel.setConnectionState (window.get(), true);
        window->setVisible (true);
        startTimer (10);
    }

    void TearDown() override
    {
        stopTimer();
        if (window != nullptr)
            window->setLookAndFeel (nullptr);
        window.reset();
    }

    /** The program's tick, for what a click on the page starts. */
    void timerCallback() override
    {
        if (! isIdle() || engine->isNotificationPending())
            tick();
    }

    template <typename Callback>
    void forEachControl (Callback&& callback)
    {
        for (auto* control : page->parameterControls)
            callback (*control, false);
        for (auto* control : page->mixerControls)
            callback (*control, true);
    }

    struct Content : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1d23)); }
    };

    QavLookAndFeel lookAndFeel;
    const EffectVariantLayout* variant = nullptr;
    const PageLayout* page = nullptr;
    SkinLayoutEntry geometry;
    Content content;
    std::vector<std::unique_ptr<QAVToggleButton>> tabs;
    std::vector<std::unique_ptr<QAVEffectParam>> widgets;
    std::unique_ptr<juce::DocumentWindow> window;
};

TEST_F (ParamPageWindow, ShowsTheDelayPageWithTheUnitsValues)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EXPECT_EQ ((int) widgets.size(), page->parameterControls.size() + page->mixerControls.size());
    int knobs = 0, dropDowns = 0;
    for (auto& widget : widgets)
    {
        ParamValueEntry value;
        ASSERT_TRUE (effects->getParamValue (delay, widget->paramId, 0, value)) << widget->paramId;
        if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
        {
            ++knobs;
            EXPECT_TRUE (
                knob->getReadout()->getText().startsWith (value.text.upToFirstOccurrenceOf (" ", false, false)))
                << knob->getName() << ": " << knob->getReadout()->getText() << " / " << value.text;
        }
        if (auto* dropDown = dynamic_cast<DropDownLargeList*> (widget.get()))
        {
            ++dropDowns;
            EXPECT_FALSE (dropDown->getItems().empty()) << dropDown->getName();
            EXPECT_EQ (dropDown->getDeviceValue(), value.value) << dropDown->getName();
        }
    }
    EXPECT_GT (knobs, 10);
    EXPECT_EQ (dropDowns, 4);
    EXPECT_TRUE (lookAndFeel.isConnected());
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (*window), "-param-page"));

    const int seconds = juce::SystemStats::getEnvironmentVariable ("ZR4_PARAM_PAGE_SECONDS", "0").getIntValue();
    if (seconds > 0)
    {
        // Held up for a person: the real menus, drawn by the program's look-and-feel.
        JucePromptService onScreen;
        PromptService::ScopedOverride real (onScreen);
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
        for (int i = 0; i < seconds * 10; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    }
}
} // namespace
} // namespace zr4
