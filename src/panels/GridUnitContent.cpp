/*
 * Builds and runs the effect-grid panel: a grid of block cells with number labels and X/Y toggles,
 * a row of tabs, and one info panel for each non-grid mode (Config, Footswitches, Gate/Out,
 * Controllers, Looper). The constructor reads the skin's "GridUnitSkin" section into geometry,
 * styles, image sets and cursors first, because computeLayout, createCells and the info panels are
 * all built from those values. At run time the preset manager's change messages go to
 * handleCompletionCode, and reactionFor and handleCodeReaction turn each completion code into
 * enabling, disabling or refreshing the cells. User input (cell clicks, keys, tabs, toggles)
 * becomes either a preset-manager request or a grid event that listeners read through
 * getGridEvent. A pending selection set before a request puts the same cell back on once the
 * grid-changing reply has refreshed the cells.
 */
#include "panels/GridUnitContent.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/IdValueList.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/ImageDepot.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/ContentPort.h"
#include "panels/PresetManagerSession.h"
#include "panels/ShellPort.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/Zr4BlockComponent.h"
#include "widgets/Zr4ControlManager.h"
#include "widgets/Zr4MiniControl.h"

namespace zr4
{
namespace
{
// Every cell joins this radio group, so turning one cell on turns the others off; findSelectedCell
// and buttonClicked rely on at most one cell being on.
constexpr int radioGroup = 2;

// Skin tag names are compared without regard to case, so "widget" and "Widget" both match.
bool named (const juce::XmlElement& e, juce::StringRef tag)
{
    return e.getTagName().equalsIgnoreCase (tag);
}

/** Information panels by mode: Config, Footswitches, Gate/Out, Controllers, Looper. */
int infoIndex (int mode)
{
    // Subtracting modeConfig puts Config at index 0 and Looper at the last index; any mode outside
    // that range is clamped, so the Effects mode reads the Config slot here. Callers that must not
    // accept that, such as getInfoTitle, check the range first.
    return juce::jlimit (0, GridUnitContent::numInfoPanels - 1, mode - GridUnitContent::modeConfig);
}

// Ties a skin widget name to the mode whose info-panel style it fills.
struct InfoPanelWidget
{
    const char* widgetName;
    int mode;
};

// loadSkin compares each skin widget's name with every entry, so the order of this table does not
// matter.
const InfoPanelWidget infoPanelWidgets[] = {
    { "MidiPCs-Info", GridUnitContent::modeFootswitches }, { "Controllers-Info", GridUnitContent::modeControllers },
    { "NoiseGate-Info", GridUnitContent::modeGateOut },    { "Config-Info", GridUnitContent::modeConfig },
    { "Looper-Info", GridUnitContent::modeLooper },
};
} // namespace

// Tab i shows mode i + 1, since changeListenerCallback switches to i + 1 and clickEffectsTab
// clicks tab 0 for Effects. The names are also the skin widget names of the tab buttons and the
// prefixes of the info labels' names (tabNames[mode - 1]).
const char* const GridUnitContent::tabNames[numTabs] = { "Effects",  "Config",      "Footswitches",
                                                         "Gate/Out", "Controllers", "Looper" };

// The program's singletons in the order Services declares them; a caller can pass another Services
// instead, and every member is checked for null before use.
GridUnitContent::Services GridUnitContent::programServices()
{
    return { PresetManager::getInstance(),          Zr4EffectManager::getInstance(),
             Zr4BlockLibraryManager::getInstance(), Zr4ImageDepot::getInstance(),
             Z5MidiProcessing::getInstance(),       LanguageStore::getInstance(),
             Zr4ControlManager::getInstance(),      Zr4GlobalConfiguration::getInstance() };
}

GridUnitContent::GridUnitContent (const SkinManager* skin, const Services& programParts)
    : services (programParts)
{
    // paint covers the whole bounds with the background image or a solid colour, so the panel can
    // be marked opaque.
    setOpaque (true);
    // The skin goes first: the geometry, the block styles, the info styles, the image sets and
    // backgroundRect that every later step reads all come from here. Without a skin section they
    // all keep their defaults.
    loadSkin (skin);

    // The depot learns which blocks each picture set serves only once the skin has added the sets.
    if (services.imageDepot != nullptr)
        services.imageDepot->loadImageSets();

    // The size comes from the background image when the skin gives one; the position always comes
    // from the skin.
    setBounds (backgroundRect);
    // These design bounds are the base that applyScale scales from.
    setDesignBounds (backgroundRect);

    // The origins must exist before createCells places the cells, labels and toggles at them.
    computeLayout();
    createCells (skin);
    createConfigInfo (skin);
    createFootswitchesInfo (skin);
    createControllersInfo (skin);
    createGateOutInfo (skin);
    createLooperInfo (skin);

    // The grid starts hidden; it appears only once switchMode selects the Effects mode.
    showCells (false);
    // Focus lets keyPressed receive Escape, Delete and the arrow keys.
    setWantsKeyboardFocus (true);
}

GridUnitContent::~GridUnitContent()
{
    // The widgets go before the styles and the lock they were made from.
    controllersIcon.reset();
    for (auto& label : infoTexts)
        label.reset();
    for (auto& label : infoTitles)
        label.reset();
    for (auto& toggle : xyToggles)
        toggle.reset();
    for (auto& cell : cells)
        cell.reset();
    for (auto& label : numberLabels)
        label.reset();
    instructions.reset();
    for (auto& tab : tabs)
        tab.reset();
    // The mini unit goes last; like the other widgets it is released before the members declared
    // ahead of it are destroyed.
    miniUnit.reset();
}

//==============================================================================
// Construction.

void GridUnitContent::loadSkin (const SkinManager* skin)
{
    // With no skin, or a skin without the section, the whole method is skipped and construction
    // carries on with default geometry and empty images.
    const auto* section = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "GridUnitSkin") : nullptr;
    if (section == nullptr)
        return;

    // Only a named background replaces backgroundRect's size with the image's; the position on the
    // next line is read either way.
    if (section->getStringAttribute ("background").isNotEmpty())
    {
        background = skin::image (*section, "background");
        backgroundRect = background.getBounds();
    }
    backgroundRect.setPosition (skin::integer (*section, "positionX"), skin::integer (*section, "positionY"));

    // A section without a "Grid" child leaves every geometry value at its default.
    if (const auto* grid = skin::findChild (section, "Grid"))
        readGeometry (*grid);

    for (const auto* widget : section->getChildIterator())
    {
        if (! named (*widget, "Widget"))
            continue;

        const auto name = widget->getStringAttribute ("name");
        // The mini unit is skinned for connectedModel(), which falls back to the settings' most
        // recent device or to the ZR4 while no firmware version is known; updateMiniUnit skins it
        // again once the version arrives.
        if (name.equalsIgnoreCase ("miniZr4"))
        {
            miniUnit = std::make_unique<Zr4MiniControl> (skin, skin::integer (*widget, "positionX"),
                                                         skin::integer (*widget, "positionY"));
            miniUnit->loadSkin (connectedModel());
            addAndMakeVisible (*miniUnit);
            continue;
        }

        if (name.equalsIgnoreCase ("tabsSmall"))
        {
            // The tab box picture is drawn in paint, and its rectangle is also where mouseDown
            // treats a click as a deselect.
            tabBox = skin::image (*widget, "image");
            tabBoxRect = tabBox.getBounds().withPosition (skin::integer (*widget, "positionX"),
                                                          skin::integer (*widget, "positionY"));
            continue;
        }

        // A name that matches a tab creates that tab's button; a second widget with the same name
        // replaces the first button.
        for (int i = 0; i < numTabs; ++i)
            if (name.equalsIgnoreCase (tabNames[i]))
                createTabButton (skin, i, *widget);

        // An info widget's name picks the style slot through its mode, for example "Looper-Info"
        // fills the Looper slot.
        for (const auto& panel : infoPanelWidgets)
            if (name.equalsIgnoreCase (panel.widgetName))
                readInfoPanelStyle (*widget, infoStyles[(size_t) infoIndex (panel.mode)]);
    }

    // The block styles read here are handed to each cell in createCells, so this must run before
    // the cells are built.
    if (const auto* icons = skin::findChild (section, "BlockIcons"))
        readBlockIcons (skin, *icons);

    // findChild can return null for either element; readCursorsAndOverlays checks each one.
    readCursorsAndOverlays (skin::findChild (section, "MouseCursors"), skin::findChild (section, "BlockOverlays"));
}

void GridUnitContent::readGeometry (const juce::XmlElement& e)
{
    auto& g = geometry;
    // Each integer attribute is paired with the field it fills, so every one is read the same way.
    const std::pair<const char*, std::int32_t*> integers[] = {
        { "controlSpacingX", &g.controlSpacingX },
        { "controlSpacingY", &g.controlSpacingY },
        { "blockWidth", &g.blockWidth },
        { "blockHeight", &g.blockHeight },
        { "blockOffsetX", &g.blockOffsetX },
        { "blockOffsetY", &g.blockOffsetY },
        { "blockLabelWidth", &g.blockLabelWidth },
        { "blockLabelHeight", &g.blockLabelHeight },
        { "blockLabelOffsetX", &g.blockLabelOffsetX },
        { "blockLabelOffsetY", &g.blockLabelOffsetY },
        { "blockLabelJustify", &g.blockLabelJustify },
        { "xyToggleOffsetX", &g.xyToggleOffsetX },
        { "xyToggleOffsetY", &g.xyToggleOffsetY },
        { "gridInfoJustify", &g.gridInfoJustify },
    };
    for (const auto& [attribute, field] : integers)
        *field = skin::integer (e, attribute);

    g.blockLabelFont = e.getStringAttribute ("blockLabelFont");
    g.blockLabelFontSize = (float) skin::real (e, "blockLabelFontSize");
    // Colours are kept as ARGB words and turned back into juce::Colour where the labels are made.
    g.blockLabelFontColor = skin::colour (e, "blockLabelFontColor").getARGB();
    g.gridInfoRect = skin::rectangle (e, "gridInfoRect");
    g.gridInfoFont = e.getStringAttribute ("gridInfoFont");
    g.gridInfoFontSize = (float) skin::real (e, "gridInfoFontSize");
    g.gridInfoFontColor = skin::colour (e, "gridInfoFontColor").getARGB();
}

void GridUnitContent::readBlockIcons (const SkinManager* skin, const juce::XmlElement& icons)
{
    // Only "BlockProperty" and "BlockIcon" children are read; any other child is ignored.
    for (const auto* child : icons.getChildIterator())
    {
        if (named (*child, "BlockProperty"))
        {
            const auto name = child->getStringAttribute ("name");
            // Only the names "empty-block" and "effect-block" fill a style; other BlockProperty
            // names are dropped.
            if (name.equalsIgnoreCase ("empty-block"))
                readBlockProperty (skin, *child, emptyBlockStyle);
            else if (name.equalsIgnoreCase ("effect-block"))
                readBlockProperty (skin, *child, effectBlockStyle);
        }
        else if (named (*child, "BlockIcon") && services.imageDepot != nullptr)
        {
            // Each BlockIcon adds a new picture set to the depot's list, so two icons with the
            // same name give two sets. The constructor calls loadImageSets afterwards, once all
            // sets are in.
            auto* set = services.imageDepot->imageSets.add (new ImageSet());
            set->name = child->getStringAttribute ("name");
            readBlockIcon (*child, *set);
        }
    }
}

void GridUnitContent::readCursorsAndOverlays (const juce::XmlElement* cursors, const juce::XmlElement* overlays)
{
    // Cursors and overlays live in the image depot; without a depot both elements are ignored.
    if (services.imageDepot == nullptr)
        return;

    auto& depot = *services.imageDepot;
    if (cursors != nullptr)
    {
        for (const auto* child : cursors->getChildIterator())
        {
            if (! named (*child, "Cursor"))
                continue;

            const auto name = child->getStringAttribute ("name");
            // An unknown cursor name picks no target and is skipped; a later cursor with the same
            // name replaces an earlier one.
            auto* target = name == "Move"         ? &depot.moveCursor
                           : name == "Swap"       ? &depot.swapCursor
                           : name == "Copy"       ? &depot.copyCursor
                           : name == "NotAllowed" ? &depot.notAllowedCursor
                                                  : nullptr;
            if (target != nullptr)
                *target = readCursor (*child);
        }
    }

    if (overlays != nullptr)
    {
        for (const auto* child : overlays->getChildIterator())
        {
            // An overlay without an image attribute is skipped, so the depot keeps whatever
            // overlay it already had.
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
}

void GridUnitContent::readBlockProperty (const SkinManager* skin, const juce::XmlElement& e, BlockProperty& style)
{
    // Only the parts in BlockPropertyParts::tileLook are read into the style.
    zr4::readBlockProperty (skin, &e, style, BlockPropertyParts::tileLook);
}

void GridUnitContent::readBlockIcon (const juce::XmlElement& e, ImageSet& set)
{
    // Each icon attribute is paired with the image it fills in the set.
    const std::pair<const char*, juce::Image*> images[] = {
        { "icon", &set.icon },         { "iconOver", &set.iconOver },
        { "iconDown", &set.iconDown }, { "iconBypassed", &set.iconBypassed },
        { "iconMenu", &set.iconMenu }, { "iconSubmenu", &set.iconSubmenu },
    };

    // Only attributes that are present replace an image; the others keep what the set already
    // held.
    for (const auto& [attribute, image] : images)
        if (e.getStringAttribute (attribute).isNotEmpty())
            *image = skin::image (e, attribute);
}

std::unique_ptr<juce::MouseCursor> GridUnitContent::readCursor (const juce::XmlElement& e)
{
    // The hot spot is the point of the picture, in its own pixels, that marks the mouse position.
    return std::make_unique<juce::MouseCursor> (skin::image (e, "image"), skin::integer (e, "hotSpotX"),
                                                skin::integer (e, "hotSpotY"));
}

void GridUnitContent::readInfoPanelStyle (const juce::XmlElement& e, InfoPanelStyle& style)
{
    // Every field is read whether or not the attribute is present, so one info widget fills the
    // whole style.
    style.titleRect = skin::rectangle (e, "titleRect");
    style.titleFont = e.getStringAttribute ("titleFont");
    style.titleFontSize = (float) skin::real (e, "titleFontSize");
    style.titleFontColor = skin::colour (e, "titleFontColor").getARGB();
    style.titleJustify = skin::integer (e, "titleJustify");
    style.infoRect = skin::rectangle (e, "infoRect");
    style.infoFont = e.getStringAttribute ("infoFont");
    style.infoFontSize = (float) skin::real (e, "infoFontSize");
    style.infoFontColor = skin::colour (e, "infoFontColor").getARGB();
    style.infoJustify = skin::integer (e, "infoJustify");
    style.iconImage = skin::image (e, "iconImage");
    style.iconPositionX = skin::integer (e, "iconPositionX");
    style.iconPositionY = skin::integer (e, "iconPositionY");
    style.iconBackgroundColor = skin::colour (e, "iconBackgroundColor").getARGB();
}

void GridUnitContent::createTabButton (const SkinManager* skin, int index, const juce::XmlElement& widget)
{
    // The button takes the size of its "imageUp" picture at the skin's position.
    const auto up = skin::image (widget, "imageUp");
    const juce::Rectangle<int> bounds (skin::integer (widget, "positionX"), skin::integer (widget, "positionY"),
                                       up.getWidth(), up.getHeight());
    auto tab = std::make_unique<QAVToggleButton> (bounds, 0, 0, up, skin::image (widget, "imageDown"));

    // The normal colour is used twice: as the first of the four state colours and as the label's
    // starting colour.
    const auto normal = skin::colour (widget, "labelFontColor");
    tab->setLabelColours (normal, skin::colour (widget, "labelFontColorOver"),
                          skin::colour (widget, "labelFontColorDown"), skin::colour (widget, "labelFontColorActive"));
    const auto size = (float) skin::real (widget, "labelFontSize");
    // The font comes from the skin by name at the given size; the label takes its address, so it
    // has to be built before setLabel.
    const auto font = skin::font (skin, widget.getStringAttribute ("labelFont"), size);
    tab->setLabel (skin::rectangle (widget, "labelTextRect"), skin::integer (widget, "labelTextJustify"), &font, normal,
                   size, widget.getStringAttribute ("name"));
    tab->setTooltip (widget.getStringAttribute ("tooltip"));

    // A tab is chosen with the mouse; the keys stay with the grid.
    tab->setWantsKeyboardFocus (false);
    // Tab clicks arrive in changeListenerCallback, where a toggledEvent switches the mode.
    tab->addChangeListener (this);
    addAndMakeVisible (*tab);
    // Storing the button at its index replaces any earlier button there, which is then destroyed.
    tabs[(size_t) index] = std::move (tab);
}

void GridUnitContent::computeLayout()
{
    const auto& g = geometry;
    // Each of a cell's origins is its skin offset plus column × spacingX and row × spacingY. For
    // example, with blockOffsetX 10 and controlSpacingX 80, the cell in column 2 starts at x =
    // 170, and its number label and toggle shift by the same step.
    for (int row = 0; row < gridRows; ++row)
    {
        for (int column = 0; column < gridColumns; ++column)
        {
            // Cells are stored row by row: index = column + row × gridColumns.
            const auto i = (size_t) (column + row * gridColumns);
            const juce::Point<int> step (column * g.controlSpacingX, row * g.controlSpacingY);
            cellOrigins[i] = juce::Point<int> (g.blockOffsetX, g.blockOffsetY) + step;
            labelOrigins[i] = juce::Point<int> (g.blockLabelOffsetX, g.blockLabelOffsetY) + step;
            toggleOrigins[i] = juce::Point<int> (g.xyToggleOffsetX, g.xyToggleOffsetY) + step;
        }
    }
}

void GridUnitContent::createCells (const SkinManager* skin)
{
    const auto& g = geometry;

    // The tile draws its border in a band inside its rectangle; a cell too small for it has none.
    const int margin = g.blockWidth > 2 * cellMargin && g.blockHeight > 2 * cellMargin ? cellMargin : 0;

    for (int row = 0; row < gridRows; ++row)
    {
        for (int column = 0; column < gridColumns; ++column)
        {
            const auto i = (size_t) (column + row * gridColumns);
            const auto area =
                juce::Rectangle<int> (g.blockWidth, g.blockHeight).withPosition (cellOrigins[i]).reduced (margin);
            auto cell = std::make_unique<Zr4BlockComponent> (row, column, area, margin, services.imageDepot);
            cell->presetManager = services.presetManager;
            cell->effectModel = services.effectModel;
            cell->blockLibrary = services.blockLibrary;
            cell->owner = this;
            // No drag cursor is chosen until a drag chooses one.
            cell->cursorMode = Zr4BlockComponent::cursorNotSet;
            cell->emptyBlockStyle = emptyBlockStyle;
            cell->effectBlockStyle = effectBlockStyle;
            // Each cell toggles when clicked and shares the radio group, so the toggled cell is
            // the selection; buttonClicked ignores the report of the cell that turns off.
            cell->setClickingTogglesState (true);
            cell->setRadioGroupId (radioGroup);
            cell->addListener (this);
            // The panel also hears each cell's mouse events, which mouseDoubleClick and mouseDown
            // rely on.
            cell->addMouseListener (this, false);
            addAndMakeVisible (*cell);
            cells[i] = std::move (cell);

            // Labels count from 1 in cell order, so cell index 0 shows "1" and the first cell of
            // the second row shows gridColumns + 1.
            const auto number = juce::String (i + 1);
            numberLabels[i] = std::make_unique<QAVLabelComponent> (
                skin, labelOrigins[i].x, labelOrigins[i].y, g.blockLabelWidth, g.blockLabelHeight, number, number,
                g.blockLabelFont, g.blockLabelFontSize, juce::Colour (g.blockLabelFontColor), g.blockLabelJustify);
            addAndMakeVisible (*numberLabels[i]);

            // A toggle exists only when there is a control manager and it makes a switch button;
            // every other use of xyToggles therefore checks for null.
            if (services.controls != nullptr)
            {
                if (auto toggle = services.controls->createSwitchButton (services.controls->xyToggleSpec))
                {
                    toggle->setTopLeftPosition (toggleOrigins[i]);
                    toggle->setName ("Toggle " + number);
                    // A toggle's flips reach changeListenerCallback, which passes them to
                    // onXYToggle with the cell's index.
                    toggle->addChangeListener (this);
                    addAndMakeVisible (*toggle);
                    xyToggles[i] = std::move (toggle);
                }
            }
        }
    }

    // The grid's instructions text sits in the skin's "gridInfoRect" and is shown and hidden with
    // the cells.
    instructions = std::make_unique<QAVLabelComponent> (
        skin, g.gridInfoRect.getX(), g.gridInfoRect.getY(), g.gridInfoRect.getWidth(), g.gridInfoRect.getHeight(),
        "GridInfoLabel", text (INFO_GRID_INSTRUCTIONS), g.gridInfoFont, g.gridInfoFontSize,
        juce::Colour (g.gridInfoFontColor), g.gridInfoJustify);
    addAndMakeVisible (*instructions);
}

void GridUnitContent::createInfoPanel (const SkinManager* skin, int mode, int titleText, int infoText)
{
    // The same index maps the mode to its style, title and text; for example Gate/Out's labels are
    // named "Gate/Out-Title" and "Gate/Out-Info".
    const auto index = (size_t) infoIndex (mode);
    const auto& style = infoStyles[index];
    const auto& t = style.titleRect;
    const auto& r = style.infoRect;

    infoTitles[index] = std::make_unique<QAVLabelComponent> (skin, t.getX(), t.getY(), t.getWidth(), t.getHeight(),
                                                             tabNames[mode - 1] + juce::String ("-Title"),
                                                             text (titleText), style.titleFont, style.titleFontSize,
                                                             juce::Colour (style.titleFontColor), style.titleJustify);
    infoTexts[index] = std::make_unique<QAVLabelComponent> (
        skin, r.getX(), r.getY(), r.getWidth(), r.getHeight(), tabNames[mode - 1] + juce::String ("-Info"),
        text (infoText), style.infoFont, style.infoFontSize, juce::Colour (style.infoFontColor), style.infoJustify);
    // Info labels start hidden; switchMode shows only the panel of the current mode.
    addChildComponent (*infoTitles[index]);
    addChildComponent (*infoTexts[index]);
}

void GridUnitContent::createConfigInfo (const SkinManager* skin)
{
    createInfoPanel (skin, modeConfig, INFO_TITLE_CONFIG, INFO_CONFIG_INSTRUCTIONS);
}

void GridUnitContent::createFootswitchesInfo (const SkinManager* skin)
{
    createInfoPanel (skin, modeFootswitches, INFO_TITLE_FOOTSWITCHES, INFO_FOOTSWITCHES_INSTRUCTIONS);
}

void GridUnitContent::createControllersInfo (const SkinManager* skin)
{
    createInfoPanel (skin, modeControllers, INFO_TITLE_CONTROLLERS, INFO_CONTROLLERS_INSTRUCTIONS);

    // The Controllers panel also has an icon, sized to the style's image, with the style's
    // background colour filled behind it.
    const auto& style = infoStyles[(size_t) infoIndex (modeControllers)];
    controllersIcon = std::make_unique<QAVBorderedImageComponent> ("ControllersIcon");
    controllersIcon->setImage (style.iconImage);
    controllersIcon->setBounds (style.iconPositionX, style.iconPositionY, style.iconImage.getWidth(),
                                style.iconImage.getHeight());
    controllersIcon->fill = true;
    controllersIcon->fillColour = juce::Colour (style.iconBackgroundColor);
    // The icon starts hidden like the labels; switchMode shows it only in the Controllers mode.
    addChildComponent (*controllersIcon);
}

void GridUnitContent::createGateOutInfo (const SkinManager* skin)
{
    createInfoPanel (skin, modeGateOut, INFO_TITLE_NOISEGATE, INFO_NOISEGATE_INSTRUCTIONS);
}

void GridUnitContent::createLooperInfo (const SkinManager* skin)
{
    createInfoPanel (skin, modeLooper, INFO_TITLE_LOOPER, INFO_LOOPER_INSTRUCTIONS);
}

//==============================================================================
// Painting and scaling.

void GridUnitContent::paint (juce::Graphics& g)
{
    // The background is stretched to the panel's local bounds; without one the panel is filled
    // with a fixed colour.
    if (background.isValid())
        displayImages.draw (g, background, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colour (0xff1a1d23));

    // The tab box is drawn at its skin position, unscaled by this call.
    if (tabBox.isValid())
        displayImages.drawAt (g, tabBox, tabBoxRect.getX(), tabBoxRect.getY());
}

void GridUnitContent::applyScale (bool applyTransform)
{
    // The panel scales itself first, then gives its factor to each child widget.
    applyScaleTo (*this, applyTransform);
    scaleWidgets();
}

void GridUnitContent::scaleWidgets()
{
    // Each widget takes the panel's factor and rescales itself; null entries (missing toggles, a
    // missing mini unit or tab) are skipped.
    auto pass = [this] (QAVResizableComponent* widget)
    {
        if (widget == nullptr)
            return;
        widget->scaleFactor = scaleFactor;
        widget->applyScale (false);
    };

    forEachCellWidget (pass);
    pass (instructions.get());
    for (int i = 0; i < numInfoPanels; ++i)
    {
        pass (infoTitles[(size_t) i].get());
        pass (infoTexts[(size_t) i].get());
    }
    pass (controllersIcon.get());
    for (auto& tab : tabs)
        pass (tab.get());
    pass (miniUnit.get());
}

//==============================================================================
// Widgets.

Zr4BlockComponent* GridUnitContent::getCell (int index) const
{
    // Indexes outside the grid give null instead of reading past the array.
    return index >= 0 && index < numGridCells ? cells[(size_t) index].get() : nullptr;
}

QAVLabelComponent* GridUnitContent::getNumberLabel (int index) const
{
    return index >= 0 && index < numGridCells ? numberLabels[(size_t) index].get() : nullptr;
}

QAVToggleButton* GridUnitContent::getXYToggle (int index) const
{
    return index >= 0 && index < numGridCells ? xyToggles[(size_t) index].get() : nullptr;
}

QAVToggleButton* GridUnitContent::getTab (int index) const
{
    return index >= 0 && index < numTabs ? tabs[(size_t) index].get() : nullptr;
}

QAVLabelComponent* GridUnitContent::getInfoTitle (int mode) const
{
    // Only the modes from Config to Looper have info labels; any other mode, Effects included,
    // gives null instead of being clamped.
    return mode >= modeConfig && mode <= modeLooper ? infoTitles[(size_t) infoIndex (mode)].get() : nullptr;
}

QAVLabelComponent* GridUnitContent::getInfoText (int mode) const
{
    return mode >= modeConfig && mode <= modeLooper ? infoTexts[(size_t) infoIndex (mode)].get() : nullptr;
}

const GridUnitContent::InfoPanelStyle& GridUnitContent::getInfoPanelStyle (int mode) const
{
    // Unlike the label getters this does not check the mode: an out-of-range mode reads a clamped
    // slot.
    return infoStyles[(size_t) infoIndex (mode)];
}

//==============================================================================
// Queries.

bool GridUnitContent::findSelectedCell (int& row, int& column) const
{
    // Returns the first cell that is on, in cell order; when none is on, row and column are left
    // as the caller set them.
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

std::uint16_t GridUnitContent::getEffectIdAt (int row, int column) const
{
    // A cell's index is the block id it shows; 0 means empty, and positions outside the grid also
    // give 0.
    if (row < 0 || row >= gridRows || column < 0 || column >= gridColumns)
        return 0;

    const auto* cell = getCell (column + row * gridColumns);
    return cell != nullptr ? cell->getIndex() : 0;
}

std::uint16_t GridUnitContent::getSelectedEffectId() const
{
    int row = 0, column = 0;
    // 0 when no cell is selected or the selected cell is empty.
    return findSelectedCell (row, column) ? getEffectIdAt (row, column) : 0;
}

int GridUnitContent::getGridEvent() const
{
    // gridEvent is written under the same lock in setGridEvent.
    const juce::ScopedLock sl (eventLock);
    return gridEvent;
}

//==============================================================================
// Selection and modes.

bool GridUnitContent::selectEffect (std::uint16_t id)
{
    // Returns true when the id was shown on the panel: 0 clears the selection, the gate, output,
    // controller and looper ids open their panels, and any other id clicks the first cell holding
    // it. The global id only switches to Effects and returns false, as does an id no cell holds.
    JUCE_ASSERT_MESSAGE_THREAD

    switch (id)
    {
    // Id 0 is handled here so that the cell loop never matches an empty cell, whose index is also
    // 0.
    case 0:
        deselectAll();
        clearDragHover();
        notifyPanelMode();
        return true;

    case globalBlockId:
        deselectAll();
        clickEffectsTab();
        return false;

    // Both the input noise gate and the output block are shown on the Gate/Out panel.
    case inputNoiseGateBlockId:
    case outputPreBlockId:
        deselectAll();
        showGateOutPanel();
        return true;

    case controllersBlockId:
        deselectAll();
        showControllersPanel();
        return true;

    case looperBlockId:
        deselectAll();
        showLooperPanel();
        return true;

    default:
        break;
    }

    // Only the first cell holding the id is clicked; clickCell turns the cell on or, if it already
    // is, reports the click again.
    for (auto& cell : cells)
    {
        if (cell->getIndex() == id)
        {
            clickCell (*cell);
            return true;
        }
    }

    return false;
}

void GridUnitContent::setPendingSelection (int row, int column)
{
    // A cell selection clears any pending block selection, so refreshCells restores the cell.
    pendingSelection.pending = 1;
    pendingSelection.row = row;
    pendingSelection.column = column;
    pendingSelection.blockPending = 0;
}

void GridUnitContent::setPendingEffectSelection (std::uint16_t blockId)
{
    // The cell flag is left as it is: refreshCells checks it first, so a pending cell selection
    // still wins over this block id.
    pendingSelection.blockPending = 1;
    pendingSelection.blockId = blockId;
}

void GridUnitContent::showEffectsPanel()
{
    switchMode (modeEffects);
}

void GridUnitContent::showConfigPanel()
{
    switchMode (modeConfig);
}

void GridUnitContent::showFootswitchesPanel()
{
    switchMode (modeFootswitches);
}

void GridUnitContent::showGateOutPanel()
{
    switchMode (modeGateOut);
}

void GridUnitContent::showControllersPanel()
{
    switchMode (modeControllers);
}

void GridUnitContent::showLooperPanel()
{
    switchMode (modeLooper);
}

void GridUnitContent::switchMode (int mode)
{
    // Visibility is changed only on a real mode change; the tab states, panelMode and the
    // notification below are updated on every call, so clicking the current tab still turns its
    // button back on and reports the mode.
    if (panelMode != mode)
    {
        showCells (mode == modeEffects);

        for (int m = modeConfig; m <= modeLooper; ++m)
        {
            const bool show = m == mode;
            // The title and text of mode m, and for the Controllers mode its icon too, are shown
            // and enabled only when m is the new mode.
            juce::Component* const widgets[] = { getInfoTitle (m), getInfoText (m),
                                                 m == modeControllers ? controllersIcon.get() : nullptr };
            for (auto* widget : widgets)
            {
                if (widget != nullptr)
                {
                    widget->setVisible (show);
                    widget->setEnabled (show);
                }
            }
        }

        if (mode == modeControllers || mode == modeLooper)
            clearDragHover();
    }

    // Tab i goes on only for mode i + 1; for example the Controllers mode turns on tab 4 and every
    // other tab off.
    for (int i = 0; i < numTabs; ++i)
        if (auto* tab = tabs[(size_t) i].get())
            tab->setToggleState (i == mode - 1);

    panelMode = mode;
    notifyPanelMode();

    // Showing the grid refreshed the toggles before the mode said Effects; now they follow the blocks.
    if (mode == modeEffects)
        updateXYToggles();

    repaint();
}

void GridUnitContent::showCells (bool show)
{
    // Cells, number labels, toggles and the instructions are shown and enabled together;
    // updateXYToggles then hides the toggles of blocks without X/Y.
    auto apply = [show] (juce::Component* widget)
    {
        if (widget == nullptr)
            return;
        widget->setVisible (show);
        widget->setEnabled (show);
    };

    forEachCellWidget (apply);
    apply (instructions.get());

    if (show)
        updateXYToggles();
}

void GridUnitContent::setGridEvent (int event)
{
    {
        // The lock guards only the write; it is released before the change message goes out.
        const juce::ScopedLock sl (eventLock);
        gridEvent = event;
    }
    // Listeners receive only a change message and read the event back through getGridEvent.
    sendChangeMessage();
}

void GridUnitContent::notifyPanelMode()
{
    // Indexed by panelMode: modeNone gives no event, Effects gives gridEventSelectedBlock, Config
    // gives gridEventRouting, and so on in tab order up to Looper.
    static constexpr int events[] = { gridEventNone,    gridEventSelectedBlock, gridEventRouting, gridEventFootswitches,
                                      gridEventGateOut, gridEventControllers,   gridEventLooper };
    // No event is sent without a mode, for example after setMiniUnitActive (false).
    if (panelMode > modeNone && panelMode <= modeLooper)
        setGridEvent (events[panelMode]);
}

void GridUnitContent::clickEffectsTab()
{
    // As a click does: the tab flips and reports event 2, whose change message switches to the Effects mode.
    // The message is delivered at once, so whoever clicked finds the grid in its new mode.
    if (auto* tab = tabs[0].get(); tab != nullptr && tab->isEnabled() && tab->leftClicks)
        if (tab->handleClick (true, false, false))
            tab->dispatchPendingMessages();
}

void GridUnitContent::clickCell (Zr4BlockComponent& cell)
{
    // A click on the selected cell keeps it on (radio group) and is still a click.
    if (cell.getToggleState())
        cellClicked();
    else
        cell.setToggleState (true, juce::sendNotification);
}

// The click is reported as the panel mode's event; in the Effects mode that is
// gridEventSelectedBlock, and listeners then ask for getSelectedEffectId.
void GridUnitContent::cellClicked()
{
    clearDragHover();
    notifyPanelMode();
}

void GridUnitContent::deselectAll()
{
    // Without notification no buttonClicked follows, so deselecting sends no event.
    for (auto& cell : cells)
        cell->setToggleState (false, juce::dontSendNotification);
}

void GridUnitContent::clearDragHover()
{
    // Only cells whose highlight actually changes are repainted.
    for (auto& cell : cells)
    {
        if (cell->highlighted != 0)
        {
            cell->highlighted = 0;
            cell->repaint();
        }
    }
}

//==============================================================================
// Input.

void GridUnitContent::buttonClicked (juce::Button* button)
{
    // The radio group turning the previous cell off reports a click too: only the cell now on was clicked.
    for (auto& cell : cells)
        if (cell.get() == button && cell->getToggleState())
            cellClicked();
}

void GridUnitContent::mouseDown (const juce::MouseEvent& e)
{
    // The cells' events also arrive here, so the position is taken relative to the panel before
    // testing the tab box; a click there in the Effects mode clears the selection.
    if (panelMode == modeEffects && tabBoxRect.contains (e.getEventRelativeTo (this).getPosition()))
        selectEffect (0);
}

void GridUnitContent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The panel hears the cells' mouse events whether they take clicks or not.
    for (auto& cell : cells)
        if (e.eventComponent == cell.get() && controlsEnabled)
            setGridEvent (gridEventToggleBypass);
}

bool GridUnitContent::keyPressed (const juce::KeyPress& key)
{
    // While a dialog is shown the keys go to it.
    if (auto* content = findContent(); content != nullptr && content->isDialogVisible())
        return false;

    const auto mods = key.getModifiers();
    // Keys with a modifier are left to the shortcuts of other components.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const int code = key.getKeyCode();
    const bool escape = code == juce::KeyPress::escapeKey;
    const bool erase = code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey;
    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey;
    // Any other key is passed on.
    if (! (escape || erase || left || right || up || down))
        return false;

    // A key reaches the cells past their buttons, which take no click while the controls are disabled: the panel
    // then acts on none of its keys, and keeps them, since Delete passed on would reach the command of that key.
    if (! controlsEnabled)
        return true;

    if (escape)
    {
        // Escape clears the selection as an id of 0 does.
        selectEffect (0);
        return true;
    }

    int row = 0, column = 0;
    const bool selected = findSelectedCell (row, column);

    // Delete and Backspace are consumed even with nothing selected, so they never reach another
    // command.
    if (erase)
    {
        if (selected)
            deleteSelectedBlock();
        return true;
    }

    // With a selection the arrow moves one cell, stopping at the edge: in row 0, column 3, Right
    // keeps column 3 and Down moves to row 1. Without a selection row and column stay 0, so any
    // arrow selects the top-left cell.
    if (selected)
    {
        column = juce::jlimit (0, gridColumns - 1, column + (right ? 1 : 0) - (left ? 1 : 0));
        row = juce::jlimit (0, gridRows - 1, row + (down ? 1 : 0) - (up ? 1 : 0));
    }

    // At an edge the target is the selected cell itself, and clickCell reports it as a click
    // again.
    clickCell (*cells[(size_t) (column + row * gridColumns)]);
    return true;
}

void GridUnitContent::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    // JUCE has just put the drag's picture on top of this panel, and looks for drop targets only under the
    // picture's parent: the footswitch cells on the effect editor's page would never be found. The picture moves
    // up to this panel's parent, which holds the effect editor too.
    auto* parent = getParentComponent();
    auto* source = details.sourceComponent.get();
    const int count = getNumChildComponents();
    // The drag picture is the last child added to this panel.
    auto* picture = count > 0 ? getChildComponent (count - 1) : nullptr;
    // The top-most check makes sure the last child really is the drag picture; anything else
    // leaves the drag as JUCE set it.
    if (parent == nullptr || source == nullptr || picture == nullptr || ! picture->isAlwaysOnTop())
        return;

    const bool hadFocus = picture->hasKeyboardFocus (false);
    // The position is converted before the picture moves, so it stays at the same place on screen.
    const auto topLeft = parent->getLocalPoint (this, picture->getPosition());
    parent->addChildComponent (picture);
    picture->setTopLeftPosition (topLeft);

    // Leaving this panel, Escape would reach the grid and deselect instead of ending the drag.
    if (hadFocus)
        picture->grabKeyboardFocus();

    // Out of this panel's scaling the picture would shrink: it is drawn again, as JUCE draws it (a translucent
    // snapshot at twice the resolution), at the size the tile has on the screen.
    constexpr float pictureResolution = 2.0f, pictureAlpha = 0.6f;
    // The ratio is the tile's screen scale over the parent's. For example, with the tile at 1.5
    // and the parent at 1.0, the snapshot is taken at 2 × 1.5 = 3 pixels per unit and drawn at
    // resolution 2, so it appears 1.5 times its unit size, as large as the tile.
    const float scale = juce::Component::getApproximateScaleFactorForComponent (source) /
                        juce::Component::getApproximateScaleFactorForComponent (parent);
    auto snapshot = source->createComponentSnapshot (source->getLocalBounds(), true, pictureResolution * scale)
                        .convertedToFormat (juce::Image::ARGB);
    snapshot.multiplyAllAlphas (pictureAlpha);
    // This replaces the picture JUCE made with the rescaled snapshot.
    setCurrentDragImage (juce::ScaledImage (snapshot, pictureResolution));
}

void GridUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Sources are told apart in a fixed order: the preset manager, the shell window, the
    // preset-manager session, the tabs, then the X/Y toggles.
    if (source == nullptr)
        return;

    // Every message from the preset manager carries a completion code.
    if (services.presetManager != nullptr && source == services.presetManager)
    {
        handleCompletionCode();
        return;
    }

    if (auto* window = dynamic_cast<ShellPort*> (source))
    {
        // On a pause change the controls are enabled only when communication is not paused, or
        // when there is no MIDI service.
        if (window->hasPauseToggled())
            setControlsEnabled (services.midi == nullptr || ! services.midi->isCommunicationPaused());
        return;
    }

    if (auto* manager = dynamic_cast<PresetManagerSession*> (source))
    {
        // The manager has just opened: nothing of the grid stays selected under it.
        if (manager->getSessionState() == PresetManagerSession::open)
            selectEffect (0);
        return;
    }

    for (int i = 0; i < numTabs; ++i)
    {
        auto* tab = tabs[(size_t) i].get();
        if (tab != nullptr && source == static_cast<juce::ChangeBroadcaster*> (tab))
        {
            // Only a toggledEvent switches the mode; other tab events are ignored.
            if (tab->getEventCode() == QAVEffectParam::toggledEvent)
                switchMode (i + 1); // the tabs stand in the order of the modes they show
            return;
        }
    }

    for (int i = 0; i < numGridCells; ++i)
    {
        auto* toggle = xyToggles[(size_t) i].get();
        if (toggle != nullptr && source == static_cast<juce::ChangeBroadcaster*> (toggle))
        {
            // As with the tabs, only a toggledEvent acts; the index is the toggle's cell.
            if (toggle->getEventCode() == QAVEffectParam::toggledEvent)
                onXYToggle (i);
            return;
        }
    }
}

void GridUnitContent::onXYToggle (int cellIndex)
{
    auto* cell = getCell (cellIndex);
    auto* pm = services.presetManager;
    // Empty cells and missing services ignore the toggle.
    if (cell == nullptr || pm == nullptr || cell->getIndex() == 0)
        return;

    const auto blockId = cell->getIndex();
    // Blocks without X/Y support on the connected model ignore the toggle.
    if (! blockSupportsXY (blockId, firmwareModel()))
        return;

    // The new side comes from the preset manager's current side, not from the toggle: side 0
    // becomes 1 and any other side becomes 0. The toggle's look follows once the setXYDone reply
    // reaches updateXYToggles.
    int side = 0;
    if (pm->getBlockXYSelection (blockId, side))
        pm->setXY (blockId, side == 0 ? 1 : 0);
}

//==============================================================================
// Editing operations.

bool GridUnitContent::deleteSelectedBlock()
{
    int row = 0, column = 0;
    // An empty selected cell sends no request and gives false.
    if (services.presetManager == nullptr || ! findSelectedCell (row, column) || getEffectIdAt (row, column) == 0)
        return false;

    // The position goes to the unit as a byte in cell order (column + row × gridColumns).
    const bool started = services.presetManager->deleteBlock ((std::uint8_t) (column + row * gridColumns));
    // The cell is recorded whatever the request returned, so the refresh after the reply selects
    // the same position again.
    setPendingSelection (row, column);
    return started;
}

bool GridUnitContent::insertEffectAtSelected (std::uint16_t blockId)
{
    int row = 0, column = 0;
    if (services.presetManager == nullptr || ! findSelectedCell (row, column))
        return false;

    // Inserts the block type at the selected position; as with delete, the position is selected
    // again after the grid refresh.
    const bool started =
        services.presetManager->insertBlockOfType ((std::uint8_t) (column + row * gridColumns), blockId);
    setPendingSelection (row, column);
    return started;
}

bool GridUnitContent::resetSelectedBlock (bool keepEffectType)
{
    int row = 0, column = 0;
    if (services.presetManager == nullptr || ! findSelectedCell (row, column))
        return false;

    const auto blockId = getEffectIdAt (row, column);
    // An empty cell gives false without a request; keepEffectType is passed through to the preset
    // manager.
    return blockId != 0 && services.presetManager->initializeBlock (blockId, keepEffectType);
}

bool GridUnitContent::disconnectSelectedBlock()
{
    int row = 0, column = 0;
    if (services.presetManager == nullptr || ! findSelectedCell (row, column))
        return false;

    // The selected cell's links in both directions are sent as one connection request.
    return services.presetManager->connectBlocks (buildDisconnection (column + row * gridColumns));
}

std::vector<BlockConnection> GridUnitContent::buildDisconnection (int cell) const
{
    std::vector<BlockConnection> connections;
    if (services.presetManager == nullptr)
        return connections;

    juce::Array<std::uint8_t> feeding, fed;
    // feeding receives the cells linked into this one and fed the cells it links to.
    services.presetManager->listCellLinks (cell, feeding, fed);

    const auto self = (std::uint8_t) cell;
    // Every link becomes a triple with 0 as its last value. For example, cell 5 fed by cell 1 and
    // feeding cell 9 gives {1, 5, 0} and {5, 9, 0}; a cell without links gives an empty list.
    for (auto from : feeding)
        connections.push_back ({ from, self, 0 });
    for (auto to : fed)
        connections.push_back ({ self, to, 0 });

    return connections;
}

//==============================================================================
// Periodic and link state.

void GridUnitContent::pollBlockStates()
{
    // The interval first: the tick calls this 100 times a second, and the rest has a look at every dialog.
    const auto now = MillisecondClock::now();
    // The difference is taken as signed and made positive, so a clock that went backwards also
    // waits out a full interval.
    if (std::abs ((std::int32_t) (now - lastPoll)) < (std::int32_t) pollIntervalMs)
        return;

    auto* content = findContent();
    const bool dialogVisible = content != nullptr && content->isDialogVisible();
    // Nothing is asked while communication is paused, a dialog is shown or a request is running;
    // lastPoll is not advanced then, so the next tick tries again.
    if ((services.midi != nullptr && services.midi->isCommunicationPaused()) || dialogVisible || requestRunning)
        return;

    // Only a modifier can change a bypass on the unit's side without the unit saying so.
    if (services.effectModel != nullptr && services.presetManager != nullptr &&
        anyBypassModifierActive (*services.effectModel))
        services.presetManager->queryBlockStates();

    // The time is stored once the checks pass, even when no modifier made a query necessary.
    lastPoll = now;
}

void GridUnitContent::setMiniUnitActive (bool connected)
{
    if (connected)
    {
        // On connection the screen and LEDs are turned on once; later ticks find them already on
        // and skip the repaint.
        if (miniUnit != nullptr && ! (miniUnit->screenShown && miniUnit->ledsShown))
        {
            miniUnit->screenShown = true;
            miniUnit->ledsShown = true;
            miniUnit->repaint();
        }
        return;
    }

    // While the link is down the controls stay disabled on every tick.
    setControlsEnabled (false);

    // This runs on every tick while the link is down; once the picture is dark there is nothing to clear, and it
    // is not repainted a hundred times a second.
    if (miniUnit != nullptr && (miniUnit->screenShown || miniUnit->ledsShown))
    {
        miniUnit->clearLedsA();
        miniUnit->clearLedsB();
        miniUnit->setActiveButton (-1);
        miniUnit->screenShown = false;
        miniUnit->ledsShown = false;
        miniUnit->repaint();
    }
    // With no mode, the next switchMode to any mode counts as a change and shows that mode's
    // widgets again, and notifyPanelMode sends nothing meanwhile.
    panelMode = modeNone;
}

void GridUnitContent::setControlsEnabled (bool enabled)
{
    // keyPressed and mouseDoubleClick read this flag.
    controlsEnabled = enabled;

    for (auto& tab : tabs)
        if (tab != nullptr)
            tab->setEnabled (enabled);

    // Only tabs, cells and toggles are affected; the info labels keep their state. Every cell is
    // assumed to exist here.
    for (int i = 0; i < numGridCells; ++i)
    {
        cells[(size_t) i]->setEnabled (enabled);
        if (auto* toggle = xyToggles[(size_t) i].get())
            toggle->setEnabled (enabled);
    }
}

//==============================================================================
// Following the unit.

void GridUnitContent::handleCompletionCode()
{
    int row = 0, column = 0;
    // The selection is taken before reacting, since several reactions deselect every cell.
    const bool cellWasSelected = findSelectedCell (row, column);

    std::uint8_t isRequest = 0, isStart = 0;
    const int code = services.presetManager->getNotification (isRequest, isStart);
    // Only request notifications change requestRunning: a start code sets it and a done code
    // clears it, which pollBlockStates reads.
    if (isRequest == 1)
        requestRunning = isStart == 1;

    handleCodeReaction (code, cellWasSelected, row, column);
}

GridUnitContent::CodeReaction GridUnitContent::reactionFor (int code)
{
    struct Row
    {
        CodeReaction reaction;
        std::vector<int> codes;
    };

    // Built once; the first row whose list holds the code gives the reaction.
    static const Row rows[] = {
        { CodeReaction::holdSelection,
          { completion::resyncPresetStarted, completion::blockConnectStarted, completion::initializePresetStarted,
            completion::blockPasteStarted } },
        { CodeReaction::initialized, { completion::initializationDone } },
        { CodeReaction::gridChanged,
          { completion::loadPresetDone, completion::deleteBlockDone, completion::insertBlockDone,
            completion::moveBlockDone, completion::blockSwapDone, completion::blockConnectDone,
            completion::clearPresetDone, completion::pastePresetDone, completion::blockPasteDone } },
        { CodeReaction::resynced, { completion::resyncPresetDone, completion::queryParamDefinitionsDone } },
        { CodeReaction::presetChanged,
          { completion::initializePresetDone, completion::scenePasteDone, completion::sceneSwapDone } },
        { CodeReaction::statesChanged,
          { completion::bypassBlockDone, completion::bypassAllBlocksDone, completion::changeSceneDone,
            completion::sceneBlockEditDone } },
        { CodeReaction::sideChanged, { completion::setXYDone } },
        { CodeReaction::unitChanged,
          { completion::queryDeviceVersionDone, completion::retriggerMidiTrafficDone, completion::setFootswitchGridDone,
            completion::getFootswitchGridDone } },
        { CodeReaction::enable,
          { completion::initializeBlockDone,
            completion::savePresetDone,
            completion::changePresetDone,
            completion::recallPresetDone,
            completion::setNameDone,
            completion::blockCopyDone,
            completion::blockLibraryQueryDone,
            completion::blockLibraryQueryAllDone,
            completion::blockLibraryLoadDone,
            completion::queryEffectAllParamsDone,
            completion::xyCopyDone,
            completion::modifierIdQueryAllDone,
            completion::modifierIdQueryValuesDone,
            completion::setTempoDone,
            completion::setTempoToUseDone,
            completion::fileExportDone,
            completion::fileExportToTemplatesDone,
            completion::getPresetDataDone,
            completion::fileSnapshotDone,
            completion::fileExportCsvDone,
            completion::managePresetDone,
            completion::editorDisconnectDone,
            completion::editEffectDone } },
        { CodeReaction::parameterEdited, { completion::setParamDone, completion::setMultipleParamsDone } },
        { CodeReaction::statesPolled, { completion::queryBlockStatesDone } },

        // Background requests leave the controls as they are: parameter and modifier edits, the block-state
        // poll, layouts, names and the current preset number.
        { CodeReaction::none,
          { completion::queryCurrentPresetNumberStarted,
            completion::queryCurrentPresetNumberDone,
            completion::refreshConfigStarted,
            completion::refreshConfigDone,
            completion::refreshPresetNamesStarted,
            completion::refreshPresetNamesDone,
            completion::queryEffectSubsetParamsStarted,
            completion::queryEffectSubsetParamsDone,
            completion::setParamStarted,
            completion::setMultipleParamsStarted,
            completion::queryEffectGraphStarted,
            completion::queryEffectGraphDone,
            completion::setModifierStarted,
            completion::setModifierDone,
            completion::getTempoStarted,
            completion::getTempoDone,
            completion::queryBlockStatesStarted,
            completion::muteOutputsStarted,
            completion::muteOutputsDone,
            completion::setLayoutStarted,
            completion::setLayoutDone,
            completion::getLayoutStarted,
            completion::getLayoutDone } },
    };

    // Codes outside the request range, such as other notifications, change nothing.
    if (code < completion::firstRequestCode || code > completion::getFootswitchGridDone)
        return CodeReaction::none;

    for (const auto& row : rows)
        if (std::find (row.codes.begin(), row.codes.end(), code) != row.codes.end())
            return row.reaction;

    // A code in none of the rows is a start code or a done code. For example, a delete start code
    // not listed above disables the controls until its done code, which is listed under
    // gridChanged, re-enables them; an unlisted done code does nothing.
    return completion::isStartCode (code) ? CodeReaction::disable : CodeReaction::none;
}

void GridUnitContent::handleCodeReaction (int code, bool cellWasSelected, int row, int column)
{
    // Clearing deselects every cell without notification and removes every drag highlight.
    auto clear = [this]
    {
        deselectAll();
        clearDragHover();
    };

    switch (reactionFor (code))
    {
    case CodeReaction::none:
        break;

    case CodeReaction::disable:
        setControlsEnabled (false);
        break;

    case CodeReaction::holdSelection:
        setControlsEnabled (false);
        // A selection held before a preset-wide request is restored by refreshCells after the
        // grid-changing reply.
        if (cellWasSelected)
            setPendingSelection (row, column);
        break;

    case CodeReaction::initialized:
        setControlsEnabled (true);
        // After initialization the Effects tab is clicked as if by hand, so the grid shows and the
        // mode is reported.
        clickEffectsTab();
        break;

    case CodeReaction::gridChanged:
        // Clearing first leaves the pending selection as the only one refreshCells turns on. The
        // mode is then reported, and the placement error comes last, after the controls are
        // enabled again.
        clear();
        refreshCells();
        notifyPanelMode();
        updateMiniUnit();
        setControlsEnabled (true);
        reportPlacementError();
        break;

    case CodeReaction::resynced:
        clear();
        // The Effects mode is set before the refresh because updateBlockStates and updateXYToggles
        // return early in any other mode.
        showEffectsPanel();
        refreshCells();
        updateMiniUnit();
        setControlsEnabled (true);
        break;

    case CodeReaction::presetChanged:
        // Unlike gridChanged, no mode event is sent.
        clear();
        refreshCells();
        updateMiniUnit();
        setControlsEnabled (true);
        break;

    case CodeReaction::statesChanged:
        updateBlockStates();
        updateXYToggles();
        updateMiniUnit();
        setControlsEnabled (true);
        break;

    case CodeReaction::sideChanged:
        setControlsEnabled (true);
        updateXYToggles();
        clearCpuWarnings();
        updateMiniUnit();
        break;

    case CodeReaction::unitChanged:
        // The mini unit's skin, scene and LEDs depend on the model and the footswitch grid, which
        // these codes cover.
        updateMiniUnit();
        setControlsEnabled (true);
        break;

    case CodeReaction::enable:
        setControlsEnabled (true);
        break;

    case CodeReaction::parameterEdited:
        // The unit weighs its load again after an edit; the next block-state poll brings any warning back.
        clearCpuWarnings();
        break;

    case CodeReaction::statesPolled:
        // The background poll only updates the states; the controls are left as they are.
        updateBlockStates();
        break;
    }
}

void GridUnitContent::refreshCells()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.presetManager != nullptr)
    {
        // Block ids come in cell order; cells past the end of the list keep their old ids.
        IdValueList ids;
        services.presetManager->collectBlockIds (ids);
        for (int i = 0; i < numGridCells && i < ids.getNumPairs(); ++i)
            cells[(size_t) i]->setIndex (ids.idAt (i));
    }

    updateBlockStates();
    updateXYToggles();

    // A pending cell goes on with notification, so buttonClicked reports it as a click; a pending
    // block id is used only when no cell is pending.
    if (pendingSelection.pending != 0)
    {
        pendingSelection.pending = 0;
        const int row = pendingSelection.row, column = pendingSelection.column;
        // A pending position outside the grid is dropped.
        if (row >= 0 && row < gridRows && column >= 0 && column < gridColumns)
            cells[(size_t) (column + row * gridColumns)]->setToggleState (true, juce::sendNotification);
    }
    else if (pendingSelection.blockPending != 0)
    {
        pendingSelection.blockPending = 0;
        selectEffect (pendingSelection.blockId);
    }

    repaint();
}

void GridUnitContent::updateBlockStates()
{
    auto* pm = services.presetManager;
    // States are shown only in the Effects mode; switching back refreshes them.
    if (panelMode != modeEffects || pm == nullptr)
        return;

    const auto disabledText = text (TOOLTIP_BLOCK_DISABLED);
    for (auto& cell : cells)
    {
        std::uint8_t disabled = 0;
        const auto blockId = cell->getIndex();
        // An empty cell is never engaged; disabled is filled by isBlockEngaged.
        const bool engaged = blockId != 0 && pm->isBlockEngaged (blockId, disabled);
        const auto unitDisabled = (std::uint8_t) (blockId != 0 && disabled != 0 ? 1 : 0);

        const bool engagedChanged = (cell->engaged != 0) != engaged;
        if (engagedChanged)
            cell->engaged = engaged ? 1 : 0;

        // stateKnown makes each cell repaint on its first update even when the engaged flag did
        // not change.
        auto& known = stateKnown[(size_t) (cell->getColumn() + cell->getRow() * gridColumns)];
        if (! known || engagedChanged)
        {
            known = true;
            cell->repaint();
        }

        // The warning, its repaint and the tooltip change only when the disabled state changes.
        if (unitDisabled != cell->warning)
        {
            cell->warning = unitDisabled;
            cell->repaint();
            cell->setTooltip (unitDisabled != 0 ? disabledText : juce::String());
        }
    }
}

void GridUnitContent::updateXYToggles()
{
    auto* pm = services.presetManager;
    // Like updateBlockStates this works only in the Effects mode; showCells and switchMode call it
    // again there.
    if (panelMode != modeEffects || pm == nullptr)
        return;

    const int model = firmwareModel();
    for (int i = 0; i < numGridCells; ++i)
    {
        auto& cell = *cells[(size_t) i];
        bool support = false, onY = false;
        int side = 0;
        // A cell shows X/Y only when it holds a block with a known side that supports X/Y on the
        // connected model; side 1 counts as Y.
        if (cell.getIndex() != 0 && pm->getBlockXYSelection (cell.getIndex(), side))
        {
            onY = side == 1;
            support = blockSupportsXY (cell.getIndex(), model);
        }

        // The cell repaints only when its overlay or side changes.
        if (support != (cell.xyOverlayShown != 0) || onY != (cell.xyState != 0))
        {
            cell.xyOverlayShown = support ? 1 : 0;
            cell.xyState = onY ? 1 : 0;
            cell.repaint();
        }

        if (auto* toggle = xyToggles[(size_t) i].get())
        {
            // The toggle shows only for supporting blocks, and its state is set only while shown.
            toggle->setVisible (support);
            toggle->setEnabled (support);
            if (support)
                toggle->setToggleState (onY);
        }
    }
}

void GridUnitContent::clearCpuWarnings()
{
    if (panelMode != modeEffects)
        return;

    // Clears every cell's warning and tooltip, including those updateBlockStates set for disabled
    // blocks; the next state update brings them back.
    for (auto& cell : cells)
    {
        if (cell->warning != 0)
        {
            cell->warning = 0;
            cell->repaint();
            cell->setTooltip ({});
        }
    }
}

void GridUnitContent::updateMiniUnit()
{
    auto* pm = services.presetManager;
    // Without the mini unit, the preset manager or the settings nothing is updated.
    if (miniUnit == nullptr || pm == nullptr || services.settings == nullptr)
        return;

    FirmwareVersionInfo version;
    const bool versionKnown = pm->getFirmwareVersion (version);
    // The skin is reloaded for the reported model only when the version is known; otherwise the
    // unit keeps its earlier skin.
    if (versionKnown)
        miniUnit->loadSkin (version.modelByte);

    std::int16_t preset = -1, scene = 0;
    // The current scene picks the active button; the preset number is not used here.
    if (pm->getCurrentPresetAndScene (preset, scene))
        miniUnit->setActiveButton (scene);

    FootswitchGridRecord footswitches;
    pm->copyFootswitchGrid (footswitches);

    // One LED pair per footswitch entry, up to the smaller of the entry count and the button
    // count.
    for (size_t i = 0; i < footswitches.entries.size() && i < miniUnit->buttons.size(); ++i)
    {
        const auto& entry = footswitches.entries[i];
        const auto blockId = entry.litFunction();

        int side = 0;
        // The Y LED needs a known side of 1, a known version and X/Y support on that model.
        const bool yLit = pm->getBlockXYSelection (blockId, side) && versionKnown &&
                          blockSupportsXY (blockId, version.modelByte) && side == 1;
        std::uint8_t disabled = 0;
        // The enable LED follows whether the block of the entry's lit function is engaged.
        const bool enableLit = pm->isBlockEngaged (blockId, disabled);

        miniUnit->setLeds ((int) i, yLit, enableLit);
    }
}

void GridUnitContent::reportPlacementError()
{
    if (services.presetManager == nullptr)
        return;

    // Only the part above the low eight bits is compared. For example, a result of
    // statusNotEnoughCpu shifted left by 8, whatever its low byte, shows the DSP overload message.
    const int result = services.presetManager->takePlacementResult() >> 8;
    int textId = -1;
    // Any other result, success included, shows nothing.
    if (result == statusNotEnoughCpu)
        textId = PROMPT_ERROR_DSP_OVERLOAD;
    else if (result == statusNotRoutable)
        textId = PROMPT_ERROR_FX_NOT_ROUTABLE;
    else
        return;

    // The code arrives inside the main window's tick: the alert must not hold it.
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", text (textId));
}

//==============================================================================
int GridUnitContent::firmwareModel() const
{
    FirmwareVersionInfo version;
    // 0 while no version is known, so X/Y support is then tested against model 0.
    return services.presetManager != nullptr && services.presetManager->getFirmwareVersion (version) ? version.modelByte
                                                                                                     : 0;
}

int GridUnitContent::connectedModel() const
{
    FirmwareVersionInfo version;
    if (services.presetManager != nullptr && services.presetManager->getFirmwareVersion (version))
        return version.modelByte;

    // Without a version the panel falls back to the settings' most recent device, or to the ZR4
    // when there are no settings.
    return services.settings != nullptr ? services.settings->mostRecentDevice : modelZr4;
}

ContentPort* GridUnitContent::findContent() const
{
    // The nearest ContentPort ancestor; null while the panel is not inside one.
    return findParentComponentOfClass<ContentPort>();
}

juce::String GridUnitContent::text (int textId) const
{
    juce::String result;
    if (services.texts != nullptr)
        services.texts->getText (textId, result);
    return result;
}
} // namespace zr4
