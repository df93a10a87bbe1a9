#pragma once

#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"
#include "panels/BlockFileDrop.h"
#include "panels/EditorBlockLibrary.h"
#include "panels/EditorDirectMessages.h"
#include "panels/EditorHeldReads.h"
#include "panels/ModifierDialogReturn.h"
#include "panels/PageTabStrip.h"
#include "panels/PendingParamValues.h"
#include "panels/ShellServices.h"
#include "skin/DisplayImageCache.h"
#include "widgets/ParamControlUtilities.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class ContentPort;
class DropDownLargeList;
class EditorControl;
class EditorSiblings;
class EffectVariantLayout;
class FxConfigGraphic;
class GridUnitContent;
class ShellPort;
class PresetStateMachine;
class QAVBorderedImageComponent;
class QAVEffectParam;
class QAVGraphComponent;
class QAVLabelComponent;
class QAVToggleButton;
class XYToggleComponent;
class Zr4FootswitchGrid;
struct PageLayout;
struct SkinLayoutEntry;

//==============================================================================
/**
    The effect editor: the band under the block grid that shows the parameters of one block of the current
    preset. A fixed header (block name, picture, X/Y switch, effect-type and block-library drop-downs), up to eight
    page tabs, and the widgets of the selected page, built from the page layouts (__block_layout.xml) and the
    skin's page geometry ("PageLayouts"). Which pages a block offers follows its effect type, the variant its type
    selector names and the unit's firmware; which controls a page shows follows the firmware and the values of
    controlling parameters. The routing pseudo-block 207 gets the routing controls; with no block shown (once a
    preset has loaded) the routing picture is shown.

    Parameter traffic. A widget's event becomes a request of the request engine: one "Set Param" in flight; values
    made meanwhile wait as pending values, the newest of each parameter in the order made, and leave one per end of
    "Set Param" (PendingParamValues). Switch widgets bound to a MIDI controller send a control change instead; the
    knob watch (BROADCAST_KNOB) and the looper view (LOOPER_STATE) are messages of the editor's own, kept in its
    direct-message queue, which the main window's tick drains (checkPendingMessage). Parameter ids of 0x4000 and
    above (the Pitch key, the Looper position) are the editor's own and never reach the unit.

    Reactions. The editor listens to the request engine (completion codes: a start code disables the controls, the
    done code enables them and reloads what the request changed; see reactionForCode), the block grid (its grid
    event chooses the block), the main window (pause toggles), the X/Y switch, the header drop-downs, the page tabs
    and every page widget, and the dialogs whose results it follows.

    The block library. The header's library drop-down lists the entries of the shown block's type and shows, in
    the match colour, the entry the block was filled from while the block still equals it; its Plus menu runs the
    library commands. Saving reads the block from the unit ("Block Library Query") and the name dialog names a new
    entry. A saved entry is written at once, so neither a crash nor the next library load can lose it; links go
    whenever the entries they point at are renumbered or deleted (EditorBlockLibrary). One block file dropped on the
    editor is loaded into the library and inserted when it suits the grid's panel (BlockFileDrop).

    The sequencer's step widgets live in the sequencer panel while it is open; the editor hears them and does
    their traffic as for its own page.

    Block 1's "Preset" and "Global" pages hold a footswitch grid (Zr4FootswitchGrid) instead of controls.

    Any service may be null (tests hand in their own): what needs a missing one is skipped.

    Thread: message thread.
*/
class EffectEditorContent final : public juce::Component,
                                  public juce::ChangeListener,
                                  public juce::FileDragAndDropTarget,
                                  public QAVResizableComponent,
                                  public ParamControlUtilities
{
public:
    /** The Pitch key (Pitch blocks) and the Looper's position (block 169): values the editor keeps itself. */
    static constexpr std::uint16_t ownValueParam = 0xf000;

    /** Parameter ids travel in 14 bits: larger ones are never sent. */
    static constexpr std::uint16_t firstUnsendableParam = 0x4000;

    /** What a completion code makes the editor do. */
    enum class Reaction
    {
        nothing,
        disable,
        enable,
        blockInitialized,   // 7
        initialized,        // 11: block definitions, then enable
        presetLoaded,       // 19
        resyncStarted,      // 20
        resyncDone,         // 21
        showCurrentAgain,   // 23, 51, 81
        presetChanged,      // 27, 29
        libraryQueried,     // 53
        libraryQueriedAll,  // 55
        libraryLoaded,      // 57
        definitionsRead,    // 59
        fullRefresh,        // 61, 77
        dependentsRead,     // 63
        paramSet,           // 65
        graphRead,          // 69
        scenePasted,        // 71, 73
        modifiersRead,      // 83
        modifierValuesRead, // 85
        tempoSet,           // 89
        layoutChanged       // 117, 119
    };

    /** The reaction to a completion code; codes outside 2 to 123 change nothing. */
    static Reaction reactionForCode (int code);

    /** The dialogs whose results the editor follows. */
    enum class Dialog
    {
        preferences,
        blockLibraryName,
        modifier,
        tuner,
        sequencer
    };

    /** Reads the skin, makes the page tabs and hides the routing picture. */
    EffectEditorContent (ShellPort* window, const ShellServices& services);

    /** Only the page builder's services (its tests). */
    EffectEditorContent (ShellPort* window, const Services& builderServices);

    ~EffectEditorContent() override;

    /** The base's lists, unchanged: the editor's pages show every parameter as the base lists it. */
    bool fillValueChoices (std::uint16_t blockId, std::uint16_t paramId, juce::StringArray& itemNumbers,
                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                           juce::Array<std::uint8_t>& italicFlags) override;

    //==============================================================================
    // Pages.

    /** Reads "EffectEditorSkin" and hands every "PageLayout" of "PageLayouts" to the layout model. */
    void loadSkin();

    /** Reads one "PageLayout" element: the page layout's geometry, keyed by the layout model's page-layout name
        table (a name not in it leaves the index 0). */
    static std::unique_ptr<SkinLayoutEntry> readPageLayout (const juce::XmlElement& element,
                                                            const EffectLayoutManager* layouts);

    /** Shows a block (0: none). The pages are built once the unit's values have arrived (queryEffectAllParamsDone).
       With bypassAfter the block's bypass is toggled, at once or once its modifier values are known. */
    void showEffect (std::uint16_t blockId, bool bypassAfter);

    /** Clicks the tab at that position among the visible tabs; -1 is the last, the count the first. False while
        an overlay dialog is open or no tab is visible. */
    bool showPage (int position);

    /** The page's own block when it has one, else the current block. */
    std::uint16_t getCurrentEffectId() const;
    std::uint16_t getCurrentBlock() const noexcept { return currentBlock; }
    int getCurrentPageIndex() const noexcept { return pageIndex; }

    /** Closes the effect-type drop-down's chooser, then clears the page (the main window, before quitting). */
    void closeLargeListAndRefresh();

    /** The pages of the current block: variant, applicable pages on the tabs, page index kept in range. */
    void setupPages();
    void buildPage();
    void clearPage();
    void updateHeader (std::uint16_t blockId);

    /** The X/Y switch and the effect-type drop-down from the block's values. */
    void updateTypeAndXY();

    void selectPageTab (int position);
    void onPageTabClicked (int position);

    /** The position of the first visible tab with that name; -1 when none. */
    int findPageTab (const juce::String& name) const;
    void setRoutingPictureVisible (bool noBlock);
    void updateFocusOrder();
    void highlightWidget (QAVEffectParam* widget);
    QAVEffectParam* findEditingWidget() const;
    void takeKeyboardFocus();

    //==============================================================================
    // Parameter traffic.

    /** A widget's value: a control change for a switch bound to a controller, a layout value on the routing page,
        else a parameter value (the Synth's stepped parameters quantised). */
    void sendParamValue (QAVEffectParam& widget);

    /** Starts "Set Param" when it is idle, else keeps the value as the parameter's pending value; block 0 drops
        every pending value. */
    void postParamValue (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value);

    /** Sends the oldest pending value when "Set Param" is idle. */
    void flushPendingParam();

    void openModifierDialog (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t modifierParamId);
    void sendControlChange (int controller, int value);

    /** Renews (false) or stops (true) the knob watch. */
    void requestPageValues (bool stop);
    void setLooperView (bool on);
    void applyKnobBroadcast (const BroadcastKnobRecord& record);
    void applyLooperState (const LooperStateRecord& record);
    void checkPendingMessage();

    /** Shows a unit value on a widget (Multi-Delay positions, Pitch notes rotated by the key). */
    void applyValueToWidget (QAVEffectParam& widget, const ParamValueEntry& value);

    bool isWatchingKnobs() const noexcept { return directMessages.isWatchingKnobs(); }
    bool isLooperViewOn() const noexcept { return directMessages.isLooperViewOn(); }

    //==============================================================================
    // Reactions.
    void setControlsEnabled (bool enabled);
    void handleCompletionCode (int code);
    void refreshEffect();
    void refreshPageValues();
    void onSetParamDone();
    void refreshDependentParams();
    void updateModifierFlags();
    /** initializationDone: learns the unit's version; the definition walk and the library load it makes due wait
        for the end of "Load Preset" (EditorHeldReads). */
    void checkBlockDefinitions();
    const EditorHeldReads& getHeldReads() const noexcept { return heldReads; }
    void defineLooperPosition();
    void onTempoSet();
    void highlightSceneControls();
    void updateRoutingLabels();

    /** The routing pictures (the page's and the one shown with no block) drawn afresh from the routing values. */
    void redrawRoutingPictures();
    void queryGraphIndex();
    void showGraphPoints();
    void returnFromDialogPage();

    /** The parameters whose widgets show values that follow p (locked to it, controlled by it, or linked to it
        by the block's type); nothing while a modifier with a source drives p. True when any was added. */
    bool collectDependentParams (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t raw,
                                 juce::Array<std::uint16_t>& out) const;

    /** The grid's event (1 to 7). */
    void onGridEvent (int event);

    /** A dialog's result code. */
    void onDialogResult (Dialog dialog, int result);

    /** The X/Y switch's event: 2 toggles the block's side, 3 opens the X/Y menu. */
    void onXYToggleEvent (int event);
    void showClipboardLabel();

    //==============================================================================
    /** The header's library drop-down and the library commands on the shown block. */
    EditorBlockLibrary& getLibrary() noexcept { return library; }
    const EditorBlockLibrary& getLibrary() const noexcept { return library; }

    /** The Controllers block's "Sequencer" page opens the sequencer panel. */
    void openSequencer();

    //==============================================================================
    // For the tick, the command target and tests.
    const std::vector<std::unique_ptr<QAVEffectParam>>& getPageWidgets() const noexcept { return pageWidgets; }

    /** The first page widget of the parameter; null when none. */
    QAVEffectParam* findPageWidget (std::uint16_t paramId) const;
    QAVEffectParam* getHighlightedWidget() const noexcept { return highlighted; }

    /** The dashed frame marks where the arrow keys go, so it shows only while the editor holds the keys. */
    bool isHighlightFrameShown() const;
    int getNumTabs() const noexcept { return tabs.size(); }
    QAVToggleButton* getTab (int position) const;
    int getTabPageIndex (int position) const;
    int countVisibleTabs() const;
    const PendingParamValues& getPendingValues() const noexcept { return pendingValues; }
    const DirectMessageQueue& getDirectMessages() const noexcept { return directMessages.getQueue(); }
    const juce::Array<std::uint16_t>& getPageRefreshList() const noexcept { return pageRefreshList; }
    bool isPageBackgroundShown() const noexcept { return pageBackground; }
    const EffectVariantLayout* getCurrentVariant() const noexcept { return currentVariant; }
    const PageLayout* getCurrentPage() const;
    const FirmwareVersionInfo& getUnitVersion() const noexcept { return unitVersion; }

    QAVLabelComponent* getBlockName() const noexcept { return blockName.get(); }
    QAVBorderedImageComponent* getBlockIcon() const noexcept { return blockIcon.get(); }
    XYToggleComponent* getXYToggle() const noexcept { return xyToggle.get(); }
    DropDownLargeList* getTypeDropDown() const noexcept { return typeDropDown.get(); }
    DropDownLargeList* getLibraryDropDown() const noexcept { return library.getDropDown(); }
    QAVGraphComponent* getGraph() const noexcept { return graph.get(); }
    Zr4FootswitchGrid* getFootswitchGrid() const noexcept { return footswitchGrid.get(); }
    QAVLabelComponent* getFootswitchTitle() const noexcept { return footswitchTitle.get(); }
    juce::TextEditor* getFootswitchInfo() const noexcept { return footswitchInfo.get(); }
    juce::GroupComponent* getRoutingBorder() const noexcept { return routingBorder.get(); }
    FxConfigGraphic* getRoutingGraphic() const noexcept { return routingGraphic.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    // juce::FileDragAndDropTarget: one block file, dropped on the editor, goes into the library and the grid.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    const BlockFileDrop& getFileDrop() const noexcept { return fileDrop; }

private:
    /** A page widget and the layout control it was made from (null for the modifier list). */
    struct PageControl
    {
        const EditorControl* control = nullptr;
    };

    EffectEditorContent (ShellPort* window, const ShellServices& services, const Services& builderServices);

    //==============================================================================
    void createPageSelectors();
    void readHeaderWidget (const juce::XmlElement& widget);
    void buildPageControls (const SkinLayoutEntry* geometry, const PageLayout* page,
                            const juce::OwnedArray<EditorControl>& controls, bool mixer);
    bool isControlShown (const EditorControl& control, std::uint16_t blockId, int side) const;
    void addPageWidget (std::unique_ptr<QAVEffectParam> widget, const EditorControl* control);
    void buildModifiersPage (const SkinLayoutEntry& geometry);
    void buildFootswitchGrid (int mode);
    void placeLoopGraphic();
    void showFootswitchTexts (const PageLayout& page);
    void rebuildAndFocus (int focusParam);

    void handleWidgetEvent (QAVEffectParam& widget);
    void nudge (QAVEffectParam& widget, std::uint16_t blockId, bool up, bool coarse);
    void resetParam (QAVEffectParam& widget, std::uint16_t blockId);
    void sendTypedValue (QAVEffectParam& widget, std::uint16_t blockId);
    void applyPitchKey (QAVEffectParam& widget, std::uint16_t blockId);
    void openModifierFromLabel (QAVEffectParam& label);
    bool queryBlockModifiers (std::uint16_t blockId);
    void commonRefresh();
    void onPauseToggled();
    void markRoutingCellStale (std::uint16_t paramId);
    void showValueOnWidgets (std::uint16_t blockId, std::uint16_t paramId, const ParamValueEntry& value);

    /** Every widget showing the block's parameters: the sequencer panel's (while shown), then the page's. */
    std::vector<QAVEffectParam*> widgetsOfBlock (std::uint16_t blockId) const;
    std::vector<QAVEffectParam*> sequencerWidgets() const;
    bool isSequencerWidget (const QAVEffectParam& widget) const;

    int blockSide (std::uint16_t blockId) const;
    bool setParamIdle() const;
    PresetStateMachine* machine (int request) const;
    bool invokeCommand (int commandId);
    EditorBlockLibrary::Host libraryHost();
    void insertLibraryEntry (std::uint16_t entryIndex);

    ContentPort* findContent() const;
    EditorSiblings* findSiblings() const;
    GridUnitContent* getGrid() const;
    bool isDialogVisible() const;

    //==============================================================================
    ShellPort* window;
    ShellServices services;

    FirmwareVersionInfo unitVersion;

    EditorDirectMessages directMessages;
    QAVEffectParam* highlighted = nullptr;
    const EffectVariantLayout* currentVariant = nullptr;
    bool pageBackground = false;

    std::uint16_t currentBlock = 0;
    int pageIndex = 0;
    int previousPageIndex = 0;

    float graphPoints[numGraphValues] = {};

    juce::Array<std::uint16_t> pageRefreshList;
    int focusAfterRefresh = -1; // the control a rebuild focused, focused again once its values are read
    bool deferredBypass = false;
    juce::Colour sceneHighlightColour{ 0xffffcc00 };

    juce::Colour modifierNormalText{ 0xff000000 }, modifierNormalBackground{ 0x00ffffff };
    juce::Colour modifierSelectedText{ 0xff000000 }, modifierSelectedBackground{ 0x00ffffff };
    juce::Colour modifierOverText{ 0xff000000 }, modifierOverBackground{ 0x00ffffff };

    ModifierDialogReturn modifierReturn;

    PendingParamValues pendingValues;
    EditorBlockLibrary library;
    BlockFileDrop fileDrop;
    EditorHeldReads heldReads;

    juce::Image background;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    std::unique_ptr<QAVBorderedImageComponent> blockIcon;
    std::unique_ptr<QAVLabelComponent> blockName;
    std::unique_ptr<XYToggleComponent> xyToggle;
    std::unique_ptr<DropDownLargeList> typeDropDown;
    std::vector<std::unique_ptr<QAVEffectParam>> pageWidgets;
    std::vector<PageControl> pageControls; // parallel to pageWidgets
    std::unique_ptr<QAVGraphComponent> graph;
    std::unique_ptr<Zr4FootswitchGrid> footswitchGrid;
    std::unique_ptr<QAVLabelComponent> footswitchTitle;
    std::unique_ptr<juce::TextEditor> footswitchInfo;
    PageTabStrip tabs;

    bool routingPictureAllowed = false;
    std::unique_ptr<juce::GroupComponent> routingBorder;
    std::unique_ptr<juce::TextEditor> routingTitle;
    std::unique_ptr<FxConfigGraphic> routingGraphic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorContent)
};
} // namespace zr4
