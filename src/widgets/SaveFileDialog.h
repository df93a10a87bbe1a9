#pragma once

#include "widgets/ChooserDialogBox.h"

#include <functional>

namespace zr4
{
/** What the save dialog's window shows; made before the window that holds it and gone after it, as the framework
    orders the window and its browser. */
struct SaveFileDialogParts
{
    SaveFileDialogParts (const juce::File& initialFile, const juce::String& patterns);

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
};

//==============================================================================
/**
    The framework's own chooser of a file to save, for a desktop that has none (no zenity or kdialog): the same
    window, browser, flags, title, filter and starting file as juce::FileChooser's, with the keys in the file name
    field from the moment it opens and the proposed name selected there, so that a name typed at once replaces it
    and Return saves under it. The framework's window takes the keys itself, so such a name was lost and Return
    saved under the proposed one. The window manager's close closes it as Cancel does (ChooserDialogBox).

    The keys stay the name's whatever order the window manager's focus news comes in: the window hands them to the
    field, keys that reach the window while the focus is elsewhere are typed into the field (the first replacing the
    proposed name, also before the window manager has shown the window and the field can take the keys), and once
    the user has typed, neither the field taking the keys again nor the folder's scan ending rewrites the name.

    Thread: message thread.
*/
class SaveFileDialog final : private SaveFileDialogParts, public ChooserDialogBox
{
public:
    SaveFileDialog (const juce::String& title, const juce::File& initialFile, const juce::String& patterns);
    ~SaveFileDialog() override;

    /** Shows the dialog and runs a modal loop until it is closed (a command handler's call, never the tick's);
        the file to save, or juce::File() when cancelled. The keys go back where they were. */
    static juce::File choose (const juce::String& title, const juce::File& initialFile, const juce::String& patterns);

    /** Shows the dialog and returns at once; the dialog deletes itself as it closes, and onChosen then gets the
        file, or juce::File() when cancelled. */
    static SaveFileDialog* launch (const juce::String& title, const juce::File& initialFile,
                                   const juce::String& patterns, std::function<void (const juce::File&)> onChosen);

private:
    // juce::Component
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** Keys that reach the window itself, with the focus outside it or on nothing, are the name's. */
    struct StrayKeys final : public juce::KeyListener
    {
        explicit StrayKeys (SaveFileDialog& d)
            : dialog (d)
        {
        }

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

        SaveFileDialog& dialog;
    };

    /** Tells the dialog of each key the name field is given, before the field takes it. */
    struct FieldKeys final : public juce::KeyListener
    {
        explicit FieldKeys (SaveFileDialog& d)
            : dialog (d)
        {
        }

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

        SaveFileDialog& dialog;
    };

    /** From the user's first key on, the name field keeps what was typed and where its caret is. */
    void keepTypedName();

    juce::TextEditor* nameField = nullptr;
    StrayKeys strayKeys{ *this };
    FieldKeys fieldKeys{ *this };
    bool nameTyped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveFileDialog)
};
} // namespace zr4
