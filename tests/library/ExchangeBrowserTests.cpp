// The exchange browser in the running shell: the stand-in exchange on a loopback port, the virtual unit
// in-process, the real request engine and scripted prompts. Opened by command 1310 as the user opens it.

#include "engine/NamedRequests.h"
#include "library/CabEasySetupDlg.h"
#include "library/ExchangeItem.h"
#include "library/PresetManagerTestSupport.h"
#include "library/VyrChangeDetailsComponent.h"
#include "library/VyrChangeDlg.h"
#include "library/VyrChangeTableListBox.h"
#include "library/VyrChangeWindow.h"
#include "platform/exchange/ExchangeStandIn.h"
#include "skin/SkinValues.h"
#include "support/FocusAtTeardown.h"
#include "support/StandInWindow.h"
#include "widgets/JucePromptService.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaginationComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"

namespace zr4::test
{
namespace
{
/** A press of a painted button, delivered as the message loop would deliver it. */
void click (QAVPaintedButton* button)
{
    ASSERT_NE (button, nullptr);
    button->click();
    // The button posts its press as a message; dispatching here runs the handler, so the next
    // check sees what the press did.
    button->dispatchPendingMessages();
}

// Builds on PresetManagerTest. Each test starts the standIn server and points the browser's origin
// at it. It also creates a fresh folder as the last-used directory, so every save in a test lands
// in a folder made for that test.
class ExchangeBrowser : public PresetManagerTest
{
protected:
    ExchangeBrowser()
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void-returning
        // function and cannot be used in a constructor.
        EXPECT_TRUE (standIn.start());
        // Must be set before open(), because opening the browser sends its first searches to this
        // origin.
        settings->exchangeOrigin = standIn.getOrigin();
        // Seeded with the folder without a trailing separator; after a good save the tests expect
        // the same path with the separator appended.
        settings->mruDirectory = folder.getFullPathName();
    }

    // These accessors dereference without checks, so they rely on the shell having already built
    // the window, its panel, the details pane, the showing table and the pagination.
    VyrChangeWindow& exchangeWindow() { return *content->getExchangeWindow(); }
    VyrChangeDlg& dlg() { return exchangeWindow().getPanel(); }
    VyrChangeDetailsComponent& details() { return *dlg().getDetails(); }
    VyrChangeTableListBox& table() { return *dlg().getShowingTable(); }
    QAVPaginationComponent& pages() { return *dlg().getPagination(); }

    void open()
    {
        // The unit is connected and idle before the command, so the searches the opening starts
        // are not mixed with link traffic.
        connectIdle();
        target->invokeCommand (1310);
        ASSERT_TRUE (exchangeWindow().isVisible());
    }

    void pressDetails (const char* name)
    {
        // A details button posts an event code to the pane; the second dispatch delivers it
        // onward, so one call covers the whole press.
        click (details().findButton (name));
        details().dispatchPendingMessages();
    }

    void clickLabel (const char* name)
    {
        auto* label = dlg().findLabel (name);
        ASSERT_NE (label, nullptr);
        // The event code is set as the label would set it on a mouse click, then dispatched so the
        // panel acts on it before the call returns.
        label->setEventCode (1);
        label->dispatchPendingMessages();
    }

    void search (const juce::String& terms)
    {
        // The text is set without a change notification, so only the button press below starts the
        // search.
        dlg().getSearchEditor()->setText (terms, false);
        click (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnSearch")));
    }

    void goToPage (int position)
    {
        // The position picks a page button, not a row; page 2 at 15 per page starts at item 16.
        click (pages().getPageButton (position));
        pages().dispatchPendingMessages();
    }

    /** A row clicked in the showing table, and the browser told. */
    void selectRow (int row)
    {
        table().selectRow (row);
        // Dispatching lets the browser react to the selection. With the auto box ticked that is an
        // audition, as a later test shows by the controls going off.
        table().dispatchPendingMessages();
    }

    /** Ticks until every chain the browser follows has ended. */
    void settleChains()
    {
        // Bounded at 50 rounds. Each round settles the engine, runs the panel's queued codes, then
        // stops once the engine is idle and the preset manager has no notification pending.
        for (int i = 0; i < 50; ++i)
        {
            settle();
            dlg().runQueuedCodes();
            if (isIdle() && ! presets->isNotificationPending())
                return;
        }
        // FAIL is fatal but returns only from this helper; the calling test goes on and reports
        // its own mismatches too.
        FAIL() << "the chain never ended";
    }

    juce::String countLabel (bool cabs)
    {
        // Reads the tab's count label, which shows the total in brackets, e.g. "(40)" for the
        // presets after the first search.
        return dlg().findLabel (cabs ? "labelTabNumCabs" : "labelTabNumPresets")->getText();
    }

    // Preset entries are numbered from 1001, so preset (15) is entry 1016, the 16th item: the
    // first row of page 2 at 15 per page.
    ExchangeCatalogueEntry preset (int index) { return standIn.getEntry (1, 1001 + index); }

    int searchesSent() const
    {
        int n = 0;
        // Counts every request whose path ends in search2.php, for both sides, so one search of
        // the two tabs adds 2.
        for (const auto& r : standIn.getServer().getLog())
            n += r.path.endsWith ("search2.php") ? 1 : 0;
        return n;
    }

    juce::String lastSearchBody() const
    {
        const auto log = standIn.getServer().getLog();
        // Walks the log from its end so the most recent search body wins; an empty string means no
        // search was logged.
        for (auto r = log.rbegin(); r != log.rend(); ++r)
            if (r->path.endsWith ("search2.php"))
                return r->body.toString();
        return {};
    }

    int messagesTitled (const juce::String& title) const
    {
        int n = 0;
        for (const auto& p : prompts.getPrompts())
            n += p.kind == ScriptedPromptService::Kind::message && p.title == title ? 1 : 0;
        return n;
    }

    VirtualPreset::Words editBuffer()
    {
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBufferWords(); });
    }

    // JUCE's isEnabled also reports false when any parent is disabled, so one button's state
    // stands for whether the browser's controls are on.
    bool controlsEnabled() { return details().findButton ("btnAudition")->isEnabled(); }

    ExchangeStandIn standIn;
    // Members are built in declaration order: the temporary path, then its File, then FolderMaker
    // creates the directory. The folder therefore exists before the constructor body runs.
    juce::TemporaryFile folderName;
    juce::File folder{ folderName.getFile() };
    struct FolderMaker
    {
        explicit FolderMaker (const juce::File& f) { f.createDirectory(); }
    } makeFolder{ folder };
};

//==============================================================================
TEST_F (ExchangeBrowser, SearchPageTwoDetailsSaveToDiskStoreAndAudition)
{
    open();
    // Opening runs both searches with no terms: 40 presets and 31 cabinets, with the first preset
    // shown.
    EXPECT_EQ (countLabel (false), "(40)");
    EXPECT_EQ (countLabel (true), "(31)");
    EXPECT_EQ (details().getIndexText(), "1 of 40");

    // Typed terms go out with both searches; the cabinets side is searched first.
    search ("sound");
    // The last logged body is the presets search, because the cabinets side went out first.
    EXPECT_TRUE (lastSearchBody().startsWith ("terms=sound&field=0&setup=0&product=4&searchType=preset"));
    EXPECT_EQ (countLabel (false), "(40)");

    goToPage (2);
    EXPECT_EQ (pages().getCurrentPage(), 2);
    // Page 2 holds items 16 to 30, and its first row is selected.
    EXPECT_EQ (details().getIndexText(), "16 of 40");
    EXPECT_EQ (details().findLabel ("labelName")->getText(), preset (15).name);
    EXPECT_EQ (details().findLabel ("labelAuthor")->getText(), "Author: " + preset (15).author);

    // NEXT walks to the last row of the page, then on to the next page, and stops at the end.
    for (int i = 0; i < 15; ++i)
        pressDetails ("btnNextPreset");
    // From item 16, 14 presses reach item 30, the page's last row; the 15th press moves to page 3
    // and its first row, item 31.
    EXPECT_EQ (pages().getCurrentPage(), 3);
    EXPECT_EQ (details().getIndexText(), "31 of 40");
    for (int i = 0; i < 12; ++i)
        pressDetails ("btnNextPreset");
    // Nine presses reach item 40; the last three do nothing and do not move past the end.
    EXPECT_EQ (details().getIndexText(), "40 of 40");
    EXPECT_EQ (pages().getCurrentPage(), 3);
    // The session's search state agrees with the pagination's page.
    EXPECT_EQ (dlg().getSession().getSearchState (exchangePresetsSide).pageNumber, 3);

    goToPage (2);
    // Row 0 of page 2 is item 16 again, which is preset (15).
    selectRow (0);
    const auto item = preset (15);

    // SAVE TO DISK: a name without extension gets ".syx"; the bytes are the served file; the folder is kept.
    prompts.answerFile (folder.getChildFile ("mine"));
    pressDetails ("btnSaveToDisk");
    juce::MemoryBlock saved;
    ASSERT_TRUE (folder.getChildFile ("mine.syx").loadFileAsData (saved));
    EXPECT_EQ (saved, item.file);
    EXPECT_EQ (settings->mruDirectory, folder.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_EQ (dlg().getSaveNotice(), "Saved to " + folder.getChildFile ("mine.syx").getFullPathName())
        << "the save says where the file went";
    // The exchange counted one download of the saved item.
    EXPECT_EQ (standIn.getEntry (1, item.id).downloads, item.downloads + 1);
    EXPECT_EQ (details().getIndexText(), "16 of 40"); // the page was searched again, the row kept

    // SAVE TO DEVICE into slot 5.
    pressDetails ("btnSaveToDevice");
    auto* chooser = dlg().getPresetChooser();
    ASSERT_TRUE (chooser->isVisible());
    EXPECT_EQ (chooser->getMode(), PresetListContent::saveTo);
    // The chooser's result picks slot 5 as the target of the store.
    chooser->postResult (1, 5);
    chooser->dispatchPendingMessages();
    EXPECT_FALSE (chooser->isVisible());
    // While the store runs, both preset loading and resync in the preset manager are held.
    EXPECT_TRUE (presets->presetLoadBlocked != 0 && presets->resyncBlocked != 0);
    settleChains();
    EXPECT_EQ (storedWords (5), storedWords (15));
    // Both holds are released once the chain has ended.
    EXPECT_FALSE (presets->presetLoadBlocked != 0 || presets->resyncBlocked != 0);
    EXPECT_FALSE (dlg().getPendingActions().presetSendActive);

    // AUDITION: the edit buffer holds it; the controls are off while it is sent.
    pressDetails ("btnAudition");
    // The audition turns the controls off until its chain ends.
    EXPECT_FALSE (controlsEnabled());
    settleChains();
    EXPECT_TRUE (controlsEnabled());
    EXPECT_EQ (editBuffer(), storedWords (15));
    // A successful audition raises no warning.
    EXPECT_EQ (messagesTitled ("Vyr-Change"), 0);
}

// A warning of the searches the window's opening runs opens over the exchange window, centred on it, not on the
// main window behind it.
TEST_F (ExchangeBrowser, AWarningAsTheWindowOpensIsCentredOnIt)
{
    // The origin is cleared so the opening's searches cannot reach an exchange. The test skips
    // when the environment still supplies one, because then no warning would appear.
    settings->exchangeOrigin = "";
    if (settings->getExchangeOrigin().isNotEmpty())
        GTEST_SKIP() << "the environment names an exchange";
    // The exchange window is moved off the main window's position, so a box centred on the wrong
    // window would fail the checks below.
    exchangeWindow().setTopLeftPosition (window->getScreenX() + 40, window->getScreenY() + 30);

    // For this scope, prompts are real JUCE alert boxes, so the warning is a modal component that
    // can be found and measured.
    const PromptService::ScopedOverride realBoxes (JucePromptService::real());
    open();
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Vyr-Change");
    const auto boxCentre = box->getScreenBounds().getCentre();
    const auto exchangeCentre = exchangeWindow().getScreenBounds().getCentre();
    // One pixel of slack allows for integer rounding of the centres.
    EXPECT_NEAR (boxCentre.x, exchangeCentre.x, 1);
    EXPECT_NEAR (boxCentre.y, exchangeCentre.y, 1);

    // The box is dismissed and the loop runs briefly, so no modal box outlives the test.
    box->exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (ExchangeBrowser, APresetOfTheOtherModelIsConvertedWhenAuditioned)
{
    open();
    selectRow (9); // made on a ZR4 MK II
    pressDetails ("btnAudition");
    settleChains();

    // The name is read back from the words now in the edit buffer after conversion.
    const auto name = VirtualPreset::nameOfWords (editBuffer());
    const auto expected = VirtualPreset::makeFactory (9, 10).getName();
    // Both names are trimmed, because preset names carry trailing padding.
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (name.data()), name.size()).trim(), expected.trim());
    // The converted audition ends with the controls back on.
    EXPECT_TRUE (controlsEnabled());
}

//==============================================================================
TEST_F (ExchangeBrowser, StoringWithoutEveryNameFirstRefreshesThemAndACancelledChooserSendsNothing)
{
    open();
    presets->resetPresetNames();
    // The store below needs every name, and now some are missing.
    ASSERT_FALSE (presets->hasAllPresetNames());

    pressDetails ("btnSaveToDevice");
    auto* chooser = dlg().getPresetChooser();
    // The chooser does not open yet; the panel first records that the names are wanted for a
    // preset send.
    EXPECT_FALSE (chooser->isVisible());
    EXPECT_TRUE (dlg().getPendingActions().namesForPresetSend);

    settleChains(); // the names arrive (17), then the chooser opens
    ASSERT_TRUE (chooser->isVisible());
    // Once the names arrive the chooser opens and lists 128 presets.
    EXPECT_EQ (chooser->getItems().size(), 128);

    // Store messages are counted before the chooser answers, so any new store would show.
    const auto stores = receivedCount (SYSEX_SAVE_PATCH);
    // The result this test treats as a cancelled chooser; no store may follow it.
    chooser->postResult (2, 0);
    chooser->dispatchPendingMessages();
    settleChains();
    EXPECT_FALSE (chooser->isVisible());
    EXPECT_EQ (receivedCount (SYSEX_SAVE_PATCH), stores);
    EXPECT_TRUE (controlsEnabled());
}

TEST_F (ExchangeBrowser, AStoreKeepsItsHoldsUntilItEndsWhateverHappensToTheWindow)
{
    enum class Then
    {
        closeWindow,
        dropLink,
        storeTimesOut
    };

    for (auto then : { Then::closeWindow, Then::dropLink, Then::storeTimesOut })
    {
        SCOPED_TRACE ((int) then);
        // Each ending starts from a rebuilt unit, with the origin written again. The checks after
        // the branches must then hold whichever way the store ended.
        build (5);
        settings->exchangeOrigin = standIn.getOrigin();
        open();
        selectRow (3);
        if (then == Then::storeTimesOut)
            silence (SYSEX_SAVE_PATCH, 3);

        pressDetails ("btnSaveToDevice");
        dlg().getPresetChooser()->postResult (1, 7);
        dlg().getPresetChooser()->dispatchPendingMessages();
        // The chooser's slot 7 starts the store, and the hold is in place before the branch.
        ASSERT_TRUE (presets->presetLoadBlocked != 0);

        if (then == Then::closeWindow)
        {
            // Closing the window does not end the store: the holds stay and the panel keeps
            // following the preset manager until the chain finishes.
            exchangeWindow().closeButtonPressed();
            EXPECT_TRUE (presets->presetLoadBlocked != 0 && presets->resyncBlocked != 0);
            EXPECT_TRUE (dlg().isFollowingPresetManager());
            settleChains();
            // The store still completed after the window closed.
            EXPECT_EQ (storedWords (7), storedWords (3));
        }
        else if (then == Then::dropLink)
        {
            // The engine ends the store; the editor must not stay deaf to the unit's preset changes.
            loseLink();
            // The link drop also hides the browser and clears its searched state.
            EXPECT_FALSE (exchangeWindow().isVisible());
            EXPECT_FALSE (dlg().getSession().hasSearched());
        }
        else
        {
            settleChains(); // code 1 once the time-out alert is dismissed
            EXPECT_TRUE (controlsEnabled());
        }

        EXPECT_FALSE (presets->presetLoadBlocked != 0 || presets->resyncBlocked != 0);
        EXPECT_FALSE (dlg().getPendingActions().presetSendActive);
        // Once the store ends, the panel follows the preset manager only while its window is
        // visible.
        EXPECT_EQ (dlg().isFollowingPresetManager(), exchangeWindow().isVisible());
    }
}

TEST_F (ExchangeBrowser, ACabinetAuditionOffersTheEasySetupUntilToldNotTo)
{
    open();
    clickLabel ("labelTabOverlayCab");
    // The label click brings the cabinets side to the front.
    ASSERT_EQ (dlg().getSession().getShowingSide(), exchangeCabsSide);
    EXPECT_TRUE (details().findButton ("btnAuditionTo")->isVisible());
    // The details pane shows the first cabinet's type, from entry 2001.
    EXPECT_EQ (details().findLabel ("labelArtist")->getText(), "Type: " + standIn.getEntry (2, 2001).cabtype);

    pressDetails ("btnAudition");
    EXPECT_FALSE (controlsEnabled());
    // The easy setup appears only after these reads have finished.
    settleChains(); // current preset, its reload, both cabinet blocks
    auto* setup = dlg().getEasySetupDialog();
    ASSERT_TRUE (setup->isVisible());
    for (int row = 0; row < 4; ++row) // this unit has no cabinet blocks
        EXPECT_EQ (setup->getValueLabel (row)->getText(), "(Not used in this preset)");

    // OK with the dialog's defaults; the next part shows its don't-show box was ticked.
    click (setup->getOkButton());
    setup->dispatchPendingMessages();
    settleChains(); // the import's 127
    EXPECT_TRUE (controlsEnabled());
    EXPECT_FALSE (dlg().getPendingActions().cabFlowActive || dlg().getPendingActions().importPending);
    EXPECT_FALSE (dlg().getPendingActions().easySetupWanted);
    // Exactly one warning follows the import: the notice that the cabinet did not reach the unit.
    EXPECT_EQ (messagesTitled ("Vyr-Change"), 1);
    EXPECT_EQ (prompts.getPrompts().back().message, VyrChangeDlg::noCabinetsMessage);

    // Told not to show again: the next cabinet imports at once, and says again that it did not reach the unit.
    selectRow (1);
    pressDetails ("btnAudition");
    // With the setup turned off, the audition goes straight to an import pending, without the
    // dialog.
    EXPECT_TRUE (dlg().getPendingActions().importPending);
    settleChains();
    EXPECT_FALSE (setup->isVisible());
    EXPECT_EQ (messagesTitled ("Vyr-Change"), 2);

    // A preset audition brings the easy setup back for the next cabinet.
    clickLabel ("labelTabOverlayPreset");
    pressDetails ("btnAudition");
    settleChains();
    EXPECT_TRUE (dlg().getPendingActions().easySetupWanted);
}

TEST_F (ExchangeBrowser, EveryCabinetRequestSaysTheCabinetDoesNotReachTheUnit)
{
    struct Case
    {
        const char* what;
        const char* button;
        bool throughEasySetup;
    };

    // In one opening of the window, one after the other: none may end in silence.
    const Case cases[] = {
        { "an audition through the easy setup", "btnAudition", true },
        { "an audition at once", "btnAudition", false },
        { "the same audition again", "btnAudition", false },
        { "a store in the unit", "btnSaveToDevice", false },
        { "another store", "btnSaveToDevice", false },
    };

    open();
    clickLabel ("labelTabOverlayCab");
    auto* setup = dlg().getEasySetupDialog();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Warnings are counted before each case, so each request must add exactly one.
        const auto told = messagesTitled ("Vyr-Change");
        pressDetails (c.button);
        settleChains();

        if (c.throughEasySetup)
        {
            ASSERT_TRUE (setup->isVisible());
            // While the dialog waits, no notice has been given yet.
            EXPECT_EQ (messagesTitled ("Vyr-Change"), told) << "nothing said before the user chose";
            click (setup->getOkButton()); // with its don't-show box ticked: later auditions import at once
            setup->dispatchPendingMessages();
            settleChains();
        }

        EXPECT_FALSE (setup->isVisible());
        EXPECT_FALSE (dlg().getPresetChooser()->isVisible()) << "the unit lists no user cabinet to choose";
        EXPECT_TRUE (controlsEnabled());
        ASSERT_EQ (messagesTitled ("Vyr-Change"), told + 1);
        EXPECT_EQ (prompts.getPrompts().back().message, VyrChangeDlg::noCabinetsMessage);
        // The notice does not block the browser.
        EXPECT_TRUE (prompts.getPrompts().back().async) << "a notice that does not wait";
    }
}

TEST_F (ExchangeBrowser, SaveToDiskKeepsTheExtensionTheUserTypedAndReportsAWriteError)
{
    // A plain file named blocker makes blocker/x.syx unwritable, because its parent is not a
    // directory.
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder would be"));

    struct Case
    {
        const char* what;
        juce::File chosen;
        juce::File written; // none: the write fails
    };

    const Case cases[] = {
        { "capital extension kept", folder.getChildFile ("Keep.SYX"), folder.getChildFile ("Keep.SYX") },
        { "extension appended", folder.getChildFile ("plain"), folder.getChildFile ("plain.syx") },
        { "write error", blocker.getChildFile ("x.syx"), {} },
    };

    open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset per case to a path the test never writes, so a failed save can be seen leaving it
        // unchanged.
        settings->mruDirectory = "/nowhere/";
        const auto messages = messagesTitled ("Vyr-Change");
        prompts.answerFile (c.chosen);
        pressDetails ("btnSaveToDisk");

        // On a failed write the last prompt is the warning, so the file request is the one before
        // it; otherwise it is the last prompt.
        const auto& request = prompts.getPrompts()[prompts.getPrompts().size() - (c.written == juce::File() ? 2 : 1)];
        EXPECT_EQ (request.file.title, "Save Preset to Disk");
        EXPECT_EQ (request.file.patterns, "*.syx");

        if (c.written == juce::File())
        {
            // The failed write adds one warning.
            EXPECT_EQ (messagesTitled ("Vyr-Change"), messages + 1);
            EXPECT_FALSE (dlg().getSaveNotice().contains ("x.syx")) << "a failed write claims no file";
            EXPECT_EQ (settings->mruDirectory, "/nowhere/");
        }
        else
        {
            juce::MemoryBlock bytes;
            EXPECT_TRUE (c.written.loadFileAsData (bytes));
            // Row 0 is selected after opening, so the bytes are the first preset's file.
            EXPECT_EQ (bytes, preset (0).file);
            EXPECT_EQ (settings->mruDirectory, folder.getFullPathName() + juce::File::getSeparatorString());
        }
    }
}

TEST_F (ExchangeBrowser, WithAutoTickedASaveDoesNotAuditionTheItemItRefreshes)
{
    open();
    // Auto is ticked without notification, so ticking it auditions nothing.
    details().getAutoCheckBox()->setToggleState (true, juce::dontSendNotification);
    const auto pastes = receivedCount (SYSEX_PATCH_DATA);

    pressDetails ("btnSaveToDisk"); // the chooser is cancelled; the download and its refresh happened
    // The save's download refreshes the list. The flag stops the row the refresh reselects from
    // being auditioned.
    EXPECT_TRUE (dlg().getPendingActions().skipNextAutoAudition);
    // Delivering the table's messages lets the reselection happen and use up the flag.
    table().dispatchPendingMessages();
    settleChains();
    EXPECT_FALSE (dlg().getPendingActions().skipNextAutoAudition);
    // No patch data went to the unit, so nothing was auditioned.
    EXPECT_EQ (receivedCount (SYSEX_PATCH_DATA), pastes);

    // A click on another row does audition it.
    selectRow (2);
    // With auto on, a user's row selection starts an audition, turning the controls off.
    EXPECT_FALSE (controlsEnabled());
    settleChains();
    EXPECT_EQ (editBuffer(), storedWords (2));
}

TEST_F (ExchangeBrowser, FailuresLeaveOneWarningAndNothingDone)
{
    open();

    standIn.setFault (ExchangeStandIn::Endpoint::search, ExchangeStandIn::Fault::serverError);
    search ("chorus");
    // A failed search leaves both sides empty and the details pane blank.
    EXPECT_EQ (countLabel (false), "(0)");
    EXPECT_EQ (countLabel (true), "(0)");
    EXPECT_EQ (details().getIndexText(), "0 of 0");
    EXPECT_EQ (details().findLabel ("labelName")->getText(), "");
    // Two searches failed but only one warning was given.
    EXPECT_EQ (messagesTitled ("Vyr-Change"), 1);

    standIn.clearFaults();
    // The faults are cleared and the lists refilled before the file fault is set.
    search ({});
    standIn.setFault (ExchangeStandIn::Endpoint::file, ExchangeStandIn::Fault::notSysEx);
    const auto prompted = prompts.getPrompts().size();
    pressDetails ("btnSaveToDisk");
    pressDetails ("btnAudition");
    // Each press yields one warning; the save never reaches its file chooser because the download
    // fails first.
    EXPECT_EQ (prompts.getPrompts().size(), prompted + 2); // two warnings, no file chooser
    EXPECT_TRUE (controlsEnabled());
    // The failed download did not count as a download on the exchange.
    EXPECT_EQ (standIn.getEntry (1, 1001).downloads, preset (0).downloads);
    EXPECT_TRUE (isIdle());
}

//==============================================================================
TEST_F (ExchangeBrowser, PagingPageSizesAndSorting)
{
    open();
    const auto searches = searchesSent();
    exchangeWindow().closeButtonPressed();
    target->invokeCommand (1310);
    // Reopening shows the earlier results and sends no search.
    EXPECT_EQ (searchesSent(), searches); // opened again: the previous results

    // From the 20th item, 30 to a page is page 1, row 19.
    goToPage (2);
    // Row 4 of page 2 is item 20 (15 + 4 + 1).
    selectRow (4);
    // Picks 30 as the page size for the next prompt.
    prompts.answer (30);
    click (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnResultsPerPage")));
    EXPECT_EQ (pages().getCurrentPage(), 1);
    // At 30 per page, item 20 falls on page 1, row 19.
    EXPECT_EQ (table().getSelectedRow(), 19);
    EXPECT_EQ (details().getIndexText(), "20 of 40");
    EXPECT_EQ (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnResultsPerPage"))->getLabelText(),
               VyrChangeDlg::pageSizeLabel (30));

    // All on one page: no page selector, and NEXT on the last row does nothing.
    prompts.answer (1);
    click (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnResultsPerPage")));
    EXPECT_TRUE (lastSearchBody().contains ("&itemsPerPage=0&"));
    EXPECT_FALSE (pages().isVisible());
    // Row 39 is the last of the 40 items.
    selectRow (39);
    const auto before = searchesSent();
    pressDetails ("btnNextPreset");
    // NEXT on the last row sends no search and stays put.
    EXPECT_EQ (searchesSent(), before);
    EXPECT_EQ (details().getIndexText(), "40 of 40");

    // A header click sorts on the exchange, from page 1.
    table().getTableModel()->sortOrderChanged (9, true);
    table().dispatchPendingMessages();
    EXPECT_TRUE (lastSearchBody().contains ("&pageNumber=1&sortBy=downloads&isSortedForwards=1"));
    // Sorted forward, the first row holds the fewest downloads: 0.
    EXPECT_EQ (table().getTableModel()->getCellText (0, 9), "0");
    EXPECT_EQ (table().getTableModel()->getCellText (0, 8), "Y"); // "timbrix" of the least downloaded
}

TEST_F (ExchangeBrowser, SearchWithTheCabinetsInFrontAndTheFilter)
{
    open();
    clickLabel ("labelTabOverlayCab");
    search ("");
    const auto log = standIn.getServer().getLog();
    ASSERT_GE (log.size(), 2u);
    // With the cabinets in front, the presets search goes first and the cabinets search last.
    EXPECT_TRUE (log[log.size() - 2].body.toString().contains ("searchType=preset"));
    EXPECT_TRUE (log.back().body.toString().contains ("searchType=cab"));
    // 31 cabinets at 15 per page make 3 pages: 15, 15 and 1.
    EXPECT_EQ (pages().getPageCount(), 3); // 31 cabinets at 15

    // The same filter text typed again after clearing it searches again.
    auto* filter = dlg().getFilterEditor();
    // Two rounds: the second types the same filter text after it was cleared, and it must still
    // search.
    for (int round = 0; round < 2; ++round)
    {
        clickLabel ("labelFilterText");
        EXPECT_TRUE (filter->isVisible());
        filter->setText ("empty", false);
        // The return key is fed to the panel directly, as the editor would report it.
        dlg().textEditorReturnKeyPressed (*filter);
        EXPECT_FALSE (filter->isVisible());
        EXPECT_TRUE (lastSearchBody().endsWith ("&filterText=empty"));
        // Only one cabinet matches the filter.
        EXPECT_EQ (countLabel (true), "(1)");

        const auto searches = searchesSent();
        clickLabel ("labelClearFilterText");
        // Clearing the filter sends exactly one search, without the filter field.
        EXPECT_EQ (searchesSent(), searches + 1);
        EXPECT_FALSE (lastSearchBody().contains ("filterText"));
    }
}

TEST_F (ExchangeBrowser, ALinkDropResetsTheBrowserAndTheNextOpeningSearchesAgain)
{
    open();
    dlg().getSearchEditor()->setText ("lead", false);
    prompts.answer (30);
    click (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnResultsPerPage")));
    // The answer to the search-fields prompt raised by the label click below.
    prompts.answer (3);
    clickLabel ("labelSearchFields");
    clickLabel ("labelTabOverlayCab");

    loseLink();
    // The tick lets the main window see the link is down.
    window->timerCallback(); // the tick that reports the link down
    EXPECT_FALSE (exchangeWindow().isVisible());
    // The drop resets the side, the search fields and the page size to their defaults, but keeps
    // the typed terms.
    EXPECT_EQ (dlg().getSession().getShowingSide(), exchangePresetsSide);
    EXPECT_TRUE (dlg().getTable (exchangePresetsSide)->isVisible());
    EXPECT_EQ (dlg().findLabel ("labelSearchFields")->getText(), "All Fields");
    EXPECT_EQ (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnResultsPerPage"))->getLabelText(),
               VyrChangeDlg::pageSizeLabel (15));
    EXPECT_EQ (dlg().getSearchEditor()->getText(), "lead");

    reconnect();
    const auto searches = searchesSent();
    target->invokeCommand (1310);
    // After the reset, the next opening searches both sides again, with the kept terms and field
    // 0.
    EXPECT_EQ (searchesSent(), searches + 2);
    EXPECT_TRUE (lastSearchBody().startsWith ("terms=lead&field=0&"));
}

//==============================================================================
class ExchangeWidgets : public ::testing::Test
{
protected:
    // EXPECT because this is a constructor. Every widget built in these tests takes this skin.
    ExchangeWidgets() { EXPECT_TRUE (BuiltInSkin::load (skin).wasOk()); }

    SkinManager skin;
    ScriptedPromptService prompts;
    // Declared after prompts, so the override is made after the scripted service and undone before
    // it is destroyed.
    PromptService::ScopedOverride usePrompts{ prompts };
};

TEST_F (ExchangeWidgets, TheEasySetupProposesScratchpadsForTheUsedRows)
{
    struct Case
    {
        const char* what;
        std::array<int, 4> used;
        std::array<int, 4> proposed;
    };

    // The proposed targets number the used rows in order from 0, and each unused row gets -1. For
    // example, used {1,0,1,1} gives {0,-1,1,2}.
    const Case cases[] = {
        { "only Cab 2 L", { 0, 0, 1, 0 }, { -1, -1, 0, -1 } },
        { "all four", { 1, 1, 1, 1 }, { 0, 1, 2, 3 } },
        { "a mono Cab 1 and a stereo Cab 2", { 1, 0, 1, 1 }, { 0, -1, 1, 2 } },
    };

    CabEasySetupDlg dialog (&skin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EasySetupRecord record;
        record.presetNumber = 5;
        // The trailing space does not reach the label; preset number 5 shows as "005".
        record.presetName = "Big Room ";
        for (size_t row = 0; row < 4; ++row)
            record.rows[row] = { c.used[row], "U00" + juce::String ((int) row + 1) + ": Cab" };

        dialog.open (record);
        EXPECT_EQ (dialog.getResult(), CabEasySetupDlg::opened);
        EXPECT_EQ (dialog.getRecord().target, c.proposed);
        EXPECT_EQ (dynamic_cast<QAVLabelComponent*> (dialog.findWidget ("labelPresetValue"))->getText(),
                   "005: Big Room");
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_EQ (dialog.getTargetButton (row)->isEnabled(), c.used[(size_t) row] != 0);
            // A used row's button names its scratchpad one-based: target 1 shows " Scratchpad 2".
            EXPECT_EQ (dialog.getTargetButton (row)->getLabelText(),
                       c.used[(size_t) row] != 0 ? " Scratchpad " + juce::String (c.proposed[(size_t) row] + 1)
                                                 : juce::String (" No Change"));
            EXPECT_EQ (dialog.getValueLabel (row)->getText(), c.used[(size_t) row] != 0
                                                                  ? record.rows[(size_t) row].text
                                                                  : juce::String ("(Not used in this preset)"));
        }
    }
}

TEST_F (ExchangeWidgets, TheEasySetupHandsBackTheUsersChoicesOnlyOnOk)
{
    CabEasySetupDlg dialog (&skin);
    EasySetupRecord record;
    record.rows[0] = { 1, "U001: A" };
    record.rows[1] = { 1, "U002: B" };

    dialog.open (record);
    // The scripted answer for the target prompt opened by row 1's button.
    prompts.answerWith ("No Change");
    click (dialog.getTargetButton (1));
    dialog.getCheckBox()->handleClick (true, false, false);
    dialog.getCheckBox()->dispatchPendingMessages();
    // Ticking the box does not change the record before OK.
    EXPECT_EQ (dialog.getRecord().dontShowAgain, 0);
    click (dialog.getOkButton());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (dialog.getResult(), CabEasySetupDlg::confirmed);
    // After OK, row 0 keeps its proposal 0, and row 1's "No Change" becomes -1.
    EXPECT_EQ (dialog.getRecord().target, (std::array<int, 4>{ 0, -1, -1, -1 }));

    dialog.open (record);
    // Escape is handled, ends the dialog as cancelled and hides it.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (dialog.getResult(), CabEasySetupDlg::cancelled);
    EXPECT_FALSE (dialog.isVisible());
}

TEST_F (ExchangeWidgets, TheEasySetupGoesWithAButtonFocusedAndNoPartOfItTakesTheFocusBack)
{
    // A window that always has the input focus: nothing else on the display can take it before the teardown.
    zr4::testing::StandInWindow window;
    window.setBounds (0, 0, 1024, 647);
    window.addToDesktop (0);
    window.setVisible (true);

    EasySetupRecord record;
    record.rows[0] = { 1, "U001: A" };
    // Focus starts once on each of the two buttons that close the dialog.
    for (auto* name : { "btnOK", "btnCancel" })
    {
        SCOPED_TRACE (name);
        auto dialog = std::make_unique<CabEasySetupDlg> (&skin);
        window.addChildComponent (*dialog);
        dialog->open (record);
        auto* button = dialog->findWidget (name);
        ASSERT_NE (button, nullptr);
        button->grabKeyboardFocus();
        ASSERT_TRUE (button->hasKeyboardFocus (false));

        // The watch notes any part of the dialog that takes the focus while it is destroyed; an
        // empty list means none did.
        FocusAtTeardown watch (*dialog);
        dialog.reset();
        EXPECT_TRUE (watch.getNoted().isEmpty()) << watch.getNoted().joinIntoString ("\n");
    }
}

TEST_F (ExchangeWidgets, TheDetailsPaneShowsCabinetFlagsAndChoosesTheScratchpad)
{
    juce::Component parent;
    VyrChangeDetailsComponent pane (&skin, { 0, 0, 1007, 170 });
    parent.addAndMakeVisible (pane);

    ExchangeItem cab;
    cab.name = "Greenback 4x12";
    cab.cabtype = "4x12";
    cab.finestep = 1;
    cab.live = 0;
    pane.showCabItem (cab);
    // Finestep 1 shows as "Y", and live 0 shows as "N".
    EXPECT_EQ (pane.findLabel ("labelSong")->getText(), "Finestep: Y");
    EXPECT_EQ (pane.findLabel ("labelInstrument")->getText(), "Timbrix of a live amp/cab: N");
    EXPECT_EQ (pane.findLabel ("labelArtist")->getText(), "Type: 4x12");

    prompts.answerWith ("Scratchpad 3");
    click (pane.findButton ("btnAuditionTo"));
    // The third scratchpad is target 2, zero-based.
    EXPECT_EQ (pane.getAuditionTarget(), 2);
    EXPECT_EQ (pane.findButton ("btnAuditionTo")->getLabelText(), "Scratchpad 3 " + juce::String::charToString (214));

    // Nothing is posted while the browser's controls are off.
    parent.setEnabled (false);
    click (pane.findButton ("btnAudition"));
    EXPECT_EQ (pane.getEventCode(), 0);
    parent.setEnabled (true);
    click (pane.findButton ("btnAudition"));
    EXPECT_EQ (pane.getEventCode(), VyrChangeDetailsComponent::audition);

    // The description keeps its distance to the bottom when the splitter moves.
    const int gap = 170 - pane.getDescription()->getBottom();
    pane.setPaneBounds (0, 0, 1007, 260);
    EXPECT_EQ (260 - pane.getDescription()->getBottom(), gap);
}

TEST_F (ExchangeWidgets, TheTableShowsAtLeastItsStripedRowsAndTheCellsByType)
{
    auto* section = skin::findChild (skin.getSkinRoot(), "VyrChangeDlg");
    VyrChangeTableListBox table (skin::findWidget (section, "tableListBoxPresets"), &skin);
    auto& model = *table.getTableModel();
    // Without results, the table still shows 23 striped rows.
    EXPECT_EQ (model.getNumRows(), 23);

    juce::Image row (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (row);
        // Row 0 is painted with the odd-row colour.
        model.paintRowBackground (g, 0, 4, 4, false);
    }
    EXPECT_EQ (row.getPixelAt (1, 1), model.rowColourOdd);

    // The juce::var objects below take reference-counted ownership of these objects.
    auto* first = new juce::DynamicObject();
    first->setProperty ("id", 1001);
    first->setProperty ("name", "Clean");
    first->setProperty ("timbrix", true);
    auto* second = new juce::DynamicObject();
    second->setProperty ("name", "Lead");
    juce::Array<juce::var> results{ juce::var (first), juce::var (second) };
    table.setResults (results, true);

    // Two results do not shrink the table below its 23 rows.
    EXPECT_EQ (model.getNumRows(), 23);
    EXPECT_EQ (model.getResultCount(), 2);
    EXPECT_EQ (model.getCellText (0, 1), "1001");
    EXPECT_EQ (model.getCellText (0, 8), "Y");
    EXPECT_EQ (model.getCellText (1, 8), "N"); // missing reads as false
    // A missing id reads as "0".
    EXPECT_EQ (model.getCellText (1, 1), "0");
    EXPECT_EQ (model.getCellText (1, 14), ""); // the last column: "filename", missing
    EXPECT_EQ (model.getCellText (2, 2), "");  // an empty row
    // Setting results selects the first row.
    EXPECT_EQ (table.getSelectedRow(), 0);
}
} // namespace
} // namespace zr4::test
