#pragma once

#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
class SkinManager;
class QAVLabelComponent;
class QAVToggleButton;

//==============================================================================
/**
    The effect editor's X/Y switch: a labelled toggle (Widget "XYToggle") that flips a block between its X and
    Y settings, and a small clickable arrow label (Widget "XYToggleArrow", drawn in the skin's symbol face)
    that opens the X/Y menu. Both come from the skin section "XYToggleControl".

    It condenses what happens on its children into the three EventCode values, sent with a change message and
    read with getEventCode().

    The X or Y state is the toggle's state, which the owner sets from the unit; the owner gives the toggle its
    captions too (getToggle()). A skin without the arrow widget leaves no arrow; the switch still works.

    Thread: message thread; the event code is guarded by the component's lock.
*/
class XYToggleComponent : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public QAVResizableComponent
{
public:
    /** Reads the section "XYToggleControl" of element (the skin root, usually) and places the switch at (x, y)
        with the section's control size, which also becomes its design bounds. */
    XYToggleComponent (const SkinManager* skin, const juce::XmlElement* element, int x, int y);
    ~XYToggleComponent() override;

    void loadSkin (const juce::XmlElement* element);

    enum EventCode
    {
        focusedEvent = 1,   // the switch got the focus by a click or Tab
        switchedEvent = 2,  // the toggle was switched (left click, Up, Down or Return on the toggle)
        menuWantedEvent = 3 // a click on the arrow, a right click on the toggle, or Return on the switch itself,
                            // which it never consumes
    };

    void setEventCode (int code);
    int getEventCode() const;

    QAVToggleButton* getToggle() const noexcept { return toggle.get(); }
    QAVLabelComponent* getArrow() const noexcept { return arrow.get(); }

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override;

private:
    const SkinManager* skin;
    int controlWidth = 0, controlHeight = 0;
    int eventCode = 0;
    juce::CriticalSection lock;
    std::unique_ptr<QAVToggleButton> toggle;
    std::unique_ptr<QAVLabelComponent> arrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYToggleComponent)
};
} // namespace zr4
