/*
 * Checks the built-in skin that BuiltInSkin::load puts into a SkinManager against what the skin
 * readers ask of it. Each helper function builds Reads rows for one panel or group of panels,
 * partly from shared attribute sets, and shippedReads joins them into one table.
 * HoldsEveryAttributeItsReadersAsk walks that table: it resolves each section path with
 * skin::findChild and each widget with skin::findWidget, then tests the attributes. The other
 * tests check the root element, the archive entries and typefaces named by values, the fallback
 * image, the absence of .ttf entries, and the glyphs of the symbol face.
 */
#include "skin/BuiltInSkin.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
// What the skin readers ask of the shipped description: a section, optionally one of its Widget elements, and
// the attributes read there. Readers of later panels add their rows.
struct Reads
{
    const char* section; // a path of nested elements, separated by "/"
    const char* widget;  // empty: the section's own attributes
    // Every name here must be present on the element. Order does not matter, and a name listed
    // twice is simply checked twice.
    std::vector<const char*> attributes;
};

// Builds ten rows for one unit picture section: one for the section itself, one for the screen
// widget, and one each for btn1 to btn8 with the same three LED attributes. The section name is a
// parameter so that both unit sections can share this helper.
std::vector<Reads> unitPictureReads (const char* section)
{
    // The empty widget string marks the row for the section element itself.
    std::vector<Reads> reads{ { section, "", { "background", "ledScene", "ledY", "ledEnable" } },
                              { section, "screen", { "image", "positionX", "positionY" } } };
    // The names are string literals, so the pointers stored in each row stay valid after this
    // function returns.
    static const char* const buttons[] = { "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8" };
    for (auto* b : buttons)
        reads.push_back ({ section, b, { "ledScene", "ledY", "ledEnable" } });
    return reads;
}

// The attribute sets the skin widget factories read.
const std::vector<const char*> labelSet{ "font",
                                         "fontColor",
                                         "fontSize",
                                         "backgroundColor",
                                         "positionX",
                                         "positionY",
                                         "width",
                                         "height",
                                         "textJustify",
                                         "text",
                                         "minHorzScale",
                                         "normalTextColor",
                                         "selectedTextColor",
                                         "mouseOverTextColor",
                                         "normalBgColor",
                                         "selectedBgColor",
                                         "mouseOverBgColor",
                                         "useAlpha",
                                         "alpha" };

// Returns the 34 attribute names a painted button reads; secondaryFont adds labelFontSecondary,
// making 35. Only the numbered pagination buttons pass true.
std::vector<const char*> paintedButtonSet (bool secondaryFont)
{
    std::vector<const char*> set{ "toolTip",
                                  "positionX",
                                  "positionY",
                                  "width",
                                  "height",
                                  "toggleMode",
                                  "buttonCornerSize",
                                  "borderThickness",
                                  "borderNormalColor",
                                  "borderOverColor",
                                  "borderDownColor",
                                  "fillNormalGradient",
                                  "fillDownGradient",
                                  "fillOverGradient",
                                  "fillNormalColor1",
                                  "fillNormalColor2",
                                  "fillOverColor1",
                                  "fillOverColor2",
                                  "fillDownColor1",
                                  "fillDownColor2",
                                  "labelNormalColor",
                                  "labelOverColor",
                                  "labelDownColor",
                                  "labelText",
                                  "labelFont",
                                  "labelJustify",
                                  "labelFontSize",
                                  "useOpacity",
                                  "opacityNormal",
                                  "opacityDown",
                                  "useAlpha",
                                  "alphaEnabled",
                                  "alphaDisabled",
                                  "useFocusRect" };
    // The extra name is appended last, so callers passing false get the base list unchanged.
    if (secondaryFont)
        set.push_back ("labelFontSecondary");
    return set;
}

// Builds rows for the GenericControls section, one per widget type, each with that type's full
// attribute list.
std::vector<Reads> genericControlReads()
{
    // Every row in this helper uses this one section, so its name is written once.
    const char* const section = "GenericControls";
    std::vector<Reads> reads{
        { section,
          "DropDownMenu",
          { "buttonModifier",
            "buttonModifierOn",
            "buttonModifierOver",
            "buttonAdd",
            "buttonAddOn",
            "buttonAddOver",
            "buttonUp",
            "buttonUpOver",
            "buttonUpOn",
            "buttonDown",
            "buttonDownOver",
            "buttonDownOn",
            "fieldBackgroundSmall",
            "fieldBackground",
            "fieldBackgroundLarge",
            "fieldBackgroundHuge",
            "labelFont",
            "labelFontColor",
            "labelFontSize",
            "labelAboveTextJustify",
            "labelBelowTextJustify",
            "labelLeftTextJustify",
            "fieldFont",
            "fieldFontItalic",
            "fieldFontColor",
            "fieldFontSize",
            "fieldTextJustify",
            "offsetXBtnsFromField",
            "yOffsetField",
            "yOffsetLabel" } },
        { section,
          "pushButton",
          { "imageOn", "imageOff", "imageModifierOn", "imageModifierOff", "controlWidth", "controlHeight",
            "positionBtnX", "positionBtnY", "positionModX", "positionModY", "labelFont", "labelFontSize",
            "labelFontColor", "labelTextRect", "labelTextJustify" } },
        { section,
          "tab",
          { "imageUp", "imageDown", "controlWidth", "controlHeight", "imageRect", "labelFont", "labelFontSize",
            "labelTextRect", "labelTextJustify", "labelFontColor", "labelFontColorOver", "labelFontColorDown",
            "labelFontColorActive", "maxButtonCount", "tabPositionX", "tabPositionY", "tabSpacingX", "tabSpacingY" } },
        { section,
          "slider",
          { "orientation",
            "knob",
            "background",
            "fieldBackground",
            "backgroundModifierOn",
            "backgroundModifier",
            "positionBackgroundX",
            "positionBackgroundY",
            "knobX",
            "knobY",
            "knobMinPosition",
            "knobMaxPosition",
            "controlWidth",
            "controlHeight",
            "controlWidthNoUnits",
            "controlHeightNoUnits",
            "labelTextRect",
            "labelFont",
            "labelFontColor",
            "labelFontSize",
            "labelTextJustify",
            "fieldPositionX",
            "fieldPositionY",
            "fieldWidth",
            "fieldHeight",
            "fieldTextRect",
            "fieldFont",
            "fieldFontColor",
            "fieldFontColorOver",
            "fieldFontSize",
            "fieldTextJustify" } },
        { section,
          "knob",
          { "controlWidth",     "controlHeight",   "background",         "backgroundRect",       "knobBase",
            "knobBaseRect",     "knobTop",         "knobTopRect",        "backgroundModifierOn", "backgroundModifier",
            "knobTopModifier",  "modifierRect",    "globalMixImageUp",   "globalMixImageDown",   "globalMixImageOver",
            "globalMixRect",    "fieldBackground", "fieldPositionX",     "fieldPositionY",       "fieldWidth",
            "fieldHeight",      "labelFont",       "labelFontColor",     "labelFontSize",        "labelTextJustify",
            "labelTextRect",    "fieldFont",       "fieldFontColor",     "fieldFontColorOver",   "fieldFontSize",
            "fieldTextJustify", "fieldTextRect",   "fieldMinHorzScaling" } },
        { section, "meter", { "vertical",       "direction",      "controlWidth",     "controlHeight",
                              "imageOn",        "imageOff",       "imageWidth",       "imageHeight",
                              "imagePositionX", "imagePositionY", "labelTextRect",    "labelFont",
                              "labelFontColor", "labelFontSize",  "labelTextJustify", "fieldBackground",
                              "fieldPositionX", "fieldPositionY", "fieldTextRect",    "fieldFont",
                              "fieldFontColor", "fieldFontSize",  "fieldTextJustify", "unitTextRect",
                              "unitFont",       "unitFontColor",  "unitFontSize" } },
        { section,
          "label",
          { "positionX", "positionY", "width", "height", "labelFont", "labelFontColor", "labelFontSize",
            "labelTextJustify", "minHorzScale", "background", "backgroundBounds", "backgroundColor", "groupLinesColor",
            "groupLinesPointUp", "groupLinesWidth" } },
        { section,
          "sequencer_slider",
          { "sliderBtn", "background", "positionBackgroundX", "positionBackgroundY", "knobX", "knobY",
            "knobMinPosition", "knobMaxPosition", "controlWidth", "controlHeight", "labelTextRect", "labelFont",
            "labelFontColor", "labelFontSize", "labelTextJustify" } },
        { section,
          "sequencer_readout",
          { "background", "fieldTextRect", "fieldFont", "fieldFontColor", "fieldFontSize", "fieldTextJustify" } },
        { section,
          "xyToggle",
          { "imageOn", "imageOff", "controlWidth", "controlHeight", "positionBtnX", "positionBtnY", "labelFont",
            "labelFontSize", "labelFontColor", "labelTextRectOff", "labelTextJustifyOff", "labelOff", "labelTextRectOn",
            "labelTextJustifyOn", "labelOn" } },
        { section, "verticalDivider", { "image", "borderWidth", "borderColor" } },
    };
    // The four toggle variants read an identical list of 32 attributes, so the list is written
    // once and pushed for each name.
    for (const auto* toggle : { "toggle", "relayToggle", "configToggle", "toggleSingleLine" })
        reads.push_back (
            { section, toggle, { "imageOn",          "imageOff",           "imageModifierOn",    "imageModifierOff",
                                 "controlWidth",     "controlHeight",      "imageRect",          "positionModX",
                                 "positionModY",     "fillColor",          "labelFont",          "labelFontSize",
                                 "labelFontColor",   "labelFontColorOver", "labelFontColorDown", "labelFontColorActive",
                                 "labelTextRect1",   "labelTextJustify1",  "labelTextRect2",     "labelTextJustify2",
                                 "onLabelRect",      "onLabelJustify",     "onLabelFont",        "onLabelFontSize",
                                 "onLabelFontColor", "onLabelText",        "offLabelRect",       "offLabelJustify",
                                 "offLabelFont",     "offLabelFontSize",   "offLabelFontColor",  "offLabelText" } });
    return reads;
}

// Mixes two sections. XYToggleControl is read at top level, while PaginationWidget is reached
// through VyrChangeDlg by a two-step path.
std::vector<Reads> xyToggleAndPaginationReads()
{
    std::vector<Reads> reads{
        { "XYToggleControl", "", { "controlWidth", "controlHeight" } },
        { "XYToggleControl",
          "XYToggle",
          { "ctrlBounds", "positionBtnX", "positionBtnY", "imageOn", "imageOff", "labelFont", "labelFontColor",
            "labelFontSize", "labelTextRect", "labelTextJustify", "text", "labelFontColorOn", "labelFontColorOff",
            "labelFontColorOver", "labelFontColorDown" } },
        { "XYToggleControl", "XYToggleArrow", labelSet },
        { "VyrChangeDlg/PaginationWidget",
          "",
          { "backgroundColor", "bounds", "pixelBufferBtnBounds", "pixelBufferDivider", "pixelBufferBtnNext",
            "pixelBufferBtnLast", "backgroundImage", "backgroundPositionX", "backgroundPositionY", "backgroundWidth",
            "backgroundHeight", "justification" } },
        { "VyrChangeDlg/PaginationWidget", "searchHeader", labelSet },
    };
    // Six divider labels, each read with the common label set.
    for (const auto* divider :
         { "labelDivider1", "labelDivider2", "labelDivider3", "labelDivider4", "labelDivider5", "labelDivider6" })
        reads.push_back ({ "VyrChangeDlg/PaginationWidget", divider, labelSet });
    // The four navigation buttons take the base painted button set.
    for (const auto* button : { "btnFirst", "btnPrev", "btnNext", "btnLast" })
        reads.push_back ({ "VyrChangeDlg/PaginationWidget", button, paintedButtonSet (false) });
    // The five numbered page buttons also need labelFontSecondary, hence paintedButtonSet (true).
    for (const auto* button : { "btn1", "btn2", "btn3", "btn4", "btn5" })
        reads.push_back ({ "VyrChangeDlg/PaginationWidget", button, paintedButtonSet (true) });
    return reads;
}

// What every reader of a cell list (preset manager, chooser, browser pane) asks for its cells.
std::vector<const char*> cellListSet()
{
    // Returns the 15 names shared by every cell list reader; each caller joins its own names
    // around them.
    return { "numbersFontSize", "namesFontSize",  "fontNumber",     "fontPresetName",   "fontBold",
             "fontItalic",      "fontItalicBold", "cellHeight",     "cellWidth",        "columnWidthSpacer",
             "viewportRect",    "mouseOverColor", "selectionColor", "overlappingColor", "numbersColor" };
}

// Concatenates three name lists in the order a, b, c. The first is taken by value so that it can
// be extended and returned. Passing {} for it, as browserReads does, yields just b followed by c.
// For example, lists of 6, 15 and 14 names give 35.
std::vector<const char*> joined (std::vector<const char*> a, const std::vector<const char*>& b,
                                 const std::vector<const char*>& c)
{
    a.insert (a.end(), b.begin(), b.end());
    a.insert (a.end(), c.begin(), c.end());
    return a;
}

// The 13 names of an image button: images for four states, each in an off and an on form, then the
// tooltip and the four rectangle values.
std::vector<const char*> drawableButtonSet()
{
    return { "upImage",         "overImage", "downImage", "disabledImage", "upImageOn", "overImageOn", "downImageOn",
             "disabledImageOn", "toolTip",   "positionX", "positionY",     "width",     "height" };
}

// Builds rows for the BankManagerList section, plus one for the top-level QL-MenuBarSkin section
// that the preset manager also reads.
std::vector<Reads> presetManagerReads()
{
    const char* const section = "BankManagerList";
    // The section row joins 6 placement and image names, the 15 cell list names and 14 title,
    // status and offset names, 35 in all.
    std::vector<Reads> reads{
        { section, "",
          joined ({ "positionX", "positionY", "dlgBounds", "backgroundCabs", "backgroundPresets", "imageRedDot" },
                  cellListSet(),
                  { "nameSearchMatchColor", "namesColor", "numbersChangedColor", "numbersWrittenColor",
                    "titleBarBounds", "titleFont", "titleFontSize", "titleFontColor", "statusBarBounds", "statusFont",
                    "statusFontSize", "statusFontColor", "browserXOffset", "browserYOffset" }) },
        { section,
          "searchField",
          { "background", "overlay", "overlayBounds", "font", "fontColor", "textRect", "fontSize", "width", "height",
            "positionX", "positionY", "textJustify", "minHorzScaling", "toolTip" } },
        { section, "searchStatus", { "textBounds", "font", "fontSize", "fontColor" } },
        { section,
          "windowSplitter",
          { "windowBounds", "width", "height", "centerStripeWidth", "centerDotWidth", "centerDotHeight", "vertical",
            "defaultPosition", "clrBackground", "clrCenterStripe", "clrCenterDot" } },
        { section, "menuBar", { "bounds" } },
        { "QL-MenuBarSkin",
          "",
          { "font", "fontSize", "topLevelTextColorSelected", "topLevelTextColor", "itemHighlightedColor", "positionX",
            "positionY", "width", "height" } },
        { section, "preset_autoAudition", paintedButtonSet (false) },
    };
    // Five image buttons share the drawable set.
    for (const auto* button : { "searchClear", "closeSmallX", "SaveBtn", "CloseBtn", "preset_btnHelp" })
        reads.push_back ({ section, button, drawableButtonSet() });
    return reads;
}

// Builds rows for three sections read together: the VyrChangeDlg panel, VyrChangeDetailsComponent
// and CabEasySetupDialog.
std::vector<Reads> exchangeReads()
{
    // The ten names a text editor reads; the details description later extends a copy of this
    // list.
    const std::vector<const char*> editorSet{
        "bounds",          "colorBackground",   "colorText",      "colorHighlight", "colorHighlightText",
        "colorBoxOutline", "colorFocusOutline", "colorBoxShadow", "font",           "fontSize"
    };
    const char* const panel = "VyrChangeDlg";
    std::vector<Reads> reads{
        { panel,
          "",
          { "backgroudBounds", "backgroundVyrChange", "logoVyrChange", "logoPositionX", "logoPositionY", "logoWidth",
            "logoHeight" } },
        { panel, "labelSearchText", { "defaultTextColor", "fontColor", "defaultText" } },
        { panel, "searchHeader", { "image", "positionX", "positionY", "width", "height" } },
        { panel, "saveBubble", { "font", "fontSize", "fontColor", "backgroundColor", "bubblePopTime" } },
        { panel, "scrollbarBackground", { "bounds", "color" } },
        { panel, "detailsComponent", { "bounds" } },
        { panel,
          "windowSplitter",
          { "windowBounds", "width", "height", "centerStripeWidth", "centerDotWidth", "centerDotHeight", "vertical",
            "defaultPosition", "clrBackground", "clrCenterStripe", "clrCenterDot" } },
    };
    // Twelve image widgets of the panel, backgrounds and tabs among them, are read as drawable
    // buttons.
    for (const auto* name :
         { "closeSmallX", "helpSearch", "searchBackground", "searchFieldsBackground", "searchSetupsBackground",
           "tabPreset", "tabPresetBack", "tabCab", "tabCabBack", "iconPresets", "iconCabs", "filterBackground" })
        reads.push_back ({ panel, name, drawableButtonSet() });
    // Each of these 24 labels is read with the common label set. labelSearchText also has a row of
    // its own above, so it must carry both lists.
    for (const auto* name : { "labelSearchText",
                              "labelClearSearchText",
                              "labelSearchFields",
                              "labelSearchSetups",
                              "labelTabPresets",
                              "labelTabCabs",
                              "labelTabNumPresets",
                              "labelTabNumCabs",
                              "labelTabOverlayPreset",
                              "labelTabOverlayCab",
                              "labelFilterResults",
                              "labelResultsPerPage",
                              "labelFilterText",
                              "labelClearFilterText",
                              "labelColumnHeaderId",
                              "labelColumnHeaderName",
                              "labelColumnHeaderGenre",
                              "labelColumnHeaderArtist",
                              "labelColumnHeaderFW",
                              "labelColumnHeaderDate",
                              "labelColumnHeaderAuthor",
                              "labelColumnHeaderTimbrix",
                              "labelColumnHeaderDownloads",
                              "labelTableListBoxHeaderOverlay" })
        reads.push_back ({ panel, name, labelSet });
    // Both edit fields read the ten editor names.
    for (const auto* name : { "editSearchTerms", "editFilterTerms" })
        reads.push_back ({ panel, name, editorSet });
    for (const auto* name : { "btnSearch", "btnResultsPerPage" })
        reads.push_back ({ panel, name, paintedButtonSet (false) });
    // Both tables read the same five names.
    for (const auto* name : { "tableListBoxPresets", "tableListBoxCabs" })
        reads.push_back (
            { panel,
              name,
              { "bounds", "scrollbarThickness", "scrollbarStepSizeX", "scrollbarStepSizeY", "backgroundColor" } });

    // The details component is a top-level section of its own, not one nested under VyrChangeDlg.
    const char* const details = "VyrChangeDetailsComponent";
    for (const auto* name :
         { "btnPreviousPreset", "btnNextPreset", "btnAuditionTo", "btnAudition", "btnSaveToDisk", "btnSaveToDevice" })
        reads.push_back ({ details, name, paintedButtonSet (false) });
    for (const auto* name : { "labelSelectedItemIndex", "labelAuditionTo", "labelName", "labelAuthor", "labelArtist",
                              "labelSong", "labelInstrument" })
        reads.push_back ({ details, name, labelSet });
    // descriptionSet is a copy, so adding scrollbarThickness leaves editorSet at ten names.
    auto descriptionSet = editorSet;
    descriptionSet.push_back ("scrollbarThickness");
    reads.push_back ({ details, "descriptionText", descriptionSet });
    // The auto audition checkbox reads eleven checkbox names, the same list the browser and
    // prompts checkboxes use.
    reads.push_back ({ details,
                       "autoAuditionCheckbox",
                       { "positionX", "positionY", "width", "height", "text", "font", "fontSize", "fontColor",
                         "focusedOutlineColor", "buttonColor", "disabledOpacity" } });
    // Three plain rectangles; only the bottom one also reads a corner size and an outline
    // thickness.
    reads.push_back ({ details, "detailsDividerRect", { "bounds", "color" } });
    reads.push_back ({ details, "detailsTopRect", { "bounds", "color" } });
    reads.push_back ({ details, "detailsBottomRect", { "bounds", "cornerSize", "outlineThickness", "color" } });

    // CabEasySetupDialog rows: its own frame attributes, 28 labels, six painted buttons and one
    // image toggle.
    const char* const setup = "CabEasySetupDialog";
    reads.push_back ({ setup, "", { "backgroudBounds", "dlgBounds", "backgroundColor", "dlgColor" } });
    // Swatches and arrows are read as labels too, with the same set.
    for (const auto* name :
         { "labelTitle",       "labelDescription1",   "labelDescription2", "labelReview",         "labelPreset",
           "labelPresetValue", "labelHeaderLocation", "labelHeaderCab",    "labelHeaderChangeTo", "swatchHeaderTop",
           "swatchHeaderBtm",  "swatchFooter",        "swatchCab1L",       "swatchCab1R",         "swatchCab2L",
           "swatchCab2R",      "labelCab1L",          "labelCab1R",        "labelCab2L",          "labelCab2R",
           "labelCab1LValue",  "labelCab1RValue",     "labelCab2LValue",   "labelCab2RValue",     "arrowScratchpad1",
           "arrowScratchpad2", "arrowScratchpad3",    "arrowScratchpad4" })
        reads.push_back ({ setup, name, labelSet });
    for (const auto* name :
         { "btnScratchpad1", "btnScratchpad2", "btnScratchpad3", "btnScratchpad4", "btnCancel", "btnOK" })
        reads.push_back ({ setup, name, paintedButtonSet (false) });
    // checkDontShow reads the same 15 names as the XYToggle widget.
    reads.push_back ({ setup,
                       "checkDontShow",
                       { "ctrlBounds", "positionBtnX", "positionBtnY", "imageOn", "imageOff", "labelFont",
                         "labelFontColor", "labelFontSize", "labelTextRect", "labelTextJustify", "text",
                         "labelFontColorOn", "labelFontColorOff", "labelFontColorOver", "labelFontColorDown" } });
    return reads;
}

// Builds rows for the PresetList section: a section row built around the cell list set as in the
// preset manager, a search field, a pushpin, four image buttons and three size buttons.
std::vector<Reads> presetListReads()
{
    const char* const section = "PresetList";
    std::vector<Reads> reads{
        { section, "",
          joined ({ "positionX", "positionY", "changeToBackground", "changeToDlgBounds", "saveToBackground",
                    "saveToDlgBounds", "saveToStatusBarBounds" },
                  cellListSet(), { "namesColor", "titleBarBounds", "titleFont", "titleFontSize", "titleFontColor" }) },
        { section,
          "searchField",
          { "background", "overlay", "overlayBounds", "font", "fontColor", "textRect", "fontSize", "width", "height",
            "positionX", "positionY", "textJustify", "minHorzScaling", "toolTip" } },
        { section, "pushpin", { "positionX", "positionY", "imageOn", "imageOff" } },
    };
    // Four image buttons with the drawable set.
    for (const auto* button : { "searchClear", "Close", "SaveBtn", "CancelBtn" })
        reads.push_back ({ section, button, drawableButtonSet() });
    // Three size buttons with the base painted set.
    for (const auto* button : { "btnLarge", "btnMedium", "btnSmall" })
        reads.push_back ({ section, button, paintedButtonSet (false) });
    return reads;
}

// Builds rows for the ControlUnitSkin section, grouped by the kind of widget each name is read as.
std::vector<Reads> controlUnitReads()
{
    const char* const section = "ControlUnitSkin";
    // Holds the same 13 names as drawableButtonSet.
    const std::vector<const char*> drawableSet{ "upImage",   "overImage",   "downImage",   "disabledImage",
                                                "upImageOn", "overImageOn", "downImageOn", "disabledImageOn",
                                                "toolTip",   "positionX",   "positionY",   "width",
                                                "height" };
    const std::vector<const char*> ledSet{ "imageOn", "imageOff", "positionX", "positionY", "toolTip" };
    // Holds the same 14 names that the search field rows read elsewhere.
    const std::vector<const char*> readoutSet{ "background", "overlay",     "overlayBounds",  "font",   "fontColor",
                                               "textRect",   "fontSize",    "width",          "height", "positionX",
                                               "positionY",  "textJustify", "minHorzScaling", "toolTip" };

    // Section-level background and list colour, plus three widgets with lists of their own.
    std::vector<Reads> reads{
        { section, "", { "background", "listColor" } },
        { section, "cpuMeter", { "imageOn", "imageOff", "text", "positionX", "positionY", "toolTip" } },
        { section,
          "snapshotBubble",
          { "font", "fontSize", "fontBold", "fontColor", "backgroundColor", "bubblePopTime" } },
        { section, "fileDropTarget", { "color" } },
    };
    for (const auto* name :
         { "logoButton", "tunerButton", "tempoButton", "tempoDropDown", "importButton", "presetButton",
           "presetUpButton", "presetDownButton", "saveButton", "snapshotButton", "exportButton" })
        reads.push_back ({ section, name, drawableSet });
    // Sixteen scene buttons, eight plain names and eight with the -MarkII suffix, all read as
    // drawable buttons.
    for (const auto* name :
         { "sceneButton1", "sceneButton2", "sceneButton3", "sceneButton4", "sceneButton5", "sceneButton6",
           "sceneButton7", "sceneButton8", "sceneButton1-MarkII", "sceneButton2-MarkII", "sceneButton3-MarkII",
           "sceneButton4-MarkII", "sceneButton5-MarkII", "sceneButton6-MarkII", "sceneButton7-MarkII",
           "sceneButton8-MarkII" })
        reads.push_back ({ section, name, drawableSet });
    // LEDs read only their on and off images, position and tooltip.
    for (const auto* name : { "midiInLed", "midiOutLed", "tempoLed", "editLed" })
        reads.push_back ({ section, name, ledSet });
    // Six readouts read the same names as a search field.
    for (const auto* name : { "tempoField", "cpuField", "presetNumber", "presetName", "sceneLabel", "editLabel" })
        reads.push_back ({ section, name, readoutSet });
    for (const auto* name : { "presetSource", "presetAmps", "sceneArrow" })
        reads.push_back ({ section, name, labelSet });
    return reads;
}

// Builds rows for BrowserList and BrowserDialog.
std::vector<Reads> browserReads()
{
    // The list row passes {} as the first part of joined, so it reads 15 + 3 = 18 names.
    std::vector<Reads> reads{
        { "BrowserList", "backgroundFill", { "color" } },
        { "BrowserList", "searchBackground", { "color", "height" } },
        { "BrowserList", "searchClear", drawableButtonSet() },
        { "BrowserList",
          "searchField",
          { "background", "overlay", "overlayBounds", "font", "fontColor", "textRect", "fontSize", "width", "height",
            "positionX", "positionY", "textJustify", "minHorzScaling", "toolTip" } },
        { "BrowserList", "list", joined ({}, cellListSet(), { "nameSearchMatchColor", "namesColor", "imageLike" }) },
        { "BrowserDialog", "", { "backgroudBounds", "dlgBounds", "backgroundColor", "dlgColor" } },
        { "BrowserDialog",
          "progressBar",
          { "foregroundColor", "backgroundColor", "positionX", "positionY", "width", "height" } },
    };
    // Titles, swatches and the progress label are read as labels.
    for (const auto* name : { "labelTitle", "labelDescription", "labelDirectory", "swatchProgress", "progressLabel" })
        reads.push_back ({ "BrowserDialog", name, labelSet });
    for (const auto* name : { "btnBrowse", "btnCancel", "btnClose" })
        reads.push_back ({ "BrowserDialog", name, paintedButtonSet (false) });
    // Two checkboxes with the eleven checkbox names.
    for (const auto* name : { "checkRecursive", "checkBankFiles" })
        reads.push_back ({ "BrowserDialog",
                           name,
                           { "positionX", "positionY", "width", "height", "text", "font", "fontSize", "fontColor",
                             "focusedOutlineColor", "buttonColor", "disabledOpacity" } });
    return reads;
}

// Builds rows for the preferences dialog and its four page sections, first deriving extended sets
// from the shared ones.
std::vector<Reads> preferencesReads()
{
    // Labels on the pages also read a string attribute, which makes 20 names.
    std::vector<const char*> labelWithString = labelSet;
    labelWithString.push_back ("string");
    // Image buttons that also draw a label read the 13 drawable names plus seven label names, 20
    // in all.
    std::vector<const char*> drawableWithLabel = drawableButtonSet();
    for (const auto* attribute : { "labelTextRect", "labelTextJustify", "labelFont", "labelFontSize", "labelFontColor",
                                   "labelFontColorOver", "labelFontColorDown" })
        drawableWithLabel.push_back (attribute);

    // The dialog section is read for its frame, title, description and category layout and
    // colours; each of the four page sections is read only for its name attribute.
    std::vector<Reads> reads{
        { "PreferencesDialog",
          "",
          { "background",
            "positionX",
            "positionY",
            "dlgBounds",
            "categoryBounds",
            "userControlBounds",
            "titleBarBounds",
            "titleFont",
            "titleFontSize",
            "titleFontColor",
            "titleString",
            "mainDescriptionFont",
            "mainDescriptionFontSize",
            "mainDescriptionString",
            "mainDescriptionPosition",
            "categoryFont",
            "categoryFontSize",
            "categoryTextJustify",
            "categoryHeight",
            "categoryTagSpacing",
            "categoryNormalTextColor",
            "categoryNormalBgColor",
            "categorySelectedTextColor",
            "categorySelectedBgColor",
            "categoryMouseOverTextColor",
            "categoryMouseOverBgColor" } },
        { "PreferencesDialog", "Close", drawableButtonSet() },
        { "PreferencesGeneral", "", { "name" } },
        { "PreferencesWorkspace", "", { "name" } },
        { "PreferencesCache", "", { "name" } },
        { "PreferencesPrompts", "", { "name" } },
        { "PreferencesCache",
          "snapshotBubble",
          { "font", "fontSize", "fontBold", "fontColor", "backgroundColor", "bubblePopTime" } },
    };

    // Ten General page labels, including the channel value label.
    for (const auto* name : { "Ports", "MidiInLabel", "MidiOutLabel", "PortsNotes", "midiSettings", "midiChannel",
                              "midiChannelValue", "midiNotes", "Controls", "KnobNotes" })
        reads.push_back ({ "PreferencesGeneral", name, labelWithString });
    // The four General page buttons that show a label.
    for (const auto* name : { "MidiIn", "MidiOut", "KnobControl", "MouseWheel" })
        reads.push_back ({ "PreferencesGeneral", name, drawableWithLabel });
    // The two check buttons read plain drawable names without a label.
    for (const auto* name : { "MidiInCheck", "MidiOutCheck" })
        reads.push_back ({ "PreferencesGeneral", name, drawableButtonSet() });
    // refresh copies drawableWithLabel and adds string, for 21 names. It is reused for the two
    // cache refresh buttons below.
    auto refresh = drawableWithLabel;
    refresh.push_back ("string");
    reads.push_back ({ "PreferencesGeneral", "RefreshBtn", refresh });

    for (const auto* name : { "snapshotsLabel", "blockLibLabel", "templatesLabel", "blockLibNotes", "templatesNotes" })
        reads.push_back ({ "PreferencesWorkspace", name, labelWithString });
    for (const auto* name : { "snapshotsBrowse", "blockLibBrowse", "templatesBrowse" })
        reads.push_back ({ "PreferencesWorkspace", name, drawableButtonSet() });
    // The three edit boxes read the ten text editor names.
    for (const auto* name : { "snapshotEditBox", "blockLibEditBox", "templatesEditBox" })
        reads.push_back ({ "PreferencesWorkspace",
                           name,
                           { "bounds", "colorBackground", "colorText", "colorHighlight", "colorHighlightText",
                             "colorBoxOutline", "colorFocusOutline", "colorBoxShadow", "font", "fontSize" } });

    // Cache page labels carry the string attribute as well.
    for (const auto* name : { "presetNamesLabel", "presetNamesNotes", "blockDefsLabel", "blockDefsNotes" })
        reads.push_back ({ "PreferencesCache", name, labelWithString });
    for (const auto* name : { "presetNamesRefreshBtn", "blockDefsRefreshBtn" })
        reads.push_back ({ "PreferencesCache", name, refresh });

    // The prompts page has one notes label and six checkboxes that read the eleven checkbox names.
    reads.push_back ({ "PreferencesPrompts", "generalNotes", labelWithString });
    for (const auto* name : { "checkPromptQLLoad", "checkPromptQLWaitTime", "checkShowTooltips",
                              "checkSearchNumberAndName", "checkCheckForUpdate", "checkAutoPauseOnResync" })
        reads.push_back ({ "PreferencesPrompts",
                           name,
                           { "positionX", "positionY", "width", "height", "text", "font", "fontSize", "fontColor",
                             "focusedOutlineColor", "buttonColor", "disabledOpacity" } });
    return reads;
}

// The footswitch grid (its block styles are checked with the panel), the tuner and the paused overlay.
std::vector<Reads> footswitchTunerAndPauseReads()
{
    // The same ten text editor names as elsewhere, used here for the grid's info box.
    const std::vector<const char*> textEditorSet{
        "bounds",          "colorBackground",   "colorText",      "colorHighlight", "colorHighlightText",
        "colorBoxOutline", "colorFocusOutline", "colorBoxShadow", "font",           "fontSize"
    };
    // FootswitchGrid/Grid and FootswitchGrid/DipSwitchProperty read attributes of the nested
    // elements themselves, so their widget strings are empty.
    std::vector<Reads> reads{
        { "FootswitchGrid", "", { "dlgBounds", "dlgColor" } },
        { "FootswitchGrid/Grid",
          "",
          { "controlSpacingX",
            "controlSpacingY",
            "blockWidth",
            "blockHeight",
            "blockOffsetX",
            "blockOffsetY",
            "blockLabelWidth",
            "blockLabelHeight",
            "blockLabelOffsetX",
            "blockLabelOffsetY",
            "blockLabelFont",
            "blockLabelFontSize",
            "blockLabelFontColor",
            "blockLabelJustify",
            "globalLabelWidth",
            "globalLabelHeight",
            "globalLabelOffsetX",
            "globalLabelOffsetY",
            "globalLabelFont",
            "globalLabelFontSize",
            "globalLabelFontColor",
            "globalLabelJustify",
            "globalBtnOffsetX",
            "globalBtnOffsetY",
            "globalBtn",
            "globalBtnDown",
            "globalBtnOver",
            "presetModeSwitchOffsetX",
            "presetModeSwitchOffsetY",
            "globalModeSwitchOffsetX",
            "globalModeSwitchOffsetY" } },
        { "FootswitchGrid", "title", labelSet },
        { "FootswitchGrid", "info", textEditorSet },
        { "FootswitchGrid/DipSwitchProperty",
          "",
          { "imageOn", "imageOff", "controlWidth", "controlHeight", "positionBtnX", "positionBtnY", "labelFont",
            "labelFontSize", "labelFontColor", "labelTextRectOff", "labelTextJustifyOff", "labelTextRectOn",
            "labelTextJustifyOn", "labelOff", "labelOn" } },
        { "TunerDialog",
          "",
          { "background",
            "positionX",
            "positionY",
            "dlgBounds",
            "titleBarBounds",
            "titleFont",
            "titleFontSize",
            "titleFontColor",
            "titleString",
            "noteBoxBounds",
            "noteBoxFont",
            "noteBoxFontSize",
            "noteBoxFontColor",
            "stringBoxBounds",
            "stringBoxFont",
            "stringBoxFontSize",
            "stringBoxFontColor",
            "centerBoxBounds",
            "centerBoxColor",
            "xSpacingBetweenCents",
            "centY",
            "centWidth",
            "centHeight",
            "centColor",
            "flatMarkerTopLeft",
            "flatMarkerBtmLeft",
            "flatMarkerTopRight",
            "flatMarkerBtmRight",
            "flatColor",
            "sharpMarkerTopLeft",
            "sharpMarkerBtmLeft",
            "sharpMarkerTopRight",
            "sharpMarkerBtmRight",
            "sharpColor" } },
        { "TunerDialog", "Close", drawableButtonSet() },
        { "PauseCommunicationMode",
          "",
          { "backgroudBounds", "dlgBounds", "backgroundColor", "dlgColor", "textFont", "textFontColor" } },
    };
    return reads;
}

// Assembles the full table: both unit picture sections, three single-row sections, then each
// helper's rows in a fixed order. The order decides which row fails first, since a missing section
// or widget ends the walk.
std::vector<Reads> shippedReads()
{
    // MiniZr4 and MiniZr4-MarkII give ten rows each.
    auto reads = unitPictureReads ("MiniZr4");
    for (auto& r : unitPictureReads ("MiniZr4-MarkII"))
        reads.push_back (r);

    // SliderSwitchLabel, Zr4ConfigurationImage and FxLoopGraphic are read only at section level.
    reads.push_back (
        { "SliderSwitchLabel",
          "",
          { "controlWidth", "controlHeight", "labelFont", "labelFontSize", "labelFontColor", "label1Justify",
            "label1Rect", "label1String", "label2Justify", "label2Rect", "label2String", "lineColor", "linePixelWidth",
            "lineTopLength", "lineHeight", "line1OffsetX", "line1OffsetY", "line2OffsetX", "line2OffsetY" } });
    reads.push_back ({ "Zr4ConfigurationImage",
                       "",
                       { "controlWidth", "controlHeight", "xOffsetFirstBlock", "ySubtractor", "ySeparator",
                         "blockWidth", "blockHeight", "connectionWidth", "connectionHeight", "blockColor",
                         "fxLoopColor", "linkColor", "blockFont", "blockFontColor" } });
    reads.push_back ({ "FxLoopGraphic", "", { "lineColor" } });
    // Each helper's rows are copied onto the end of the table.
    for (auto& r : genericControlReads())
        reads.push_back (r);
    for (auto& r : xyToggleAndPaginationReads())
        reads.push_back (r);
    for (auto& r : presetManagerReads())
        reads.push_back (r);
    for (auto& r : presetListReads())
        reads.push_back (r);
    for (auto& r : exchangeReads())
        reads.push_back (r);
    for (auto& r : controlUnitReads())
        reads.push_back (r);
    for (auto& r : footswitchTunerAndPauseReads())
        reads.push_back (r);
    for (auto& r : preferencesReads())
        reads.push_back (r);
    for (auto& r : browserReads())
        reads.push_back (r);
    return reads;
}

// Loads the built-in skin into a fresh SkinManager before each test.
class ShippedSkin : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp skips the test body, so no test runs against a manager whose load
    // failed.
    void SetUp() override { ASSERT_TRUE (BuiltInSkin::load (skin).wasOk()); }

    SkinManager skin;
};

// The root must be a SKIN element with the fixed engine version and resource name, and with a
// non-empty name, version and author.
TEST_F (ShippedSkin, LoadsWithItsRootAttributes)
{
    const auto* root = skin.getSkinRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "SKIN");
    EXPECT_EQ (root->getStringAttribute ("skinEngineVersion"), "2.0");
    EXPECT_EQ (root->getStringAttribute ("skin"), "resources.zip");
    for (const auto* attribute : { "name", "version", "author" })
        EXPECT_TRUE (root->getStringAttribute (attribute).isNotEmpty()) << attribute;
}

TEST_F (ShippedSkin, HoldsEveryAttributeItsReadersAsk)
{
    // Rows are checked one by one, and the trace tags any failure with the section and widget
    // names.
    for (const auto& r : shippedReads())
    {
        SCOPED_TRACE (juce::String (r.section) + " " + r.widget);
        // A section path names nested elements: "VyrChangeDlg/PaginationWidget".
        const juce::XmlElement* section = skin.getSkinRoot();
        // fromTokens splits on "/" with no quote characters, so "VyrChangeDlg/PaginationWidget"
        // gives two steps. Each step is looked up in the element found by the step before it.
        for (const auto& step : juce::StringArray::fromTokens (r.section, "/", {}))
            section = skin::findChild (section, step);
        // ASSERT ends the whole test, not just this row, when a section is missing. Missing
        // attributes below are EXPECTs, so all of them are reported.
        ASSERT_NE (section, nullptr);
        // An empty widget name means the section's own attributes are checked.
        const auto* element = juce::String (r.widget).isEmpty() ? section : skin::findWidget (section, r.widget);
        ASSERT_NE (element, nullptr);

        for (const auto* attribute : r.attributes)
            EXPECT_TRUE (element->hasAttribute (attribute)) << attribute;
    }
}

// Every image and typeface the description names is a member, so the fallback image never stands in for one.
TEST_F (ShippedSkin, NamesOnlyMembersItCarries)
{
    // The archive is opened apart from the loaded skin so that entries can be looked up by name.
    auto archive = BuiltInSkin::openArchive();
    // A depth-first walk with an explicit stack, starting at the root, so that every element of
    // the description is reached.
    std::vector<const juce::XmlElement*> pending{ skin.getSkinRoot() };
    int checked = 0;

    while (! pending.empty())
    {
        const auto* e = pending.back();
        pending.pop_back();
        // Children are pushed before the element's own attributes are checked. The order does not
        // matter, since every element gets the same checks.
        for (auto* child : e->getChildIterator())
            pending.push_back (child);

        for (int i = 0; i < e->getNumAttributes(); ++i)
        {
            const auto value = e->getAttributeValue (i);
            SCOPED_TRACE (e->getTagName() + " " + e->getAttributeName (i) + "=" + value);
            // Image values are matched by their suffix regardless of case, so a value ending in
            // ".PNG" counts too, and each must be an archive entry.
            if (value.endsWithIgnoreCase (".png"))
            {
                EXPECT_NE (archive->getEntry (value), nullptr);
                ++checked;
            }
            // Typeface values must load through the skin manager, not merely be present in the
            // archive.
            if (value.endsWithIgnoreCase (".stf"))
            {
                EXPECT_NE (skin.getTypeface (value), nullptr);
                ++checked;
            }
        }
    }
    // checked must be positive, so that a description with no image or typeface values cannot pass
    // without checking anything.
    EXPECT_GT (checked, 0);
}

TEST_F (ShippedSkin, CarriesTheFallbackImageAndNoFallbackTypeface)
{
    auto archive = BuiltInSkin::openArchive();
    // The fallback image must be in the archive, while no fallback typeface entry may be.
    EXPECT_NE (archive->getEntry ("missing_image_release.png"), nullptr);
    EXPECT_EQ (archive->getEntry ("_missing_font.stf"), nullptr);
    // The check runs over every entry's filename, whatever its folder.
    for (int i = 0; i < archive->getNumEntries(); ++i)
        EXPECT_FALSE (archive->getEntry (i)->filename.endsWithIgnoreCase (".ttf")) << "would be converted on load";
}

TEST_F (ShippedSkin, SymbolFaceDrawsTheDropDownMark)
{
    auto* symbols = skin.getTypeface ("ui_symbols.stf");
    auto* text = skin.getTypeface ("ui_bold.stf");
    // A null face from either lookup stops the test before any glyph is drawn.
    ASSERT_NE (symbols, nullptr);
    ASSERT_NE (text, nullptr);

    // The symbol face is the bold text face with character 214 replaced by the mark.
    juce::Path mark, textGlyph, letter;
    // 0xd6 is character 214, the character the comment above says the symbol face replaces.
    symbols->getOutlineForGlyph (0xd6, mark);
    text->getOutlineForGlyph (0xd6, textGlyph);
    symbols->getOutlineForGlyph ('A', letter);
    EXPECT_FALSE (mark.isEmpty());
    // Path strings are compared so that any difference in outline shows; an equal string would
    // mean the character was not replaced.
    EXPECT_NE (mark.toString(), textGlyph.toString());
    // A letter outside the replaced character still draws, so the rest of the face is present.
    EXPECT_FALSE (letter.isEmpty());
}
} // namespace
} // namespace zr4
