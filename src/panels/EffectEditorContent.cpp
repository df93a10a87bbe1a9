// The effect editor's pages: skin, header, page tabs, the choice of pages and the building of a page. The
// parameter traffic is in EffectEditorTraffic.cpp, the reactions to completion codes and panel events in
// EffectEditorReactions.cpp.

#include "panels/EffectEditorContent.h"

#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/EditorControl.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/SkinLayoutEntry.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/ContentPort.h"
#include "panels/EditorParamRules.h"
#include "panels/EditorSiblings.h"
#include "panels/GridUnitContent.h"
#include "panels/ShellPort.h"
#include "panels/Zr4FootswitchGrid.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/HighlightFrame.h"
#include "widgets/MenuTables.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/XYToggleComponent.h"
#include "widgets/Zr4ControlManager.h"

namespace zr4
{
namespace
{
// Passes the page builder five of the shell's services, in this order: presets, effects, layouts,
// controls and settings. The shell's other members do not reach the builder.
ParamControlUtilities::Services builderServicesOf (const ShellServices& shell)
{
    return { shell.presets, shell.effects, shell.layouts, shell.controls, shell.settings };
}

/** Shell services holding only what the page builder was given. */
ShellServices shellServicesOf (const ParamControlUtilities::Services& builder)
{
    // Only five fields are filled. The skin, images, texts, MIDI, block library and command target
    // stay at their defaults, so an editor built this way has no skin to read and no header
    // widgets.
    ShellServices shell;
    shell.presets = builder.presetManager;
    // If the builder's model is not a Zr4EffectManager, the cast gives null. The editor then runs
    // with services.effects unset, and every use of it below checks for null.
    shell.effects = dynamic_cast<Zr4EffectManager*> (builder.effectModel);
    shell.layouts = dynamic_cast<Zr4EffectLayoutManager*> (builder.layouts);
    // The builder holds the controls as a const pointer. The shell's field is non-const, so the
    // constness is cast away here.
    shell.controls = const_cast<Zr4ControlManager*> (builder.controls);
    shell.settings = dynamic_cast<Zr4GlobalConfiguration*> (builder.settings);
    return shell;
}

// The block library helper gets the library, effects, presets, texts and settings, in the order
// its Services aggregate lists them.
EditorBlockLibrary::Services libraryServicesOf (const ShellServices& shell)
{
    return { shell.blockLibrary, shell.effects, shell.presets, shell.texts, shell.settings };
}

// The held-reads helper gets presets, effects, block library and settings. It reports to the user
// only through the bubble callback passed in the constructor.
EditorHeldReads::Services heldReadsServicesOf (const ShellServices& shell)
{
    return { shell.presets, shell.effects, shell.blockLibrary, shell.settings };
}

/** A read-only text that takes no keyboard focus. */
void makeReadOnlyText (juce::TextEditor& editor)
{
    // The text wraps at word boundaries and never scrolls. Because it refuses focus,
    // updateFocusOrder and takeKeyboardFocus pass over it when they look for a control that wants
    // the keys.
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (false);
    editor.setWantsKeyboardFocus (false);
    editor.setMouseClickGrabsKeyboardFocus (false);
}

/** The X/Y switch's captions and font come from the widget kit's "xyToggle" record. */
void dressXYToggle (XYToggleComponent& xy, const SwitchStyle& style, const SkinManager* skin)
{
    // With no toggle, or an invalid style record, the switch keeps whatever captions it was
    // created with.
    auto* toggle = xy.getToggle();
    if (toggle == nullptr || ! style.valid)
        return;

    const auto font = skin::font (skin, style.labelFont, style.labelFontSize);
    toggle->setLabel (style.labelTextRectOff, style.labelTextJustifyOff, &font, style.labelFontColor,
                      style.labelFontSize, style.labelOff);
    // The on-caption starts as a copy of label 0, which was set just above. It therefore inherits
    // that label's font, colour and size, and only its area, justification and text differ.
    auto on = toggle->getLabel (0);
    on.area = style.labelTextRectOn;
    on.justification = style.labelTextJustifyOn;
    on.text = style.labelOn;
    toggle->setSecondLabel (on);
}
} // namespace

//==============================================================================
EffectEditorContent::EffectEditorContent (ShellPort* mainWindow, const ShellServices& shell)
    : EffectEditorContent (mainWindow, shell, builderServicesOf (shell))
{
}

// This overload reaches the three-argument constructor through shellServicesOf. The editor
// therefore has only the builder's five services, and loadSkin works from a null skin root.
EffectEditorContent::EffectEditorContent (ShellPort* mainWindow, const Services& builder)
    : EffectEditorContent (mainWindow, shellServicesOf (builder), builder)
{
}

// Both other constructors end here. The base gets the builder services, and the helpers get
// subsets of the shell services. Dropped block-library files go to insertLibraryEntry. Held-read
// messages appear as a bubble only while a ContentPort is among the parents; otherwise they are
// dropped.
EffectEditorContent::EffectEditorContent (ShellPort* mainWindow, const ShellServices& shell, const Services& builder)
    : ParamControlUtilities (builder)
    , window (mainWindow)
    , services (shell)
    , directMessages (shell.midi)
    , library (libraryServicesOf (shell), libraryHost())
    , fileDrop (shell.blockLibrary, [this] (std::uint16_t entryIndex) { insertLibraryEntry (entryIndex); })
    , heldReads (heldReadsServicesOf (shell),
                 [this] (const juce::String& text, int timeMs)
                 {
                     if (auto* content = findContent())
                         content->showBubbleMessage (text, timeMs);
                 })
{
    // The panel itself must accept focus, because takeKeyboardFocus falls back to it when the
    // highlighted widget does not want the keys.
    setWantsKeyboardFocus (true);
    // loadSkin sets the design bounds from the skin background's size and position. When the
    // component has no size yet, those bounds become its bounds, so without a skin section it
    // keeps designBounds' default.
    loadSkin();
    if (getWidth() <= 0 || getHeight() <= 0)
        setBounds (designBounds);

    // The tabs are created hidden. setupPages shows as many as the block's pages need.
    createPageSelectors();
    // The routing border, title and graphic stay hidden until a caller reports that no block is
    // shown.
    setRoutingPictureVisible (false);
}

EffectEditorContent::~EffectEditorContent()
{
    // The editor unregisters from every broadcaster it listened to before its widgets go. The grid
    // is found through the parents, so if the editor has already left the content, getGrid gives
    // null and nothing is removed from the grid here.
    if (services.presets != nullptr)
        services.presets->removeChangeListener (this);
    if (window != nullptr)
        window->removeChangeListener (this);
    if (auto* grid = getGrid())
        grid->removeChangeListener (this);

    // clearPage closes open choice windows and text edits and removes the page widgets while the
    // panel still exists.
    clearPage();
}

bool EffectEditorContent::fillValueChoices (std::uint16_t blockId, std::uint16_t paramId,
                                            juce::StringArray& itemNumbers, juce::StringArray& labels,
                                            juce::Array<std::uint16_t>& values, juce::Array<std::uint8_t>& italicFlags)
{
    // Fills four parallel arrays (item numbers, labels, values, italic flags) with a parameter's
    // choices. updateTypeAndXY uses it for the effect-type drop-down.
    return ParamControlUtilities::fillValueChoices (blockId, paramId, itemNumbers, labels, values, italicFlags);
}

//==============================================================================
void EffectEditorContent::loadSkin()
{
    // A missing skin store gives a null root, which is then passed to skin::findChild like any
    // other.
    auto* root = services.skin != nullptr ? services.skin->getSkinRoot() : nullptr;
    if (auto* section = skin::findChild (root, "EffectEditorSkin"))
    {
        background = skin::image (*section, "background");
        const int x = skin::integer (*section, "positionX");
        const int y = skin::integer (*section, "positionY");
        // The design size is the background image's size. Without a background image this is an
        // empty rectangle at (positionX, positionY).
        setDesignBounds ({ x, y, background.getWidth(), background.getHeight() });

        // Each child tagged "Widget" (in any letter case) is one header widget. Its "name"
        // attribute picks which one in readHeaderWidget.
        for (auto* widget : section->getChildIterator())
            if (widget->getTagName().equalsIgnoreCase ("Widget"))
                readHeaderWidget (*widget);
    }

    // Page layouts are read only when a layout manager exists. Each becomes a SkinLayoutEntry that
    // buildPage and paint later find by its layoutIndex.
    if (services.layouts != nullptr)
        if (auto* pageLayouts = skin::findChild (root, "PageLayouts"))
            for (auto* element : pageLayouts->getChildIterator())
                if (element->getTagName().equalsIgnoreCase ("PageLayout"))
                    services.layouts->addSkinLayout (readPageLayout (*element, services.layouts));
}

// Dispatches on the widget's name attribute. A name that matches none of the branches is ignored,
// and the widget it would make stays null.
void EffectEditorContent::readHeaderWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto* skinStore = services.skin;
    const juce::Point<int> at (skin::integer (widget, "positionX"), skin::integer (widget, "positionY"));

    // Builds a large drop-down for the type or library widget. It returns null when there is no
    // control manager or the manager makes no field, and callers check for that.
    const auto dropDown = [this, &widget, at] (int buttonsMode) -> std::unique_ptr<DropDownLargeList>
    {
        if (services.controls == nullptr)
            return {};

        const auto label = widget.getStringAttribute ("labelText");
        auto field = services.controls->createLargeDropDown (1, buttonsMode, 4, label);
        if (field == nullptr)
            return {};

        // The label sits left of the field, as wide as its text.
        const auto& spec = services.controls->dropDownSpec;
        const auto font = skin::font (services.skin, spec.labelFont, spec.labelFontSize);
        // The label area is the caption's pixel width plus 8. For example, a caption 52 pixels
        // wide gives a fixed label width of 60.
        field->fixedLabelWidth = (std::uint16_t) (font.getStringWidth (label) + 8);
        field->layoutControls();
        field->setTopLeftPosition (at);
        // The editor hears the field's changes. The field is added hidden; updateHeader decides
        // when it shows.
        field->addChangeListener (this);
        addChildComponent (*field);
        return field;
    };

    if (name == "effectName")
    {
        // The block name is the one header widget shown from the start. updateHeader empties its
        // text when no existing block is shown.
        blockName = createLabelFromSkin (skinStore, &widget, name);
        if (blockName != nullptr)
        {
            blockName->setWantsKeyboardFocus (false);
            addAndMakeVisible (*blockName);
        }
    }
    else if (name == "effectIcon")
    {
        // Every block icon goes into a box sized from the compressor block's icon, plus the border
        // on each side. For example, a 32×32 icon with border 2 gives a 36×36 box at the skin
        // position. Without that image set the box is only 2 × border wide and high.
        blockIcon = std::make_unique<QAVBorderedImageComponent> (name);
        blockIcon->borderWidth = skin::integer (widget, "borderWidth");
        blockIcon->borderColour = skin::colour (widget, "borderColor");
        juce::Rectangle<int> size;
        if (services.images != nullptr)
            if (const auto* set = services.images->findImageSet (compressor1BlockId))
                size = set->icon.getBounds();
        blockIcon->setBounds (size.expanded (blockIcon->borderWidth).withPosition (at));
        blockIcon->setWantsKeyboardFocus (false);
        addChildComponent (*blockIcon);
    }
    else if (name == "XYToggle")
    {
        // The switch is built from the skin root at the widget's position and then dressed from
        // the widget kit's style record.
        xyToggle = std::make_unique<XYToggleComponent> (
            skinStore, skinStore != nullptr ? skinStore->getSkinRoot() : nullptr, at.x, at.y);
        if (services.controls != nullptr)
            dressXYToggle (*xyToggle, services.controls->xyToggleSpec, skinStore);
        xyToggle->addChangeListener (this);
        addChildComponent (*xyToggle);
    }
    else if (name == "effectTypesDropDown")
    {
        // The type drop-down starts without a parameter. updateHeader gives it the shown block and
        // its type parameter.
        typeDropDown = dropDown (0);
        if (typeDropDown != nullptr)
            typeDropDown->paramId = QAVEffectParam::noParamId;
    }
    else if (name == "blocksLibraryDropDown")
    {
        auto field = dropDown (2);
        if (field != nullptr)
        {
            field->reselectReported = true;
            // The library drop-down gets its own copy of the menu table. Picks from that menu go
            // to the shell's command target.
            field->menuTable = copyMenuTable();
            field->menuTarget = services.commands;
            // The drop-down leaves its Plus button disabled for its owner to enable; left so, the library's menu
            // would be out of reach.
            field->setChildEnabled (&field->getButton (QAVDropDownEx::plusButton), true);
        }
        // The library helper takes ownership even when the field is null. It also gets the two
        // skin colours read under the names colorLibraryMatch and colorLibraryChange.
        library.setDropDown (std::move (field), skin::colour (widget, "colorLibraryMatch"),
                             skin::colour (widget, "colorLibraryChange"));
    }
    else if (name == "modifierLabel")
    {
        // These six colours are only stored here. buildModifiersPage gives them to the labels of
        // modifiers in use.
        modifierNormalText = skin::colour (widget, "normalTextColor");
        modifierNormalBackground = skin::colour (widget, "normalBgColor");
        modifierOverText = skin::colour (widget, "mouseOverTextColor");
        modifierOverBackground = skin::colour (widget, "mouseOverBgColor");
        modifierSelectedText = skin::colour (widget, "selectedTextColor");
        modifierSelectedBackground = skin::colour (widget, "selectedBgColor");
    }
    else if (name == "fileDropTarget")
    {
        // The file-drop overlay keeps this colour for its own paint, which paint calls last.
        fileDrop.setColour (skin::colour (widget, "color"));
    }
    else if (name == "footswitchFunctionTitle")
    {
        footswitchTitle = createLabelFromSkin (skinStore, &widget, name);
        if (footswitchTitle != nullptr)
        {
            footswitchTitle->setWantsKeyboardFocus (false);
            addChildComponent (*footswitchTitle);
        }
    }
    else if (name == "footswitchFunctionInfo")
    {
        footswitchInfo = createTextEditorFromSkin (skinStore, &widget, name);
        if (footswitchInfo != nullptr)
        {
            makeReadOnlyText (*footswitchInfo);
            addChildComponent (*footswitchInfo);
        }
    }
    else if (name == "fxConfigBorder")
    {
        // The frame around the routing picture lets clicks through to whatever lies under it.
        routingBorder = std::make_unique<juce::GroupComponent> (name);
        routingBorder->setBounds (at.x, at.y, skin::integer (widget, "width"), skin::integer (widget, "height"));
        routingBorder->setColour (juce::GroupComponent::outlineColourId, skin::colour (widget, "color"));
        routingBorder->setInterceptsMouseClicks (false, false);
        addChildComponent (*routingBorder);
    }
    else if (name == "fxConfigTitle")
    {
        routingTitle = createTextEditorFromSkin (skinStore, &widget, name);
        if (routingTitle != nullptr)
        {
            makeReadOnlyText (*routingTitle);
            routingTitle->setText (widget.getStringAttribute ("text"), false);
            addChildComponent (*routingTitle);
        }
    }
    else if (name == "fxConfigGraphic")
    {
        // The routing picture reads the effect model and is drawn with the three colours the skin
        // gives for slots, loops and links.
        routingGraphic = std::make_unique<FxConfigGraphic> (skinStore, at.x, at.y, services.effects);
        routingGraphic->slotColour = skin::colour (widget, "blockColor");
        routingGraphic->loopColour = skin::colour (widget, "fxLoopColor");
        routingGraphic->linkColour = skin::colour (widget, "linkColor");
        addChildComponent (*routingGraphic);
    }
}

// Builds one skin page geometry from a PageLayout element. A name not in the layout manager's
// table is clamped from a negative lookup result to index 0. Without a manager, the index keeps
// its default.
std::unique_ptr<SkinLayoutEntry> EffectEditorContent::readPageLayout (const juce::XmlElement& e,
                                                                      const EffectLayoutManager* layouts)
{
    auto entry = std::make_unique<SkinLayoutEntry>();
    if (layouts != nullptr)
        entry->layoutIndex = juce::jmax (
            0, EffectLayoutManager::lookupNameTable (layouts->getPageLayoutNames(), e.getStringAttribute ("name")));

    entry->background = skin::image (e, "background");
    entry->backgroundX = skin::integer (e, "backgroundX");
    entry->backgroundY = skin::integer (e, "backgroundY");
    entry->parametersX = skin::integer (e, "parametersX");
    entry->parametersY = skin::integer (e, "parametersY");
    entry->parametersSpacingX = skin::integer (e, "parametersSpacingX");
    entry->parametersSpacingY = skin::integer (e, "parametersSpacingY");
    entry->mixerX = skin::integer (e, "mixerX");
    entry->mixerY = skin::integer (e, "mixerY");
    entry->mixerSpacingX = skin::integer (e, "mixerSpacingX");
    entry->mixerSpacingY = skin::integer (e, "mixerSpacingY");

    // The graph fields are read only when a monitor image exists. Without one, buildPage creates
    // no graph for the page.
    entry->monitor = skin::image (e, "monitor");
    entry->hasMonitor = entry->monitor.isValid();
    if (entry->hasMonitor)
    {
        entry->monitorX = skin::integer (e, "monitorX");
        entry->monitorY = skin::integer (e, "monitorY");
        entry->graphGrid = skin::rectangle (e, "graphGridRect");
        entry->graphGridLineColour = skin::colour (e, "graphGridLineColor");
        entry->graphLineColour = skin::colour (e, "graphLineColor");
        entry->graphLineThickness = (float) skin::real (e, "graphLineThickness");
        // Only the text "true", in any letter case, sets centring on zero; any other value or a
        // missing attribute leaves it false.
        entry->graphCentreYZero = e.getStringAttribute ("graphCenterYZero").equalsIgnoreCase ("true");
    }
    return entry;
}

// Makes up to maxButtonCount hidden tabs and stops at the first button the control manager cannot
// create. Tab i sits at the start position plus i steps, so spacing (60, 0) puts tabs at x offsets
// 0, 60 and 120.
void EffectEditorContent::createPageSelectors()
{
    if (services.controls == nullptr || ! services.controls->tabSpec.valid)
        return;

    const auto& spec = services.controls->tabSpec;
    for (int i = 0; i < spec.maxButtonCount; ++i)
    {
        auto tab = services.controls->createToggleButton ("Page " + juce::String (i + 1));
        if (tab == nullptr)
            break;

        tab->setTopLeftPosition (spec.tabPositionX + i * spec.tabSpacingX, spec.tabPositionY + i * spec.tabSpacingY);
        tab->addChangeListener (this);
        addChildComponent (*tab);
        tabs.add (std::move (tab));
    }
}

//==============================================================================
std::uint16_t EffectEditorContent::getCurrentEffectId() const
{
    // A page owned by another block (nonzero blockId) names that block; otherwise the shown block
    // is the current one.
    const auto* page = getCurrentPage();
    return page != nullptr && page->blockId != 0 ? page->blockId : currentBlock;
}

const PageLayout* EffectEditorContent::getCurrentPage() const
{
    // The page comes from the current variant's page list by pageIndex, or is null while no
    // variant is chosen.
    return currentVariant != nullptr ? currentVariant->pages[pageIndex] : nullptr;
}

QAVToggleButton* EffectEditorContent::getTab (int position) const
{
    return tabs.getButton (position);
}

int EffectEditorContent::getTabPageIndex (int position) const
{
    return tabs.getPageIndex (position);
}

int EffectEditorContent::countVisibleTabs() const
{
    return tabs.countVisible();
}

int EffectEditorContent::findPageTab (const juce::String& name) const
{
    return tabs.findVisible (name);
}

void EffectEditorContent::closeLargeListAndRefresh()
{
    // The type drop-down's choice window lives outside the page widgets, so clearPage would not
    // close it.
    if (typeDropDown != nullptr)
        typeDropDown->closeChoiceWindow();
    clearPage();
}

//==============================================================================
void EffectEditorContent::setupPages()
{
    // The block's X/Y side picks which stored value of the type parameter is read. That value's
    // text, together with the unit's version, filters the variant's pages.
    const int side = blockSide (currentBlock);

    juce::String typeText;
    const int typeParam = typeParamIdForBlock (currentBlock);
    ParamValueEntry value;
    if (typeParam >= 0 && services.effects != nullptr &&
        services.effects->getParamValue (currentBlock, typeParam, side, value))
        typeText = value.text;

    juce::String variantName;
    if (services.effects != nullptr)
        services.effects->currentVariantName (currentBlock, side, variantName);
    // The page variant comes from the block and the variant name the effect model reports for that
    // side. Without a layout manager there is none, and no tab is shown.
    currentVariant =
        services.layouts != nullptr ? services.layouts->pageLayoutFor (currentBlock, variantName) : nullptr;

    const int major = (int) unitVersion.major, minor = (int) unitVersion.minor;
    // The count and the collected names and indices both come from the same version and type
    // filter, so tabs.show gets matching lists.
    const int n = currentVariant != nullptr ? currentVariant->countPagesForVersion (major, minor, typeText) : 0;

    juce::StringArray names;
    juce::Array<std::uint16_t> indices;
    if (currentVariant != nullptr)
        currentVariant->collectPagesForVersion (major, minor, typeText, names, indices);

    tabs.show (n, names, indices);

    // A page index left over from a block with more pages falls back to the first. For example,
    // index 4 with only 3 pages becomes 0.
    if (pageIndex >= n)
        pageIndex = 0;

    // The page index doubles as the tab position here; where the firmware filters pages out the two differ.
    if (! tabs.isEmpty())
        selectPageTab (pageIndex);
}

void EffectEditorContent::selectPageTab (int position)
{
    // When the position has no tab to tick, the page index stays as it was.
    if (! tabs.tick (position))
        return;

    // The tab's page index replaces the current one. The old index is saved as previousPageIndex
    // only on a real change, and the repaint redraws the page background.
    const int index = tabs.getPageIndex (position);
    if (index != pageIndex)
    {
        previousPageIndex = pageIndex;
        pageIndex = index;
        repaint();
    }
}

// Ticks the tab, then either switches to the block that owns the page or rebuilds the page and
// brings its values in.
void EffectEditorContent::onPageTabClicked (int position)
{
    selectPageTab (position);

    const auto* page = getCurrentPage();
    const std::uint16_t own = page != nullptr ? page->blockId : 0;
    if (own != 0 && own != currentBlock)
    {
        // The page belongs to another block: show that block on the same page.
        const int index = pageIndex;
        // showEffect may change pageIndex, so the index saved before it is written back
        // afterwards, and the page background is turned on. No page is built here.
        showEffect (own, false);
        pageIndex = index;
        pageBackground = true;
        return;
    }

    // The widgets are built first, then filled from the values already known. The graph index is
    // queried, and last the page's values are asked of the unit.
    buildPage();
    refreshPageValues();
    queryGraphIndex();
    requestPageValues (false);
}

bool EffectEditorContent::showPage (int position)
{
    // Returns false while a dialog is open or no tab is visible; otherwise it opens the page at
    // the tab position.
    const int visible = countVisibleTabs();
    if (isDialogVisible() || visible < 1)
        return false;

    // Positions wrap around. With 4 visible tabs, position 4 becomes 0 and -1 becomes 3.
    if (position >= visible)
        position = 0;
    else if (position < 0)
        position = visible - 1;

    // The visible count can only be relied on while it is within the number of tabs made, so a
    // position past them is refused.
    if (position >= tabs.size())
        return false;

    onPageTabClicked (position);
    return true;
}

//==============================================================================
void EffectEditorContent::updateHeader (std::uint16_t blockId)
{
    // A block counts as shown only when its id is nonzero and the unit has it. Otherwise every
    // header widget is emptied or hidden.
    const bool exists = blockId != 0 && isBlockIdAvailable (blockId);

    if (blockName != nullptr)
        blockName->setText (exists ? nameForCode (blockNames, blockId) : juce::String(), juce::dontSendNotification);

    if (blockIcon != nullptr)
    {
        const auto* set = exists && services.images != nullptr ? services.images->findImageSet (blockId) : nullptr;
        if (set != nullptr)
            blockIcon->setImage (set->icon);
        // The icon is hidden when the block has no image set, so it never shows a previous block's
        // picture.
        blockIcon->setVisible (exists && set != nullptr);
    }

    if (xyToggle != nullptr)
        xyToggle->setVisible (exists && blockSupportsXY (blockId, unitVersion.modelByte));

    if (typeDropDown != nullptr)
    {
        // Without a type parameter the drop-down is hidden and points at no parameter, so nothing
        // it reports can change a block's type.
        const int typeParam = exists ? typeParamIdForBlock (blockId) : -1;
        typeDropDown->setVisible (typeParam >= 0);
        typeDropDown->blockId = blockId;
        typeDropDown->paramId = typeParam >= 0 ? (std::uint16_t) typeParam : QAVEffectParam::noParamId;
    }

    // The global block has no library entries, so its library drop-down stays hidden.
    if (auto* libraryDropDown = library.getDropDown())
        libraryDropDown->setVisible (exists && blockId != globalBlockId);
}

void EffectEditorContent::updateTypeAndXY()
{
    // Without the block's stored state, neither the switch nor the type drop-down changes.
    auto* state = services.effects != nullptr ? services.effects->findEffectState (currentBlock) : nullptr;
    if (state == nullptr)
        return;

    if (xyToggle != nullptr && xyToggle->getToggle() != nullptr)
    {
        int side = 0;
        const bool known = services.presets != nullptr && services.presets->getBlockXYSelection (currentBlock, side);
        // The switch is on for side 1, and also when the unit's X/Y selection is not known.
        xyToggle->getToggle()->setToggleState (! known || side == 1);
    }

    const int typeParam = typeParamIdForBlock (currentBlock);
    if (typeDropDown == nullptr || typeParam < 0)
        return;

    juce::StringArray numbers, labels;
    juce::Array<std::uint16_t> values;
    juce::Array<std::uint8_t> italics;
    // The type choices are refilled for the shown block and the first item selected. The stored
    // value of the current side then picks the actual item.
    if (fillValueChoices (currentBlock, (std::uint16_t) typeParam, numbers, labels, values, italics))
        typeDropDown->setItems (numbers, labels, values, italics, 0);

    ParamValueEntry value;
    if (state->getParamValue (typeParam, blockSide (currentBlock), value))
        applyValueToWidget (*typeDropDown, value);
}

//==============================================================================
void EffectEditorContent::buildPage()
{
    // Every build starts from an empty page. Even a block without a page or skin geometry ends
    // with a new focus order, which drops the highlight.
    clearPage();

    const auto* page = getCurrentPage();
    const auto* geometry =
        page != nullptr && services.layouts != nullptr ? services.layouts->findSkinLayout (page->layoutIndex) : nullptr;
    if (page == nullptr || geometry == nullptr)
    {
        updateFocusOrder();
        return;
    }

    // Three page kinds are handled apart. The controllers' Sequencer page opens a dialog, its
    // Modifiers page builds labels, and the global block's Preset and Global pages build the
    // footswitch grid in mode 0 or 1.
    if (currentBlock == controllersBlockId && page->name == "Sequencer")
    {
        openSequencer();
    }
    else if (currentBlock == controllersBlockId && page->name == "Modifiers")
    {
        buildModifiersPage (*geometry);
    }
    else if (currentBlock == globalBlockId && (page->name == "Preset" || page->name == "Global"))
    {
        buildFootswitchGrid (page->name == "Preset" ? 0 : 1);
    }
    else
    {
        // The variant's shared controls are built without geometry, the page's groups with it, and
        // the mixer group last with its own layout. updateFocusOrder walks the widgets in this
        // order, which also sets the tab order.
        buildPageControls (nullptr, page, currentVariant->controls, false);
        buildPageControls (geometry, page, page->ownControls, false);
        buildPageControls (geometry, page, page->parameterControls, false);
        buildPageControls (geometry, page, page->mixerControls, true);

        // The monitor graph exists only for skin layouts that have a monitor image, placed at the
        // monitor position and scaled with the panel.
        if (geometry->hasMonitor)
        {
            graph =
                std::make_unique<QAVGraphComponent> (geometry->monitor, geometry->graphGrid, geometry->graphLineColour,
                                                     geometry->graphLineThickness, geometry->graphCentreYZero);
            graph->setTopLeftPosition (geometry->monitorX, geometry->monitorY);
            graph->scaleFactor = scaleFactor;
            graph->applyScale (false);
            addAndMakeVisible (*graph);
        }

        showFootswitchTexts (*page);
    }

    updateFocusOrder();
}

void EffectEditorContent::showFootswitchTexts (const PageLayout& page)
{
    // The footswitch texts are chosen by block type and page name: MIDI blocks on pages whose name
    // contains "MIDI", the two relay blocks on pages containing "Relay", and the global block on
    // the page named exactly "Function". Any other page hides both.
    const int type = effectTypeForBlock (currentBlock);
    int title = -1, instructions = -1;
    if (type == effectTypeMidi && page.name.contains ("MIDI"))
        title = FOOTSWITCH_MIDI_TITLE, instructions = FOOTSWITCH_MIDI_INSTRUCTIONS;
    else if ((type == effectTypeRelay1 || type == effectTypeRelay2) && page.name.contains ("Relay"))
        title = FOOTSWITCH_RELAY_TITLE, instructions = FOOTSWITCH_RELAY_INSTRUCTIONS;
    else if (type == effectTypeGlobal && page.name == "Function")
        title = FOOTSWITCH_FUNCTIONS_TITLE, instructions = FOOTSWITCH_FUNCTIONS_INSTRUCTIONS;

    // Gives an empty text for id -1 or when there is no text store.
    const auto textOf = [this] (int id)
    {
        juce::String text;
        if (id >= 0 && services.texts != nullptr)
            services.texts->getText (id, text);
        return text;
    };

    const bool shown = title >= 0;
    if (footswitchTitle != nullptr)
    {
        footswitchTitle->setText (textOf (title), juce::dontSendNotification);
        footswitchTitle->setVisible (shown);
    }
    if (footswitchInfo != nullptr)
    {
        footswitchInfo->setText (textOf (instructions), false);
        footswitchInfo->setVisible (shown);
    }
}

void EffectEditorContent::buildFootswitchGrid (int mode)
{
    // The grid's title and instructions are the preset ones when the mode equals presetMode, and
    // the global ones otherwise.
    const bool preset = mode == FootswitchGrid::presetMode;
    juce::String title, instructions;
    if (services.texts != nullptr)
    {
        services.texts->getText (preset ? FOOTSWITCH_PRESET_GRID_TITLE : FOOTSWITCH_GLOBAL_GRID_TITLE, title);
        services.texts->getText (preset ? FOOTSWITCH_PRESET_GRID_INSTRUCTIONS : FOOTSWITCH_GLOBAL_GRID_INSTRUCTIONS,
                                 instructions);
    }

    // The grid gets the presets and texts services, is scaled like the panel, and is shown before
    // any assignment has arrived.
    footswitchGrid = std::make_unique<Zr4FootswitchGrid> (services.skin, services.images, services.controls, mode,
                                                          FootswitchGrid::Services{ services.presets, services.texts });
    footswitchGrid->setTexts (title, instructions);
    footswitchGrid->scaleFactor = scaleFactor;
    footswitchGrid->applyScale (false);
    addAndMakeVisible (*footswitchGrid);

    // The grid shows nothing until the unit's assignments have been read.
    if (services.presets != nullptr)
        services.presets->getFootswitchGrid();
}

bool EffectEditorContent::isControlShown (const EditorControl& control, std::uint16_t blockId, int side) const
{
    // A control outside the unit's version gate is hidden whatever else holds; a control not tied
    // to another parameter is shown.
    if (! control.gates.admits ((int) unitVersion.major, (int) unitVersion.minor))
        return false;

    if (! control.controlled)
        return true;

    // A controlling value not known yet shows the control.
    const auto* state = services.effects != nullptr ? services.effects->findEffectState (blockId) : nullptr;
    ParamValueEntry value;
    if (state == nullptr || ! state->getParamValue (control.controllingParamId, side, value))
        return true;

    // Without texts, the controlling parameter's raw value must be one of the listed values.
    if (control.controllingTexts.isEmpty())
        return control.controllingValues.contains (value.value);

    // With texts, the control shows when any trimmed text is empty or appears, in any letter case,
    // in the value's text. For example, " Digital " matches "Digital Stereo".
    for (const auto& text : control.controllingTexts)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || value.text.containsIgnoreCase (trimmed))
            return true;
    }
    return false;
}

void EffectEditorContent::buildPageControls (const SkinLayoutEntry* geometry, const PageLayout* page,
                                             const juce::OwnedArray<EditorControl>& controls, bool mixer)
{
    // Controls of a page owned by another block are built for that block and its X/Y side.
    const std::uint16_t blockId = page != nullptr && page->blockId != 0 ? page->blockId : currentBlock;
    const int side = blockSide (blockId);

    for (const auto* control : controls)
    {
        if (control == nullptr || ! isControlShown (*control, blockId, side))
            continue;

        // Controls the builder cannot make are skipped without a trace on the page.
        auto widget = createParamControl (blockId, control, geometry, mixer);
        if (widget == nullptr)
            continue;

        // The raw pointer is kept because ownership moves into pageWidgets on the next line.
        auto* raw = widget.get();
        addPageWidget (std::move (widget), control);

        // Only the routing page needs these fixups: some switches drop their background, and a
        // loop graphic is fitted between the cells each time one is added.
        if (blockId == layoutPageBlockId)
        {
            if (auto* toggle = dynamic_cast<QAVToggleButton*> (raw))
                if (isUnfilledRoutingSwitch (raw->paramId))
                    toggle->fillBackground = false;

            if (dynamic_cast<FxLoopGraphic*> (raw) != nullptr)
                placeLoopGraphic();
        }
    }
}

// Each widget is heard, scaled, shown and stored. pageWidgets and pageControls grow together, so
// the control at index i describes the widget at index i; modifier labels have a null control.
void EffectEditorContent::addPageWidget (std::unique_ptr<QAVEffectParam> widget, const EditorControl* control)
{
    widget->addChangeListener (this);
    if (auto* resizable = dynamic_cast<QAVResizableComponent*> (widget.get()))
    {
        resizable->scaleFactor = scaleFactor;
        resizable->applyScale (false);
    }
    if (auto* component = componentOf (widget.get()))
        addAndMakeVisible (*component);

    pageWidgets.push_back (std::move (widget));
    pageControls.push_back ({ control });
}

// Builds one read-only label per modifier slot without a layout from the page description. Without
// the effect model or layout manager the page stays empty.
void EffectEditorContent::buildModifiersPage (const SkinLayoutEntry& geometry)
{
    if (services.effects == nullptr || services.layouts == nullptr)
        return;

    for (int id = firstModifierId; id < firstModifierId + numModifierSlots; ++id)
    {
        // Slots go down in columns of eight. The twelfth slot (offset 11) is in column 1, row 3,
        // at parametersX + spacingX and parametersY + 3 × spacingY.
        const int k = (id - firstModifierId) % 8;
        const int column = (id - firstModifierId) / 8;

        EditorControl control;
        control.controlType = EditorControl::labelReadOnly;
        control.hasParam = true;
        control.paramId = (std::uint16_t) id;
        services.effects->modifierSummary (id, *services.layouts, control.name);
        control.hasExactPosition = true;
        control.exactX = geometry.parametersX + column * geometry.parametersSpacingX;
        control.exactY = geometry.parametersY + k * geometry.parametersSpacingY;

        auto widget = createParamControl (controllersBlockId, &control, &geometry, false);
        auto* label = dynamic_cast<QAVLabelComponent*> (widget.get());
        // A created widget that is not a label is dropped.
        if (label == nullptr)
            continue;

        label->setText (control.name, juce::dontSendNotification);
        label->setJustificationType (juce::Justification (33));
        const auto* slot = services.effects->findModifierById (id);
        // A slot with a nonzero source controller is in use and gets the skin's modifier colours
        // and a click. Unused slots keep the builder's default look.
        if (slot != nullptr && slot->sourceController() != 0)
        {
            // A modifier in use: coloured, and a click opens it.
            label->setStateColours (modifierNormalText, modifierNormalBackground, modifierSelectedText,
                                    modifierSelectedBackground, modifierOverText, modifierOverBackground);
            label->applyStateColours();
            label->clickable = true;
        }
        addPageWidget (std::move (widget), nullptr);
    }
}

void EffectEditorContent::placeLoopGraphic()
{
    // If several loop graphics were built, the last one in the page is the one placed.
    FxLoopGraphic* loop = nullptr;
    for (auto& widget : pageWidgets)
        if (auto* candidate = dynamic_cast<FxLoopGraphic*> (widget.get()))
            loop = candidate;

    // The three item ids are looked up once, on the first call.
    static const auto firstCellItem = (std::uint16_t) paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT1");
    static const auto lastCellItem = (std::uint16_t) paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT8");
    static const auto splitItem = (std::uint16_t) paramIdOf (effectTypeLayoutPage, "LAYOUT_NUMPREFX");
    auto* first = componentOf (findPageWidget (firstCellItem));
    auto* last = componentOf (findPageWidget (lastCellItem));
    auto* split = componentOf (findPageWidget (splitItem));
    // Nothing is placed until the loop, the first and last cells and the split item are all on the
    // page. This is why each loop graphic added calls this method again.
    if (loop == nullptr || first == nullptr || last == nullptr || split == nullptr)
        return;

    const auto boundsOf = [] (juce::Component* c)
    {
        auto* resizable = dynamic_cast<QAVResizableComponent*> (c);
        // Design bounds are unscaled, because the panel's transform does the scaling. Current
        // bounds are used only for widgets that have none.
        return resizable != nullptr && ! resizable->designBounds.isEmpty() ? resizable->designBounds : c->getBounds();
    };
    const auto b1 = boundsOf (first), b8 = boundsOf (last), b0 = boundsOf (split);
    if (b1.isEmpty() || b8.isEmpty() || b0.isEmpty())
        return;

    // The loop spans from the first cell's right edge to the split item's left edge, and from half
    // a cell above the first cell to half a cell below the last. For example, cell 1 at y 100 with
    // height 20 and cell 8 ending at 300 give y 90 and height 220.
    const int half = b1.getHeight() / 2;
    const juce::Rectangle<int> area (b1.getRight(), b1.getY() - half, b0.getX() - b1.getRight(),
                                     2 * half - b1.getY() + b8.getBottom());
    loop->setBounds (area);
    loop->designBounds = area;
    // The lines run half a cell in from the top and bottom, which in the example above is from y
    // 100 to y 300.
    loop->lineRectangle = loop->getLocalBounds().withTrimmedTop (half).withTrimmedBottom (half);
    loop->scaleFactor = scaleFactor;
    loop->applyScale (false);
    // The rows of the pre/post table, "0 Pre / 8 Post" to "8 Pre / 0 Post": from no cell before the loop to all.
    loop->setPositionCount (numGridCells + 1);
}

// Text edits end and choice windows close before the widgets go. The highlight is reset so it
// never names a widget that was removed.
void EffectEditorContent::clearPage()
{
    for (auto& widget : pageWidgets)
    {
        widget->endTextEdit();
        if (auto* dropDown = dynamic_cast<DropDownLargeList*> (widget.get()))
            dropDown->closeChoiceWindow();
        if (widget.get() == highlighted)
            highlighted = nullptr;
        if (auto* component = componentOf (widget.get()))
            removeChildComponent (component);
    }
    pageWidgets.clear();
    pageControls.clear();

    // The graph, the footswitch grid and the footswitch texts belong to the page as well. The
    // refresh list is emptied with the widgets it referred to.
    if (graph != nullptr)
        removeChildComponent (graph.get());
    graph.reset();
    if (footswitchGrid != nullptr)
        removeChildComponent (footswitchGrid.get());
    footswitchGrid.reset();

    if (footswitchTitle != nullptr)
        footswitchTitle->setVisible (false);
    if (footswitchInfo != nullptr)
        footswitchInfo->setVisible (false);

    pageRefreshList.clear();
    repaint();
}

void EffectEditorContent::setRoutingPictureVisible (bool noBlock)
{
    // The routing picture shows only when the skin allows it and no block is shown.
    const bool shown = routingPictureAllowed && noBlock;
    for (auto* part :
         { static_cast<juce::Component*> (routingBorder.get()), static_cast<juce::Component*> (routingTitle.get()),
           static_cast<juce::Component*> (routingGraphic.get()) })
        if (part != nullptr)
            part->setVisible (shown);
}

// Returns the first page widget for the parameter, or null when the page has none.
QAVEffectParam* EffectEditorContent::findPageWidget (std::uint16_t paramId) const
{
    for (auto& widget : pageWidgets)
        if (widget->paramId == paramId)
            return widget.get();
    return nullptr;
}

//==============================================================================
QAVEffectParam* EffectEditorContent::findEditingWidget() const
{
    // At most the first widget in build order that is being edited is returned.
    for (auto& widget : pageWidgets)
        if (widget->isTextEditing())
            return widget.get();
    return nullptr;
}

void EffectEditorContent::highlightWidget (QAVEffectParam* widget)
{
    // While a widget is being edited it keeps the highlight, whatever widget was asked for.
    if (auto* editing = findEditingWidget())
        widget = editing;

    if (widget == highlighted)
        return;

    highlighted = widget;
    takeKeyboardFocus();
    repaint();
}

void EffectEditorContent::takeKeyboardFocus()
{
    // The editing widget keeps the keys, and a visible preset list keeps them too.
    if (findEditingWidget() != nullptr)
        return;

    if (auto* siblings = findSiblings())
        if (siblings->getPresetList() != nullptr && siblings->getPresetList()->isVisible())
            return;

    // Another panel with the keys keeps them: a page built after an arrow key in the grid must not make the
    // next arrow turn a knob.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused != this && ! isParentOf (focused))
        return;

    // The highlighted widget takes the keys (its arrows step it); the panel takes them only without one.
    auto* target = componentOf (highlighted);
    if (target == nullptr || ! target->getWantsKeyboardFocus())
        target = this;

    // Focus is taken only when the target is on screen.
    if (target->isShowing())
        target->grabKeyboardFocus();
}

void EffectEditorContent::updateFocusOrder()
{
    // Page widgets get focus orders 1 to n in build order. The X/Y switch, type drop-down and
    // library drop-down follow, then the tabs. Missing header widgets take no number, so with 5
    // widgets and all three header widgets the tabs start at 9.
    int order = 1;
    for (auto& widget : pageWidgets)
        if (auto* component = componentOf (widget.get()))
            component->setExplicitFocusOrder (order++);

    for (auto* component :
         { static_cast<juce::Component*> (xyToggle.get()), static_cast<juce::Component*> (typeDropDown.get()),
           static_cast<juce::Component*> (library.getDropDown()) })
        if (component != nullptr)
            component->setExplicitFocusOrder (order++);

    for (auto* tab : tabs.getButtons())
        tab->setExplicitFocusOrder (order++);

    // The first control a user operates: labels, pictures and meters take no keyboard focus.
    QAVEffectParam* wanted = findEditingWidget();
    // With no edit in progress, the first page widget that wants the keys becomes the highlight,
    // or none if no widget does.
    if (wanted == nullptr)
        for (auto& widget : pageWidgets)
            if (auto* component = componentOf (widget.get());
                component != nullptr && component->getWantsKeyboardFocus())
            {
                wanted = widget.get();
                break;
            }

    if (wanted != highlighted)
    {
        highlighted = wanted;
        takeKeyboardFocus();
        repaint();
    }
}

bool EffectEditorContent::isHighlightFrameShown() const
{
    // The frame shows only while a highlighted widget exists and the keys are in the editor or one
    // of its children.
    return componentOf (highlighted) != nullptr && hasKeyboardFocus (true);
}

// The frame follows the keys in and out of the editor.
void EffectEditorContent::focusGained (FocusChangeType)
{
    repaint();
}

void EffectEditorContent::focusLost (FocusChangeType)
{
    repaint();
}

void EffectEditorContent::focusOfChildComponentChanged (FocusChangeType)
{
    repaint();
}

//==============================================================================
void EffectEditorContent::paint (juce::Graphics& g)
{
    // Layers are painted in order: the panel background stretched over the panel, the page
    // background at its skin offset when enabled, the highlight frame, and the file-drop overlay
    // on top.
    if (background.isValid())
        displayImages.draw (g, background, getLocalBounds().toFloat());

    if (pageBackground)
        if (const auto* page = getCurrentPage())
            if (const auto* geometry =
                    services.layouts != nullptr ? services.layouts->findSkinLayout (page->layoutIndex) : nullptr)
                if (geometry->background.isValid())
                    displayImages.drawAt (g, geometry->background, geometry->backgroundX, geometry->backgroundY);

    if (isHighlightFrameShown())
        drawHighlightFrame (g, componentOf (highlighted));

    fileDrop.paint (g);
}

void EffectEditorContent::applyScale (bool apply)
{
    // The panel's own scale is applied first; the loop then passes the same factor to every header
    // widget, tab and page widget, skipping those that are null or cannot be resized.
    applyScaleTo (*this, apply);

    // The panel's transform scales every child; each child only records its own design bounds.
    std::vector<QAVResizableComponent*> children{ blockIcon.get(),       xyToggle.get(), typeDropDown.get(),
                                                  library.getDropDown(), graph.get(),    footswitchGrid.get() };
    for (auto* tab : tabs.getButtons())
        children.push_back (tab);
    for (auto& widget : pageWidgets)
        children.push_back (dynamic_cast<QAVResizableComponent*> (widget.get()));

    for (auto* child : children)
        if (child != nullptr)
        {
            child->scaleFactor = scaleFactor;
            child->applyScale (false);
        }
}

//==============================================================================
ContentPort* EffectEditorContent::findContent() const
{
    // Null while the editor is outside a ContentPort, as in tests. Callers then skip bubbles and
    // treat dialogs as closed.
    return findParentComponentOfClass<ContentPort>();
}

EditorSiblings* EffectEditorContent::findSiblings() const
{
    return findParentComponentOfClass<EditorSiblings>();
}

GridUnitContent* EffectEditorContent::getGrid() const
{
    auto* siblings = findSiblings();
    return siblings != nullptr ? siblings->getGrid() : nullptr;
}

bool EffectEditorContent::isDialogVisible() const
{
    auto* content = findContent();
    return content != nullptr && content->isDialogVisible();
}

// Side 0 is used when there is no preset manager or the block's X/Y selection is unknown;
// otherwise the reported side is used.
int EffectEditorContent::blockSide (std::uint16_t blockId) const
{
    int side = 0;
    if (services.presets == nullptr || ! services.presets->getBlockXYSelection (blockId, side))
        return 0;
    return side;
}
} // namespace zr4
