/*
 * Builds the insert menu and the block-library menu from the command manager, unit cache, image
 * depot and library that BlockMenus holds as pointers. Each item's id packs an argument (block id
 * or library entry index) into the high 16 bits above a command id. Each item's enabled flag
 * combines isCommandEnabled with the item's own placement check. addInsertItems walks the sorted
 * block names and groups numbered instances into sub-menus. createLibraryMenu starts from a fixed
 * command table and adds a Recall sub-menu per effect type, ordered by type name.
 */
#include "app/BlockMenus.h"

#include "engine/UnitStateCache.h"
#include "link/BlockVocabulary.h"
#include "model/BlockLibraryManager.h"
#include "model/CommandIds.h"
#include "model/ImageDepot.h"
#include "widgets/MenuTables.h"

namespace zr4
{
namespace
{
// The library's own commands at the head of its menu; the texts differ from the editor's Plus menu.
const CommandTableRow libraryMenuTable[] = {
    { CommandIds::saveLibraryBlock, "Save...", "", "Blocks Library", 1 },
    { CommandIds::saveLibraryBlockAs, "Save As...", "", "Blocks Library", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::renameLibraryBlock, "Rename", "", "Blocks Library", 1 },
    { CommandIds::deleteLibraryBlock, "Delete", "", "Blocks Library", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandTableRow::endId, "", "", "", 0 },
};

// Without a unit cache, no block counts as placed, so placement never disables an insert item.
bool isPlaced (const UnitStateCache* unit, std::uint16_t blockId)
{
    return unit != nullptr && unit->getGridCells().contains (blockId);
}

// Ids of zero or below are never looked up, so such a block gets no icon.
const ImageSet* imageSetOf (const ImageDepot* images, int blockId)
{
    return images != nullptr && blockId > 0 ? images->findImageSet (blockId) : nullptr;
}
} // namespace

// Three checks in order: the manager knows the command, some target claims it (getTargetForCommand
// also fills info with that target's current flags), and those flags lack isDisabled.
bool BlockMenus::isCommandEnabled (juce::ApplicationCommandManager* commands, int commandId)
{
    if (commands == nullptr || commands->getCommandForID (commandId) == nullptr)
        return false;

    juce::ApplicationCommandInfo info (commandId);
    if (commands->getTargetForCommand (commandId, info) == nullptr)
        return false;

    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

bool BlockMenus::isInsertable (std::uint16_t blockId)
{
    if (! isBlockIdAvailable (blockId) || isFixedBlock (blockId))
        return false;

    const int type = effectTypeForBlock (blockId);
    // The exclusions are ranges of effect-type numbers (input noise gate through looper, MIDI
    // through the last footswitch type), so the numeric order of the type constants decides what
    // is insertable.
    return ! (type >= effectTypeInputNoiseGate && type <= effectTypeLooper) &&
           ! (type >= effectTypeMidi && type <= lastFootswitchEffectType);
}

void BlockMenus::addInsertItems (juce::PopupMenu& menu) const
{
    const bool commandEnabled = isCommandEnabled (commands, CommandIds::insertBlock);

    juce::StringArray names;
    sortedBlockNames (names);

    // Numbered instances ("Delay 1", "Delay 2") share a sub-menu named after them; a name without a number is a
    // plain item. The name table keeps the instances of a type next to each other in natural order.
    juce::String groupName;
    std::unique_ptr<juce::PopupMenu> group;
    juce::Image groupIcon;

    // Adds the open sub-menu, if any, under groupName and the icon the group's last item left,
    // then clears it. It runs on each change of base name and once after the loop, so the last
    // group is not lost.
    auto closeGroup = [&]
    {
        if (group != nullptr)
            menu.addSubMenu (groupName, *group, true, groupIcon);
        group.reset();
    };

    for (const auto& name : names)
    {
        const auto blockId = (std::uint16_t) codeForName (blockNames, name);
        if (! isInsertable (blockId))
            continue;

        // Only one character is dropped: "Delay 2" gives "Delay", so instances 1 to 9 share a
        // base, while "Chorus" gives "Choru" and matches no numbered neighbour.
        const auto base = name.dropLastCharacters (1).trim();
        if (base != groupName)
        {
            closeGroup();
            // A group opens only when the name ends in a digit. Otherwise the item goes straight
            // into the top menu and groupName keeps its earlier value.
            if (juce::CharacterFunctions::isDigit (name.getLastCharacter()))
            {
                group = std::make_unique<juce::PopupMenu>();
                groupName = base;
            }
        }
        else if (group == nullptr)
        {
            group = std::make_unique<juce::PopupMenu>();
        }

        juce::Image icon;
        if (const auto* set = imageSetOf (images, blockId))
        {
            icon = set->iconMenu;
            // groupIcon follows the latest item: its sub-menu icon if valid, else its menu icon,
            // or none when the block has no image set.
            groupIcon = set->iconSubmenu.isValid() ? set->iconSubmenu : set->iconMenu;
        }
        else
        {
            groupIcon = {};
        }

        auto& target = group != nullptr ? *group : menu;
        // Example: block 3 gives (3 << 16) + insertBlock. A block already in the grid is still
        // listed but disabled.
        target.addItem (((int) blockId << 16) + CommandIds::insertBlock, name,
                        commandEnabled && ! isPlaced (unit, blockId), false, icon);
    }

    closeGroup();
}

std::unique_ptr<juce::PopupMenu> BlockMenus::createLibraryMenu() const
{
    // With no selected block, selectedType is 0, and placement then rests only on a free instance.
    const int selectedType = selectedBlock != 0 ? effectTypeForBlock (selectedBlock) : 0;
    const bool commandEnabled = isCommandEnabled (commands, CommandIds::insertLibraryBlock);

    if (library == nullptr)
        return nullptr;

    // The command rows come first, so a library whose types cannot be collected, or that has none,
    // still yields Save, Save As, Rename and Delete.
    auto menu = newMenuFromTable (libraryMenuTable, commands);

    juce::Array<int> types;
    if (! library->collectEffectTypes (types) || types.isEmpty())
        return menu;

    struct TypeRecord
    {
        juce::String name;
        int type = 0;
        juce::Image icon;
        juce::Array<juce::Uuid> entries;
    };

    std::vector<TypeRecord> records;
    juce::StringArray typeNames;
    for (auto type : types)
    {
        // Input gate, outputs and controllers have pages of their own and no place in the grid.
        if (type == effectTypeInputNoiseGate || type == effectTypeOutputMixer || type == effectTypeControllers)
            continue;

        TypeRecord record;
        record.type = type;
        record.name = nameForCode (effectTypeNames, type);
        if (const auto* set = imageSetOf (images, firstBlockIdOfType (type)))
            record.icon = set->iconMenu;
        library->collectUuidsForType ((std::uint32_t) type, record.entries);
        records.push_back (record);
        typeNames.add (record.name);
    }

    // Only the names are sorted; records stay in collection order, and each sorted name is matched
    // back to its record below.
    typeNames.sortNatural();

    juce::PopupMenu recall;
    for (const auto& typeName : typeNames)
    {
        const auto record = std::find_if (records.begin(), records.end(),
                                          [&typeName] (const TypeRecord& r) { return r.name == typeName; });
        if (record == records.end())
            continue;

        // A selected block of the same type can be overwritten; any other type needs a free instance.
        std::int16_t freeId = 0;
        // Example: with a Delay block selected, every Delay entry is placeable because it
        // overwrites that block. A Reverb entry is placeable only if the unit cache reports a free
        // Reverb instance.
        const bool placeable =
            record->type == selectedType || (unit != nullptr && unit->findFreeBlockId (record->type, freeId));

        juce::PopupMenu entries;
        for (const auto& uuid : record->entries)
        {
            const auto* entry = library->findEntryByUuid (uuid);
            // A uuid the library no longer resolves is skipped. A type whose entries all fail to
            // resolve still gets an empty sub-menu.
            if (entry == nullptr)
                continue;

            // Example: entry index 4 gives (4 << 16) + insertLibraryBlock.
            entries.addItem (((int) entry->index << 16) + CommandIds::insertLibraryBlock, entry->name,
                             commandEnabled && placeable, false, record->icon);
        }

        recall.addSubMenu (record->name, entries, true, record->icon);
    }

    // Recall is added even when every collected type was filtered out above and it stays empty.
    menu->addSubMenu ("Recall", recall, true);
    return menu;
}
} // namespace zr4
