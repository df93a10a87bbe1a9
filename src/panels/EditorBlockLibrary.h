#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace zr4
{
class BlockLibNameDialog;
class BlockLibraryEntry;
class BlockLibraryManager;
class DropDownLargeList;
struct DropDownItem;
class EffectManager;
class GlobalConfiguration;
class LanguageStore;
class UnitStateCache;

//==============================================================================
/**
    The effect editor's share of the block library: the header's library drop-down and what the library commands
    do to the shown block.

    The drop-down lists the entries of the shown block's effect type by name and shows the entry the block is
    linked to, in the match colour while the block still equals it (the changed colour otherwise). Saving reads
    the block from the unit first ("Block Library Query"); its end (storeQueriedBlock) fills the linked entry
    (Save, written at once) or a new one that the name dialog names (Save As, or Save without a link). A new entry
    whose naming is cancelled goes again, with its link. An entry renamed or deleted is announced (entriesChanged),
    so that the block menu, which lists the entries, is made again; so is a failed write, after which the library
    lists only what is on disk (the saved block then shows as changed from its entry).

    The editor makes the drop-down from the skin and hands it over; this object owns it, the editor makes it its
    child, listens to it and lays it out. What the editor reaches in the window (the name dialog, the library
    insert, the block menu, the bubble) comes as the callbacks of Host; any service or callback may be missing,
    and what needs it is skipped. Entries still unsaved when this object goes are written.

    Thread: message thread.
*/
class EditorBlockLibrary final
{
public:
    struct Services
    {
        BlockLibraryManager* library = nullptr;
        EffectManager* effects = nullptr;
        UnitStateCache* unitState = nullptr; // the block's X/Y side, the preset's name and blocks
        LanguageStore* texts = nullptr;
        GlobalConfiguration* settings = nullptr;
    };

    /** What it asks of the editor and the window around it. */
    struct Host
    {
        std::function<std::uint16_t()> shownBlock;
        std::function<BlockLibNameDialog*()> nameDialog;
        std::function<void (std::uint16_t entryIndex)> insertEntry;
        std::function<void()> entriesChanged;
        std::function<void (const juce::String& text, int timeMs)> showBubble;
    };

    /** What the end of "Block Library Query" does with the block. */
    enum ActionMode
    {
        noAction = 0,
        save = 1,
        saveAs = 2
    };

    EditorBlockLibrary (const Services& services, Host host);
    ~EditorBlockLibrary();

    /** Takes the drop-down made from the skin and the colours of a block that equals its entry or not. */
    void setDropDown (std::unique_ptr<DropDownLargeList> dropDown, juce::Colour matchColour,
                      juce::Colour changedColour);
    DropDownLargeList* getDropDown() const noexcept { return dropDown.get(); }

    /** The library's entries of the shown block's type, by name; the entry the block is linked to is shown. */
    void fillLibraryDropDown();

    /** The drop-down's colour: the match colour while the block is linked to its entry. */
    void updateLibraryColour();

    /** The entry index the drop-down shows; 0 when none. */
    std::uint16_t shownLibraryEntry() const;

    /** Whether the drop-down shows an entry (Rename and Delete are enabled then). */
    bool hasLibrarySelection() const;

    /** The drop-down's event: a choice inserts that entry. */
    void onLibraryDropDownEvent();

    void setLibraryActionMode (ActionMode mode) noexcept { libraryActionMode = mode; }
    ActionMode getLibraryActionMode() const noexcept { return libraryActionMode; }

    /** "Block Library Query" ended: the shown block goes into its linked entry (Save) or a new one; the mode is
        spent either way. */
    void storeQueriedBlock();

    /** Copies the block's data, modifier records and X/Y side into the entry and links the block to it; with
        askName the name dialog opens, else the drop-down is refilled. Nothing without the block's state. */
    void fillLibraryEntry (BlockLibraryEntry& entry, std::uint16_t blockId, bool askName);

    /** The name dialog confirmed: a refused name leaves it open (false); an accepted one renames the entry and
        closes it (true). */
    bool applyLibraryName();

    /** The name dialog cancelled: a new entry still unnamed goes again, with its link. True when the dialog was
        closed. */
    bool cancelLibraryName();

    /** The library commands on the entry the drop-down shows: rename it, delete it (after asking), reveal its file
        (the library folder when none is shown). */
    void renameLibraryBlock();
    void deleteLibraryBlock();
    void showLibraryFolder();

    /** "Block Library Query All" ended: every block of the preset becomes an entry named after the block and the
        preset, written at once; the bubble says it completed only when every one was written. */
    void saveAllLibraryBlocks();

    /** "Block Library Load" ended: the load numbered the entries afresh, so every link goes; a load that logged
        errors is reported. */
    void reportLibraryErrors();

private:
    BlockLibNameDialog* nameDialog() const;
    const DropDownItem* shownItem() const;
    std::uint16_t shownBlock() const;
    void closeNameDialog (BlockLibNameDialog& dialog);

    /** The drop-down is refilled and the block menu told. */
    void listedEntriesChanged();

    juce::String textOf (int id, const char* fallback) const;

    Services services;
    Host host;
    std::unique_ptr<DropDownLargeList> dropDown;
    juce::Colour libraryMatchColour{ 0xffffffff };
    juce::Colour libraryChangedColour{ 0xff808080 };
    ActionMode libraryActionMode = noAction;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorBlockLibrary)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBlockLibrary)
};
} // namespace zr4
