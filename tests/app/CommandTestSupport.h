#pragma once

#include "app/BlockMenus.h"
#include "app/ShellTestSupport.h"
#include "link/ProtocolTables.h"
#include "panels/GridUnitContent.h"
#include "widgets/ApplicationServices.h"
#include "widgets/Zr4BlockComponent.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace zr4::test
{
/** What the command tests add to a shell fixture: a command performed as a menu performs it, and the unit's log. */
template <typename Shell>
class CommandFixture : public Shell
{
protected:
    /** Ticks, with the upload sender driven, until every request has ended and its done code has been broadcast. */
    void settleRequests() { tickUntilSettled (false); }

    /** settleRequests, the window's messages running between ticks as they do in the program: what a tick's broadcast
        posts (a panel taking the keys back, a hold let go) is done before the next tick. */
    void settleAsTheProgramRuns() { tickUntilSettled (true); }

    /** The command as a menu performs it (no state gates), then ticks until its requests have ended. */
    void perform (int commandId)
    {
        this->target->invokeCommand (commandId);
        settleRequests();
    }

    /** The grid's tile that shows the block, or null. */
    Zr4BlockComponent* findGridCell (std::uint16_t blockId)
    {
        auto& grid = *this->content->getGrid();
        for (int i = 0; i < numGridCells; ++i)
            if (auto* cell = grid.getCell (i); cell != nullptr && cell->getIndex() == blockId)
                return cell;
        return nullptr;
    }

    /** The user clicks the block's tile: the grid selects it and the editor reads it, every request ended. */
    void clickGridTile (std::uint16_t blockId)
    {
        auto& grid = *this->content->getGrid();
        grid.selectEffect (0);
        auto* cell = findGridCell (blockId);
        ASSERT_NE (cell, nullptr);
        cell->setToggleState (true, juce::sendNotification);
        grid.dispatchPendingMessages();
        settleRequests();
    }

    /** A click on the component through the main window's peer: it takes the keys, as under the user's mouse. Clicks
        are far apart in time, so none makes a double click. */
    void clickThroughTheWindow (juce::Component* component)
    {
        ASSERT_NE (component, nullptr);
        const auto at = this->window->getLocalPoint (component, component->getLocalBounds().getCentre()).toFloat();
        clickTime += 5000;
        for (const auto& [buttons, time] : { std::pair (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0),
                                             std::pair (juce::ModifierKeys(), 50) })
            this->window->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                                       juce::MouseInputSource::defaultPressure,
                                                       juce::MouseInputSource::defaultOrientation, clickTime + time);
    }

    /** The messages run as in the program, until the condition holds. Another test's window on the shared display may
        take the display's keys meanwhile; the window is then given them back, as when the user comes back. */
    void runMessagesKeepingTheKeys (const std::function<bool()>& condition)
    {
        auto& peer = *this->window->getPeer();
        for (int i = 0; i < 300 && ! condition(); ++i)
        {
            if (juce::Component::getCurrentlyFocusedComponent() == nullptr && ! peer.isFocused())
                peer.handleFocusGain();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    /** Every message the unit received since its log was cleared, as the log describes it. */
    juce::StringArray unitLog() const
    {
        juce::StringArray lines;
        for (const auto& entry : this->unit->getLog())
            lines.add (entry.describe());
        return lines;
    }

private:
    void tickUntilSettled (bool runMessages)
    {
        for (int i = 0; i < 3000; ++i)
        {
            if (this->isIdle() && ! this->presets->isNotificationPending())
                return;

            this->tick();
            this->driveUploadSender();
            ASSERT_FALSE (::testing::Test::HasFatalFailure());
            if (runMessages)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        FAIL() << "the requests never ended";
    }

    // The mouse's times, as the window system's would be: each click well after the last.
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

//==============================================================================
/** The application's part of the menus, over the test's shell: the block menus and the insert commands. */
struct ShellApplication final : public ApplicationServices
{
    ShellApplication (juce::ApplicationCommandManager& commandManager, PresetManager& presetManager,
                      Zr4CommandTarget& commandTarget, Zr4ContentComponent& mainContent)
        : commands (commandManager)
        , presets (presetManager)
        , target (commandTarget)
        , content (mainContent)
    {
    }

    BlockMenus blockMenus()
    {
        BlockMenus menus;
        menus.commands = &commands;
        menus.unit = &presets;
        menus.library = library;
        menus.images = images;
        menus.selectedBlock = content.getGrid()->getSelectedEffectId();
        return menus;
    }

    juce::ApplicationCommandManager* getCommandManager() override { return &commands; }
    PresetListContent* getPresetChooser() override { return content.getPresetList(); }
    void createInsertBlockMenu (juce::PopupMenu& menu) override { blockMenus().addInsertItems (menu); }
    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override { return blockMenus().createLibraryMenu(); }
    bool invokeInsertBlock (std::uint16_t blockId) override { return target.invokeInsertBlock (blockId); }
    void invokeLibraryInsert (std::uint16_t entryId) override { target.invokeLibraryInsert (entryId); }

    juce::ApplicationCommandManager& commands;
    PresetManager& presets;
    Zr4CommandTarget& target;
    Zr4ContentComponent& content;
    const BlockLibraryManager* library = nullptr;
    const ImageDepot* images = nullptr;
};
} // namespace zr4::test
