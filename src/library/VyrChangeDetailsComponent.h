#pragma once

#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace zr4
{
class QAVCheckBox;
class QAVLabelComponent;
class QAVPaintedButton;
class SkinManager;
struct ExchangeItem;

//==============================================================================
/**
    The pane under the exchange browser's result table: the selected item's fields, the "n of m" index, and
    the buttons that act on the item. It performs nothing itself: a press becomes an event code (1 previous,
    2 next, 3 audition, 4 save to disk, 5 save to the unit) that the browser reads with getEventCode() after
    the change message. Cabinets add the audition target chooser ("Scratchpad 1" to "Scratchpad 4").

    Built from the skin's "VyrChangeDetailsComponent" section; its own bounds are the browser's.

    Thread: message thread; the event code is guarded by the pane's lock.
*/
class VyrChangeDetailsComponent final : public juce::Component,
                                        public QAVResizableComponent,
                                        public juce::ChangeListener,
                                        public juce::ChangeBroadcaster
{
public:
    enum Event
    {
        previousItem = 1,
        nextItem = 2,
        audition = 3,
        saveToDisk = 4,
        saveToDevice = 5
    };

    /** The bounds are the browser's; the description field keeps its distance to their bottom. */
    VyrChangeDetailsComponent (const SkinManager* skin, const juce::Rectangle<int>& bounds);
    ~VyrChangeDetailsComponent() override;

    void showPresetItem (const ExchangeItem& item);
    void showCabItem (const ExchangeItem& item);
    void clearItem();
    void setIndexText (const juce::String& text);
    juce::String getIndexText() const;

    /** Shows or hides the audition target chooser (only when the skin has both of its widgets). */
    void showCabControls (bool shown);

    bool isAutoAudition() const;
    int getAuditionTarget() const noexcept { return auditionTarget; }

    void setPaneEnabled (bool enabled);

    /** Moves the pane; the description field keeps its distance to the pane's bottom. */
    void setPaneBounds (int x, int y, int width, int height);

    int getEventCode() const;

    /** The widget the skin names, or null. */
    juce::Component* findWidget (const juce::String& name) const;
    QAVPaintedButton* findButton (const juce::String& name) const;
    QAVLabelComponent* findLabel (const juce::String& name) const;
    QAVCheckBox* getAutoCheckBox() const noexcept { return autoCheckBox; }
    juce::TextEditor* getDescription() const noexcept { return description; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkin();
    void postEvent (int code);
    void chooseAuditionTarget();
    void setLabel (const char* name, const juce::String& text);

    const SkinManager* skin;
    std::vector<std::unique_ptr<juce::Component>> widgets;
    std::vector<QAVPaintedButton*> buttons;
    QAVCheckBox* autoCheckBox = nullptr;
    juce::TextEditor* description = nullptr;

    struct Area
    {
        juce::Rectangle<int> bounds;
        juce::Colour colour;
    };

    Area dividerRect, topRect, bottomRect;
    float bottomCornerSize = 0.0f, bottomOutline = 0.0f;
    int descriptionBottomGap = 0;

    int auditionTarget = 0;
    int eventCode = 0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeDetailsComponent)
};
} // namespace zr4
