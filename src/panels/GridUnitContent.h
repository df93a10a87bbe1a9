#pragma once

#include "engine/PresetStateMachine.h"
#include "link/ProtocolTables.h"
#include "skin/DisplayImageCache.h"
#include "widgets/BlockProperty.h"
#include "widgets/QAVResizableComponent.h"
#include "widgets/Zr4BlockComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class BlockLibraryManager;
class ContentPort;
class EffectManager;
class ImageDepot;
class LanguageStore;
class PresetManager;
class QAVBorderedImageComponent;
class QAVLabelComponent;
class QAVToggleButton;
class SkinManager;
class Z5MidiProcessing;
class Zr4BlockComponent;
class Zr4ControlManager;
class Zr4GlobalConfiguration;
class Zr4MiniControl;
struct ImageSet;

/** One entry of a routing change the grid asks the unit for: the link from one cell to another, and whether to
    make it (1) or break it (0). The grid builds only breaks. */
using BlockConnection = PresetStateMachine::CellConnection;

//==============================================================================
/**
    The block grid: the band of the main window between the control unit and the effect editor. It shows the
    miniature unit, six tabs that choose what the effect editor shows (Effects, Config, Footswitches, Gate/Out,
    Controllers, Looper) and, in the Effects mode, the preset's routing grid: two rows of four block tiles
    (cell index = column + gridColumns x row; noCell names no cell), each with its number and an X/Y toggle. In the
    other modes an information panel takes the grid's place.

    Grid events. The grid is a juce::ChangeBroadcaster: whenever it wants the effect editor (and the control
    unit) to show something else it stores a grid event and sends a change message. Listeners read the event
    with getGridEvent() in their change callback (under the grid's lock; the messages are asynchronous and
    coalesce, so a listener sees the last event) and the block with getSelectedEffectId():

        1 (selectedBlock)  a cell was clicked, or the Effects mode announced: show the selected block
                           (getSelectedEffectId(); 0 when no cell is selected)
        2 (toggleBypass)   a cell was double-clicked, in any mode: show the selected block and toggle its bypass
        3 (controllers)    the Controllers mode was announced: block 141
        4 (routing)        the Config mode was announced: the routing page (207)
        5 (footswitches)   the Footswitches mode was announced: the footswitch pages
        6 (gateOut)        the Gate/Out mode was announced: block 139
        7 (looper)         the Looper mode was announced: block 169

    Announcing the mode (notifyPanelMode) sends the event of the current mode; in mode 0 it sends nothing.

    Following the unit: the grid listens to the request engine's completion codes (a start code disables the
    cells, tabs and toggles while a request that changes the grid runs; its done code refreshes the tiles, block
    states, X/Y toggles and the miniature unit from the unit-state cache and enables them again), to the main
    window's pause toggles and to the preset manager panel. The main window's tick calls pollBlockStates() and
    setMiniUnitActive() on every tick; the command target calls the editing operations.

    Drags. The panel is the juce::DragAndDropContainer of its tiles' drags; a tile is dropped on another tile or on
    a footswitch cell of the effect editor's page below. JUCE looks for a drop target only among the components
    under its drag picture's parent, so the picture is moved from this panel into the panel's parent (the main
    window's content) as the drag starts.

    The services may be null (tests hand in their own; programServices() gives the program's singletons): what
    needs a missing one is skipped. Without a skin the panel still has its cells, labels, toggles and the
    instructions label, all at (0, 0).

    Thread: message thread; the grid event is guarded by its own lock.
*/
class GridUnitContent : public juce::Component,
                        public QAVResizableComponent,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        public juce::ChangeBroadcaster,
                        public juce::DragAndDropContainer,
                        public BlockGrid
{
public:
    struct Services
    {
        PresetManager* presetManager = nullptr;
        EffectManager* effectModel = nullptr;
        BlockLibraryManager* blockLibrary = nullptr;
        ImageDepot* imageDepot = nullptr;
        Z5MidiProcessing* midi = nullptr;
        LanguageStore* texts = nullptr;
        Zr4ControlManager* controls = nullptr;
        Zr4GlobalConfiguration* settings = nullptr;
    };

    /** The events of the class comment. */
    enum GridEvent : int
    {
        gridEventNone = 0,
        gridEventSelectedBlock = 1,
        gridEventToggleBypass = 2,
        gridEventControllers = 3,
        gridEventRouting = 4,
        gridEventFootswitches = 5,
        gridEventGateOut = 6,
        gridEventLooper = 7
    };

    /** What the panel shows; 0 after construction and while the link is down. */
    enum PanelMode : int
    {
        modeNone = 0,
        modeEffects = 1,
        modeConfig = 2,
        modeFootswitches = 3,
        modeGateOut = 4,
        modeControllers = 5,
        modeLooper = 6
    };

    /** The tabs, in the order the skin's Widget names them: Effects, Config, Footswitches, Gate/Out,
        Controllers, Looper (tab index = mode - 1). */
    static constexpr int numTabs = 6;
    static const char* const tabNames[numTabs];

    /** The information panels, by mode - 2: Config, Footswitches, Gate/Out, Controllers, Looper. */
    static constexpr int numInfoPanels = 5;

    /** The band inside a cell's rectangle in which its tile draws its border. */
    static constexpr int cellMargin = 3;

    /** How often, at most, the grid asks the unit for its block states. */
    static constexpr std::uint32_t pollIntervalMs = 500;

    /** A cell to select after the next refresh, or a block to select then. */
    struct PendingSelection
    {
        std::uint8_t pending = 0;
        int row = 0;
        int column = 0;
        std::uint8_t blockPending = 0;
        std::uint16_t blockId = 0;
    };

    /** The "Grid" element: where cells, number labels, toggles and the instructions label go. */
    struct GridGeometry
    {
        std::int32_t controlSpacingX = 0, controlSpacingY = 0;
        std::int32_t blockWidth = 0, blockHeight = 0;
        std::int32_t blockOffsetX = 0, blockOffsetY = 0;
        std::int32_t blockLabelWidth = 0, blockLabelHeight = 0;
        std::int32_t blockLabelOffsetX = 0, blockLabelOffsetY = 0;
        juce::String blockLabelFont;
        float blockLabelFontSize = 0.0f;
        juce::uint32 blockLabelFontColor = 0;
        std::int32_t blockLabelJustify = 0;
        std::int32_t xyToggleOffsetX = 0, xyToggleOffsetY = 0;
        juce::Rectangle<int> gridInfoRect;
        juce::String gridInfoFont;
        float gridInfoFontSize = 0.0f;
        juce::uint32 gridInfoFontColor = 0;
        std::int32_t gridInfoJustify = 0;
    };

    /** The look of one information panel (its Widget element); only the Controllers panel has an icon. */
    struct InfoPanelStyle
    {
        juce::Rectangle<int> titleRect;
        juce::String titleFont;
        float titleFontSize = 0.0f;
        juce::uint32 titleFontColor = 0;
        std::int32_t titleJustify = 0;
        juce::Rectangle<int> infoRect;
        juce::String infoFont;
        float infoFontSize = 0.0f;
        juce::uint32 infoFontColor = 0;
        std::int32_t infoJustify = 0;
        juce::Image iconImage;
        std::int32_t iconPositionX = 0, iconPositionY = 0;
        juce::uint32 iconBackgroundColor = 0;
    };

    /** The program's request engine, effect model, block library, image depot, transport, texts, control
        manager and settings. */
    static Services programServices();

    /** Reads "GridUnitSkin", builds every widget and hides the grid: the panel is in mode 0 until the done code
        of "Initialization" selects the Effects tab. */
    GridUnitContent (const SkinManager* skin, const Services& services);
    ~GridUnitContent() override;

    //==============================================================================
    // Queries (command states and handlers, block menus, effect editor).

    /** The first cell, row by row, whose toggle is on; false when none. */
    bool findSelectedCell (int& row, int& column) const;

    /** The block of that cell; 0 outside the grid or for an empty cell. */
    std::uint16_t getEffectIdAt (int row, int column) const;

    /** The block of the selected cell; 0 when none is selected. */
    std::uint16_t getSelectedEffectId() const;

    /** The last grid event (see the class comment), read under the lock. */
    int getGridEvent() const;

    int getPanelMode() const noexcept { return panelMode; }

    /** True between a start code and its done code. */
    bool isRequestRunning() const noexcept { return requestRunning; }

    //==============================================================================
    // Selection and modes.

    /** 0: nothing selected, drag hover cleared, the mode announced; true. 1: nothing selected, then a click on
        the Effects tab when it takes one; false. 139 or 140: the Gate/Out mode, 141 Controllers, 169 Looper;
        true. Any other id selects the first cell showing that block (as a click does); false, keeping the
        selection, when no cell shows it. */
    bool selectEffect (std::uint16_t id) override;

    /** Marks the cell to be selected after the next refresh and clears the pending block selection. */
    void setPendingSelection (int row, int column) override;

    /** Marks the cell holding the block to be selected after the next refresh. */
    void setPendingEffectSelection (std::uint16_t blockId);
    const PendingSelection& getPendingSelection() const noexcept { return pendingSelection; }

    /** The mode switches: each shows its own element (the grid, or one information panel), marks its tab as
        the active one and announces the mode. */
    void showEffectsPanel();
    void showConfigPanel();
    void showFootswitchesPanel();
    void showGateOutPanel();
    void showControllersPanel();
    void showLooperPanel();

    /** Stores the event under the lock and sends a change message. */
    void setGridEvent (int event);

    /** Sends the current mode's event; nothing in mode 0. */
    void notifyPanelMode();

    //==============================================================================
    // Editing operations (commands and keys). Each needs a selected cell and returns true when it started its
    // request.

    /** Needs a block in the cell; "Delete Block", then that cell is selected after the refresh. */
    bool deleteSelectedBlock();

    /** "Insert Block" of the block at the selected cell (empty or full), which is selected after the refresh. */
    bool insertEffectAtSelected (std::uint16_t blockId);

    /** Needs a block in the cell; "Initialize Block" with the flag (0 "Reset", 1 "Reset Current Effect Type"). */
    bool resetSelectedBlock (bool keepEffectType);

    /** "Block Connect" breaking every link into and out of the selected cell (even when it has none). */
    bool disconnectSelectedBlock();

    /** The routing breaks for the cell: one {feeding cell, cell, 0} per cell feeding it, then one {cell, fed
        cell, 0} per cell it feeds, from the unit's routing grid. */
    std::vector<BlockConnection> buildDisconnection (int cell) const;

    //==============================================================================
    // Periodic and link state (the main window's tick).

    /** At most every 500 ms, while nothing is paused, open or running: "Query Block States" when a modifier
        drives a block's bypass. */
    void pollBlockStates();

    /** Every tick with the link state. True lights the miniature unit; false disables the controls, darkens the
        miniature unit and returns to mode 0. Both are safe to repeat. */
    void setMiniUnitActive (bool connected);

    /** The six tabs, the eight cells and the eight X/Y toggles together. While they are disabled the panel takes
        no double-click on a cell and acts on none of its keys either. */
    void setControlsEnabled (bool enabled);

    //==============================================================================
    // Steps of the completion-code reactions.

    /** Block ids of the routing grid into the cells, their states and toggles, then the pending selection. */
    void refreshCells();

    /** Engaged and unit-disabled (CPU warning with its tooltip) of every cell; nothing outside the Effects mode. */
    void updateBlockStates();

    /** X/Y support and side of every cell; its toggle shown only over a block with X and Y. Effects mode only. */
    void updateXYToggles();

    /** Clears every CPU warning; Effects mode only. */
    void clearCpuWarnings();

    /** The miniature unit: its model, the current scene and the footswitch lights. */
    void updateMiniUnit();

    /** The unit's refusal of the last placement, read and cleared: results 13 and 11 show their alert. */
    void reportPlacementError();

    /** Every cell off without notification, then every drag-hover highlight cleared. */
    void deselectAll();
    void clearDragHover();

    /** What a completion code does to the grid, by the request it belongs to. */
    enum class CodeReaction
    {
        none,            // codes past the footswitch grid's, background requests, failureReported
        disable,         // any other start code: a request that changes the grid or the preset runs
        holdSelection,   // disable, and the selected cell is selected again after the refresh
        initialized,     // enable, then a click on the Effects tab
        gridChanged,     // clear, refresh the cells, announce the mode, miniature unit, enable, placement alert
        resynced,        // clear, Effects mode, refresh the cells, miniature unit, enable
        presetChanged,   // clear, refresh the cells, miniature unit, enable
        statesChanged,   // block states, X/Y toggles, miniature unit, enable
        sideChanged,     // enable, X/Y toggles, CPU warnings cleared, miniature unit
        unitChanged,     // miniature unit, enable
        enable,          // enable
        parameterEdited, // CPU warnings cleared
        statesPolled     // block states
    };

    static CodeReaction reactionFor (int code);

    /** The X/Y toggle of a cell (0 to numGridCells - 1) was clicked: "Set XY" to the other side of its block. */
    void onXYToggle (int cellIndex);

    //==============================================================================
    // Widgets, for the tiles, the content and tests.

    /** The tile of that cell index; null outside 0 to numGridCells - 1. */
    Zr4BlockComponent* getCell (int index) const override;
    QAVLabelComponent* getNumberLabel (int index) const;
    QAVToggleButton* getXYToggle (int index) const;

    /** The tab of that index (mode - 1); null without the skin's Widget. */
    QAVToggleButton* getTab (int index) const;
    QAVLabelComponent* getInstructionsLabel() const noexcept { return instructions.get(); }
    QAVLabelComponent* getInfoTitle (int mode) const;
    QAVLabelComponent* getInfoText (int mode) const;
    QAVBorderedImageComponent* getControllersIcon() const noexcept { return controllersIcon.get(); }
    Zr4MiniControl* getMiniUnit() const noexcept { return miniUnit.get(); }

    const GridGeometry& getGeometry() const noexcept { return geometry; }
    const InfoPanelStyle& getInfoPanelStyle (int mode) const;

    /** The panel's rectangle as the skin gives it (positionX, positionY, background size). */
    juce::Rectangle<int> getSkinBounds() const noexcept { return backgroundRect; }

    /** The tab box's rectangle: a press inside it in the Effects mode deselects everything. */
    juce::Rectangle<int> getTabBoxBounds() const noexcept { return tabBoxRect; }

    /** The looks of an empty cell and of a cell holding a block, copied into every tile. */
    BlockProperty emptyBlockStyle, effectBlockStyle;

    //==============================================================================
    // Skin readers.

    /** Fills the style as the grid reads a tile's look: the borders, the icon and, only with a "font", the label;
        the bypass icon, the overlays and their alphas stay as they are. */
    static void readBlockProperty (const SkinManager* skin, const juce::XmlElement& element, BlockProperty& style);
    static void readBlockIcon (const juce::XmlElement& element, ImageSet& set);
    static std::unique_ptr<juce::MouseCursor> readCursor (const juce::XmlElement& element);
    static void readInfoPanelStyle (const juce::XmlElement& element, InfoPanelStyle& style);

    //==============================================================================
    // juce::Component
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // QAVResizableComponent
    void applyScale (bool applyTransform) override;

protected:
    // juce::DragAndDropContainer
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;

private:
    void loadSkin (const SkinManager* skin);
    void readGeometry (const juce::XmlElement& element);
    void readBlockIcons (const SkinManager* skin, const juce::XmlElement& element);
    void readCursorsAndOverlays (const juce::XmlElement* cursors, const juce::XmlElement* overlays);
    void createTabButton (const SkinManager* skin, int index, const juce::XmlElement& widget);
    void computeLayout();
    void createCells (const SkinManager* skin);
    void createConfigInfo (const SkinManager* skin);
    void createFootswitchesInfo (const SkinManager* skin);
    void createControllersInfo (const SkinManager* skin);
    void createGateOutInfo (const SkinManager* skin);
    void createLooperInfo (const SkinManager* skin);
    void createInfoPanel (const SkinManager* skin, int mode, int titleText, int infoText);
    void scaleWidgets();

    void showCells (bool show);

    /** Each cell's tile, number label and X/Y switch, row by row (absent ones as null). */
    template <typename Function>
    void forEachCellWidget (Function&& function)
    {
        for (int i = 0; i < numGridCells; ++i)
        {
            function (cells[(size_t) i].get());
            function (numberLabels[(size_t) i].get());
            function (xyToggles[(size_t) i].get());
        }
    }

    void switchMode (int mode);
    void clickEffectsTab();
    void clickCell (Zr4BlockComponent& cell);
    void cellClicked();
    void handleCompletionCode();
    void handleCodeReaction (int code, bool cellWasSelected, int selectedRow, int selectedColumn);
    int firmwareModel() const;  // 0 until the unit's version is known
    int connectedModel() const; // the unit's model, else the last one connected
    ContentPort* findContent() const;
    juce::String text (int textId) const;

    const Services services;

    GridGeometry geometry;
    std::array<InfoPanelStyle, numInfoPanels> infoStyles;
    std::array<juce::Point<int>, numGridCells> cellOrigins, labelOrigins, toggleOrigins;
    juce::Image background, tabBox;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    juce::Rectangle<int> backgroundRect, tabBoxRect;

    std::unique_ptr<Zr4MiniControl> miniUnit;
    std::array<std::unique_ptr<QAVToggleButton>, numTabs> tabs;
    std::unique_ptr<QAVLabelComponent> instructions;
    std::array<std::unique_ptr<QAVLabelComponent>, numGridCells> numberLabels;
    std::array<std::unique_ptr<Zr4BlockComponent>, numGridCells> cells;
    std::array<bool, numGridCells> stateKnown{};
    std::array<std::unique_ptr<QAVToggleButton>, numGridCells> xyToggles;
    std::array<std::unique_ptr<QAVLabelComponent>, numInfoPanels> infoTitles, infoTexts;
    std::unique_ptr<QAVBorderedImageComponent> controllersIcon;

    int panelMode = modeNone;
    mutable juce::CriticalSection eventLock;
    int gridEvent = gridEventNone;
    PendingSelection pendingSelection;
    std::uint32_t lastPoll = 0;
    bool requestRunning = false;
    bool controlsEnabled = true; // the last setControlsEnabled; the mode switches hide and disable the cells apart

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnitContent)
};
} // namespace zr4
