#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
class PresetListContent;

//==============================================================================
/**
    What widgets need of the running application: its command manager, the main window's preset chooser, the
    two block menus and the two insert commands. Widgets never hold the application itself; they ask find() each
    time, because the application, its window or the chooser may not exist yet (start-up, tests, a window being
    rebuilt).

    The application object implements this interface; find() reaches it through the framework's application
    instance with a checked cast, so a program without it (a test binary, the skin generator) finds none and the
    widget does nothing. Tests install their own services for their lifetime with ScopedOverride.

    Thread: message thread only.
*/
class ApplicationServices
{
public:
    virtual ~ApplicationServices() = default;

    /** The installed override when there is one, else the running application when it implements this
        interface, else null. */
    static ApplicationServices* find();

    /** Puts other services in place of the application's for its own lifetime (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (ApplicationServices& replacement);
        ~ScopedOverride();

    private:
        ApplicationServices* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    //==============================================================================
    /** The application's command manager; null while there is none. */
    virtual juce::ApplicationCommandManager* getCommandManager() = 0;

    /** The main window's preset chooser, also the drop-downs' large choice list; null before the window exists. */
    virtual PresetListContent* getPresetChooser() = 0;

    /** Appends the blocks that can be inserted, grouped by block name; item id (block id << 16) + 2000. */
    virtual void createInsertBlockMenu (juce::PopupMenu& menu) = 0;

    /** The block-library entries by effect type, item id (entry << 16) + 2002; null when there are none. */
    virtual std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() = 0;

    /** Inserts the block into the selected cell (command (block id << 16) + 2000) when a main window exists and
        the id is 100 to 205; false otherwise. */
    virtual bool invokeInsertBlock (std::uint16_t blockId) = 0;

    /** Inserts the library entry into the selected cell (command (entry << 16) + 2002). */
    virtual void invokeLibraryInsert (std::uint16_t entryId) = 0;
};
} // namespace zr4
