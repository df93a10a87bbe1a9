// The block grid, the routing picture and the loop arrow in a window titled "ZR4-Edit", connected to the
// virtual unit. The test checks that the tiles show the unit's grid. To look at it and drag tiles by hand (or with
// xdotool under Xvfb), set ZR4_TILE_WINDOW_SECONDS to keep the window up that long; ZR4_TILE_WINDOW_PNG saves
// what it showed last.

#include "engine/EngineTestSupport.h"
#include "model/Zr4ImageDepot.h"
#include "panels/GridUnitContent.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4BlockComponent.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
class BlockTileWindow : public test::EngineTest, private juce::Timer, private juce::ChangeListener
{
protected:
    void SetUp() override
    {
        connect();
        ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());

        // The routing page would read these from the unit: the loop after slot 3, slot 6 beside slot 5.
        for (const auto& [item, value] : { std::pair (0, 3), std::pair (6, 1) })
            effects->setConfigValue ({ 1, 0, (std::uint16_t) item, (std::uint16_t) value });

        grid = std::make_unique<GridUnitContent> (
            &skin, GridUnitContent::Services{ engine.get(), effects.get(), nullptr, &depot });
        grid->setTopLeftPosition (16, 16);
        grid->showEffectsPanel();
        grid->refreshCells();

        routing = std::make_unique<FxConfigGraphic> (&skin, 16, grid->getBottom() + 16, effects.get());
        loop = std::make_unique<FxLoopGraphic> (&skin);
        loop->setBounds (routing->getRight() + 8, routing->getY(), 40, 100);
        loop->lineRectangle = { 4, 10, 32, 80 };
        loop->lineThickness = 2.0f;
        loop->setPositionCount (9);
        loop->updateFromDevice (6, 0, {});

        content.setSize (juce::jmax (grid->getRight(), loop->getRight()) + 16, routing->getBottom() + 16);
        for (juce::Component* c :
             { (juce::Component*) grid.get(), (juce::Component*) routing.get(), (juce::Component*) loop.get() })
            content.addAndMakeVisible (c);

        window = std::make_unique<juce::DocumentWindow> ("ZR4-Edit", juce::Colour (0xff1a1d23),
                                                         juce::DocumentWindow::closeButton);
        window->setContentNonOwned (&content, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);

        engine->addChangeListener (this);
        startTimer (10);
    }

    void TearDown() override
    {
        stopTimer();
        engine->removeChangeListener (this);
        window.reset();
    }

    /** What the program's tick would do: step the engine; the grid refreshes once a grid request is done. */
    void timerCallback() override
    {
        if (! isIdle() || engine->isNotificationPending())
            tick();
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        const int code = engine->getNotification();
        for (int done : { 33, 35, 37, 39 })
            if (code == done)
                grid->refreshCells();
    }

    SkinManager skin;
    Zr4ImageDepot depot;
    std::unique_ptr<GridUnitContent> grid;
    std::unique_ptr<FxConfigGraphic> routing;
    std::unique_ptr<FxLoopGraphic> loop;
    juce::Component content;
    std::unique_ptr<juce::DocumentWindow> window;
};

TEST_F (BlockTileWindow, ShowsTheUnitsGridWithTheRoutingPictures)
{
    const int seconds = juce::SystemStats::getEnvironmentVariable ("ZR4_TILE_WINDOW_SECONDS", "0").getIntValue();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    for (int i = 0; i < seconds * 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    const auto unitGrid = unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().grid; });
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (grid->getCell (i)->getIndex(), unitGrid[(size_t) i].blockId) << "cell " << i;
    EXPECT_TRUE (grid->getCell (0)->effectBlockStyle.borderWidthDown > 0) << "dressed from the skin";

    const auto path = juce::SystemStats::getEnvironmentVariable ("ZR4_TILE_WINDOW_PNG", {});
    if (path.isNotEmpty())
    {
        juce::File file (path);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (testing::snapshot (*window), out);
    }
}
} // namespace
} // namespace zr4
