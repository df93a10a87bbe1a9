#pragma once

#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"
#include "widgets/BlockProperty.h"
#include "widgets/ControlSpecs.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class ControlManager;
class FootswitchBlockComponent;
class ImageDepot;
class LanguageStore;
class PresetManager;
class QAVLabelComponent;
class QAVToggleButton;
class SkinManager;

/** The functions of one effect type that a footswitch can take: the assign menu's groups. */
struct FunctionGroup
{
    std::int32_t effectType = 0;
    juce::String name;
    juce::Image icon;               // the menu picture of the type's first block id; none without one
    juce::Array<std::uint16_t> ids; // ascending; an id can stand twice
};

/** Where the grid's parts sit, at design scale, read from the skin's "Grid" element. */
struct FootswitchGridLayout
{
    int controlSpacingX = 0, controlSpacingY = 0;
    int cellMargin = 3; // not from the skin
    int blockWidth = 0, blockHeight = 0, blockOffsetX = 0, blockOffsetY = 0;
    int blockLabelWidth = 0, blockLabelHeight = 0, blockLabelOffsetX = 0, blockLabelOffsetY = 0;
    juce::String blockLabelFont;
    float blockLabelFontSize = 0.0f;
    juce::uint32 blockLabelFontColor = 0;
    int blockLabelJustify = 0;
    int globalLabelWidth = 0, globalLabelHeight = 0, globalLabelOffsetX = 0, globalLabelOffsetY = 0;
    juce::String globalLabelFont;
    float globalLabelFontSize = 0.0f;
    juce::uint32 globalLabelFontColor = 0;
    int globalLabelJustify = 0;
    int globalBtnOffsetX = 0, globalBtnOffsetY = 0;
    juce::Image globalBtn, globalBtnDown, globalBtnOver;
    int presetModeSwitchOffsetX = 0, presetModeSwitchOffsetY = 0;
    int globalModeSwitchOffsetX = 0, globalModeSwitchOffsetY = 0;
    std::uint16_t rows = footswitchRows, columns = footswitchColumns;
};

//==============================================================================
/**
    The unit's eight footswitches as two rows of four cells, each assigned a function: an effect block of the
    preset (the switch bypasses it) or one of the footswitch functions (MIDI, relays, scenes, presets, bank up and
    down, control switches). The preset grid (mode 0) edits the assignments stored with the current preset; the
    global grid (mode 1) those that hold for every preset. A switch assigned globally shows its global function in
    the preset grid too, locked there.

    The effect editor creates the product's subclass (Zr4FootswitchGrid) as the content of block 1's "Preset" and
    "Global" pages and starts the first read. The panel reads the assignments only from the preset manager's
    footswitch-grid list once "Get Footswitch Grid" has ended (getFootswitchGridDone), and sends every edit at once as
   the whole list through "Set Footswitch Grid", after which it reads the list back (setFootswitchGridDone). An edit
   refused while that request runs is dropped; the panel keeps it until the next read.

    Which cell is which switch depends on the unit's model (switchForCell): the ZR4 has switches 1 to 4 on top,
    the ZR4 MK II 5 to 8; a unit of another model maps no switch to any cell.

    Cells report their edits through commitGrid; a drag from a cell or from one of the block grid's tiles moves or
    swaps functions (FootswitchBlockComponent). A right click asks the subclass for the cell's menu.

    Any service may be null: what needs it is skipped. Thread: message thread.
*/
class FootswitchGrid : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ChangeListener,
                       public juce::DragAndDropContainer,
                       public QAVResizableComponent
{
public:
    enum Mode
    {
        presetMode = 0,
        globalMode = 1
    };

    static constexpr int cellRadioGroup = 2;

    /** The panel's neighbours; programServices() gives the program's own. */
    struct Services
    {
        PresetManager* presets = nullptr;
        LanguageStore* texts = nullptr;
    };

    static Services programServices();

    FootswitchGrid (SkinManager* skin, ImageDepot* imageDepot, ControlManager* widgetFactory, int mode,
                    const Services& services = programServices());
    ~FootswitchGrid() override;

    //==============================================================================
    /** Shows the two texts in the title label and the info field. */
    void setTexts (const juce::String& title, const juce::String& info);

    /** Writes every cell into the entry list and sends the whole list (see the class comment). Nothing is sent
        before the first read: an all-empty grid would wipe the unit's assignments. */
    void commitGrid();

    /** Shows each entry's function, lock and active look on its switch's cell. */
    void applyEntriesToCells();

    /** Shows the Global buttons, the global labels and the mode switches as the entries say. */
    void updateGlobalLabels();

    /** Empties the first cell (in cell order) that shows the function; false when none does. */
    bool clearFunctionFromCells (std::uint16_t function);

    /** Sets the highlight of the cell at (row, column) and clears the others'; (-1, -1) highlights every cell. */
    void highlightCell (int row, int column);

    /** The function of the cell a drag is over; 0 when none. */
    std::uint16_t getDragSource() const noexcept { return dragSource; }
    void setDragSource (std::uint16_t function) noexcept { dragSource = function; }
    void clearDragSource() noexcept { dragSource = 0; }

    int getMode() const noexcept { return mode; }
    std::uint8_t getModelCode() const noexcept { return modelCode; }

    /** The switch index of a cell for this panel's model; -1 outside the grid or for another model. */
    int switchForCell (int row, int column) const;

    /** Whether a function group holds the id. */
    bool isInFunctionGroup (std::uint16_t blockId) const;

    //==============================================================================
    /** The assign menu of the cell at (row, column); null for none. The caller shows it; a chosen item's id is the
        function (0xFFFF "None"). */
    virtual std::unique_ptr<juce::PopupMenu> createAssignMenu (int row, int column);

    /** Fills the function groups anew; called after each read of the assignments, with the groups cleared. */
    virtual void collectAssignableFunctions();

    /** Fills a block style from a skin "BlockProperty" element; nothing without the element or the skin. */
    void loadBlockProperty (const juce::XmlElement* element, BlockProperty& property) const;

    //==============================================================================
    const std::vector<FootswitchGridEntry>& getEntries() const noexcept { return entries; }
    const std::vector<std::unique_ptr<FunctionGroup>>& getFunctionGroups() const noexcept { return groups; }
    const FootswitchGridLayout& getLayout() const noexcept { return layout; }
    const BlockProperty& getEmptyBlockStyle() const noexcept { return emptyBlockStyle; }
    const BlockProperty& getEffectBlockStyle() const noexcept { return effectBlockStyle; }
    const SwitchStyle& getSwitchStyle() const noexcept { return switchStyle; }
    juce::Colour getFillColour() const noexcept { return juce::Colour (dlgColor); }
    const juce::String& getTitleText() const noexcept { return titleText; }
    const juce::String& getInfoText() const noexcept { return infoText; }

    /** Cells, labels, buttons and switches in cell order (row × 4 + column); switches may be null. */
    FootswitchBlockComponent* getCell (int index) const;
    QAVLabelComponent* getCellLabel (int index) const;
    juce::ImageButton* getGlobalButton (int index) const;
    QAVLabelComponent* getGlobalLabel (int index) const;
    QAVToggleButton* getGlobalModeSwitch (int index) const;
    QAVToggleButton* getPresetModeSwitch (int index) const;
    QAVLabelComponent* getTitleLabel() const noexcept { return titleLabel.get(); }
    juce::TextEditor* getInfoEditor() const noexcept { return infoEditor.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool apply) override;

protected:
    /** The entry of a switch; all zero when the list is shorter. */
    FootswitchGridEntry entryFor (int switchIndex) const;

    std::vector<std::unique_ptr<FunctionGroup>> groups;
    SkinManager* const skin;
    ImageDepot* const imageDepot;
    LanguageStore* const texts;
    PresetManager* const presets;

private:
    void loadSkin();
    void computePositions();
    void createCells();
    void applyTexts();
    void reactToCode (int code);
    void setCellsEnabled (bool enabled);
    void refresh();
    int findToggledCell() const;

    ControlManager* const widgetFactory;

    juce::uint32 dlgColor = 0;
    juce::Rectangle<int> panelBounds;
    FootswitchGridLayout layout;
    BlockProperty emptyBlockStyle, effectBlockStyle;
    SwitchStyle switchStyle;

    using Points = std::array<juce::Point<int>, numFootswitches>;
    Points cellOrigins, cellLabelOrigins, globalButtonOrigins, globalLabelOrigins, globalModeOrigins, presetModeOrigins;

    // One per switch, in switch order.
    std::vector<FootswitchGridEntry> entries;
    juce::String titleText, infoText;
    std::uint16_t dragSource = 0;
    std::uint8_t modelCode = 0;
    const int mode;

    std::unique_ptr<QAVLabelComponent> titleLabel;
    std::unique_ptr<juce::TextEditor> infoEditor;
    std::array<std::unique_ptr<FootswitchBlockComponent>, numFootswitches> cells;
    std::array<std::unique_ptr<QAVLabelComponent>, numFootswitches> cellLabels;
    std::array<std::unique_ptr<juce::ImageButton>, numFootswitches> globalButtons;
    std::array<std::unique_ptr<QAVLabelComponent>, numFootswitches> globalLabels;
    std::array<std::unique_ptr<QAVToggleButton>, numFootswitches> globalModeSwitches, presetModeSwitches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchGrid)
};
} // namespace zr4
