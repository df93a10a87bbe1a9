#pragma once

#include "panels/ContentPort.h"
#include "panels/EditorSiblings.h"
#include "panels/FocusReturn.h"
#include "panels/PresetManagerSiblings.h"
#include "panels/ShellServices.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <memory>

namespace zr4
{
class BankManagerListContent;
class BlockLibNameDialog;
class BrowserChooserDlg;
class ControlUnitContent;
class EffectEditorContent;
class GridUnitContent;
class ShellPort;
class ModifierDlgContent;
class PausedCommContent;
class PreferencesDialogContent;
class PresetListContent;
class QAVProgressBar;
class SequencerContent;
class TunerContent;
class VyrChangeWindow;

//==============================================================================
/**
    The main window's content: creates every panel and overlay dialog once, in a fixed order, and keeps them
    for the program's life; scales them all from the design size 1024 x 647 to its own width; owns the bubble
    used for short notices and the progress bar of long requests; and says whether an overlay dialog is open,
    which the command states and the communication pause depend on. The menus, built with the command states of
    their moment, are brought up to date whenever an overlay shows or hides, whatever showed or hid it.

    Seams for the panel issues: each panel is made in createPanels() from the services and the main window;
    a panel that listens to another (the grid's events, the main window's pause toggles, the request engine's
    completion codes) is wired in wireListeners(), which today wires only what exists. A panel asks the content
    for what it needs through the port of that need (ContentPort, EditorSiblings, PresetManagerSiblings), found
    among its parents; the application's window and command target use the getters below.

    Thread: message thread.
*/
class Zr4ContentComponent final : public juce::Component,
                                  public ContentPort,
                                  public EditorSiblings,
                                  public PresetManagerSiblings,
                                  private juce::ComponentListener
{
public:
    static constexpr int designWidth = 1024;
    static constexpr int designHeight = 647;

    /** The bubble's style: PauseModeBubbleMsgSkin's values, or these defaults without the section. */
    struct BubbleStyle
    {
        juce::Font font;
        float fontSize = 12.0f;
        juce::Colour textColour{ 0xff000000 };
        juce::Colour backgroundColour{ 0xffffffff };
        int popTimeMs = 2000;
    };

    Zr4ContentComponent (ShellPort* window, const ShellServices& services);
    ~Zr4ContentComponent() override;

    //==============================================================================
    /** The first visible overlay: preset list, modifier dialog, preferences, tuner, block-library name dialog,
        preset manager, sequencer, disk browser; null when none is. Never the paused overlay, the exchange
        window or the three main panels. */
    juce::Component* getVisibleDialog() const;
    bool isDialogVisible() const override { return getVisibleDialog() != nullptr; }

    /** Closes every visible overlay as its own Close does (the exchange window too). */
    void closeVisibleDialogs() override;

    /** A short notice at the top centre; a negative time takes the skin's pop time. */
    void showBubbleMessage (const juce::String& text, int timeMs) override;

    /** Text 77: a pause asked while an overlay is open is dropped. */
    void showPauseRefusedBubble();

    /** Stores the design rectangle and places the progress bar at it, scaled. */
    void setProgressBarBounds (const juce::Rectangle<int>& designArea) override;
    const juce::Rectangle<int>& getProgressBarDesignBounds() const noexcept override { return progressBarDesign; }

    const BubbleStyle& getBubbleStyle() const noexcept { return bubbleStyle; }
    juce::BubbleMessageComponent& getBubble() noexcept { return bubble; }
    double getScale() const noexcept { return scale; }

    //==============================================================================
    ControlUnitContent* getControlUnit() const noexcept override { return controlUnit.get(); }
    GridUnitContent* getGrid() const noexcept override { return grid.get(); }
    EffectEditorContent* getEffectEditor() const noexcept { return effectEditor.get(); }
    PresetListContent* getPresetList() const noexcept override { return presetList.get(); }
    ModifierDlgContent* getModifierDialog() const noexcept override { return modifierDialog.get(); }
    PreferencesDialogContent* getPreferences() const noexcept override { return preferences.get(); }
    TunerContent* getTuner() const noexcept override { return tuner.get(); }
    BlockLibNameDialog* getBlockLibNameDialog() const noexcept override { return blockLibNameDialog.get(); }
    BankManagerListContent* getPresetManager() const noexcept { return presetManager.get(); }
    PausedCommContent* getPausedOverlay() const noexcept { return pausedOverlay.get(); }
    SequencerContent* getSequencer() const noexcept override { return sequencer.get(); }
    BrowserChooserDlg* getDiskBrowser() const noexcept override { return diskBrowser.get(); }
    VyrChangeWindow* getExchangeWindow() const noexcept { return exchangeWindow.get(); }
    QAVProgressBar* getProgressBar() const noexcept { return progressBar.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The framework's, but the keys handed to the content (as an overlay that has them hides) go back to what had
        them when it opened, or to the grid: not to the first control that takes keys. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void readBubbleSkin();
    void createPanels();
    void wireListeners();

    /** The overlay dialogs, in the order getVisibleDialog looks for one shown. */
    std::array<juce::Component*, 8> overlayDialogs() const;

    // juce::ComponentListener
    void componentVisibilityChanged (juce::Component& overlay) override;

    ShellPort* window;
    ShellServices services;

    juce::Rectangle<int> progressBarDesign;
    BubbleStyle bubbleStyle;
    double scale = 1.0;

    std::unique_ptr<ControlUnitContent> controlUnit;
    std::unique_ptr<GridUnitContent> grid;
    std::unique_ptr<EffectEditorContent> effectEditor;
    std::unique_ptr<PresetListContent> presetList;
    std::unique_ptr<ModifierDlgContent> modifierDialog;
    std::unique_ptr<PreferencesDialogContent> preferences;
    std::unique_ptr<TunerContent> tuner;
    std::unique_ptr<BlockLibNameDialog> blockLibNameDialog;
    std::unique_ptr<BankManagerListContent> presetManager;
    std::unique_ptr<PausedCommContent> pausedOverlay;
    std::unique_ptr<SequencerContent> sequencer;
    std::unique_ptr<BrowserChooserDlg> diskBrowser;
    std::unique_ptr<VyrChangeWindow> exchangeWindow;
    std::unique_ptr<QAVProgressBar> progressBar;

    juce::BubbleMessageComponent bubble{ 0 };

    FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4ContentComponent)
};
} // namespace zr4
