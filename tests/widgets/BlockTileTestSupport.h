#pragma once

#include "model/ImageDepot.h"
#include "widgets/ApplicationServices.h"
#include "widgets/Zr4BlockComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zr4::testing
{
/** An image depot filled by the test itself. */
struct TestImageDepot final : public ImageDepot
{
    void loadImageSets() override {}
};

/** The application's part the tiles reach: a command manager with the tile menu's commands, one library entry
    and two insertable blocks, and a record of the insert commands performed. */
struct RecordingApplication final : public ApplicationServices
{
    RecordingApplication()
    {
        const std::pair<int, const char*> rows[] = {
            { 1200, "Cut Block" },     { 1201, "Copy Block" },  { 1202, "Paste Block" },
            { 1203, "Delete Block" },  { 1204, "Reset Block" }, { 1205, "Disconnect All" },
            { 1206, "Bypass/Engage" }, { 1207, "Toggle X/Y" },  { 1208, "Reset Current Effect Type" }
        };
        for (const auto& [id, name] : rows)
        {
            juce::ApplicationCommandInfo info (id);
            info.setInfo (name, "", "Block", 0);
            commands.registerCommand (info);
        }
    }

    juce::ApplicationCommandManager* getCommandManager() override { return &commands; }
    PresetListContent* getPresetChooser() override { return nullptr; }

    void createInsertBlockMenu (juce::PopupMenu& menu) override
    {
        juce::PopupMenu delay;
        delay.addItem ((112 << 16) + 2000, "Delay 1");
        delay.addItem ((113 << 16) + 2000, "Delay 2");
        menu.addSubMenu ("Delay", delay);
        menu.addItem ((135 << 16) + 2000, "Enhancer");
    }

    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override
    {
        if (! hasLibrary)
            return nullptr;

        auto menu = std::make_unique<juce::PopupMenu>();
        juce::PopupMenu recall;
        recall.addItem ((7 << 16) + 2002, "Lead Delay");
        menu->addSubMenu ("Recall", recall);
        return menu;
    }

    bool invokeInsertBlock (std::uint16_t blockId) override
    {
        inserted.push_back (blockId);
        return true;
    }

    void invokeLibraryInsert (std::uint16_t entryId) override { libraryInserted.push_back (entryId); }

    juce::ApplicationCommandManager commands;
    bool hasLibrary = true;
    std::vector<int> inserted, libraryInserted;
};

/** Holds the modifier keys as the program reads them during a drag, and lets go of them at the end. */
struct HeldModifiers
{
    explicit HeldModifiers (juce::ModifierKeys keys)
        : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = keys;
    }

    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = previous; }

    const juce::ModifierKeys previous;
};

/** A drag from one tile of a grid to another as the tiles see it: the pointer goes down on the source, crosses
    into the target and lets go there, with Ctrl held or not. */
inline void dragTileOnto (BlockComponent& source, BlockComponent& target, bool ctrl)
{
    const juce::DragAndDropTarget::SourceDetails details (BlockComponent::dragDescription, &source, {});

    source.beginDrag();
    target.itemDragEnter (details);
    HeldModifiers keys (ctrl ? juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys());
    target.itemDropped (details); // JUCE 7: no drag exit before the drop
}

/** Every attribute a skin "BlockProperty" element writes out: the tile styles' readers take them all. */
inline const std::vector<const char*>& blockPropertyAttributes()
{
    static const std::vector<const char*> names{ "borderWidth",
                                                 "borderColor",
                                                 "borderWidthOver",
                                                 "borderColorOver",
                                                 "borderWidthDown",
                                                 "borderColorDown",
                                                 "borderWidthBypassed",
                                                 "borderColorBypassed",
                                                 "bypassIcon",
                                                 "icon",
                                                 "overlay1",
                                                 "overlay2",
                                                 "overlayAlphaActive",
                                                 "overlayAlphaInactive",
                                                 "font",
                                                 "fontSize",
                                                 "fontColor",
                                                 "fontColorOver",
                                                 "text",
                                                 "textOver",
                                                 "justify" };
    return names;
}
} // namespace zr4::testing
