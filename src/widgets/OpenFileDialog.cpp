/*
 * Builds an open dialog for a file or a folder from a wildcard filter and a file browser. Both
 * live in a base that is constructed before the ChooserDialogBox base, so the browser already
 * exists when the window takes it as its content. choose runs the dialog modally and reads the
 * first selected file. launch puts the dialog on the heap and hands the answer over to
 * launchAnswering.
 */
#include "widgets/OpenFileDialog.h"

namespace zr4
{
namespace
{
int browserFlags (bool folder)
{
    // openMode together with exactly one of folder or file selection, never both.
    return juce::FileBrowserComponent::openMode |
           (folder ? juce::FileBrowserComponent::canSelectDirectories : juce::FileBrowserComponent::canSelectFiles);
}
} // namespace

// The filter juce::FileChooser gives its own window: files by the patterns (all without any), folders all shown
// where a folder is chosen.
OpenFileDialogParts::OpenFileDialogParts (bool folder, const juce::File& initialFile, const juce::String& patterns)
    : filter (folder ? juce::String() : (patterns.containsNonWhitespaceChars() ? patterns : juce::String ("*")),
              folder ? juce::String ("*") : juce::String(), {})
    , browser (browserFlags (folder), initialFile, &filter, nullptr)
{
}

//==============================================================================
OpenFileDialog::OpenFileDialog (bool folder, const juce::String& title, const juce::File& initialFile,
                                const juce::String& patterns)
    : OpenFileDialogParts (folder, initialFile, patterns)
    , ChooserDialogBox (title, {}, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId), nullptr)
{
}

OpenFileDialog::~OpenFileDialog() = default;

juce::File OpenFileDialog::choose (bool folder, const juce::String& title, const juce::File& initialFile,
                                   const juce::String& patterns)
{
    OpenFileDialog dialog (folder, title, initialFile, patterns);
    // When show() reports no choice, the result is juce::File().
    return dialog.show() ? dialog.browser.getSelectedFile (0) : juce::File();
}

OpenFileDialog* OpenFileDialog::launch (bool folder, const juce::String& title, const juce::File& initialFile,
                                        const juce::String& patterns, std::function<void (const juce::File&)> onChosen)
{
    auto* dialog = new OpenFileDialog (folder, title, initialFile, patterns);
    dialog->launchAnswering (dialog->browser, std::move (onChosen));
    return dialog;
}
} // namespace zr4
