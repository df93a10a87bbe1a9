/*
 * Runs the scan dialog on the message thread. open() fills the title, description and check boxes
 * from the texts, then either starts a scan of the given paths or waits for Browse, whose folder
 * chooser feeds startScan(). startScan() hands the paths and options to the worker thread and
 * starts a 50 ms timer. While the worker runs, timerCallback() shows its count and last text; once
 * it has ended, the callback moves its entries into found and writes a summary. Painted buttons
 * report through changeListenerCallback, check boxes through buttonClicked and Escape through
 * keyPressed, and every way out ends in cancelScan(), which stores the code under the lock before
 * the change message goes out.
 */
#include "library/BrowserChooserDlg.h"

#include "link/CodeNameEntry.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Period of the timer that polls the worker: the count and text refresh about twenty times a
// second, and the end of a scan is noticed within 50 ms.
constexpr int timerIntervalMs = 50;

// The worker finishes the file it is reading before it stops; the largest it reads whole is about 41 MiB.
constexpr int stopWaitMs = 3000;
} // namespace

BrowserChooserDlg::BrowserChooserDlg (ShellPort* w, const ShellServices& s)
    : window (w)
    , services (s)
{
    // The skin is read first so that backgroundBounds holds the skin's size, or the default 1024
    // by 647, before it becomes both the bounds and the design bounds used when scaling.
    loadSkin();
    setBounds (backgroundBounds);
    setDesignBounds (backgroundBounds);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

BrowserChooserDlg::~BrowserChooserDlg()
{
    // The timer stops first so no callback reads the worker while it is being stopped; stopWorker
    // then waits up to stopWaitMs for a running scan before the worker member is destroyed.
    stopTimer();
    stopWorker();

    // A focused button that goes hands the focus back to the dialog, whose focusGained then reads the buttons
    // already gone: the focus and the children leave while every member is still whole.
    giveAwayKeyboardFocus();
    removeAllChildren();
}

//==============================================================================
void BrowserChooserDlg::loadSkin()
{
    // With no skin service or no BrowserDialog element the dialog keeps its default bounds and
    // colours and makes no children, so code that uses a child checks it for null.
    const auto* skin = services.skin;
    const auto* e = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "BrowserDialog") : nullptr;
    if (e == nullptr)
        return;

    // Bounds absent from the skin keep their defaults, while the two colours are read without such
    // a check.
    if (skin::isGiven (*e, "backgroudBounds"))
        backgroundBounds = skin::rectangle (*e, "backgroudBounds");
    if (skin::isGiven (*e, "dlgBounds"))
        dialogBounds = skin::rectangle (*e, "dlgBounds");
    backgroundColour = skin::colour (*e, "backgroundColor");
    dialogColour = skin::colour (*e, "dlgColor");

    auto widget = [e] (const char* name) { return skin::findWidget (e, name); };
    // Each maker adds whatever the skin yields and returns it, possibly null, so a widget missing
    // from the skin leaves its member empty.
    auto makeLabel = [this, skin, &widget] (const char* name)
    {
        auto label = createLabelFromSkin (skin, widget (name), name);
        if (label != nullptr)
            addAndMakeVisible (*label);
        return label;
    };

    labelTitle = makeLabel ("labelTitle");
    labelDescription = makeLabel ("labelDescription");
    labelDirectory = makeLabel ("labelDirectory");
    // A minimum horizontal scale of 1 keeps a long path from being squeezed; the label then
    // shortens it instead.
    if (labelDirectory != nullptr)
        labelDirectory->setMinimumHorizontalScale (1.0f);
    swatchProgress = makeLabel ("swatchProgress");
    progressLabel = makeLabel ("progressLabel");

    auto makeButton = [this, skin, &widget] (const char* name)
    {
        auto button = createPaintedButtonFromSkin (skin, widget (name));
        if (button != nullptr)
        {
            // The buttons report presses as change messages, which changeListenerCallback tells
            // apart by comparing pointers.
            button->setComponentID (name);
            button->setWantsKeyboardFocus (true);
            button->addChangeListener (this);
            addAndMakeVisible (*button);
        }
        return button;
    };

    btnBrowse = makeButton ("btnBrowse");
    btnCancel = makeButton ("btnCancel");
    btnClose = makeButton ("btnClose");

    if (const auto* bar = widget ("progressBar"))
    {
        progressBar = std::make_unique<QAVProgressBar>();
        progressBar->setColour (juce::ProgressBar::foregroundColourId, skin::colour (*bar, "foregroundColor"));
        progressBar->setColour (juce::ProgressBar::backgroundColourId, skin::colour (*bar, "backgroundColor"));
        const juce::Rectangle<int> bounds (skin::integer (*bar, "positionX"), skin::integer (*bar, "positionY"),
                                           skin::integer (*bar, "width"), skin::integer (*bar, "height"));
        progressBar->setBounds (bounds);
        progressBar->setDesignBounds (bounds);
        // Added hidden and then shown only if the dialog is, the same rule visibilityChanged keeps
        // afterwards.
        addChildComponent (*progressBar);
        progressBar->setVisible (isVisible());
    }

    auto makeCheck = [this, skin, &widget] (const char* name)
    {
        auto box = createCheckBoxFromSkin (skin, widget (name));
        if (box != nullptr)
        {
            // Check boxes report through Button::Listener, and buttonClicked copies their ticks
            // into recursive and bankFiles.
            box->addListener (this);
            addAndMakeVisible (*box);
        }
        return box;
    };

    checkRecursive = makeCheck ("checkRecursive");
    checkBankFiles = makeCheck ("checkBankFiles");
}

QAVLabelComponent* BrowserChooserDlg::getLabel (const juce::String& name) const
{
    // Searches only the five labels, by component name; null when none matches or the label was
    // never made.
    for (auto* label :
         { labelTitle.get(), labelDescription.get(), labelDirectory.get(), swatchProgress.get(), progressLabel.get() })
        if (label != nullptr && label->getName() == name)
            return label;

    return nullptr;
}

juce::String BrowserChooserDlg::getText (int textId) const
{
    juce::String text;
    // Falls back to defaultTexts when there is no text service or it has no text for the id.
    if (services.texts != nullptr && services.texts->getText (textId, text))
        return text;

    return nameForCode (defaultTexts, textId);
}

//==============================================================================
bool BrowserChooserDlg::open (const FirmwareVersionInfo& record, int newMode, const juce::StringArray& paths,
                              bool newRecursive, bool newAppend)
{
    JUCE_ASSERT_MESSAGE_THREAD

    mode = newMode;
    unitRecord = record;
    recursive = newRecursive;
    append = newAppend;

    // userCabListMode picks the cabinet texts; every other mode picks the preset texts.
    const bool cabs = mode == BrowserWorkerThread::userCabListMode;
    if (labelTitle != nullptr)
        labelTitle->setText (getText (cabs ? BROWSER_CABS_TITLEBAR : BROWSER_PRESET_TITLEBAR),
                             juce::dontSendNotification);
    if (labelDescription != nullptr)
        labelDescription->setText (getText (cabs ? BROWSER_CABS_DESCR : BROWSER_PRESET_DESCR),
                                   juce::dontSendNotification);

    // Each box is paired with its text id and tick: recursive comes from the caller, while
    // bankFiles keeps the user's last choice because open does not take it.
    const std::pair<QAVCheckBox*, std::pair<int, bool>> boxes[] = {
        { checkRecursive.get(), { BROWSER_CHECK_RECURSIVE, recursive } },
        { checkBankFiles.get(), { BROWSER_CHECK_BANK_FILES, bankFiles } },
    };
    for (const auto& [box, textAndTick] : boxes)
        if (box != nullptr)
        {
            box->setButtonText (getText (textAndTick.first));
            box->fitWidthToText();
            box->setToggleState (textAndTick.second, juce::dontSendNotification);
        }

    // Refused here, before anything is shown or handed to the worker.
    if (worker.isThreadRunning())
        return false;

    // The worker gets its mode and unit record only here, so they hold for every scan started from
    // this opening, Browse rescans included.
    worker.setMode (mode);
    worker.setUnitRecord (unitRecord);
    resetProgress();

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);

    // With paths the scan starts at once and Cancel takes the focus; without them Close, which
    // confirms, stays disabled until a scan has ended, and Browse takes the focus.
    if (! paths.isEmpty())
    {
        startScan (paths);
        giveFocus (btnCancel.get());
    }
    else
    {
        if (labelDirectory != nullptr)
            labelDirectory->setText ({}, juce::dontSendNotification);
        enableChoices (true);
        if (btnClose != nullptr)
            btnClose->setEnabled (false);
        giveFocus (btnBrowse.get());
    }

    return true;
}

void BrowserChooserDlg::startScan (const juce::StringArray& paths)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (worker.isThreadRunning() || paths.isEmpty())
        return;

    // cancelled is set only by onCancel, so the summary says Canceled only for the scan the user
    // stopped.
    cancelled = false;
    if (labelDirectory != nullptr)
        labelDirectory->setText (paths[0], juce::dontSendNotification);
    setProgressText ("Scanning...");

    enableChoices (false);
    if (btnClose != nullptr)
        btnClose->setEnabled (false);

    // An abandoned scan may have left entries in either place; they belong to no list any more.
    worker.clearResults();
    found.clear();
    updateCount();

    // The parameters go to the worker before its thread starts; from then on only the timer reads
    // it until it ends.
    worker.setScanParameters (paths, recursive, bankFiles);
    worker.startThread();
    startTimer (timerIntervalMs);
}

void BrowserChooserDlg::chooseFolder()
{
    juce::String folder;
    if (services.settings != nullptr)
        folder = services.settings->mruDirImport;
    // The last import folder passes through ensureExistingFolder before it becomes the chooser's
    // starting point.
    ensureExistingFolder (folder);

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::folder;
    request.title = getText (mode == BrowserWorkerThread::userCabListMode ? BROWSER_CABS_DESCR : BROWSER_PRESET_DESCR);
    request.initialFile = juce::File (folder);

    const auto chosen = PromptService::getInstance().chooseFile (request);
    // An empty File means nothing was chosen; if the dialog was hidden while the chooser was up,
    // the choice is dropped and the remembered folder stays as it was.
    if (chosen == juce::File() || ! isVisible())
        return;

    if (services.settings != nullptr)
        services.settings->mruDirImport = chosen.getFullPathName();

    giveFocus (btnCancel.get());
    startScan (juce::StringArray (chosen.getFullPathName()));
}

void BrowserChooserDlg::onCancel()
{
    // A press during a scan only stops the worker, waiting up to stopWaitMs; the dialog stays open
    // with the partial results, and a later press closes it.
    if (worker.isThreadRunning())
    {
        // The timer ends the scan as usual and keeps what was found so far.
        worker.signalThreadShouldExit();
        worker.waitForThreadToExit (stopWaitMs);
        cancelled = true;
        return;
    }

    // Closing with no scan running drops the found entries before resultClosed is posted, so the
    // listener finds nothing to take.
    hideDialog();
    clearFoundItems();
    cancelScan (resultClosed);
}

void BrowserChooserDlg::finish (int resultCode)
{
    // The timer stops before the worker so no results are taken afterwards; then both the worker's
    // pending results and found are dropped, and the choices are enabled again for the next
    // opening.
    stopTimer();
    stopWorker();
    worker.clearResults();
    clearFoundItems();
    enableChoices (true);

    hideDialog();
    cancelScan (resultCode);
}

void BrowserChooserDlg::stopWorker()
{
    if (! worker.isThreadRunning())
        return;

    worker.signalThreadShouldExit();
    // The wait gives up after 3000 ms, and the code goes on whether or not the thread has ended.
    worker.waitForThreadToExit (stopWaitMs);
}

void BrowserChooserDlg::visibilityChanged()
{
    // A visible progress bar runs a 30 ms timer of its own, shown or not: it is visible only with the dialog.
    if (progressBar != nullptr)
        progressBar->setVisible (isVisible());

    // Forwarded so OverlayKeys follows every show and hide of the dialog.
    overlayKeys.visibilityChanged();
}

void BrowserChooserDlg::hideDialog()
{
    setWantsKeyboardFocus (false);
    setVisible (false);
}

void BrowserChooserDlg::cancelScan (int code)
{
    {
        // The code is written before the change message is sent, so a listener calling getResult
        // from the asynchronous callback reads this code or a later one.
        const juce::ScopedLock sl (lock);
        result = code;
    }
    sendChangeMessage();
}

int BrowserChooserDlg::getResult() const
{
    const juce::ScopedLock sl (lock);
    return result;
}

void BrowserChooserDlg::clearFoundItems()
{
    found.clear();
}

void BrowserChooserDlg::resetProgress()
{
    if (progressLabel != nullptr)
        progressLabel->setText ({}, juce::dontSendNotification);
    if (progressBar != nullptr)
        progressBar->progressValue = 0.0;
    setProgressText ({});
}

void BrowserChooserDlg::setProgressText (const juce::String& text)
{
    progressText = text;
    if (progressBar != nullptr)
        progressBar->setTextToDisplay (text);
}

void BrowserChooserDlg::updateCount()
{
    // Counts entries in both places. Example: 12 entries still held by the worker and none in
    // found reads "12 Presets Found" in preset mode.
    const int count = found.size() + worker.getNumResults();
    const auto text =
        juce::String (count) + (mode == BrowserWorkerThread::userCabListMode ? " User Cabs Found" : " Presets Found");
    if (progressLabel != nullptr)
        progressLabel->setText (text, juce::dontSendNotification);
}

void BrowserChooserDlg::enableChoices (bool enable)
{
    // Cancel is left out, so it stays usable while a scan runs.
    for (auto* c :
         { static_cast<juce::Component*> (btnBrowse.get()), static_cast<juce::Component*> (btnClose.get()),
           static_cast<juce::Component*> (checkRecursive.get()), static_cast<juce::Component*> (checkBankFiles.get()) })
        if (c != nullptr)
            c->setEnabled (enable);
}

void BrowserChooserDlg::giveFocus (juce::Component* component)
{
    // Does nothing for a null, hidden or disabled component, so it can be called before the dialog
    // shows or for a button the skin lacks.
    if (component != nullptr && component->isShowing() && component->isEnabled())
        component->grabKeyboardFocus();
}

//==============================================================================
void BrowserChooserDlg::timerCallback()
{
    // While the worker runs, the bar is held full and only non-empty text replaces the shown text,
    // so the last message stays between reports.
    updateCount();

    if (worker.isThreadRunning())
    {
        if (progressBar != nullptr)
            progressBar->progressValue = 1.0;
        if (const auto last = worker.getLastText(); last.isNotEmpty())
            setProgressText (last);
        return;
    }

    // The timer stops before the results are taken, so takeResults runs once per scan; the count
    // is then redrawn from found.
    stopTimer();
    worker.takeResults (found);
    updateCount();

    if (progressBar != nullptr)
        progressBar->progressValue = 0.0;
    // A file whose name cannot be read is not listed; the summary says so rather than leave it a mystery.
    auto summary = juce::String (cancelled ? "Scan Canceled." : "Scan Complete.");
    // Example: a cancelled scan with 2 unreadable names reads "Scan Canceled. 2 unreadable names
    // skipped."
    if (const auto unreadable = worker.getNumUnreadableNames(); unreadable > 0)
        summary << " " << unreadable << (unreadable == 1 ? " unreadable name skipped." : " unreadable names skipped.");

    setProgressText (summary);
    // The choices and Close come back only here, once a scan has ended.
    enableChoices (true);
    giveFocus (btnClose.get());
}

void BrowserChooserDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only a change whose event code is toggledEvent counts as a press; other changes from the
    // same buttons are ignored.
    auto* button = dynamic_cast<QAVPaintedButton*> (source);
    if (button == nullptr || button->getEventCode() != QAVEffectParam::toggledEvent)
        return;

    if (button == btnClose.get())
    {
        // Close confirms: the found entries stay for the browser pane to take.
        hideDialog();
        cancelScan (resultConfirmed);
    }
    else if (button == btnCancel.get())
    {
        onCancel();
    }
    else if (button == btnBrowse.get())
    {
        chooseFolder();
    }
}

void BrowserChooserDlg::buttonClicked (juce::Button* button)
{
    if (button == checkRecursive.get())
        recursive = checkRecursive->getToggleState();
    else if (button == checkBankFiles.get())
        bankFiles = checkBankFiles->getToggleState();
}

bool BrowserChooserDlg::keyPressed (const juce::KeyPress& key)
{
    // Escape behaves exactly as the Cancel button.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        onCancel();
        return true;
    }

    return false;
}

bool BrowserChooserDlg::keyForDialog (const juce::KeyPress& key)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focused child gets the key first only when it lies inside the dialog and is not the
    // dialog itself, which would otherwise handle the same key twice.
    if (focused != nullptr && focused != this && isParentOf (focused) && focused->keyPressed (key))
        return true;
    return keyPressed (key);
}

void BrowserChooserDlg::focusGained (FocusChangeType)
{
    auto enabled = [] (juce::Component* c) { return c != nullptr && c->isEnabled(); };

    // When the dialog itself takes focus it hands focus on to a button: Cancel while scanning,
    // else an enabled Close, else an enabled Browse, else Cancel.
    if (worker.isThreadRunning())
        giveFocus (btnCancel.get());
    else if (enabled (btnClose.get()))
        giveFocus (btnClose.get());
    else if (enabled (btnBrowse.get()))
        giveFocus (btnBrowse.get());
    else
        giveFocus (btnCancel.get());
}

//==============================================================================
void BrowserChooserDlg::paint (juce::Graphics& g)
{
    // The whole area is the background veil; the dialog face is a rounded rectangle at
    // dialogBounds.
    g.fillAll (backgroundColour);

    g.setColour (dialogColour);
    g.fillRoundedRectangle (dialogBounds.toFloat(), cornerRadius);
}

void BrowserChooserDlg::applyScale (bool apply)
{
    // The dialog is scaled by its transform; its children only record their design bounds.
    applyScaleTo (*this, apply);
    passScaleTo ({ labelTitle.get(), labelDescription.get(), labelDirectory.get(), swatchProgress.get(),
                   progressLabel.get(), btnBrowse.get(), btnCancel.get(), btnClose.get(), progressBar.get(),
                   checkRecursive.get(), checkBankFiles.get() },
                 false);
}
} // namespace zr4
