#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
//==============================================================================
/**
    A level meter drawn from an unlit and a lit picture: the lit picture is revealed from the left by the shown
    fraction. A rising level shows at once; a falling one decays by the decay factor per update (0 follows at
    once). The shown fraction is the held level times scale, clamped to 0..1.

    The owner either calls setLevel() itself (externally driven) or attaches a level source and starts the
    timer, which then polls the source every 100 ms. The control unit shows the unit's CPU load with one.

    Thread: message thread.
*/
class VyrFxMeter : public juce::Component,
                   public QAVResizableComponent,
                   public juce::Timer,
                   public juce::SettableTooltipClient
{
public:
    /** Where a self-driven meter reads its level. */
    struct LevelSource
    {
        virtual ~LevelSource() = default;
        virtual double getLevel() = 0;
    };

    /** Size is the lit image's size, at (x, y); text is kept, not drawn. The timer is not started. */
    VyrFxMeter (int x, int y, const juce::String& name, const juce::String& text, const juce::Image& litImage,
                const juce::Image& unlitImage);
    ~VyrFxMeter() override;

    void setLevel (double level);

    /** Hands the meter its level source, which it deletes with itself. */
    void setLevelSource (std::unique_ptr<LevelSource> source);

    double getShownFraction() const noexcept { return shownFraction; }
    double getHeldLevel() const noexcept { return heldLevel; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    double decay = 0.9;
    int scale = 10;
    bool externallyDriven = false;
    int offsetX = 0, offsetY = 0;

private:
    juce::String text;
    double heldLevel = 0.0;
    juce::Image unlitImage, litImage;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    std::unique_ptr<LevelSource> levelSource;
    double shownFraction = 0.0;

    int litColumns() const noexcept { return (int) (litImage.getWidth() * shownFraction); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrFxMeter)
};
} // namespace zr4
