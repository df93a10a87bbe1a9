#pragma once

#include "panels/ShellServices.h"
#include "skin/QavLookAndFeel.h"
#include "widgets/ApplicationServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zr4
{
struct BlockMenus;
class MainAppWindow;
class SingleInstanceChannel;
class SkinManager;
class VirtualUnit;
struct VirtualUnitOptions;

//==============================================================================
/**
    The program's application object. It owns the look-and-feel, the command manager, the skin store, the
    block-layout document, the tooltip window, the main window and every product singleton; it runs the two
    start-up checks (the skin description must load, the block-layout description must belong to this program
    and to the unit's firmware generation), creates the virtual unit when no "ZR4 MIDI" port is listed, and
    shuts down in order: window, MIDI ports, virtual unit. The settings are saved when the quit is accepted, while
    a failure can still be shown (a warning, and the program ends once it is closed); only a quit that skipped the
    window (Ctrl+C) saves them at shutdown, and says a failure on standard error. Without an X display the start
    ends before the settings are read or anything is made for the window, saying so on standard error, with
    status 1.

    Widgets reach it as ApplicationServices (command manager, preset chooser, block menus, insert commands).

    Made as JUCE's main makes it; tests do the same with createInstance set, replace the archive it opens and
    the quit step so that no test stops its own message loop.

    Thread: message thread.
*/
class Zr4EditApplication final : public juce::JUCEApplication, public ApplicationServices
{
public:
    Zr4EditApplication();
    ~Zr4EditApplication() override;

    /** The running application, or null. */
    static Zr4EditApplication* getApp();

    //==============================================================================
    const juce::String getApplicationName() override { return "ZR4-Edit"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void suspended() override {}
    void resumed() override {}

    //==============================================================================
    /** Reads "__components.xml" and every member into the skin store; false, after the alert, on failure. */
    bool loadApplicationResources (juce::ZipFile& archive);

    /** Reads and checks "__block_layout.xml"; false, after the alert, when it is missing or wrong. */
    bool loadBlockLayout (juce::ZipFile& archive);

    /** The reason a layout document is refused ("Invalid application name." ...), empty when it passes. */
    static juce::String checkBlockLayout (const juce::XmlElement* root);

    void setTooltipsEnabled (bool enabled);

    /** What a start without an X display says on standard error: that the editor needs one, and the one it tried
        (what DISPLAY names, given as displayVariable; null when DISPLAY is not set). */
    static juce::String describeMissingDisplay (const char* displayVariable);

    /** What the user is told when the settings could not be saved whole at quit, with the failed save's message (each
        file or entry and why): that what changed is lost, or, when the settings file was written without some
        entries, that all else was saved. */
    static juce::String describeFailedQuitSave (const juce::Result& saved, bool settingsFileWritten);

    /** How initialise makes the virtual unit: its memory in the application-data folder, and a store that could not
        be written told to the user in a warning that does not wait (posted to the message thread from whichever
        thread stored). */
    static VirtualUnitOptions virtualUnitOptions();

    //==============================================================================
    // ApplicationServices
    juce::ApplicationCommandManager* getCommandManager() override { return &commandManager; }
    PresetListContent* getPresetChooser() override;
    void createInsertBlockMenu (juce::PopupMenu& menu) override;
    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override;
    bool invokeInsertBlock (std::uint16_t blockId) override;
    void invokeLibraryInsert (std::uint16_t entryId) override;

    /** The block menus over the running program: its command manager, unit cache, pictures, library and the
        grid's selected block. */
    BlockMenus getBlockMenus();

    //==============================================================================
    QavLookAndFeel& getLookAndFeel() noexcept { return lookAndFeel; }
    MainAppWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    SkinManager* getSkin() const noexcept { return skin.get(); }
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    VirtualUnit* getVirtualUnit() const noexcept { return virtualUnit.get(); }
    const juce::XmlElement* getBlockLayoutDocument() const noexcept { return blockLayout.get(); }
    const ShellServices& getServices() const noexcept { return services; }

    /** Where the skin archive comes from; tests hand in archives of their own. */
    std::function<std::unique_ptr<juce::ZipFile>()> openArchive;

    /** Ends the message loop; tests replace it. */
    std::function<void()> quitStep;

    /** Whether initialise may create the virtual unit; tests make their own. */
    bool createsVirtualUnit = true;

private:
    /** Saves the settings as the program closes; gives what the user is to be told of the save, empty when all was
        saved or what failed is only what a save in the session told them already. */
    juce::String saveSettingsAtQuit();

    static bool hasDisplay();
    void createSingletons();
    void deleteSingletons();
    void showStartupAlert (const juce::String& message);
    void showUnreadFileNotices();
    void removeStaleTemporaries();

    QavLookAndFeel lookAndFeel;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<MainAppWindow> mainWindow;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<juce::XmlElement> blockLayout;
    std::unique_ptr<SkinManager> skin;
    std::unique_ptr<VirtualUnit> virtualUnit;
    std::unique_ptr<SingleInstanceChannel> instanceChannel;
    ShellServices services;
    bool initialised = false;
    bool settingsSavedAtQuit = false, quitWaitsForWarning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4EditApplication)
};
} // namespace zr4
