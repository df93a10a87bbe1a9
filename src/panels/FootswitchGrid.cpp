/*
 * A panel of footswitch cells, where each cell has a number label, a global button, a label for
 * its global kind and two mode switches, laid out row-major from the skin's offsets and spacings.
 * Entries are indexed by switch and cells by row * footswitchColumns + column;
 * footswitchRowColumn, given the unit's modelCode, maps one to the other. Reads arrive as the
 * preset manager's notifications, and a finished read runs refresh(), which copies the record into
 * entries and redraws the cells and labels from it. Each edit runs commitGrid(), which writes the
 * cells back into entries and sends them. A finished write asks for a fresh read, and the cells
 * stay disabled while either transfer runs.
 */
#include "panels/FootswitchGrid.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "model/LanguageStore.h"
#include "panels/FootswitchBlockComponent.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/ControlManager.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Functions that are no block of the preset but still act in it: a global cell showing one is drawn active.
bool isFixedFunction (std::uint16_t function)
{
    return isFixedBlockOffFootswitches (function);
}
} // namespace

FootswitchGrid::Services FootswitchGrid::programServices()
{
    // Either instance may be null, so presets is checked before every use below.
    return { PresetManager::getInstanceWithoutCreating(), LanguageStore::getInstanceWithoutCreating() };
}

FootswitchGrid::FootswitchGrid (SkinManager* skinStore, ImageDepot* depot, ControlManager* factory, int gridMode,
                                const Services& services)
    : skin (skinStore)
    , imageDepot (depot)
    , texts (services.texts)
    , presets (services.presets)
    , widgetFactory (factory)
    , mode (gridMode)
{
    // modelCode must be known before createCells(), since switchForCell() numbers each cell from
    // it.
    if (presets != nullptr)
    {
        presets->addChangeListener (this);
        presets->getUnitIdentity (modelCode);
    }

    // The order matters. Positions come from the layout that loadSkin() fills, cells are placed at
    // those positions, and applyTexts() needs the title and info widgets that loadSkin() creates.
    loadSkin();
    computePositions();
    createCells();
    applyTexts();
    setBounds (panelBounds);
    applyScale (false);

    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

FootswitchGrid::~FootswitchGrid()
{
    // Removing the listener stops the preset manager from calling back into a destroyed grid.
    if (presets != nullptr)
        presets->removeChangeListener (this);

    groups.clear();
}

//==============================================================================
void FootswitchGrid::loadSkin()
{
    auto* section = skin::findChild (skin != nullptr ? skin->getSkinRoot() : nullptr, "FootswitchGrid");
    // Without a FootswitchGrid section, every layout value, colour and style keeps its default.
    if (section == nullptr)
        return;

    if (skin::isGiven (*section, "dlgBounds"))
        panelBounds = skin::rectangle (*section, "dlgBounds");
    dlgColor = skin::colour (*section, "dlgColor").getARGB();

    if (auto* grid = skin::findChild (section, "Grid"))
    {
        const auto& e = *grid;
        auto& l = layout;
        const std::pair<const char*, int*> integers[] = {
            { "controlSpacingX", &l.controlSpacingX },
            { "controlSpacingY", &l.controlSpacingY },
            { "blockWidth", &l.blockWidth },
            { "blockHeight", &l.blockHeight },
            { "blockOffsetX", &l.blockOffsetX },
            { "blockOffsetY", &l.blockOffsetY },
            { "blockLabelWidth", &l.blockLabelWidth },
            { "blockLabelHeight", &l.blockLabelHeight },
            { "blockLabelOffsetX", &l.blockLabelOffsetX },
            { "blockLabelOffsetY", &l.blockLabelOffsetY },
            { "blockLabelJustify", &l.blockLabelJustify },
            { "globalLabelWidth", &l.globalLabelWidth },
            { "globalLabelHeight", &l.globalLabelHeight },
            { "globalLabelOffsetX", &l.globalLabelOffsetX },
            { "globalLabelOffsetY", &l.globalLabelOffsetY },
            { "globalLabelJustify", &l.globalLabelJustify },
            { "globalBtnOffsetX", &l.globalBtnOffsetX },
            { "globalBtnOffsetY", &l.globalBtnOffsetY },
            { "presetModeSwitchOffsetX", &l.presetModeSwitchOffsetX },
            { "presetModeSwitchOffsetY", &l.presetModeSwitchOffsetY },
            { "globalModeSwitchOffsetX", &l.globalModeSwitchOffsetX },
            { "globalModeSwitchOffsetY", &l.globalModeSwitchOffsetY },
        };
        for (const auto& [attribute, field] : integers)
            *field = skin::integer (e, attribute);

        l.blockLabelFont = e.getStringAttribute ("blockLabelFont");
        l.blockLabelFontSize = (float) skin::real (e, "blockLabelFontSize");
        l.blockLabelFontColor = skin::colour (e, "blockLabelFontColor").getARGB();
        l.globalLabelFont = e.getStringAttribute ("globalLabelFont");
        l.globalLabelFontSize = (float) skin::real (e, "globalLabelFontSize");
        l.globalLabelFontColor = skin::colour (e, "globalLabelFontColor").getARGB();

        const std::pair<const char*, juce::Image*> images[] = {
            { "globalBtn", &l.globalBtn },
            { "globalBtnDown", &l.globalBtnDown },
            { "globalBtnOver", &l.globalBtnOver },
        };
        // An image that the skin does not give keeps its previous value.
        for (const auto& [attribute, field] : images)
            if (skin::isGiven (e, attribute))
                *field = skin::image (e, attribute);
    }

    for (auto* child : section->getChildIterator())
    {
        const auto tag = child->getTagName();
        const auto name = child->getStringAttribute ("name");
        if (tag.equalsIgnoreCase ("Widget"))
        {
            // Only the first title widget and the first info widget of the section are taken;
            // later ones are ignored.
            if (name == "title" && titleLabel == nullptr)
            {
                titleLabel = createLabelFromSkin (skin, child, name);
                if (titleLabel != nullptr)
                    addAndMakeVisible (*titleLabel);
            }
            else if (name == "info" && infoEditor == nullptr)
            {
                infoEditor = createTextEditorFromSkin (skin, child, name);
                if (infoEditor != nullptr)
                {
                    // The info editor only shows text: it cannot be edited, shows no caret or
                    // popup menu, and keeps the normal cursor.
                    infoEditor->setMultiLine (true, true);
                    infoEditor->setReadOnly (true);
                    infoEditor->setCaretVisible (false);
                    infoEditor->setPopupMenuEnabled (false);
                    infoEditor->setMouseCursor (juce::MouseCursor::NormalCursor);
                    addAndMakeVisible (*infoEditor);
                }
            }
        }
        else if (tag.equalsIgnoreCase ("BlockProperty"))
        {
            if (name == "empty-block")
                loadBlockProperty (child, emptyBlockStyle);
            else if (name == "effect-block")
                loadBlockProperty (child, effectBlockStyle);
        }
    }

    // The switch style is read only when there is a factory, since the mode switches are made only
    // with one.
    if (widgetFactory != nullptr)
        ControlManager::readSwitchSpec (skin::findChild (section, "DipSwitchProperty"), switchStyle);
}

void FootswitchGrid::loadBlockProperty (const juce::XmlElement* element, BlockProperty& property) const
{
    readBlockProperty (skin, element, property, BlockPropertyParts::whole);
}

void FootswitchGrid::computePositions()
{
    const auto& l = layout;
    const std::pair<Points*, juce::Point<int>> lists[] = {
        { &cellOrigins, { l.blockOffsetX, l.blockOffsetY } },
        { &cellLabelOrigins, { l.blockLabelOffsetX, l.blockLabelOffsetY } },
        { &globalButtonOrigins, { l.globalBtnOffsetX, l.globalBtnOffsetY } },
        { &globalLabelOrigins, { l.globalLabelOffsetX, l.globalLabelOffsetY } },
        { &globalModeOrigins, { l.globalModeSwitchOffsetX, l.globalModeSwitchOffsetY } },
        { &presetModeOrigins, { l.presetModeSwitchOffsetX, l.presetModeSwitchOffsetY } },
    };

    // Each list holds one point per cell at index row * footswitchColumns + column. For example,
    // an offset of (10, 20) with spacings of 60 and 80 puts row 1, column 2 at (130, 100).
    for (const auto& [points, offset] : lists)
        for (int row = 0; row < footswitchRows; ++row)
            for (int column = 0; column < footswitchColumns; ++column)
                (*points)[(size_t) (row * footswitchColumns + column)] =
                    offset + juce::Point<int> (column * l.controlSpacingX, row * l.controlSpacingY);
}

void FootswitchGrid::createCells()
{
    const auto& l = layout;
    for (int row = 0; row < footswitchRows; ++row)
    {
        for (int column = 0; column < footswitchColumns; ++column)
        {
            const auto i = (size_t) (row * footswitchColumns + column);

            auto cell = std::make_unique<FootswitchBlockComponent> (
                *this, row, column, juce::Rectangle<int> (l.blockWidth, l.blockHeight).withPosition (cellOrigins[i]),
                l.cellMargin, imageDepot);
            // All cells share one radio group and toggle on click, so clicking one turns the
            // others off. findToggledCell() and the arrow keys start from the cell that is on.
            cell->setClickingTogglesState (true);
            // Cells start active; applyEntriesToCells() sets their real state once entries are
            // read.
            cell->engaged = 1;
            cell->setRadioGroupId (cellRadioGroup);
            cell->addListener (this);
            addAndMakeVisible (*cell);
            cells[i] = std::move (cell);

            const int switchIndex = switchForCell (row, column);
            // The label shows the switch number counted from 1, so a cell that no switch of this
            // model maps to is labelled 0.
            const auto number = juce::String::formatted ("%d", switchIndex + 1);
            cellLabels[i] = std::make_unique<QAVLabelComponent> (
                skin, cellLabelOrigins[i].x, cellLabelOrigins[i].y, l.blockLabelWidth, l.blockLabelHeight,
                "Switch " + number, number, l.blockLabelFont, l.blockLabelFontSize,
                juce::Colour (l.blockLabelFontColor), l.blockLabelJustify);
            addAndMakeVisible (*cellLabels[i]);

            auto button = std::make_unique<juce::ImageButton> ("Global");
            button->setImages (false, false, true, l.globalBtn, 1.0f, juce::Colours::transparentBlack, l.globalBtnOver,
                               1.0f, juce::Colours::transparentBlack, l.globalBtnDown, 1.0f,
                               juce::Colours::transparentBlack);
            button->setBounds (globalButtonOrigins[i].x, globalButtonOrigins[i].y, l.globalBtn.getWidth(),
                               l.globalBtn.getHeight());
            button->setClickingTogglesState (true);
            button->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
            button->addListener (this);
            // Added hidden, because updateGlobalLabels() shows the global buttons only in global
            // mode.
            addChildComponent (*button);
            globalButtons[i] = std::move (button);

            globalLabels[i] = std::make_unique<QAVLabelComponent> (
                skin, globalLabelOrigins[i].x, globalLabelOrigins[i].y, l.globalLabelWidth, l.globalLabelHeight,
                "Global " + number, juce::String(), l.globalLabelFont, l.globalLabelFontSize,
                juce::Colour (l.globalLabelFontColor), l.globalLabelJustify);
            addChildComponent (*globalLabels[i]);

            // Without a factory the cell gets no mode switches and both lists keep nulls at its
            // index, so later code checks each switch before using it.
            if (widgetFactory == nullptr)
                continue;

            const std::pair<decltype (presetModeSwitches)*, const Points*> switches[] = {
                { &presetModeSwitches, &presetModeOrigins },
                { &globalModeSwitches, &globalModeOrigins },
            };
            for (const auto& [list, origins] : switches)
            {
                if (auto toggle = widgetFactory->createSwitchButton (switchStyle))
                {
                    toggle->setTopLeftPosition ((*origins)[i]);
                    toggle->addChangeListener (this);
                    addChildComponent (*toggle);
                    (*list)[i] = std::move (toggle);
                }
            }
        }
    }
}

void FootswitchGrid::setTexts (const juce::String& title, const juce::String& info)
{
    titleText = title;
    infoText = info;
    applyTexts();
}

void FootswitchGrid::applyTexts()
{
    if (titleLabel != nullptr)
        titleLabel->setText (titleText, juce::dontSendNotification);
    if (infoEditor != nullptr)
        infoEditor->setText (infoText, false);
}

//==============================================================================
int FootswitchGrid::switchForCell (int row, int column) const
{
    // A linear search over every switch for the one this model places at the cell; it returns -1
    // when none does.
    for (int s = 0; s < numFootswitches; ++s)
    {
        int r = -1, c = -1;
        if (footswitchRowColumn (modelCode, s, r, c) && r == row && c == column)
            return s;
    }

    return -1;
}

FootswitchGridEntry FootswitchGrid::entryFor (int switchIndex) const
{
    // A switch that has not been read yet gets a default entry, which commitGrid() then fills in
    // from the cell.
    if (switchIndex >= 0 && switchIndex < (int) entries.size())
        return entries[(size_t) switchIndex];

    return {};
}

FootswitchBlockComponent* FootswitchGrid::getCell (int index) const
{
    return index >= 0 && index < numFootswitches ? cells[(size_t) index].get() : nullptr;
}

QAVLabelComponent* FootswitchGrid::getCellLabel (int index) const
{
    return index >= 0 && index < numFootswitches ? cellLabels[(size_t) index].get() : nullptr;
}

juce::ImageButton* FootswitchGrid::getGlobalButton (int index) const
{
    return index >= 0 && index < numFootswitches ? globalButtons[(size_t) index].get() : nullptr;
}

QAVLabelComponent* FootswitchGrid::getGlobalLabel (int index) const
{
    return index >= 0 && index < numFootswitches ? globalLabels[(size_t) index].get() : nullptr;
}

QAVToggleButton* FootswitchGrid::getGlobalModeSwitch (int index) const
{
    return index >= 0 && index < numFootswitches ? globalModeSwitches[(size_t) index].get() : nullptr;
}

QAVToggleButton* FootswitchGrid::getPresetModeSwitch (int index) const
{
    return index >= 0 && index < numFootswitches ? presetModeSwitches[(size_t) index].get() : nullptr;
}

bool FootswitchGrid::isInFunctionGroup (std::uint16_t blockId) const
{
    for (const auto& group : groups)
        if (group->ids.contains (blockId))
            return true;

    return false;
}

std::unique_ptr<juce::PopupMenu> FootswitchGrid::createAssignMenu (int, int)
{
    return {};
}

void FootswitchGrid::collectAssignableFunctions() {}

//==============================================================================
void FootswitchGrid::applyEntriesToCells()
{
    for (int k = 0; k < (int) entries.size(); ++k)
    {
        int row = 0, column = 0;
        // A switch that this model does not place on the grid has no cell and is skipped.
        if (! footswitchRowColumn (modelCode, k, row, column))
            continue;

        auto& cell = *cells[(size_t) (row * footswitchColumns + column)];
        const auto& entry = entries[(size_t) k];
        const int kind = entry.globalKind();

        std::uint16_t function = 0;
        bool active = true, isLocked = true;
        // There are three cases. In preset mode, a non-global switch shows its own preset
        // function, unlocked and active. In preset mode, a global switch shows its global
        // function, locked, and is drawn active only for a fixed function or one in a group. In
        // global mode, every cell shows its global function, locked, and is active only while the
        // switch is global.
        if (mode == presetMode && kind == FootswitchGridEntry::notGlobal)
        {
            function = entry.values[FootswitchGridEntry::presetFunctionField];
            isLocked = false;
        }
        else if (mode == presetMode)
        {
            function = entry.values[FootswitchGridEntry::globalFunctionField];
            active = isFixedFunction (function) || isInFunctionGroup (function);
        }
        else
        {
            function = entry.values[FootswitchGridEntry::globalFunctionField];
            active = kind != FootswitchGridEntry::notGlobal;
        }

        cell.locked = isLocked ? 1 : 0;
        const auto engaged = (std::uint8_t) (active ? 1 : 0);
        // The cell is repainted only when its active state actually changes.
        if (cell.engaged != engaged)
        {
            cell.engaged = engaged;
            cell.repaint();
        }
        cell.setIndex (function);
    }
}

void FootswitchGrid::updateGlobalLabels()
{
    for (int k = 0; k < (int) entries.size(); ++k)
    {
        int row = 0, column = 0;
        if (! footswitchRowColumn (modelCode, k, row, column))
            continue;

        const auto c = (size_t) (row * footswitchColumns + column);
        const auto& entry = entries[(size_t) k];
        const int kind = entry.globalKind();
        const bool global = kind != FootswitchGridEntry::notGlobal;
        auto& button = *globalButtons[c];
        auto& label = *globalLabels[c];
        auto* globalSwitch = globalModeSwitches[c].get();
        auto* presetSwitch = presetModeSwitches[c].get();

        // In global mode the global button shows and is on when the switch is global. Its mode
        // switch shows only then, and is on for latching.
        if (mode == globalMode)
        {
            button.setToggleState (global, juce::dontSendNotification);
            button.setVisible (true);
            label.setVisible (false);
            if (globalSwitch != nullptr)
            {
                globalSwitch->setToggleState (kind == FootswitchGridEntry::globalLatching);
                globalSwitch->setVisible (global);
            }
            if (presetSwitch != nullptr)
                presetSwitch->setVisible (false);
            continue;
        }

        // In preset mode the button hides and the label names the global kind. "(Latching)" is
        // added only where preset mode switches exist.
        button.setVisible (false);
        if (kind == FootswitchGridEntry::globalLatching || kind == FootswitchGridEntry::globalMomentary)
        {
            label.setText (kind == FootswitchGridEntry::globalMomentary
                               ? "(Global)\n(Momentary)"
                               : (presetSwitch != nullptr ? "(Global)\n(Latching)" : "(Global)"),
                           juce::dontSendNotification);
            label.setVisible (true);
        }
        else
        {
            label.setText ({}, juce::dontSendNotification);
            label.setVisible (false);
        }

        if (globalSwitch != nullptr)
            globalSwitch->setVisible (false);
        if (presetSwitch != nullptr)
        {
            // The preset mode switch shows only for a non-global switch and is on when
            // presetMomentary() is 0. This matches commitGrid(), which writes 1 for a visible
            // switch that is off.
            presetSwitch->setVisible (! global);
            if (! global)
                presetSwitch->setToggleState (entry.presetMomentary() == 0);
        }
    }
}

void FootswitchGrid::commitGrid()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Before the first read the cells are empty only because nothing is known yet: sending them would wipe every
    // assignment the unit holds.
    if (entries.empty())
        return;

    for (int row = 0; row < footswitchRows; ++row)
    {
        for (int column = 0; column < footswitchColumns; ++column)
        {
            const int s = switchForCell (row, column);
            if (s < 0)
                continue;

            const auto c = (size_t) (row * footswitchColumns + column);
            // Starting from the stored entry means fields this grid does not edit are sent back
            // unchanged.
            auto entry = entryFor (s);

            if (mode == globalMode)
            {
                entry.values[FootswitchGridEntry::globalFunctionField] = cells[c]->getIndex();
                // The kind is written only while the button shows, which happens once
                // updateGlobalLabels() has run in global mode.
                if (globalButtons[c]->isVisible())
                {
                    int kind = FootswitchGridEntry::notGlobal;
                    if (globalButtons[c]->getToggleState())
                    {
                        auto* modeSwitch = globalModeSwitches[c].get();
                        // A button that is on gives momentary only when its mode switch shows and
                        // is off. With no mode switch, the kind is latching.
                        kind = modeSwitch != nullptr && modeSwitch->isVisible() && ! modeSwitch->getToggleState()
                                   ? FootswitchGridEntry::globalMomentary
                                   : FootswitchGridEntry::globalLatching;
                    }
                    entry.setGlobalKind (kind);
                }
            }
            else if (entry.globalKind() == FootswitchGridEntry::notGlobal)
            {
                // A global switch's cell shows its global function: its own per-preset function and mode, which
                // the unit still keeps for when the switch stops being global, are sent back as they were read.
                entry.values[FootswitchGridEntry::presetFunctionField] = cells[c]->getIndex();
                if (auto* modeSwitch = presetModeSwitches[c].get())
                    entry.setPresetMomentary (modeSwitch->isVisible() && ! modeSwitch->getToggleState() ? 1 : 0);
            }

            // Each entry stands at its switch's index, whatever order the cells come in.
            while ((int) entries.size() <= s)
                entries.push_back ({});
            // For example, with 6 entries and s of 8, defaults are appended at 6, 7 and 8, and the
            // entry goes into 8.
            entries[(size_t) s] = entry;
        }
    }

    if (presets != nullptr)
        presets->setFootswitchGrid (entries);
}

bool FootswitchGrid::clearFunctionFromCells (std::uint16_t function)
{
    // Only the first cell in row-major order that holds the function is emptied; the return value
    // says whether one was.
    for (auto& cell : cells)
    {
        if (cell->getIndex() == function)
        {
            cell->setIndex (0);
            return true;
        }
    }

    return false;
}

void FootswitchGrid::highlightCell (int row, int column)
{
    // Row and column both -1 highlight every cell. Otherwise only the matching cell is highlighted
    // and the others are cleared.
    const bool all = row == -1 && column == -1;
    for (auto& cell : cells)
    {
        const auto flag = (std::uint8_t) (all || (cell->getRow() == row && cell->getColumn() == column) ? 1 : 0);
        if (cell->highlighted != flag)
        {
            cell->highlighted = flag;
            cell->repaint();
        }
    }
}

int FootswitchGrid::findToggledCell() const
{
    // Returns the first cell that is on, in index order, or -1 when none is.
    for (int i = 0; i < numFootswitches; ++i)
        if (cells[(size_t) i]->getToggleState())
            return i;

    return -1;
}

//==============================================================================
void FootswitchGrid::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dlgColor));
}

bool FootswitchGrid::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    int dRow = 0, dColumn = 0;
    if (code == juce::KeyPress::upKey)
        dRow = -1;
    else if (code == juce::KeyPress::downKey)
        dRow = 1;
    else if (code == juce::KeyPress::leftKey)
        dColumn = -1;
    else if (code == juce::KeyPress::rightKey)
        dColumn = 1;
    else
        return false;

    int row = 0, column = 0;
    // Moves from the cell that is on and clamps at the edges. With 4 columns, cell 6 is row 1,
    // column 2: right gives column 3, and right again stays at 3. With no cell on, cell (0, 0) is
    // clicked.
    if (const int on = findToggledCell(); on >= 0)
    {
        row = juce::jlimit (0, footswitchRows - 1, on / footswitchColumns + dRow);
        column = juce::jlimit (0, footswitchColumns - 1, on % footswitchColumns + dColumn);
    }

    // Posted, so the click turns the cell on through its radio group and reaches buttonClicked from the queue.
    cells[(size_t) (row * footswitchColumns + column)]->triggerClick();
    return true;
}

void FootswitchGrid::buttonClicked (juce::Button* button)
{
    for (auto& cell : cells)
    {
        if (cell.get() != button)
            continue;

        // The radio group also reports the cell it turned off; that one was not clicked.
        if (! cell->getToggleState())
            return;

        // Only a showing cell takes the focus. The cell then handles Delete, and the keys it
        // leaves unconsumed go up to keyPressed() here.
        if (cell->isShowing())
            cell->grabKeyboardFocus();
        highlightCell (cell->getRow(), cell->getColumn());
        return;
    }

    // Toggling a global button is an edit and is committed at once; the mode switches commit
    // through changeListenerCallback().
    for (auto& global : globalButtons)
        if (global.get() == button)
            commitGrid();
}

void FootswitchGrid::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The preset manager's broadcast carries a completion code, which reactToCode() handles.
    if (presets != nullptr && source == presets)
    {
        reactToCode (presets->getNotification());
        return;
    }

    for (const auto* list : { &presetModeSwitches, &globalModeSwitches })
    {
        for (auto& modeSwitch : *list)
        {
            // A switch only taking the focus reports 1; a flip reports 2.
            if (modeSwitch != nullptr && source == modeSwitch.get() &&
                modeSwitch->getEventCode() == QAVEffectParam::toggledEvent)
            {
                commitGrid();
                return;
            }
        }
    }
}

void FootswitchGrid::reactToCode (int code)
{
    switch (code)
    {
    case completion::setFootswitchGridStarted:
    case completion::getFootswitchGridStarted:
        // Cells are disabled while a transfer runs, so no edit lands between a write or read and
        // the refresh that follows it.
        setCellsEnabled (false);
        break;

    case completion::setFootswitchGridDone:
        setCellsEnabled (true);
        // After a write, the grid reads back what the unit now holds rather than keeping its own
        // copy.
        if (presets != nullptr)
            presets->getFootswitchGrid();
        break;

    case completion::getFootswitchGridDone:
        setCellsEnabled (true);
        refresh();
        break;

    default:
        break;
    }
}

void FootswitchGrid::setCellsEnabled (bool enabled)
{
    // Only a cell whose state changes hears of it.
    for (auto& cell : cells)
        cell->setEnabled (enabled);
}

void FootswitchGrid::refresh()
{
    FootswitchGridRecord record;
    if (presets != nullptr)
        presets->copyFootswitchGrid (record);

    // Groups are rebuilt before the entries are applied, because applyEntriesToCells() calls
    // isInFunctionGroup().
    groups.clear();
    collectAssignableFunctions();

    // Entries are overwritten in place and grown but never shrunk, so entries beyond the record's
    // size keep their old values.
    for (size_t i = 0; i < record.entries.size(); ++i)
    {
        if (i < entries.size())
            entries[i] = record.entries[i];
        else
            entries.push_back (record.entries[i]);
    }

    applyEntriesToCells();
    updateGlobalLabels();
}

void FootswitchGrid::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // Each cell takes the grid's factor so that it scales along with the grid.
    for (auto& cell : cells)
    {
        cell->scaleFactor = scaleFactor;
        cell->applyScale (false);
    }
}
} // namespace zr4
