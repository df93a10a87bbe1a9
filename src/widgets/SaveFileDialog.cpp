#include "widgets/SaveFileDialog.h"

#include "widgets/HeldKeys.h"

namespace zr4
{
namespace
{
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                          juce::FileBrowserComponent::warnAboutOverwriting;

/** The file name field: the only text editor the browser holds itself (the folder box keeps its own inside). */
juce::TextEditor* findNameField (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            return field;
    return nullptr;
}

/** The window's keys go to the name field; Tab moves on as it does in the framework's window. */
class NameFieldFirst final : public juce::KeyboardFocusTraverser
{
public:
    explicit NameFieldFirst (juce::Component* field)
        : nameField (field)
    {
    }

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (nameField != nullptr && parent != nullptr && parent->isParentOf (nameField))
            return nameField;
        return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
    }

private:
    juce::Component* nameField;
};
} // namespace

SaveFileDialogParts::SaveFileDialogParts (const juce::File& initialFile, const juce::String& patterns)
    : filter (patterns.containsNonWhitespaceChars() ? patterns : juce::String ("*"), {}, {})
    , browser (saveFlags, initialFile, &filter, nullptr)
{
}

//==============================================================================
SaveFileDialog::SaveFileDialog (const juce::String& title, const juce::File& initialFile, const juce::String& patterns)
    : SaveFileDialogParts (initialFile, patterns)
    , ChooserDialogBox (title, {}, browser, true, browser.findColour (juce::AlertWindow::backgroundColourId), nullptr)
    , nameField (findNameField (browser))
{
    jassert (nameField != nullptr);

    // The window would take the keys itself whenever it is given them (as it opens, and when the window manager
    // says it has the focus, which can come after the first keys); the name field is its default instead.
    setWantsKeyboardFocus (false);
    addKeyListener (&strayKeys);

    if (nameField != nullptr)
    {
        nameField->addKeyListener (&fieldKeys);
        // The field has the keys, so Escape there closes the dialog as it closes the framework's.
        nameField->onEscapeKey = [this] { exitModalState (0); };
    }
}

SaveFileDialog::~SaveFileDialog()
{
    removeKeyListener (&strayKeys);
    if (nameField != nullptr)
        nameField->removeKeyListener (&fieldKeys);
}

juce::File SaveFileDialog::choose (const juce::String& title, const juce::File& initialFile,
                                   const juce::String& patterns)
{
    const juce::WeakReference<juce::Component> hadTheKeys (juce::Component::getCurrentlyFocusedComponent());

    juce::File chosen;
    {
        SaveFileDialog dialog (title, initialFile, patterns);
        if (dialog.show())
            chosen = dialog.browser.getSelectedFile (0);
    }

    if (hadTheKeys != nullptr && hadTheKeys->isShowing() && ! hadTheKeys->isCurrentlyBlockedByAnotherModalComponent())
        hadTheKeys->grabKeyboardFocus();
    return chosen;
}

SaveFileDialog* SaveFileDialog::launch (const juce::String& title, const juce::File& initialFile,
                                        const juce::String& patterns, std::function<void (const juce::File&)> onChosen)
{
    auto* dialog = new SaveFileDialog (title, initialFile, patterns);
    dialog->launchAnswering (dialog->browser, std::move (onChosen));

    // Launched when the unit has answered an export: the name typed since the command is the field's.
    if (dialog->nameField != nullptr)
        HeldKeys::typeInto (*dialog->nameField);
    return dialog;
}

std::unique_ptr<juce::ComponentTraverser> SaveFileDialog::createKeyboardFocusTraverser()
{
    return std::make_unique<NameFieldFirst> (nameField);
}

// Keys reach the window itself when nothing in it has the focus: the window manager's news that the focus left
// came in, or the program's window got the keys back from the menu the dialog was asked from and handed them to a
// panel the dialog blocks (the framework sends a blocked panel's keys to the modal window).
bool SaveFileDialog::StrayKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (dialog.nameField == nullptr || (focused != nullptr && dialog.isParentOf (focused)))
        return false;

    // The first key typed replaces the proposed name. Taking the keys selects it, but the field cannot take them
    // before the window system has given the dialog's window the keys (a window manager shows a new window in its
    // own time, later still on a loaded machine): the key then went after the proposed name.
    const bool first = ! dialog.nameTyped;
    dialog.nameField->grabKeyboardFocus();
    if (first)
        dialog.nameField->selectAll();
    dialog.keepTypedName();
    return dialog.nameField->keyPressed (key);
}

bool SaveFileDialog::FieldKeys::keyPressed (const juce::KeyPress&, juce::Component*)
{
    dialog.keepTypedName();
    return false;
}

void SaveFileDialog::keepTypedName()
{
    if (nameTyped || nameField == nullptr)
        return;
    nameTyped = true;

    // The field selects its whole text each time it takes the keys, and takes them again whenever the focus comes
    // back: the next key would replace what was typed so far.
    nameField->setSelectAllWhenFocused (false);

    // The list selects the proposed file once its scan finds it, and selecting a file writes its name into the
    // field, over the one typed by then.
    if (auto* list = browser.getDisplayComponent())
        list->setSelectedFile ({});
}
} // namespace zr4
