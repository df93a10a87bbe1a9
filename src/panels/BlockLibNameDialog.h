#pragma once

#include "panels/DialogFrame.h"
#include "panels/OverlayKeys.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class BlockLibraryManager;
class QAVDrawableButton;
class QAVLabelComponent;
class SkinManager;

//==============================================================================
/**
    The small overlay in which the user names a block-library entry: when saving the shown block to the library,
    saving it under a new name, or renaming an entry. It only collects the name; the effect editor reads it when
    the dialog reports its result and does the library work itself (the uniqueness check, the file, the
    messages).

    The name field takes at most 31 characters of printable ASCII: the name goes into the block file and its file
    name on every system the library is shared with.

    Results (kept under a lock of their own, announced by an asynchronous change message; 0 is announced to
    nobody): 1 opened, 2 to 4 confirmed in mode 1 (Save), 2 (Save As) or 3 (Rename), 5 cancelled. Confirming
    leaves the dialog shown: the caller hides it once it has accepted the name, so that a refused name can be
    typed again.

    The content creates it once, hidden; its look comes from the skin section "BlockLibraryNameDialog".

    Thread: message thread.
*/
class BlockLibNameDialog final : public juce::Component,
                                 public QAVResizableComponent,
                                 public juce::Button::Listener,
                                 public juce::ChangeBroadcaster
{
public:
    enum Mode
    {
        modeSave = 1,
        modeSaveAs = 2,
        modeRename = 3
    };

    enum Result
    {
        resultNone = 0,
        resultOpened = 1,
        resultSaved = 2,
        resultSavedAs = 3,
        resultRenamed = 4,
        resultCancelled = 5
    };

    static constexpr int maxNameLength = 31;

    /** Reads the skin (null: an empty dialog of no size); hidden. */
    explicit BlockLibNameDialog (SkinManager* skin);
    ~BlockLibNameDialog() override;

    /** Opens the dialog for the entry: the title names the mode; the name field shows the proposed name, else the
        entry's name, else its effect type's name, all selected. Without a library or such an entry the field
        keeps its text. */
    void showFor (int mode, const juce::Uuid& entryId, const juce::String& proposedName,
                  const BlockLibraryManager* library);

    /** The name field's text; empty without a name field. */
    juce::String getNameText() const;

    /** Selects the whole name with the caret at its end and gives the field the focus, so a refused name can be
        typed over at once. */
    void selectNameText();

    /** The result of the mode: 2, 3 or 4 (0 for another mode). The dialog stays shown. */
    void confirm();

    /** Hides the dialog and reports 5. */
    void cancel();

    void setResult (int code);
    int getResult() const;

    int getMode() const noexcept { return mode; }
    const juce::Uuid& getEntryId() const noexcept { return entryId; }
    const juce::String& getTitleText() const noexcept { return titleText; }
    juce::Rectangle<int> getDialogBounds() const noexcept { return frame.dlgBounds; }
    juce::TextEditor* getNameField() const noexcept { return nameField.get(); }
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QAVDrawableButton* getSaveButton() const noexcept { return saveButton.get(); }
    QAVDrawableButton* getCancelButton() const noexcept { return cancelButton.get(); }
    QAVLabelComponent* getDescription() const noexcept { return description.get(); }

    /** "Save", "Save As", "Rename"; empty for another mode. */
    static juce::String modeName (int mode);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;
    void applyScale (bool apply) override;
    void visibilityChanged() override;

private:
    void loadSkin();

    SkinManager* skin;
    DialogFrame frame;

    juce::CriticalSection resultLock;
    int result = resultNone;

    int mode = modeSave;
    juce::Uuid entryId = juce::Uuid::null();

    juce::String titleText;
    juce::Rectangle<int> nameFieldBounds;

    std::unique_ptr<QAVDrawableButton> closeButton;
    std::unique_ptr<QAVLabelComponent> description;
    std::unique_ptr<juce::TextEditor> nameField;
    std::unique_ptr<QAVDrawableButton> saveButton, cancelButton;

    // Opened from a menu, the dialog had its keys taken by the window getting them back from the menu, which hands
    // them to the panel that had them before: the field still looked focused, and the name typed at once went to the
    // grid behind the dialog. Keys a covered panel is given are the name's.
    OverlayKeys overlayKeys{ *this, [this] { return static_cast<juce::Component*> (nameField.get()); },
                             [this] (const juce::KeyPress& key)
                             { return keyPressed (key) || nameField->keyPressed (key); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibNameDialog)
};
} // namespace zr4
