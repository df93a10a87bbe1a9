#pragma once

#include "preferences/PreferencesCategory.h"

namespace zr4
{
//==============================================================================
/**
    The General page: the MIDI input and output ports (each a menu button with a check mark while the port is
    open), the unit's MIDI channel with a button that reads it again from the unit, and the knob and mouse-wheel
    modes. Every choice is written into the settings at once and takes effect at once: a port is reopened by
    the main window, a mode reaches the effect editor through the dialog's result.

    Its widgets come from the skin's PreferencesGeneral section; other widget names are ignored.

    Thread: message thread.
*/
class PrefsGeneralContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    /** The texts of KNOB_TRACKING and MOUSE_SCROLLING by code; empty for a code without text. */
    static juce::String knobModeText (int code);
    static juce::String mouseWheelModeText (int code);

    PrefsGeneralContent (ShellPort* window, const ShellServices& services, const juce::String& categoryName,
                         PreferencesDialogContent* dialog, const juce::Rectangle<int>& area,
                         const juce::XmlElement& section);
    ~PrefsGeneralContent() override;

    //==============================================================================
    void loadValues() override;
    void setControlsEnabled (bool enabled) override;

    /** loadValues, then the check marks and the refresh button follow the MIDI layer's open flags. */
    void refreshPortState();

    /** The menus, shown at their buttons through the prompt service. */
    void chooseMidiInput();
    void chooseMidiOutput();
    void chooseKnobMode();
    void chooseMouseWheelMode();

    //==============================================================================
    QAVDrawableButton* getButton (const juce::String& name) const;
    QAVLabelComponent* getChannelLabel() const noexcept { return midiChannelValue.get(); }

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

private:
    void choosePort (bool input);
    void chooseMode (bool knob);

    std::vector<std::unique_ptr<QAVLabelComponent>> labels;
    std::unique_ptr<QAVLabelComponent> midiChannelValue;
    std::unique_ptr<QAVDrawableButton> midiIn, midiInCheck, midiOut, midiOutCheck, refreshButton, knobControl,
        mouseWheel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsGeneralContent)
};
} // namespace zr4
