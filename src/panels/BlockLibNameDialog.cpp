/*
 * Builds the naming overlay from the skin once, then reuses it. showFor fills the mode, title and
 * name field and reports opened. confirm and cancel turn the mode, or a dismissal, into a result
 * code. setResult stores the code under its lock and broadcasts every code except resultNone. The
 * caller reads the name and the result on the change message, and hides the dialog itself after a
 * confirm.
 */
#include "panels/BlockLibNameDialog.h"

#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "model/BlockLibraryManager.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/HeldKeys.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
/** Space to tilde: what a block name may hold. */
juce::String printableAscii()
{
    juce::String chars;
    // Yields 95 single characters; the field accepts no others.
    for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
        chars += juce::String::charToString (c);
    return chars;
}
} // namespace

BlockLibNameDialog::BlockLibNameDialog (SkinManager* skinStore)
    : skin (skinStore)
{
    // setSize needs the frame read first; the dialog stays hidden until showFor.
    loadSkin();
    setSize (frame.width, frame.height);
    setFocusContainerType (FocusContainerType::focusContainer);
    setVisible (false);
}

BlockLibNameDialog::~BlockLibNameDialog() = default;

void BlockLibNameDialog::loadSkin()
{
    auto* section = skin::findChild (skin != nullptr ? skin->getSkinRoot() : nullptr, "BlockLibraryNameDialog");
    if (section == nullptr)
        return;

    const auto& e = *section;
    frame.read (skin, e);

    for (auto* widget : e.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        // A widget the factory cannot make is skipped, and its member stays null.
        if (name == "Close" || name == "SaveBtn" || name == "CancelBtn")
        {
            auto button = createDrawableButtonFromSkin (skin, widget, name, this, false);
            if (button == nullptr)
                continue;
            addAndMakeVisible (*button);
            (name == "Close" ? closeButton : name == "SaveBtn" ? saveButton : cancelButton) = std::move (button);
        }
        else if (name == "editBox")
        {
            nameField = createTextEditorFromSkin (skin, widget, name);
            if (nameField == nullptr)
                continue;
            // Limits the field to maxNameLength characters from printableAscii; the bounds the
            // skin gave it are recorded.
            nameField->setInputRestrictions (maxNameLength, printableAscii());
            nameFieldBounds = nameField->getBounds();
            addAndMakeVisible (*nameField);
        }
        else if (name == "description")
        {
            description = createLabelFromSkin (skin, widget, name);
            if (description == nullptr)
                continue;
            description->setText (widget->getStringAttribute ("string"), juce::dontSendNotification);
            addAndMakeVisible (*description);
        }
    }
}

//==============================================================================
void BlockLibNameDialog::showFor (int newMode, const juce::Uuid& entry, const juce::String& proposedName,
                                  const BlockLibraryManager* library)
{
    mode = newMode;
    entryId = entry;
    // For mode 2 the title reads "Save As: " followed by the skin's title; an unknown mode leaves
    // it starting with ": ".
    titleText = modeName (mode) + ": " + frame.titleString;

    if (const auto* found = library != nullptr ? library->findEntryByUuid (entry) : nullptr)
    {
        auto name = proposedName;
        // Falls back in order: the proposed name, then the entry's stored name, then the effect
        // type's name.
        if (name.isEmpty())
            found->getName (name);
        if (name.isEmpty())
            name = nameForCode (effectTypeNames, (int) found->effectType);

        if (nameField != nullptr)
        {
            nameField->setText (name, juce::dontSendNotification);
            // Caret at the end before selecting all, as selectNameText does.
            nameField->setCaretPosition (name.length());
            nameField->selectAll();
        }
    }

    setVisible (true);
    setWantsKeyboardFocus (true);
    // Focus is taken only once the dialog is on screen; while a parent is hidden the field stays
    // unfocused.
    if (nameField != nullptr && isShowing())
        nameField->grabKeyboardFocus();
    repaint();
    // Reports opened, which sends a change message to the listeners.
    setResult (resultOpened);

    // Opened when the unit has answered a Save: the name typed since the command is the field's. After the result,
    // so that a Return among them confirms rather than being overwritten by "opened".
    if (nameField != nullptr && isShowing())
        HeldKeys::typeInto (*nameField);
}

juce::String BlockLibNameDialog::getNameText() const
{
    return nameField != nullptr ? nameField->getText() : juce::String();
}

void BlockLibNameDialog::selectNameText()
{
    if (nameField == nullptr)
        return;

    nameField->setCaretPosition (nameField->getTotalNumChars());
    nameField->selectAll();
    if (nameField->isShowing())
        nameField->grabKeyboardFocus();
}

void BlockLibNameDialog::confirm()
{
    // Mode 1 gives 2, mode 2 gives 3, mode 3 gives 4; any other mode stores 0, which sends no
    // message.
    switch (mode)
    {
    case modeSave:
        setResult (resultSaved);
        break;
    case modeSaveAs:
        setResult (resultSavedAs);
        break;
    case modeRename:
        setResult (resultRenamed);
        break;
    default:
        setResult (resultNone);
        break;
    }
}

void BlockLibNameDialog::cancel()
{
    // Drops keyboard focus along with visibility, so keys no longer reach the dialog.
    setVisible (false);
    setWantsKeyboardFocus (false);
    setResult (resultCancelled);
}

void BlockLibNameDialog::setResult (int code)
{
    {
        // The lock covers only the store; the change message goes out after it is released.
        const juce::ScopedLock sl (resultLock);
        result = code;
    }

    // resultNone is stored silently; every other code, including a repeat of the last one, sends a
    // change message.
    if (code != resultNone)
        sendChangeMessage();
}

int BlockLibNameDialog::getResult() const
{
    const juce::ScopedLock sl (resultLock);
    return result;
}

juce::String BlockLibNameDialog::modeName (int mode)
{
    switch (mode)
    {
    case modeSave:
        return "Save";
    case modeSaveAs:
        return "Save As";
    case modeRename:
        return "Rename";
    default:
        return {};
    }
}

//==============================================================================
void BlockLibNameDialog::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    frame.paint (g, titleText);
}

bool BlockLibNameDialog::keyPressed (const juce::KeyPress& key)
{
    // Escape and Return are consumed; any other key returns false and is left to other handlers.
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }

    return false;
}

void BlockLibNameDialog::visibilityChanged()
{
    // Passed on so that the overlay key handling follows the dialog being shown or hidden.
    overlayKeys.visibilityChanged();
}

void BlockLibNameDialog::mouseDown (const juce::MouseEvent& e)
{
    // A press on the component outside the dialog's drawn bounds counts as Cancel.
    if (! frame.dlgBounds.contains (e.getPosition()))
        cancel();
}

void BlockLibNameDialog::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        confirm();
    else if (button == closeButton.get() || button == cancelButton.get())
        cancel();
}

void BlockLibNameDialog::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // Scales the dialog itself, then passes the scale to the buttons and the description.
    passScaleTo ({ closeButton.get(), description.get(), saveButton.get(), cancelButton.get() }, false);
}
} // namespace zr4
