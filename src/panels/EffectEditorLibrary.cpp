// The effect editor's ties to the block library: what its EditorBlockLibrary and BlockFileDrop reach through the
// editor (the name dialog, the library insert, the block menu, the bubble), and the drag-and-drop calls handed on.

#include "link/BlockVocabulary.h"
#include "panels/ContentPort.h"
#include "panels/ControlUnitContent.h"
#include "panels/EditorSiblings.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ShellPort.h"
#include "panels/Zr4MenuBarModel.h"
#include "widgets/DropDownLargeList.h"

namespace zr4
{
EditorBlockLibrary::Host EffectEditorContent::libraryHost()
{
    EditorBlockLibrary::Host host;
    host.shownBlock = [this] { return currentBlock; };
    host.nameDialog = [this]
    {
        auto* siblings = findSiblings();
        return siblings != nullptr ? siblings->getBlockLibNameDialog() : nullptr;
    };
    host.insertEntry = [this] (std::uint16_t entryIndex) { insertLibraryEntry (entryIndex); };

    // The block menu lists the entries by name.
    host.entriesChanged = [this]
    {
        if (auto* siblings = findSiblings())
            if (auto* controlUnit = siblings->getControlUnit())
                controlUnit->getMenuBarModel().buildMenu (Zr4MenuBarModel::blockMenuIndex);
    };
    host.showBubble = [this] (const juce::String& text, int timeMs)
    {
        if (auto* content = findContent())
            content->showBubbleMessage (text, timeMs);
    };
    return host;
}

void EffectEditorContent::insertLibraryEntry (std::uint16_t entryIndex)
{
    if (services.commandTarget != nullptr)
        services.commandTarget->invokeLibraryInsert (entryIndex);
}

//==============================================================================
bool EffectEditorContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return BlockFileDrop::isInterestedIn (files, library.getDropDown());
}

void EffectEditorContent::fileDragEnter (const juce::StringArray&, int, int)
{
    if (fileDrop.enter (library.getDropDown()))
        repaint();
}

void EffectEditorContent::fileDragExit (const juce::StringArray&)
{
    if (fileDrop.exit())
        repaint();
}

void EffectEditorContent::filesDropped (const juce::StringArray& files, int, int)
{
    if (auto* grid = getGrid(); grid != nullptr && files.size() == 1)
        fileDrop.drop (juce::File (files[0]), grid->getPanelMode(), effectTypeForBlock (getCurrentEffectId()));

    fileDragExit (files);
}
} // namespace zr4
