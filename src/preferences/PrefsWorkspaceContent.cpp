/*
 * Builds the Workspace page's three folder rows from the skin, each a browse button and a
 * read-only text field, and keeps the fields in step with three path strings in the global
 * configuration. A click goes from buttonClicked to chooseFolder, which opens an asynchronous
 * folder chooser through chooseDirectory. The chosen path is written into the settings and the
 * fields are reloaded. A block-library folder also makes the preset manager reload the library. A
 * cancelled chooser changes nothing.
 */
#include "preferences/PrefsWorkspaceContent.h"

#include "engine/PresetManager.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Maps a folder index to the configuration string that stores it and returns that string by
// reference, so a caller can read or assign it. 0 gives snapshotsDir, 1 gives blocksDefsDir, and
// any other value, such as 2 for Folder::templates, gives templatesDir.
juce::String& folderSetting (Zr4GlobalConfiguration& settings, int folder)
{
    return folder == 0 ? settings.snapshotsDir : folder == 1 ? settings.blocksDefsDir : settings.templatesDir;
}
} // namespace

PrefsWorkspaceContent::PrefsWorkspaceContent (ShellPort* mainWindow, const ShellServices& shellServices,
                                              const juce::String& name, PreferencesDialogContent* owner,
                                              const juce::Rectangle<int>& area, const juce::XmlElement& section)
    : PreferencesCategory (mainWindow, shellServices, name, owner, area)
{
    // Builds one text editor from the skin. A null result from the factory is returned as it is;
    // that field then stays empty, and loadValues and getEditor skip it.
    auto makeEditor = [this] (const juce::XmlElement& e, const juce::String& widgetName)
    {
        auto editor = createTextEditorFromSkin (services.skin, &e, widgetName);
        if (editor != nullptr)
        {
            // Only the browse buttons change a folder: a typed path could name one that does not exist.
            editor->setReadOnly (true);
            editor->setCaretVisible (false);
            addAndMakeVisible (*editor);
        }
        return editor;
    };

    // Widget names not listed here are ignored. The labels are kept only so that the page owns
    // them; this class does not read them again.
    forEachWidget (section,
                   [this, &makeEditor] (const juce::String& widgetName, const juce::XmlElement& e)
                   {
                       if (widgetName == "snapshotsBrowse")
                           snapshotsBrowse = makeButton (e, widgetName, this);
                       else if (widgetName == "blockLibBrowse")
                           blockLibBrowse = makeButton (e, widgetName, this);
                       else if (widgetName == "templatesBrowse")
                           templatesBrowse = makeButton (e, widgetName, this);
                       else if (widgetName == "snapshotEditBox")
                           snapshotEditBox = makeEditor (e, widgetName);
                       else if (widgetName == "blockLibEditBox")
                           blockLibEditBox = makeEditor (e, widgetName);
                       else if (widgetName == "templatesEditBox")
                           templatesEditBox = makeEditor (e, widgetName);
                       else if (widgetName == "snapshotsLabel" || widgetName == "blockLibLabel" ||
                                widgetName == "templatesLabel" || widgetName == "blockLibNotes" ||
                                widgetName == "templatesNotes")
                           labels.push_back (makeLabel (e, widgetName));
                   });
}

PrefsWorkspaceContent::~PrefsWorkspaceContent() = default;

//==============================================================================
void PrefsWorkspaceContent::loadValues()
{
    auto* settings = services.settings;
    // Without settings, the fields keep whatever text they already show.
    if (settings == nullptr)
        return;

    // Each field is paired with the setting it shows. A field the skin did not create is skipped,
    // and dontSendNotification keeps the text change from reaching any editor listener.
    const std::pair<juce::TextEditor*, const juce::String*> fields[] = {
        { snapshotEditBox.get(), &settings->snapshotsDir },
        { blockLibEditBox.get(), &settings->blocksDefsDir },
        { templatesEditBox.get(), &settings->templatesDir },
    };
    for (const auto& [editor, folder] : fields)
        if (editor != nullptr)
            editor->setText (*folder, juce::dontSendNotification);
}

void PrefsWorkspaceContent::setControlsEnabled (bool enabled)
{
    for (auto* button : { snapshotsBrowse.get(), blockLibBrowse.get(), templatesBrowse.get() })
        if (button != nullptr)
            button->setEnabled (enabled);
}

QAVDrawableButton* PrefsWorkspaceContent::getButton (const juce::String& name) const
{
    // Looks a button up by its component name. It returns null when no created button matches.
    for (auto* button : { snapshotsBrowse.get(), blockLibBrowse.get(), templatesBrowse.get() })
        if (button != nullptr && button->getName() == name)
            return button;

    return nullptr;
}

juce::TextEditor* PrefsWorkspaceContent::getEditor (const juce::String& name) const
{
    for (auto* editor : { snapshotEditBox.get(), blockLibEditBox.get(), templatesEditBox.get() })
        if (editor != nullptr && editor->getName() == name)
            return editor;

    return nullptr;
}

//==============================================================================
void PrefsWorkspaceContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == snapshotsBrowse.get())
        chooseFolder (Folder::snapshots);
    else if (button == blockLibBrowse.get())
        chooseFolder (Folder::blockLibrary);
    else if (button == templatesBrowse.get())
        chooseFolder (Folder::templates);
}

void PrefsWorkspaceContent::chooseFolder (Folder folder)
{
    if (services.settings == nullptr)
        return;

    // The title text id of the prompt follows the folder, and the chooser starts in the folder
    // that is set now.
    const int titleId = folder == Folder::snapshots      ? PROMPT_CHOOSE_DIR_SNAPSHOT
                        : folder == Folder::blockLibrary ? PROMPT_CHOOSE_DIR_BLOCKLIB
                                                         : PROMPT_CHOOSE_DIR_TEMPLATE;

    // The chooser answers after this call has returned. The SafePointer turns null if the page is
    // deleted in the meantime, and the callback then drops the answer.
    juce::Component::SafePointer<PrefsWorkspaceContent> safe (this);
    chooseDirectory (titleId, folderSetting (*services.settings, (int) folder),
                     [safe, folder] (const juce::String& path)
                     {
                         if (safe == nullptr || safe->services.settings == nullptr)
                             return;

                         // The path goes straight into the settings through the reference that
                         // folderSetting returns. loadValues then shows it in the field.
                         folderSetting (*safe->services.settings, (int) folder) = path;
                         safe->loadValues();

                         // The library is read again even from the same folder: the user may have changed its
                         // files meanwhile and expects to see them.
                         if (folder == Folder::blockLibrary && safe->services.presets != nullptr)
                             safe->services.presets->loadBlockLibrary();
                     });
}

void PrefsWorkspaceContent::chooseDirectory (int titleId, const juce::String& current,
                                             std::function<void (const juce::String&)> onChosen)
{
    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::folder;
    request.title = text (titleId, "Choose Directory");
    // Only an absolute path is given as the starting folder. An empty or relative setting leaves a
    // default File, so the chooser starts wherever it would by default.
    request.initialFile = juce::File::isAbsolutePath (current) ? juce::File (current) : juce::File();

    PromptService::getInstance().chooseFileAsync (request,
                                                  [onChosen = std::move (onChosen)] (const juce::File& chosen)
                                                  {
                                                      // A cancelled chooser hands back a default File,
                                                      // which is filtered out here, so onChosen runs only
                                                      // for a real choice.
                                                      if (chosen != juce::File() && onChosen)
                                                          onChosen (chosen.getFullPathName());
                                                  });
}
} // namespace zr4
