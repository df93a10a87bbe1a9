#pragma once

#include "library/BrowserEntry.h"
#include "library/BrowserWorkerThread.h"
#include "panels/OverlayKeys.h"
#include "panels/ShellServices.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class ShellPort;
class QAVCheckBox;
class QAVLabelComponent;
class QAVPaintedButton;
class QAVProgressBar;

//==============================================================================
/**
    The disk browser's scan dialog: an overlay over the whole window through which the user chooses a folder,
    watches the scan's progress and count while its worker (BrowserWorkerThread) runs, and confirms. The
    content creates the one instance, hidden; the browser pane opens it; the preset manager listens to it.

    Its result is posted with cancelScan(): resultConfirmed when the user confirmed with OK (the found entries
    then wait for the browser pane's takeScanResults), resultClosed when it was closed without results. The code
    is written and read under the dialog's lock; the change message is asynchronous.

    Every scan starts with no entries: whatever an earlier, abandoned scan found is dropped, and closing the
    dialog from outside (finish) stops a running scan and drops its finds, so they never reach the next OK.

    Thread: message thread; the worker scans on its own thread, and the 50 ms timer reads its count and text
    and takes its entries only after it has ended.
*/
class BrowserChooserDlg final : public juce::Component,
                                public QAVResizableComponent,
                                public juce::ChangeListener,
                                public juce::ChangeBroadcaster,
                                public juce::Button::Listener,
                                public juce::Timer
{
public:
    /** The window may be null (tests); the services' skin, texts and settings may be null too. */
    BrowserChooserDlg (ShellPort* window, const ShellServices& services);
    ~BrowserChooserDlg() override;

    /** Reads the "BrowserDialog" element and makes the children. */
    void loadSkin();

    /** Shows the dialog for the mode (0 presets, 1 user cabinets). With paths it scans them at once; without,
        it waits for the user to choose a folder. False, and nothing shown, while the last scan still runs. */
    bool open (const FirmwareVersionInfo& unitRecord, int mode, const juce::StringArray& paths, bool recursive,
               bool append);

    /** What cancelScan posts, and getResult reads; resultNone until the first close. */
    enum Result : int
    {
        resultNone = 0,
        resultConfirmed = 2,
        resultClosed = 3,
    };

    /** Scans the paths; nothing while a scan runs or without paths. Begins with no found entries. */
    void startScan (const juce::StringArray& paths);

    /** The folder chooser of the Browse button; a chosen folder is scanned. */
    void chooseFolder();

    /** Cancel and Escape: stops a running scan (keeping what it found), or closes without results. */
    void onCancel();

    /** Closes the dialog from outside (the manager or the window closing): a running scan is stopped and
        everything found is dropped, then the code is posted. */
    void finish (int resultCode);

    /** Stores the result code under the lock, then tells the listener. */
    void cancelScan (int code);
    int getResult() const;

    void clearFoundItems();
    void resetProgress();

    //==============================================================================
    /** The entries of the last scan, for the browser pane to take; it empties the array. */
    juce::OwnedArray<BrowserEntry>& getFoundItems() noexcept { return found; }
    bool isScanning() const { return worker.isThreadRunning(); }
    bool wasCancelled() const noexcept { return cancelled; }
    bool isRecursive() const noexcept { return recursive; }
    bool isBankFiles() const noexcept { return bankFiles; }
    bool isAppend() const noexcept { return append; }
    int getMode() const noexcept { return mode; }

    QAVPaintedButton* getBrowseButton() const noexcept { return btnBrowse.get(); }
    QAVPaintedButton* getCancelButton() const noexcept { return btnCancel.get(); }
    QAVPaintedButton* getCloseButton() const noexcept { return btnClose.get(); }
    QAVCheckBox* getRecursiveBox() const noexcept { return checkRecursive.get(); }
    QAVCheckBox* getBankFilesBox() const noexcept { return checkBankFiles.get(); }
    QAVProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    QAVLabelComponent* getLabel (const juce::String& name) const;
    juce::String getProgressText() const { return progressText; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;
    // juce::Timer
    void timerCallback() override;

private:
    juce::String getText (int textId) const;
    void setProgressText (const juce::String& text);
    void updateCount();
    void enableChoices (bool enable);
    void stopWorker();
    void hideDialog();

    /** A key a panel the dialog covers was given while the dialog could not take the keys: the focused button's,
        then the dialog's. */
    bool keyForDialog (const juce::KeyPress& key);

    static void giveFocus (juce::Component* component);

    ShellPort* window;
    ShellServices services;

    int mode = 0;
    FirmwareVersionInfo unitRecord;
    BrowserWorkerThread worker;
    juce::OwnedArray<BrowserEntry> found;
    bool cancelled = false, recursive = true, bankFiles = true, append = false;

    int result = resultNone;
    juce::CriticalSection lock;

    juce::Rectangle<int> backgroundBounds{ 0, 0, 1024, 647 }, dialogBounds{ 262, 180, 500, 276 };
    juce::Colour backgroundColour{ 0xff808080 }, dialogColour;
    static constexpr float cornerRadius = 6.0f;
    juce::String progressText;

    std::unique_ptr<QAVLabelComponent> labelTitle, labelDescription, labelDirectory, swatchProgress, progressLabel;
    std::unique_ptr<QAVPaintedButton> btnBrowse, btnCancel, btnClose;
    std::unique_ptr<QAVProgressBar> progressBar;
    std::unique_ptr<QAVCheckBox> checkRecursive, checkBankFiles;

    // Opened from the manager's menu, the dialog had its keys taken by the window getting them back from the menu,
    // which hands them to the panel that had them before: Escape then closed the manager under the dialog, or did
    // nothing. While it shows, the keys are its own.
    OverlayKeys overlayKeys{ *this, [this] { return static_cast<juce::Component*> (this); },
                             [this] (const juce::KeyPress& key) { return keyForDialog (key); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserChooserDlg)
};
} // namespace zr4
