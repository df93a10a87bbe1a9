#pragma once

#include "link/ProtocolTables.h"
#include "skin/DisplayImageCache.h"
#include "widgets/QAVResizableComponent.h"

#include <array>

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    The small picture of the unit beside the block grid: its front panel, an optional screen, and for each of
    its eight footswitches a scene, a Y and an enable LED. The skin has one section per model ("MiniZr4" for
    model 5, "MiniZr4-MarkII" for model 10). The owner decides what each LED shows and sets screenShown,
    ledsShown directly (repainting when a value changes) and the Y and enable LEDs through setLeds(); dark LEDs are
    drawn faintly. An LED that changes repaints its own spot only.

    Thread: message thread. No mouse or keyboard behaviour.
*/
class Zr4MiniControl : public juce::Component, public QAVResizableComponent
{
public:
    struct Button
    {
        bool sceneLit = false, yLit = false, enableLit = false;
        juce::Point<int> scenePosition, yPosition, enablePosition;
    };

    /** Reads the section of model 5; bounds = (x, y) and the background's size. */
    Zr4MiniControl (const SkinManager* skin, int x, int y);

    /** Reads the section of that model (5 or 10); any other model, or a missing section, changes nothing, and so
        does the model already shown. The bounds are left alone. */
    void loadSkin (int modelCode);

    /** -1 darkens every scene LED, a scene (0 to numScenes - 1) lights only that one; false, changing nothing, for any
     * other n. */
    bool setActiveButton (int n);

    /** Lights or darkens the Y and enable LEDs of footswitch index (0 to numFootswitches - 1). */
    void setLeds (int index, bool yLit, bool enableLit);

    /** Darkens every Y LED. */
    void clearLedsA();

    /** Darkens every enable LED. */
    void clearLedsB();

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    std::array<Button, numFootswitches> buttons;
    bool screenShown = false;
    bool ledsShown = false;
    float litAlpha = 1.0f;
    float dimAlpha = 0.25f;

private:
    void loadButtonLeds (int index, const juce::XmlElement& widget);
    void repaintLed (const juce::Image& led, juce::Point<int> position);

    const SkinManager* skin;
    int loadedModel = 0;
    juce::Image background, screen, sceneLed, yLed, enableLed;
    juce::Point<int> screenPosition;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4MiniControl)
};
} // namespace zr4
