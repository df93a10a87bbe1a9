#include "panels/GridUnitContent.h"

#include "link/IdValueList.h"
#include "link/PresetManager.h"
#include "model/ImageDepot.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4ImageDepot.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/Zr4BlockComponent.h"

namespace zr4
{
namespace
{
constexpr int radioGroup = 2;

// Cell (0, 0) of the stand-in layout: the margin keeps the borders of the first row and column inside.
constexpr int originX = 8, originY = 8;

bool named (const juce::XmlElement& e, juce::StringRef tag)
{
    return e.getTagName().equalsIgnoreCase (tag);
}
} // namespace

GridUnitContent::Services GridUnitContent::programServices()
{
    return { PresetManager::getInstance(), Zr4EffectManager::getInstance(), Zr4BlockLibraryManager::getInstance(),
             Zr4ImageDepot::getInstance() };
}

GridUnitContent::GridUnitContent (const SkinManager* skin, const Services& programParts)
    : services (programParts)
{
    loadSkin (skin);
    createCells();
    setSize (originX * 2 + (numColumns - 1) * spacingX + cellWidth,
             originY * 2 + (numRows - 1) * spacingY + cellHeight);
}

GridUnitContent::~GridUnitContent() = default;

//==============================================================================
void GridUnitContent::loadSkin (const SkinManager* skin)
{
    const auto* section = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "GridUnitSkin") : nullptr;
    if (section == nullptr)
        return;

    if (const auto* icons = skin::findChild (section, "BlockIcons"))
    {
        for (const auto* child : icons->getChildIterator())
        {
            if (named (*child, "BlockProperty"))
            {
                const auto name = child->getStringAttribute ("name");
                if (name.equalsIgnoreCase ("empty-block"))
                    readBlockProperty (skin, *child, emptyBlockStyle);
                else if (name.equalsIgnoreCase ("effect-block"))
                    readBlockProperty (skin, *child, effectBlockStyle);
            }
            else if (named (*child, "BlockIcon") && services.imageDepot != nullptr)
            {
                auto* set = services.imageDepot->imageSets.add (new ImageSet());
                set->name = child->getStringAttribute ("name");
                readBlockIcon (*child, *set);
            }
        }
    }

    if (services.imageDepot == nullptr)
        return;

    auto& depot = *services.imageDepot;
    if (const auto* cursors = skin::findChild (section, "MouseCursors"))
    {
        for (const auto* child : cursors->getChildIterator())
        {
            if (! named (*child, "Cursor"))
                continue;

            const auto name = child->getStringAttribute ("name");
            auto* target = name == "Move"         ? &depot.moveCursor
                           : name == "Swap"       ? &depot.swapCursor
                           : name == "Copy"       ? &depot.copyCursor
                           : name == "NotAllowed" ? &depot.notAllowedCursor
                                                  : nullptr;
            if (target != nullptr)
                *target = readCursor (*child);
        }
    }

    if (const auto* overlays = skin::findChild (section, "BlockOverlays"))
    {
        for (const auto* child : overlays->getChildIterator())
        {
            if (! named (*child, "Overlay") || child->getStringAttribute ("image").isEmpty())
                continue;

            const auto name = child->getStringAttribute ("name");
            auto* target = name == "xState"    ? &depot.xStateOverlay
                           : name == "yState"  ? &depot.yStateOverlay
                           : name == "warning" ? &depot.warningOverlay
                                               : nullptr;
            if (target != nullptr)
                *target = skin::image (*child, "image");
        }
    }

    depot.loadImageSets();
}

void GridUnitContent::readBlockProperty (const SkinManager* skin, const juce::XmlElement& e, BlockProperty& style)
{
    style.borderWidth = skin::integer (e, "borderWidth");
    style.borderColor = skin::colour (e, "borderColor").getARGB();
    style.borderWidthOver = skin::integer (e, "borderWidthOver");
    style.borderColorOver = skin::colour (e, "borderColorOver").getARGB();
    style.borderWidthDown = skin::integer (e, "borderWidthDown");
    style.borderColorDown = skin::colour (e, "borderColorDown").getARGB();
    style.borderWidthBypassed = skin::integer (e, "borderWidthBypassed");
    style.borderColorBypassed = skin::colour (e, "borderColorBypassed").getARGB();

    if (e.getStringAttribute ("icon").isNotEmpty())
        style.icon = skin::image (e, "icon");

    const auto typeface = e.getStringAttribute ("font");
    if (typeface.isEmpty())
        return;

    style.hasFont = 1;
    style.fontSize = skin::integer (e, "fontSize");
    style.font = skin::font (skin, typeface, (float) style.fontSize);
    style.fontColor = skin::colour (e, "fontColor").getARGB();
    style.fontColorOver = skin::colour (e, "fontColorOver").getARGB();
    style.text = e.getStringAttribute ("text");
    style.textOver = e.getStringAttribute ("textOver");
    style.justify = skin::integer (e, "justify");
}

void GridUnitContent::readBlockIcon (const juce::XmlElement& e, ImageSet& set)
{
    const std::pair<const char*, juce::Image*> images[] = {
        { "icon", &set.icon },         { "iconOver", &set.iconOver },
        { "iconDown", &set.iconDown }, { "iconBypassed", &set.iconBypassed },
        { "iconMenu", &set.iconMenu }, { "iconSubmenu", &set.iconSubmenu },
    };

    for (const auto& [attribute, image] : images)
        if (e.getStringAttribute (attribute).isNotEmpty())
            *image = skin::image (e, attribute);
}

std::unique_ptr<juce::MouseCursor> GridUnitContent::readCursor (const juce::XmlElement& e)
{
    return std::make_unique<juce::MouseCursor> (skin::image (e, "image"), skin::integer (e, "hotSpotX"),
                                                skin::integer (e, "hotSpotY"));
}

//==============================================================================
void GridUnitContent::createCells()
{
    for (int row = 0; row < numRows; ++row)
    {
        for (int column = 0; column < numColumns; ++column)
        {
            const juce::Rectangle<int> area (originX + column * spacingX, originY + row * spacingY, cellWidth,
                                             cellHeight);
            auto cell = std::make_unique<Zr4BlockComponent> (row, column, area, cellMargin, services.imageDepot);
            cell->presetManager = services.presetManager;
            cell->effectModel = services.effectModel;
            cell->blockLibrary = services.blockLibrary;
            cell->owner = this;
            cell->cursorMode = Zr4BlockComponent::cursorNotSet;
            cell->emptyBlockStyle = emptyBlockStyle;
            cell->effectBlockStyle = effectBlockStyle;
            cell->setClickingTogglesState (true);
            cell->setRadioGroupId (radioGroup);
            addAndMakeVisible (*cell);
            cells[(size_t) (column + row * numColumns)] = std::move (cell);
        }
    }
}

Zr4BlockComponent* GridUnitContent::getCell (int index) const
{
    return index >= 0 && index < numCells ? cells[(size_t) index].get() : nullptr;
}

//==============================================================================
bool GridUnitContent::selectEffect (std::uint16_t id)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id != 0)
        return false;

    for (auto& cell : cells)
    {
        cell->setToggleState (false, juce::dontSendNotification);
        if (cell->highlighted != 0)
        {
            cell->highlighted = 0;
            cell->repaint();
        }
    }

    refreshBlockStates();
    return true;
}

void GridUnitContent::setPendingSelection (int row, int column)
{
    pendingSelection.pending = 1;
    pendingSelection.row = row;
    pendingSelection.column = column;
    pendingSelection.blockPending = 0;
}

void GridUnitContent::refreshCells()
{
    JUCE_ASSERT_MESSAGE_THREAD
    refreshBlockStates();

    if (pendingSelection.pending != 0)
    {
        pendingSelection.pending = 0;
        if (pendingSelection.row >= 0 && pendingSelection.row < numRows && pendingSelection.column >= 0 &&
            pendingSelection.column < numColumns)
            getCell (pendingSelection.column + pendingSelection.row * numColumns)
                ->setToggleState (true, juce::sendNotification);
    }
    repaint();
}

void GridUnitContent::refreshBlockStates()
{
    if (services.presetManager == nullptr)
        return;

    IdValueList ids;
    services.presetManager->collectBlockIds (ids);
    for (int i = 0; i < numCells && i < ids.getNumPairs(); ++i)
        cells[(size_t) i]->setIndex (ids.idAt (i));

    for (auto& cell : cells)
    {
        std::uint8_t disabled = 0;
        const auto engaged = (std::uint8_t) (
            cell->getIndex() != 0 && services.presetManager->isBlockEngaged (cell->getIndex(), disabled) ? 1 : 0);
        if (engaged != cell->engaged)
        {
            cell->engaged = engaged;
            cell->repaint();
        }
    }
}

//==============================================================================
bool GridUnitContent::findSelectedCell (int& row, int& column) const
{
    for (const auto& cell : cells)
    {
        if (cell != nullptr && cell->getToggleState())
        {
            row = cell->getRow();
            column = cell->getColumn();
            return true;
        }
    }

    return false;
}

std::uint16_t GridUnitContent::getSelectedEffectId() const
{
    for (const auto& cell : cells)
        if (cell != nullptr && cell->getToggleState())
            return cell->getIndex();

    return 0;
}
} // namespace zr4
