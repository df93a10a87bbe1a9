#pragma once

#include "library/CabEasySetupDlg.h"
#include "library/ExchangeSession.h"
#include "link/ProtocolTables.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <memory>
#include <vector>

namespace zr4
{
class ControlManager;
class PresetListContent;
class PresetManager;
class QAVDrawableButton;
class QAVLabelComponent;
class QAVPaginationComponent;
class QAVPaintedButton;
class QAVWindowSplitter;
class SkinManager;
class VyrChangeDetailsComponent;
class VyrChangeTableListBox;
class VyrChangeWindow;
class Zr4GlobalConfiguration;

//==============================================================================
/**
    The online exchange browser: the search bar (terms, field and setup menus, "SEARCH", help), the presets and
    cabinets tabs with their result tables, the filter and page-size controls, the page selector, the details
    pane, and the actions on the selected item (audition, save to disk, store in the unit), which it carries
    out through the preset manager's requests, following their completion codes with a few pending-action
    flags. It owns its own preset chooser and cabinet easy-setup dialog.

    Built hidden from the skin's "VyrChangeDlg" section; its window (VyrChangeWindow) shows it with
    setConnectedUnit and closes it with closeDialog. The exchange itself is an ExchangeSession; a failed
    request leaves its side empty and one warning per user action, shown in a box titled "Vyr-Change".

    Completion codes arrive inside the main window's tick; the browser only queues them there and acts on
    them just after (handleAsyncUpdate), so no chooser, box or new request starts inside the broadcast.

    Thread: message thread. Requests to the exchange block it for at most their time-out.
*/
class VyrChangeDlg : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::TextEditor::Listener,
                     public QAVResizableComponent,
                     private juce::AsyncUpdater
{
public:
    struct Services
    {
        const SkinManager* skin = nullptr;
        Zr4GlobalConfiguration* settings = nullptr;
        const ControlManager* controls = nullptr;
        PresetManager* presets = nullptr;
    };

    /** The chains' state: which request each action waits for. */
    struct PendingActions
    {
        bool easySetupWanted = true;
        bool cabFlowActive = false;
        bool namesForPresetSend = false;
        bool presetSendActive = false;
        bool cabNamesForCabSend = false;
        bool pastePending = false;
        bool importPending = false;
        int queriedCabBlock = 0;
        bool skipNextAutoAudition = false;
    };

    static constexpr const char* noCabinetsMessage =
        "User cabinets cannot be sent to the ZR4 from this editor. Use SAVE TO DISK to keep them.";

    explicit VyrChangeDlg (const Services& services);
    ~VyrChangeDlg() override;

    //==============================================================================
    /** Takes the unit's identity, searches both sides unless something was searched since the last reset,
        then enables and shows the panel and follows the preset manager. What the searches warned of waits for
        reportWarning, which the window calls once it shows. */
    void setConnectedUnit (const FirmwareVersionInfo& version, std::uint8_t model, int displayOffset);

    /** The exchange's warning of the last action, if any, in a box titled "Vyr-Change". */
    void reportWarning();

    /** Hides and disables the panel, closes the chooser and the easy setup, and ends the chains, except a store
        already under way: the browser follows that one until it ends (107 or a failure) to lift its holds. */
    void closeDialog();

    /** The link went: everything back to its reset state, the holds of a store lifted at once. */
    void linkDropped();

    void setControlsEnabled (bool enabled);

    /** With full: every search state back to its reset value (presets in front) and the widgets showing it.
        Either way the chains end. */
    void resetSearchState (bool full);

    /** One search of a side (0 the showing side) for a page (0 repeats its page), shown in its table. */
    void runSearch (int page, int side, bool selectFirstRow);

    /** "SEARCH": the side not showing, then the showing side, both from page 1. */
    void searchBothSides();
    void runFilterSearch();
    void switchTab (int side);
    void applyPageSize (int size);
    void previousItem();
    void nextItem();
    void refreshDetails();
    void refreshIndexLabel();

    //==============================================================================
    /** Downloads the selected item of the showing side; on success the page is searched again so the new
        count shows. */
    bool downloadPreset (juce::MemoryBlock& data, juce::String& filename);
    bool downloadCab (juce::MemoryBlock& data, juce::String& filename);

    void auditionSelected();
    void savePresetToDisk();
    void saveCabToDisk();
    void sendSelectedToUnit();
    void openPresetChooser();
    void openCabChooser();
    void sendPresetToSlot (int slot);
    void sendCabToUnit();
    void importSelectedCab();
    bool importCabDump (const juce::MemoryBlock& data, int target);
    void openEasySetup();

    void onCompletionCode (int code);
    void onChooserResult();
    void onEasySetupResult();
    void onDetailsEvent();

    //==============================================================================
    ExchangeSession& getSession() noexcept { return session; }
    const PendingActions& getPendingActions() const noexcept { return pending; }
    const EasySetupRecord& getEasySetupRecord() const noexcept { return easySetup; }
    bool isFollowingPresetManager() const noexcept { return followingPresets; }

    VyrChangeTableListBox* getTable (int side) const;
    VyrChangeTableListBox* getShowingTable() const noexcept { return showingTable; }
    VyrChangeDetailsComponent* getDetails() const noexcept { return details.get(); }
    QAVPaginationComponent* getPagination() const noexcept { return pagination.get(); }
    CabEasySetupDlg* getEasySetupDialog() const noexcept { return easySetupDialog.get(); }
    PresetListContent* getPresetChooser() const noexcept { return presetChooser.get(); }
    QAVWindowSplitter* getSplitter() const noexcept { return splitter; }
    juce::TextEditor* getSearchEditor() const noexcept { return searchEditor; }
    juce::TextEditor* getFilterEditor() const noexcept { return filterEditor; }

    /** The skin widget of that name, or null. */
    juce::Component* findWidget (const juce::String& name) const;
    QAVLabelComponent* findLabel (const juce::String& name) const;

    /** What the last save to disk said in its bubble ("Saved to " and the file); empty before the first. */
    const juce::String& getSaveNotice() const noexcept { return saveNotice; }

    /** The page-size button's label for a size (1 is "All"). */
    static juce::String pageSizeLabel (int size);

    /** The remembered filter text of the last filter search. */
    const juce::String& getRememberedFilter() const noexcept { return rememberedFilter; }

    /** Runs the queued completion codes now (tests; the message loop does it otherwise). */
    void runQueuedCodes() { handleUpdateNowIfNeeded(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

private:
    void loadSkin();
    void buildWidget (const juce::XmlElement& e, const juce::String& name);
    void onLabelClicked (QAVLabelComponent& label);
    void onTableEvent (VyrChangeTableListBox& table);
    void onPagingEvent();
    void onSplitterMoved();

    void openEditor (juce::TextEditor& editor);
    void endEdit (juce::TextEditor& editor, bool returnPressed);
    void showSearchText();
    void clearSearchText();
    void clearFilter();
    void showChoiceMenu (bool setups);
    void showPageSizeMenu();
    void showHelp();
    void closeFromPanel();
    void showResetState();
    void showSide (int side);

    void setPagingPage (int page);
    int selectedRow() const;
    void selectRow (int row);
    void setCountLabel (int side, int total);
    void endChains (bool full);
    void releaseStoreHolds();
    void followPresetManager (bool follow);
    void endStalledChains();
    void showNoCabinetsBox();
    bool downloadSelected (bool cab, juce::MemoryBlock& data, juce::String& filename);
    void saveDownloadToDisk (const juce::MemoryBlock& data, const juce::String& filename, const juce::String& title);
    void showSaveNotice (const juce::String& text);

    void handleAsyncUpdate() override;

    //==============================================================================
    Services services;
    ExchangeSession session;
    PendingActions pending;
    EasySetupRecord easySetup;

    FirmwareVersionInfo unitVersion{};
    std::uint8_t unitModel = 0;
    int displayOffset = 0;

    juce::String rememberedFilter;
    bool followingPresets = false;
    int chooserKind = 0; // 1 presets, 2 user cabinets

    juce::Array<int> queuedCodes;

    // Skin values.
    juce::Image background, logo, searchHeaderImage;
    juce::Rectangle<int> logoRect, searchHeaderRect, scrollbarBackgroundRect;
    juce::Colour scrollbarBackgroundColour;
    juce::String searchDefaultText;
    juce::Colour searchDefaultColour, searchTextColour;

    // The bubble that says where a save to disk put its file ("saveBubble"; the snapshot bubble's look).
    struct BubbleStyle
    {
        juce::Font font;
        float fontSize = 14.0f;
        juce::Colour textColour{ 0xff000000 }, backgroundColour{ 0xffffffff };
        int popTimeMs = 4000;
    } saveBubbleStyle;
    juce::BubbleMessageComponent saveBubble;
    juce::String saveNotice;

    std::vector<std::unique_ptr<juce::Component>> widgets;
    juce::TextEditor* searchEditor = nullptr;
    juce::TextEditor* filterEditor = nullptr;
    QAVPaintedButton* searchButton = nullptr;
    QAVPaintedButton* pageSizeButton = nullptr;
    QAVWindowSplitter* splitter = nullptr;
    std::array<VyrChangeTableListBox*, 2> tables{};
    VyrChangeTableListBox* showingTable = nullptr;

    std::unique_ptr<VyrChangeDetailsComponent> details;
    std::unique_ptr<QAVPaginationComponent> pagination;
    std::unique_ptr<CabEasySetupDlg> easySetupDialog;
    std::unique_ptr<PresetListContent> presetChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeDlg)
};
} // namespace zr4
