/*
 * Reads the skin's "BankManagerList" element into the fields of BankManagerSkin: placement,
 * background pictures, cell fonts, sizes and colours, and three text lines. readOptionalColour
 * lets the skin override a default colour only where it names one, and readLine fills the
 * skin-owned part of a TextLine. Nothing is read unless the element is found.
 */
#include "library/BankManagerSkin.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
namespace
{
// The colour is written only when the attribute is given, so the default set in the header
// survives a skin that leaves it out.
void readOptionalColour (const juce::XmlElement& e, juce::StringRef attribute, juce::Colour& colour)
{
    if (skin::isGiven (e, attribute))
        colour = skin::colour (e, attribute);
}

// Fills only the skin's part of the line and leaves text and shown to the panel. The size is read
// before the font because the font is built at that size.
void readLine (const SkinManager* skin, const juce::XmlElement& e, const char* boundsAttribute,
               const char* fontAttribute, const char* sizeAttribute, const char* colourAttribute,
               BankManagerSkin::TextLine& line)
{
    line.bounds = skin::rectangle (e, boundsAttribute);
    line.fontSize = (float) skin::real (e, sizeAttribute);
    line.font = skin::font (skin, e.getStringAttribute (fontAttribute), line.fontSize);
    line.colour = skin::colour (e, colourAttribute);
}
} // namespace

void BankManagerSkin::read (const SkinManager* skin)
{
    // Without a skin, or without the element, read() returns here: element stays null and every
    // field keeps its header default, including searchStatus.
    element = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "BankManagerList") : nullptr;
    if (element == nullptr)
        return;

    const auto& e = *element;
    positionX = skin::integer (e, "positionX");
    positionY = skin::integer (e, "positionY");
    dialogBounds = skin::rectangle (e, "dlgBounds");

    backgroundCabs = skin::image (e, "backgroundCabs");
    backgroundPresets = skin::image (e, "backgroundPresets");
    // The panel's width and height come from the cabs picture when it loaded, otherwise from the
    // presets picture.
    const auto& sized = backgroundCabs.isValid() ? backgroundCabs : backgroundPresets;
    width = sized.getWidth();
    height = sized.getHeight();
    changedMark = skin::image (e, "imageRedDot");

    numbersFontSize = (float) skin::real (e, "numbersFontSize");
    namesFontSize = (float) skin::real (e, "namesFontSize");
    // The number font is built at numbersFontSize and the four name fonts at namesFontSize, so
    // both sizes must already be read at this point.
    numberFont = skin::font (skin, e.getStringAttribute ("fontNumber"), numbersFontSize);
    nameFont = skin::font (skin, e.getStringAttribute ("fontPresetName"), namesFontSize);
    boldFont = skin::font (skin, e.getStringAttribute ("fontBold"), namesFontSize);
    italicFont = skin::font (skin, e.getStringAttribute ("fontItalic"), namesFontSize);
    italicBoldFont = skin::font (skin, e.getStringAttribute ("fontItalicBold"), namesFontSize);

    cellHeight = skin::integer (e, "cellHeight");
    cellWidth = skin::integer (e, "cellWidth");
    columnSpacer = skin::integer (e, "columnWidthSpacer");
    viewportRect = skin::rectangle (e, "viewportRect");

    readOptionalColour (e, "mouseOverColor", mouseOverColour);
    readOptionalColour (e, "selectionColor", selectionColour);
    readOptionalColour (e, "overlappingColor", overlappingColour);
    readOptionalColour (e, "numbersColor", numbersColour);
    readOptionalColour (e, "nameSearchMatchColor", searchMatchColour);
    // A dark skin needs light names and marks that stay apart on a dark well; without these the black names
    // and the pure red and green numbers of a light skin stay.
    readOptionalColour (e, "namesColor", nameColour);
    readOptionalColour (e, "numbersChangedColor", changedNumberColour);
    readOptionalColour (e, "numbersWrittenColor", writtenNumberColour);

    // Unlike the cell colours, the two line colours are read unconditionally through skin::colour
    // and are not guarded by readOptionalColour.
    readLine (skin, e, "titleBarBounds", "titleFont", "titleFontSize", "titleFontColor", title);
    readLine (skin, e, "statusBarBounds", "statusFont", "statusFontSize", "statusFontColor", status);

    browserXOffset = skin::integer (e, "browserXOffset");
    browserYOffset = skin::integer (e, "browserYOffset");

    // The search status line is read from a Widget child named "searchStatus" rather than from the
    // element's own attributes. Without that widget the line keeps its defaults.
    if (const auto* widget = skin::findWidget (element, "searchStatus"))
        readLine (skin, *widget, "textBounds", "font", "fontSize", "fontColor", searchStatus);
}
} // namespace zr4
