/*
 * Draws a small picture of the unit: its background, an optional screen and three LEDs per
 * footswitch, each lit or dimmed. loadSkin() reads a model's skin section into pictures and LED
 * positions, and the public setters keep the lit flags in buttons, repainting only the spot of an
 * LED whose flag actually changes. paint() reads the same flags, drawing lit LEDs at litAlpha and
 * dark ones at dimAlpha, and draws nothing of the LEDs while ledsShown is false.
 */
#include "widgets/Zr4MiniControl.h"

#include "link/ProtocolTables.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
Zr4MiniControl::Zr4MiniControl (const SkinManager* skinStore, int x, int y)
    : skin (skinStore)
{
    // Not opaque, so whatever lies behind shows through the transparent parts of the pictures.
    setOpaque (false);
    // loadedModel starts at 0, so this first load is never skipped as already shown.
    loadSkin (modelZr4);
    // Without a skin the background is an empty image and the component gets a 0 x 0 size.
    setBounds (x, y, background.getWidth(), background.getHeight());
    setDesignBounds (getBounds());
}

void Zr4MiniControl::loadSkin (int modelCode)
{
    if (skin == nullptr || skin->getSkinRoot() == nullptr)
        return;

    // Only model 5 and model 10 have a section name; any other code maps to null and returns
    // below.
    const char* sectionName =
        modelCode == modelZr4 ? "MiniZr4" : (modelCode == modelZr4MkII ? "MiniZr4-MarkII" : nullptr);
    const auto* section = sectionName != nullptr ? skin::findChild (skin->getSkinRoot(), sectionName) : nullptr;
    // The section lookup comes first, so a missing section leaves loadedModel and the pictures
    // untouched.
    if (section == nullptr || modelCode == loadedModel)
        return;

    loadedModel = modelCode;

    background = skin::image (*section, "background");
    sceneLed = skin::image (*section, "ledScene");
    yLed = skin::image (*section, "ledY");
    enableLed = skin::image (*section, "ledEnable");

    // Only Widget children are read; other elements of the section are skipped.
    for (auto* widget : section->getChildIterator())
    {
        if (! widget->getTagName().equalsIgnoreCase ("Widget"))
            continue;

        const auto name = widget->getStringAttribute ("name");
        if (name == "screen")
        {
            screen = skin::image (*widget, "image");
            screenPosition = { skin::integer (*widget, "positionX"), skin::integer (*widget, "positionY") };
        }
        else if (name.startsWith ("btn") && name.length() == 4 && name[3] >= '1' && name[3] - '1' < numFootswitches)
        {
            loadButtonLeds (name[3] - '1', *widget);
        }
    }
    repaint();
}

void Zr4MiniControl::loadButtonLeds (int index, const juce::XmlElement& widget)
{
    auto& b = buttons[(size_t) index];
    b.scenePosition = skin::rectangle (widget, "ledScene").getPosition();
    b.yPosition = skin::rectangle (widget, "ledY").getPosition();
    b.enablePosition = skin::rectangle (widget, "ledEnable").getPosition();
}

bool Zr4MiniControl::setActiveButton (int n)
{
    // -1 is allowed so that the loop below, where i == n never holds, darkens every scene LED.
    if (n < -1 || n >= numScenes)
        return false;

    // Scene n's LED is the one of footswitch n.
    static_assert (numScenes <= numFootswitches);
    // Only LEDs whose state flips are repainted, so calling this again with the same n repaints
    // nothing.
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        auto& b = buttons[(size_t) i];
        if (b.sceneLit != (i == n))
        {
            b.sceneLit = i == n;
            repaintLed (sceneLed, b.scenePosition);
        }
    }
    return true;
}

void Zr4MiniControl::setLeds (int index, bool yLit, bool enableLit)
{
    // An index out of range is ignored silently.
    if (! juce::isPositiveAndBelow (index, (int) buttons.size()))
        return;

    auto& b = buttons[(size_t) index];
    if (b.yLit != yLit)
    {
        b.yLit = yLit;
        repaintLed (yLed, b.yPosition);
    }
    if (b.enableLit != enableLit)
    {
        b.enableLit = enableLit;
        repaintLed (enableLed, b.enablePosition);
    }
}

void Zr4MiniControl::clearLedsA()
{
    // Passes each enable state back unchanged, so only Y LEDs can change.
    for (int i = 0; i < (int) buttons.size(); ++i)
        setLeds (i, false, buttons[(size_t) i].enableLit);
}

void Zr4MiniControl::clearLedsB()
{
    // Mirror of clearLedsA: Y states are kept and only enable LEDs go dark.
    for (int i = 0; i < (int) buttons.size(); ++i)
        setLeds (i, buttons[(size_t) i].yLit, false);
}

void Zr4MiniControl::repaintLed (const juce::Image& led, juce::Point<int> position)
{
    // Hidden LEDs are not drawn: nothing of them to repaint.
    if (ledsShown && led.isValid())
        repaint (juce::Rectangle<int> (position.x, position.y, led.getWidth(), led.getHeight()));
}

void Zr4MiniControl::paint (juce::Graphics& g)
{
    // The background is stretched over the design bounds at the origin, so it follows the
    // component's scaling.
    if (background.isValid())
        displayImages.draw (g, background, designBounds.withZeroOrigin().toFloat());

    if (screenShown && screen.isValid())
        displayImages.drawAt (g, screen, screenPosition.x, screenPosition.y);

    if (! ledsShown)
        return;

    // The opacity is set per LED just before its draw, so a dark LED never leaves its faint
    // opacity on the next one.
    auto drawLed = [&] (const juce::Image& image, juce::Point<int> at, bool lit)
    {
        if (! image.isValid())
            return;
        g.setOpacity (lit ? litAlpha : dimAlpha);
        displayImages.drawAt (g, image, at.x, at.y);
    };

    for (const auto& b : buttons)
    {
        drawLed (sceneLed, b.scenePosition, b.sceneLit);
        drawLed (yLed, b.yPosition, b.yLit);
        drawLed (enableLed, b.enablePosition, b.enableLit);
    }
}
} // namespace zr4
