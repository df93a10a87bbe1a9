/*
 * Gathers the block ids that can be put on a footswitch into groups by effect type, then turns
 * those groups into the popup menu offered for a grid cell. collectAssignableFunctions decides
 * which ids qualify, depending on the mode, and passes each one to addAssignableFunction. That
 * method keeps the groups sorted by name and the ids inside each group in ascending order.
 * createAssignMenu reads the groups through findFunctionGroup and addGroupToMenu, so a menu
 * reflects the groups as they stand when it is built.
 */
#include "panels/Zr4FootswitchGrid.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/IdValueList.h"
#include "model/ImageDepot.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"

namespace zr4
{
namespace
{
// Gives an empty string when there is no language store; otherwise it gives whatever getText left
// in text.
juce::String textOf (const LanguageStore* texts, int id)
{
    juce::String text;
    if (texts != nullptr)
        texts->getText (id, text);
    return text;
}
} // namespace

//==============================================================================
void Zr4FootswitchGrid::collectAssignableFunctions()
{
    // In preset mode the candidates are the blocks the preset manager reports plus every block of
    // the six footswitch-function types. Other modes walk a fixed id range instead.
    if (getMode() == presetMode)
    {
        IdValueList blocks;
        if (presets != nullptr)
            presets->collectBlockIds (blocks);

        // Id 0 and the looper are skipped. The loop runs for as long as next hands back an id.
        IdListIterator it (blocks, 0);
        for (std::uint16_t id = 0; it.next (id);)
            if (id != 0 && id != looperBlockId)
                addAssignableFunction (id);

        // These ids come from blockIdsOfType rather than from the preset, so they are offered even
        // when the preset holds none of them. addAssignableFunction does not check for duplicates,
        // so an id reported by both sources is added twice.
        for (int type : { effectTypeScene, effectTypePresetBank, effectTypeMidi, effectTypeRelay1, effectTypeRelay2,
                          effectTypeControlSwitch })
        {
            juce::Array<std::uint16_t> ids;
            blockIdsOfType (type, ids);
            for (auto id : ids)
                addAssignableFunction (id);
        }
        return;
    }

    // Each id from firstBlockInstanceId through lastFootswitchFunctionId inclusive that
    // isBlockIdAvailable accepts is added, except the looper, both MIDI ids and both relay ids.
    for (int id = firstBlockInstanceId; id <= lastFootswitchFunctionId; ++id)
    {
        const auto blockId = (std::uint16_t) id;
        if (isBlockIdAvailable (blockId) && blockId != looperBlockId && blockId != midi1BlockId &&
            blockId != midi2BlockId && blockId != relay1BlockId && blockId != relay2BlockId)
            addAssignableFunction (blockId);
    }
}

void Zr4FootswitchGrid::addAssignableFunction (std::uint16_t blockId)
{
    // The effect type picks the group. An existing group takes the id in order; otherwise a new
    // group is built around it.
    const int type = effectTypeForBlock (blockId);
    if (auto* group = findFunctionGroup (type))
    {
        // Ascending, after any equal id.
        int at = 0;
        // Scans past every id less than or equal to blockId. For example, a group [3, 7, 7, 9]
        // given 7 ends as [3, 7, 7, 7, 9], with the new 7 at index 3.
        while (at < group->ids.size() && group->ids[at] <= blockId)
            ++at;
        group->ids.insert (at, blockId);
        return;
    }

    auto group = std::make_unique<FunctionGroup>();
    group->effectType = type;
    // The icon is the menu icon of the image set for the type's first block id. It stays unset
    // when there is no depot or no such set.
    group->name = nameForCode (effectTypeNames, type);
    if (imageDepot != nullptr)
        if (auto* set = imageDepot->findImageSet (firstBlockIdOfType (type)))
            group->icon = set->iconMenu;
    group->ids.add (blockId);

    // Ordered by name without regard to case; a new group goes after those of an equal name.
    auto at = groups.begin();
    // With groups named Amp, delay, Reverb, a new Delay compares equal to delay. The test is <= 0,
    // so it lands after delay and before Reverb.
    while (at != groups.end() && (*at)->name.compareIgnoreCase (group->name) <= 0)
        ++at;
    groups.insert (at, std::move (group));
}

FunctionGroup* Zr4FootswitchGrid::findFunctionGroup (int effectType) const
{
    // Linear search in which the first group of a matching type wins. Null tells
    // addAssignableFunction to make a new group.
    for (const auto& group : groups)
        if (group->effectType == effectType)
            return group.get();

    return nullptr;
}

//==============================================================================
std::unique_ptr<juce::PopupMenu> Zr4FootswitchGrid::createAssignMenu (int row, int column)
{
    // Cells outside the grid, and cells that switchForCell maps to no switch, get an empty pointer
    // instead of a menu.
    if (row < 0 || row >= footswitchRows || column < 0 || column >= footswitchColumns)
        return {};

    const int switchIndex = switchForCell (row, column);
    if (switchIndex < 0)
        return {};

    const auto entry = entryFor (switchIndex);
    // In preset mode a switch whose entry is global gets only the asynchronous warning and no
    // menu.
    if (getMode() == presetMode && entry.globalKind() != FootswitchGridEntry::notGlobal)
    {
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                       textOf (texts, FOOTSWITCH_PRESET_GRID_TITLE),
                                                       textOf (texts, PRESET_FOOTSWITCHES_WARN_GLOBAL_MODE));
        return {};
    }

    auto menu = std::make_unique<juce::PopupMenu>();
    // None is enabled only when the preset function field is non-zero, so it cannot be picked for
    // a switch that already has nothing assigned.
    menu->addItem (noneItemId, "None", entry.values[FootswitchGridEntry::presetFunctionField] != 0);
    menu->addSeparator();

    // Adds a type's group only if one was collected, so types that are absent leave no empty
    // entry.
    const auto addType = [this, &menu] (int type)
    {
        if (auto* group = findFunctionGroup (type))
            addGroupToMenu (*menu, *group);
    };

    addType (effectTypePresetBank);
    addType (effectTypeMidi);

    // The two relays are offered as one group.
    auto* relay1 = findFunctionGroup (effectTypeRelay1);
    auto* relay2 = findFunctionGroup (effectTypeRelay2);
    if (relay1 != nullptr || relay2 != nullptr)
    {
        // A local group merges relay 1's ids followed by relay 2's ids. Because it is local,
        // nothing is added to groups.
        FunctionGroup relay;
        if (relay1 != nullptr)
        {
            relay.name = "Relay";
            relay.icon = relay1->icon;
            relay.ids.addArray (relay1->ids);
        }
        if (relay2 != nullptr)
            relay.ids.addArray (relay2->ids);
        addGroupToMenu (*menu, relay);
    }

    addType (effectTypeScene);
    addType (effectTypeControlSwitch);
    menu->addSeparator();

    // The types listed above run from MIDI to Control Switch.
    for (const auto& group : groups)
        if (group->effectType < effectTypeMidi || group->effectType > effectTypeControlSwitch)
            addGroupToMenu (*menu, *group);

    return menu;
}

void Zr4FootswitchGrid::addGroupToMenu (juce::PopupMenu& menu, const FunctionGroup& group) const
{
    // Ids that isFixedBlockOffFootswitches rejects are dropped first. What is left sets the shape:
    // one id gives a plain item, none gives nothing, and more give a submenu named after the
    // group.
    juce::Array<std::uint16_t> offered;
    for (auto id : group.ids)
        if (! isFixedBlockOffFootswitches (id))
            offered.add (id);

    const auto itemFor = [&group] (std::uint16_t id)
    {
        // The item id is the block id itself, so picking the item hands the block id straight back
        // to whoever shows the menu.
        juce::PopupMenu::Item item (nameForCode (blockNames, id));
        item.itemID = id;
        item.isEnabled = true;
        item.isTicked = false;
        if (group.icon.isValid())
            item.image = std::make_unique<juce::DrawableImage> (group.icon);
        return item;
    };

    if (offered.size() == 1)
    {
        menu.addItem (itemFor (offered[0]));
        return;
    }

    if (offered.isEmpty())
        return;

    juce::PopupMenu submenu;
    for (auto id : offered)
        submenu.addItem (itemFor (id));
    menu.addSubMenu (group.name, submenu, true, group.icon);
}
} // namespace zr4
