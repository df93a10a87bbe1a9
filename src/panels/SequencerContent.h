#pragma once

#include "link/BlockVocabulary.h"
#include "panels/DialogFrame.h"
#include "panels/ShellServices.h"
#include "widgets/ParamControlUtilities.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class ShellPort;
class QAVDrawableButton;
class QAVEffectParam;

//==============================================================================
/**
    The overlay in which the user edits the 32-step sequencer of the Controllers block (141): a slider and a
    value field for each step, and the sequencer's other controls as the Controllers "Sequencer" page places
    them. The effect editor opens it instead of building that page and does all the parameter traffic of its
    widgets (it listens to each of them): the panel itself never sends anything to the unit.

    Steps 1 to 16 are parameters 37 to 52, steps 17 to 32 parameters 55 to 70. The sliders stand in one row; the
    value fields zig-zag above them in two rows (odd steps on the upper one), as the skin section
    "SequencerDialog" places them.

    The step widgets exist only while the panel is open: they are built on every open from the layout model, so
    a variant or firmware change shows at the next open. Results (kept under a lock of their own, announced by
    an asynchronous change message): 1 open, 2 closed.

    Thread: message thread.
*/
class SequencerContent final : public juce::Component,
                               public juce::Button::Listener,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster,
                               public QAVResizableComponent,
                               public ParamControlUtilities
{
public:
    enum Result
    {
        resultNone = 0,
        resultOpen = 1,
        resultClosed = 2
    };

    static constexpr std::uint16_t blockId = controllersBlockId;
    static constexpr int numSteps = 32;
    static constexpr std::uint16_t anyParam = 0xffff;

    /** Any service may be null: without the effect or layout model the panel opens empty. Hidden. */
    SequencerContent (ShellPort* window, const ShellServices& services);
    ~SequencerContent() override;

    /** The parameter of a step (1 to 32). */
    static std::uint16_t stepParam (int step);

    /** Shows the panel with its controls enabled (even while communication is paused: the next pause switch
        decides) and builds the steps; the listener and the panel hear every step widget. */
    void open (juce::ChangeListener* listener);

    /** Hides the panel and deletes the step widgets. */
    void close();

    /** Every step widget but labels. */
    void setControlsEnabled (bool enabled);

    /** For block 141 only: appends the step widgets of the parameter (all for anyParam). */
    void collectControls (std::uint16_t block, std::uint16_t paramId, std::vector<QAVEffectParam*>& out) const;

    bool ownsWidget (const juce::Component* component) const;

    void setResult (int code);
    int getResult() const;

    const std::vector<std::unique_ptr<QAVEffectParam>>& getStepWidgets() const noexcept { return stepWidgets; }
    QAVEffectParam* getHighlightedWidget() const noexcept { return highlighted; }
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    juce::Rectangle<int> getDialogBounds() const noexcept { return frame.dlgBounds; }
    const juce::String& getTitleText() const noexcept { return frame.titleString; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool apply) override;

private:
    void loadSkin();
    void buildSteps();
    void addStepWidget (const EditorControl& control);
    void highlight (QAVEffectParam* widget);

    ShellPort* window;
    ShellServices services;

    DialogFrame frame;

    juce::CriticalSection resultLock;
    int result = resultNone;

    int sliderPositionX = 0, sliderPositionY = 0, sliderXOffset = 0;
    int fieldEvenPositionX = 0, fieldEvenPositionY = 0;
    int fieldOddPositionX = 0, fieldOddPositionY = 0;
    int fieldXOffset = 0;

    QAVEffectParam* highlighted = nullptr;
    std::unique_ptr<QAVDrawableButton> closeButton;
    std::vector<std::unique_ptr<QAVEffectParam>> stepWidgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencerContent)
};
} // namespace zr4
