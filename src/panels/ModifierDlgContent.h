#pragma once

#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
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
class ModifierSlot;
class QAVDrawableButton;
class QAVEffectParam;
class QAVGraphComponent;

//==============================================================================
/**
    The overlay in which the user edits the modifier attached to one parameter of one block: its source, how it
    engages, and the shape of its response. Its controls come from the pseudo effect "ModifierDlg" of the page
    layouts (one widget per modifier field, the field index being the widget's parameter id) and its response
    curve from the page's monitor graph.

    Every change of a control goes to the unit at once as a modifier request; a value made while "Set Modifier"
    still runs is kept as the last sent value and sent once more when the running one completes (setModifierDone), so
    the value the user left a control at always reaches the unit. While the modifier has a source the unit is
    asked to broadcast its live position, which the main window's tick hands in (applyModifierBroadcast) and the
    graph marks; closing the dialog, however it is closed, tells the unit to stop.

    Results (under a lock of their own, announced by an asynchronous change message): 1 shown, 2 closed. The
    content creates the dialog once, hidden; its look comes from the skin section "ModifierDialogSkin".

    Thread: message thread.
*/
class ModifierDlgContent final : public juce::Component,
                                 public juce::ChangeListener,
                                 public juce::Button::Listener,
                                 public juce::ChangeBroadcaster,
                                 public QAVResizableComponent,
                                 public ParamControlUtilities
{
public:
    enum Field : std::uint16_t
    {
        numFields = numModifierFields
    };

    enum Result
    {
        resultNone = 0,
        resultShown = 1,
        resultClosed = 2
    };

    /** The program's services. */
    explicit ModifierDlgContent (ShellPort* window);

    /** Only a page builder (the value lists' tests): no skin, no unit. */
    ModifierDlgContent (ShellPort* window, const Services& builderServices);

    /** Any service may be null: what needs a missing one is skipped. Hidden. */
    ModifierDlgContent (ShellPort* window, const ShellServices& services);
    ~ModifierDlgContent() override;

    /** The lists of the modifier fields that show one (the block is not looked at): the source controller
        (MOD_CTRTLID), auto-engage (MOD_AUTOENGAGE) and the preset-change reset (MOD_PCRESET), numbered and re-cased as
        the base does; false, adding nothing, for any other parameter. The base is not called. */
    bool fillValueChoices (std::uint16_t blockId, std::uint16_t paramId, juce::StringArray& itemNumbers,
                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                           juce::Array<std::uint8_t>& italicFlags) override;

    /** Opens the dialog on the modifier of a block's parameter; modifierParamId is the parameter the modifier
        is attached to (the widget's, usually paramId itself). */
    void open (const juce::String& dialogTitle, std::uint16_t blockId, std::uint16_t paramId,
               std::uint16_t modifierParamId);

    /** Tells the unit to stop broadcasting, deletes the controls and hides the dialog. */
    void close();

    /** A live position from the unit (byte 2), shown while the broadcast is on. */
    void applyModifierBroadcast (const ModifierBroadcastRecord& record);

    /** The "ModifierId Query Values" codes and setModifierDone, while shown. */
    void handleCompletionCode (int code);

    /** The response curve of a modifier's display texts, numGraphValues points (all 0 without a slot). */
    static void computeGraph (const ModifierSlot* slot, float* points);

    void setResult (int code);
    int getResult() const;

    const juce::String& getTitle() const noexcept { return title; }
    std::uint16_t getTargetBlock() const noexcept { return targetBlock; }
    std::uint16_t getTargetParam() const noexcept { return targetParam; }
    std::uint16_t getTargetModifierParam() const noexcept { return targetModifierParam; }
    bool isBroadcasting() const noexcept { return broadcast; }

    const std::vector<std::unique_ptr<QAVEffectParam>>& getWidgets() const noexcept { return widgets; }
    QAVEffectParam* findWidget (std::uint16_t field) const;
    QAVEffectParam* getHighlightedWidget() const noexcept { return highlighted; }
    QAVGraphComponent* getGraph() const noexcept { return graph.get(); }
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    juce::Rectangle<int> getDialogBounds() const noexcept { return dlgBounds; }
    const float* getGraphPoints() const noexcept { return graphPoints; }

    /** Why Min and Max take no typed values. */
    static const char* const minMaxTooltip;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool apply) override;

private:
    struct SentValue
    {
        std::uint16_t blockId = 0, paramId = 0, field = 0, value = 0;
    };

    void loadSkin();
    void buildControls();
    void clearControls();
    void refreshValues();
    void enableBySource();
    void showGraph();
    void updateBroadcast();
    void confirmSet();
    void onWidgetEvent (QAVEffectParam& widget);
    void setWidgetsEnabled (bool enabled);
    void highlight (QAVEffectParam* widget);
    const ModifierSlot* findSlot() const;

    ShellPort* window;
    ShellServices services;

    std::uint16_t targetBlock = 0, targetParam = 0, targetModifierParam = 0;
    float graphPoints[numGraphValues] = {};

    juce::Image background;
    juce::Rectangle<int> dlgBounds;
    juce::String title;
    juce::Rectangle<int> titleBarBounds;
    juce::Font titleFont;
    juce::Colour titleColour{ 0xffffffff };
    float titleFontSize = 12.0f;

    QAVEffectParam* highlighted = nullptr;
    bool broadcast = false;
    std::uint16_t sourceValue = 0;

    juce::CriticalSection resultLock;
    int result = resultNone;

    SentValue lastSent;

    std::vector<std::unique_ptr<QAVEffectParam>> widgets;
    std::unique_ptr<QAVGraphComponent> graph;
    juce::GroupComponent group;
    std::unique_ptr<QAVDrawableButton> closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierDlgContent)
};
} // namespace zr4
