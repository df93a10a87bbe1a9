/*
 * Builds a cabinet setup dialog from the skin's "CabEasySetupDialog" section and shows, for each
 * of four cabinet rows, the cabinet text and the scratchpad it will be sent to. Every widget is
 * owned by the widgets vector, and the member pointers (value labels, target buttons, arrows,
 * check box, OK and Cancel) point into it or stay null when the skin lacks that widget. open
 * copies an EasySetupRecord, gives each used row a scratchpad and fills the widgets. A row's
 * button or arrow opens a menu that changes record.target. OK, Cancel or Escape hide the dialog
 * and publish a result code through setResult, which change listeners read with getResult.
 */
#include "library/CabEasySetupDlg.h"

#include "model/PromptService.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// The drop-down mark of the skin's symbol typeface.
const juce::juce_wchar dropDownMark = 214;

// Each name the skin section defines becomes a label of that name; the four value labels are among
// them, so findWidget can find them once this list is loaded.
const char* const labelNames[] = {
    "labelTitle",       "labelDescription1",   "labelDescription2", "labelReview",         "labelPreset",
    "labelPresetValue", "labelHeaderLocation", "labelHeaderCab",    "labelHeaderChangeTo", "swatchHeaderTop",
    "swatchHeaderBtm",  "swatchFooter",        "swatchCab1L",       "swatchCab1R",         "swatchCab2L",
    "swatchCab2R",      "labelCab1L",          "labelCab1R",        "labelCab2L",          "labelCab2R",
    "labelCab1LValue",  "labelCab1RValue",     "labelCab2LValue",   "labelCab2RValue"
};

// Ordered by row, so valueNames[row] is the label that shows row's cabinet text.
const char* const valueNames[] = { "labelCab1LValue", "labelCab1RValue", "labelCab2LValue", "labelCab2RValue" };
} // namespace

CabEasySetupDlg::CabEasySetupDlg (const SkinManager* skinToUse)
    : skin (skinToUse)
{
    // Runs before setBounds because backgroundBounds is read from the skin.
    loadSkin();
    setBounds (backgroundBounds);
    setDesignBounds (backgroundBounds);
    setFocusContainerType (FocusContainerType::focusContainer);
    setVisible (false);
}

CabEasySetupDlg::~CabEasySetupDlg()
{
    for (auto& w : widgets)
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (w.get()))
            broadcaster->removeChangeListener (this);

    // The widgets go one by one; a focused one that goes hands the focus back to the dialog, whose focusGained
    // then reads the buttons already gone. The focus and the children leave while every widget is still whole.
    giveAwayKeyboardFocus();
    removeAllChildren();
}

void CabEasySetupDlg::loadSkin()
{
    // Without a skin or the section, the bounds and colours keep their defaults and every widget
    // pointer stays null; the code below checks each pointer before use.
    auto* section = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "CabEasySetupDialog") : nullptr;
    if (section == nullptr)
        return;

    backgroundBounds = skin::rectangle (*section, "backgroudBounds");
    dlgBounds = skin::rectangle (*section, "dlgBounds");
    // A box at (0, 0) is centred: a 800x600 background with a 400x300 box puts the box at (200,
    // 150).
    if (dlgBounds.getX() == 0 && dlgBounds.getY() == 0)
        dlgBounds.setPosition (juce::roundToInt (backgroundBounds.getWidth() * 0.5 - dlgBounds.getWidth() * 0.5),
                               juce::roundToInt (backgroundBounds.getHeight() * 0.5 - dlgBounds.getHeight() * 0.5));
    backgroundColour = skin::colour (*section, "backgroundColor");
    dlgColour = skin::colour (*section, "dlgColor");

    // The vector takes ownership; the raw pointer returned stays valid for as long as the vector
    // holds the widget.
    auto add = [this] (std::unique_ptr<juce::Component> widget)
    {
        auto* raw = widget.get();
        addAndMakeVisible (*raw);
        widgets.push_back (std::move (widget));
        return raw;
    };

    for (auto* name : labelNames)
        if (auto* e = skin::findWidget (section, name))
            add (createLabelFromSkin (skin, e, name));

    for (int row = 0; row < 4; ++row)
    {
        // Null when the skin has no such label or it is not a QAVLabelComponent.
        valueLabels[(size_t) row] = dynamic_cast<QAVLabelComponent*> (findWidget (valueNames[row]));

        const juce::String buttonName = "btnScratchpad" + juce::String (row + 1);
        if (auto* e = skin::findWidget (section, buttonName))
        {
            auto button = createPaintedButtonFromSkin (skin, e);
            button->setName (buttonName);
            button->addChangeListener (this);
            targetButtons[(size_t) row] = button.get();
            add (std::move (button));
        }

        const juce::String arrowName = "arrowScratchpad" + juce::String (row + 1);
        if (auto* e = skin::findWidget (section, arrowName))
        {
            auto arrow = createLabelFromSkin (skin, e, arrowName);
            arrow->setText (juce::String::charToString (dropDownMark), juce::dontSendNotification);
            // Sized after the text is set, so the width fits the mark.
            arrow->fitWidthToText();
            arrow->clickable = true;
            arrow->addChangeListener (this);
            arrows[(size_t) row] = arrow.get();
            add (std::move (arrow));
        }
    }

    presetValue = dynamic_cast<QAVLabelComponent*> (findWidget ("labelPresetValue"));

    if (auto* e = skin::findWidget (section, "checkDontShow"))
    {
        auto box = createLabelledToggleFromSkin (skin, e);
        box->setName ("checkDontShow");
        box->addChangeListener (this);
        checkDontShow = box.get();
        add (std::move (box));
    }

    for (auto* name : { "btnCancel", "btnOK" })
        if (auto* e = skin::findWidget (section, name))
        {
            auto button = createPaintedButtonFromSkin (skin, e);
            button->setName (name);
            button->addChangeListener (this);
            (juce::String (name) == "btnOK" ? okButton : cancelButton) = button.get();
            add (std::move (button));
        }

    // The skin places the widgets inside the box.
    for (auto& w : widgets)
    {
        // The skin gives positions relative to the box, so each widget is moved by the box's
        // origin, and its design bounds are set to the moved bounds rather than the skin's own.
        w->setTopLeftPosition (w->getPosition() + dlgBounds.getPosition());
        if (auto* resizable = dynamic_cast<QAVResizableComponent*> (w.get()))
        {
            resizable->designBounds = {};
            resizable->setDesignBounds (w->getBounds());
        }
    }

    // An arrow sits over its button and must stay clickable above it.
    for (auto* arrow : arrows)
        if (arrow != nullptr)
            arrow->toFront (false);
}

// Linear search; returns the first widget with that name, or null.
juce::Component* CabEasySetupDlg::findWidget (const juce::String& name) const
{
    for (auto& w : widgets)
        if (w->getName() == name)
            return w.get();

    return nullptr;
}

//==============================================================================
juce::String CabEasySetupDlg::targetText (int target)
{
    // Any target outside 0 to scratchpadCount - 1, such as -1, reads " No Change"; target 0 reads
    // " Scratchpad 1".
    return target >= 0 && target < scratchpadCount ? " Scratchpad " + juce::String (target + 1) : " No Change";
}

juce::String CabEasySetupDlg::cabText (const EasySetupRecord::Row& row)
{
    // Only the low byte of used decides whether the row is in use.
    return (row.used & 0xff) != 0 ? row.text : juce::String ("(Not used in this preset)");
}

void CabEasySetupDlg::buildTargetMenu()
{
    // Item ids start at 1 because a popup menu result of 0 means it was dismissed; id
    // scratchpadCount + 1 is "No Change".
    targetMenu.clear();
    for (int i = 1; i <= scratchpadCount; ++i)
        targetMenu.addItem (i, "Scratchpad " + juce::String (i));
    targetMenu.addItem (scratchpadCount + 1, "No Change");
}

void CabEasySetupDlg::setTargetText (int row)
{
    if (auto* button = targetButtons[(size_t) row])
        button->setLabelText (targetText (record.target[(size_t) row]));
}

void CabEasySetupDlg::open (const EasySetupRecord& newRecord)
{
    record = newRecord;
    buildTargetMenu();

    // Used rows get scratchpads in order: with rows 0 and 2 used, they get targets 0 and 1. Unused
    // rows keep the target the record came with.
    int next = 0;
    for (size_t row = 0; row < 4; ++row)
        if ((record.rows[row].used & 0xff) != 0)
            record.target[row] = next++;

    // Preset 7 named "Lead" shows "007: Lead"; with an empty name, trim turns "007: " into "007:".
    if (presetValue != nullptr)
        presetValue->setText (
            (juce::String (record.presetNumber).paddedLeft ('0', 3) + ": " + record.presetName).trim(),
            juce::dontSendNotification);

    for (int row = 0; row < 4; ++row)
    {
        const bool used = (record.rows[(size_t) row].used & 0xff) != 0;
        if (auto* label = valueLabels[(size_t) row])
            label->setText (cabText (record.rows[(size_t) row]), juce::dontSendNotification);
        if (auto* button = targetButtons[(size_t) row])
            button->setEnabled (used);
        if (auto* arrow = arrows[(size_t) row])
            arrow->setEnabled (used);
        setTargetText (row);
    }

    if (checkDontShow != nullptr)
        checkDontShow->setToggleState ((record.dontShowAgain & 0xff) != 0);

    setVisible (true);
    setWantsKeyboardFocus (true);
    // Focus is only grabbed when the button is actually on screen.
    if (okButton != nullptr && okButton->isShowing())
        okButton->grabKeyboardFocus();
    // Listeners are told the dialog opened, just as they are told when it ends.
    setResult (opened);
}

// The lock is released before the change message goes out, so a listener calling getResult does
// not wait on it.
void CabEasySetupDlg::setResult (int code)
{
    {
        const juce::ScopedLock sl (lock);
        result = code;
    }
    sendChangeMessage();
}

int CabEasySetupDlg::getResult() const
{
    const juce::ScopedLock sl (lock);
    return result;
}

void CabEasySetupDlg::finish (int code)
{
    // Hidden before the result is published, so listeners that react to it see the dialog already
    // closed.
    setVisible (false);
    setWantsKeyboardFocus (false);
    setResult (code);
}

void CabEasySetupDlg::chooseTarget (int row)
{
    auto* button = targetButtons[(size_t) row];
    if (button == nullptr || ! button->isEnabled() || ! isEnabled())
        return;

    // The menu is asynchronous, and the dialog may be deleted before it answers; the SafePointer
    // turns null then.
    juce::Component::SafePointer<CabEasySetupDlg> safe (this);
    PromptService::getInstance().showMenuAsync (targetMenu, juce::PopupMenu::Options().withTargetComponent (button),
                                                [safe, row] (int chosen)
                                                {
                                                    // 0 means the menu was dismissed; any id outside the
                                                    // menu is ignored too.
                                                    if (safe == nullptr || chosen < 1 || chosen > scratchpadCount + 1)
                                                        return;

                                                    // With four scratchpads, choice 2 gives target 1 and
                                                    // choice 5 gives -1, which shows as " No Change".
                                                    safe->record.target[(size_t) row] =
                                                        chosen - 1 < scratchpadCount ? chosen - 1 : -1;
                                                    safe->setTargetText (row);
                                                });
}

//==============================================================================
void CabEasySetupDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == okButton)
        return finish (confirmed);
    if (source == cancelButton)
        return finish (cancelled);

    // A selected event flips the box here, only while both it and the dialog are enabled; any
    // other event copies the box's state into the record as 1 or 0.
    if (checkDontShow != nullptr && source == checkDontShow)
    {
        if (checkDontShow->getEventCode() == QAVEffectParam::selectedEvent)
        {
            if (checkDontShow->isEnabled() && isEnabled())
            {
                checkDontShow->setToggleState (! checkDontShow->getToggleState());
                checkDontShow->setEventCode (QAVEffectParam::toggledEvent);
            }
            return;
        }

        record.dontShowAgain = checkDontShow->getToggleState() ? 1 : 0;
        return;
    }

    // A row's button and its arrow open the same menu.
    for (int row = 0; row < 4; ++row)
        if (source == targetButtons[(size_t) row] ||
            (arrows[(size_t) row] != nullptr && source == arrows[(size_t) row]))
            return chooseTarget (row);
}

bool CabEasySetupDlg::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they pass on to the parent.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        finish (cancelled);
        return true;
    }

    return false;
}

// Passes the focus on to OK, else Cancel, but only to a button that is enabled and showing, and
// only while the parent is enabled.
void CabEasySetupDlg::focusGained (FocusChangeType)
{
    const bool parentEnabled = getParentComponent() == nullptr || getParentComponent()->isEnabled();
    for (auto* button : { okButton, cancelButton })
        if (button != nullptr && button->isEnabled() && parentEnabled && button->isShowing())
            return button->grabKeyboardFocus();
}

void CabEasySetupDlg::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (dlgColour);
    // The box is drawn over the background at the bounds the widgets were moved into.
    g.fillRoundedRectangle (dlgBounds.toFloat(), cornerSize);
}

void CabEasySetupDlg::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
} // namespace zr4
