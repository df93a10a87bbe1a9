// The exchange browser in the running shell: the stand-in exchange on a loopback port, the virtual unit
// in-process, the real request engine and scripted prompts. Opened by command 1310 as the user opens it.

#include "library/CabEasySetupDlg.h"
#include "library/ExchangeItem.h"
#include "library/PresetListContent.h"
#include "library/PresetManagerTestSupport.h"
#include "library/VyrChangeDetailsComponent.h"
#include "library/VyrChangeDlg.h"
#include "library/VyrChangeTableListBox.h"
#include "library/VyrChangeWindow.h"
#include "link/NamedRequests.h"
#include "platform/exchange/ExchangeStandIn.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaginationComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"

namespace zr4::test
{
namespace
{
class ExchangeBrowser : public PresetManagerTest
{
protected:
    ExchangeBrowser()
    {
        EXPECT_TRUE (standIn.start());
        settings->exchangeOrigin = standIn.getOrigin();
        settings->mruDirectory = folder.getFullPathName();
    }

    VyrChangeWindow& exchangeWindow() { return *content->getExchangeWindow(); }
    VyrChangeDlg& dlg() { return exchangeWindow().getPanel(); }
    VyrChangeDetailsComponent& details() { return *dlg().getDetails(); }
    VyrChangeTableListBox& table() { return *dlg().getShowingTable(); }
    QAVPaginationComponent& pages() { return *dlg().getPagination(); }

    void open()
    {
        connectIdle();
        target->invokeCommand (1310);
        ASSERT_TRUE (exchangeWindow().isVisible());
    }

    /** A press of a painted button, delivered as the message loop would deliver it. */
    static void click (QAVPaintedButton* button)
    {
        ASSERT_NE (button, nullptr);
        button->click();
        button->dispatchPendingMessages();
    }

    void pressDetails (const char* name)
    {
        click (details().findButton (name));
        details().dispatchPendingMessages();
    }

    void clickLabel (const char* name)
    {
        auto* label = dlg().findLabel (name);
        ASSERT_NE (label, nullptr);
        label->setEventCode (1);
        label->dispatchPendingMessages();
    }

    void search (const juce::String& terms)
    {
        dlg().getSearchEditor()->setText (terms, false);
        click (dynamic_cast<QAVPaintedButton*> (dlg().findWidget ("btnSearch")));
    }

    void goToPage (int position)
    {
        click (pages().getPageButton (position));
        pages().dispatchPendingMessages();
    }

    /** A row clicked in the showing table, and the browser told. */
    void selectRow (int row)
    {
        table().selectRow (row);
        table().dispatchPendingMessages();
    }

    /** Ticks until every chain the browser follows has ended. */
    void settleChains()
    {
        for (int i = 0; i < 50; ++i)
        {
            settle();
            dlg().runQueuedCodes();
            if (isIdle() && ! presets->isNotificationPending())
                return;
        }
        FAIL() << "the chain never ended";
    }

    juce::String countLabel (bool cabs) { return dlg().findLabel (cabs ? "labelTabNumCabs" : "labelTabNumPresets")->getText(); }

    ExchangeCatalogueEntry preset (int index) { return standIn.getEntry (1, 1001 + index); }

    int searchesSent() const
    {
        int n = 0;
        for (const auto& r : standIn.getServer().getLog())
            n += r.path.endsWith ("search2.php") ? 1 : 0;
        return n;
    }

    juce::String lastSearchBody() const
    {
        const auto log = standIn.getServer().getLog();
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

    bool controlsEnabled() { return details().findButton ("btnAudition")->isEnabled(); }

    ExchangeStandIn standIn;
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
    EXPECT_EQ (countLabel (false), "(40)");
    EXPECT_EQ (countLabel (true), "(31)");
    EXPECT_EQ (details().getIndexText(), "1 of 40");

    // Typed terms go out with both searches; the cabinets side is searched first.
    search ("sound");
    EXPECT_TRUE (lastSearchBody().startsWith ("terms=sound&field=0&setup=0&product=4&searchType=preset"));
    EXPECT_EQ (countLabel (false), "(40)");

    goToPage (2);
    EXPECT_EQ (pages().getCurrentPage(), 2);
    EXPECT_EQ (details().getIndexText(), "16 of 40");
    EXPECT_EQ (details().findLabel ("labelName")->getText(), preset (15).name);
    EXPECT_EQ (details().findLabel ("labelAuthor")->getText(), "Author: " + preset (15).author);

    // NEXT walks to the last row of the page, then on to the next page, and stops at the end.
    for (int i = 0; i < 15; ++i)
        pressDetails ("btnNextPreset");
    EXPECT_EQ (pages().getCurrentPage(), 3);
    EXPECT_EQ (details().getIndexText(), "31 of 40");
    for (int i = 0; i < 12; ++i)
        pressDetails ("btnNextPreset");
    EXPECT_EQ (details().getIndexText(), "40 of 40");
    EXPECT_EQ (pages().getCurrentPage(), 3);
    EXPECT_EQ (dlg().getSession().getSearchState (exchangePresetsSide).pageNumber, 3);

    goToPage (2);
    selectRow (0);
    const auto item = preset (15);

    // SAVE TO DISK: a name without extension gets ".syx"; the bytes are the served file; the folder is kept.
    prompts.answerFile (folder.getChildFile ("mine"));
    pressDetails ("btnSaveToDisk");
    juce::MemoryBlock saved;
    ASSERT_TRUE (folder.getChildFile ("mine.syx").loadFileAsData (saved));
    EXPECT_EQ (saved, item.file);
    EXPECT_EQ (settings->mruDirectory, folder.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_EQ (standIn.getEntry (1, item.id).downloads, item.downloads + 1);
    EXPECT_EQ (details().getIndexText(), "16 of 40"); // the page was searched again, the row kept

    // SAVE TO DEVICE into slot 5.
    pressDetails ("btnSaveToDevice");
    auto* chooser = dlg().getPresetChooser();
    ASSERT_TRUE (chooser->isVisible());
    EXPECT_EQ (chooser->getMode(), PresetListContent::saveTo);
    chooser->postResult (1, 5);
    chooser->dispatchPendingMessages();
    EXPECT_FALSE (chooser->isVisible());
    EXPECT_TRUE (presets->presetLoadBlocked != 0 && presets->resyncBlocked != 0);
    settleChains();
    EXPECT_EQ (storedWords (5), storedWords (15));
    EXPECT_FALSE (presets->presetLoadBlocked != 0 || presets->resyncBlocked != 0);
    EXPECT_FALSE (dlg().getPendingActions().presetSendActive);

    // AUDITION: the edit buffer holds it; the controls are off while it is sent.
    pressDetails ("btnAudition");
    EXPECT_FALSE (controlsEnabled());
    settleChains();
    EXPECT_TRUE (controlsEnabled());
    EXPECT_EQ (editBuffer(), storedWords (15));
    EXPECT_EQ (messagesTitled ("Vyr-Change"), 0);
}

TEST_F (ExchangeBrowser, APresetOfTheOtherModelIsConvertedWhenAuditioned)
{
    open();
    selectRow (9); // made on a ZR4 MK II
    pressDetails ("btnAudition");
    settleChains();

    const auto name = VirtualPreset::nameOfWords (editBuffer());
    const auto expected = VirtualPreset::makeFactory (9, 10).getName();
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (name.data()), name.size()).trim(), expected.trim());
    EXPECT_TRUE (controlsEnabled());
}
} // namespace
} // namespace zr4::test
