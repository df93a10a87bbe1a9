/*
 * Fills a DialogFrame from one skin section and draws it. read() takes the background picture with
 * its size, the drawing position, the two rectangles and the title styling. paint() later draws
 * the picture at that position and the title centred in the title bar.
 */
#include "panels/DialogFrame.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
void DialogFrame::read (const SkinManager* skin, const juce::XmlElement& e)
{
    // Without a background, width and height keep their previous values and paint() draws no
    // picture.
    if (skin::isGiven (e, "background"))
    {
        background = skin::image (e, "background");
        width = background.getWidth();
        height = background.getHeight();
    }

    positionX = skin::integer (e, "positionX");
    positionY = skin::integer (e, "positionY");
    if (skin::isGiven (e, "dlgBounds"))
        dlgBounds = skin::rectangle (e, "dlgBounds");
    if (skin::isGiven (e, "titleBarBounds"))
        titleBarBounds = skin::rectangle (e, "titleBarBounds");

    // The size is read before the typeface so the font is built at that size; without a titleFont
    // attribute the previous font stays, and paint() still sets its height to titleFontSize.
    titleFontSize = (float) skin::real (e, "titleFontSize");
    if (const auto typeface = e.getStringAttribute ("titleFont"); typeface.isNotEmpty())
        titleFont = skin::font (skin, typeface, titleFontSize);
    titleColour = skin::colour (e, "titleFontColor");
    titleString = e.getStringAttribute ("titleString");
}

void DialogFrame::paint (juce::Graphics& g, const juce::String& title) const
{
    if (background.isValid())
        g.drawImageAt (background, positionX, positionY);

    if (title.isEmpty())
        return;

    g.setFont (titleFont.withHeight (titleFontSize));
    g.setColour (titleColour);
    g.drawText (title, titleBarBounds, juce::Justification::centred, true);
}
} // namespace zr4
