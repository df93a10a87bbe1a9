#pragma once

#include "link/ProtocolTables.h"
#include "panels/ShellServices.h"
#include "panels/Zr4MenuBarModel.h"
#include "skin/DisplayImageCache.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zr4
{
class ShellPort;
class QAVDrawableButton;
class QAVLabelComponent;
class QAVLedComponent;
class VyrFxMeter;
class VyrFxReadout;

//==============================================================================
/**
    The strip across the top of the main window: the unit's current preset (label and name), the connected
    model and firmware, eight scene buttons, the tempo with tap and source menu, the unit's CPU load, the MIDI
    in, MIDI out, tempo-beat and edited LEDs, the program's menu bar, and the buttons for preset navigation,
    the preset list, saving, snapshots, import, export, the tuner and the About box. Every widget comes from
    the skin's "ControlUnitSkin" section; one the skin lacks stays absent and everything done to it is skipped.

    It follows the request engine by completion codes (a start code disables the controls, the done code
    enables them and refreshes what the request concerns) and writes the exported files when "File Export",
    "File Export to Templates", "File Snapshot" and "File Export CSV" end. Those codes arrive inside the main
    window's tick, so every chooser and alert here is asked asynchronously through the prompt service.

    Listens to: the request engine, the main window (pause toggles), the block grid (its events go to
    gridEventArrived()), its own tempo field, preset number and preset name (text committed) and its scene
    arrow.

    Thread: message thread.
*/
class ControlUnitContent final : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::ChangeListener,
                                 public juce::FileDragAndDropTarget,
                                 public QAVResizableComponent
{
public:
    /** What a completion code makes the panel do. */
    enum class Reaction
    {
        nothing,
        enable,
        disable,
        fullRefresh,
        sceneButtons,  // rebuild the scene buttons, enable
        firmwareLabel, // firmware label, enable
        presetLabels,  // enable, preset labels
        savedBubble,   // "Preset saved.", enable
        cpuLoad,       // the unit's CPU load only
        tempo,         // tempo field, enable
        presetExport,  // enable, write the exported preset
        templateExport,
        snapshot,
        csvExport
    };

    /** The reaction to a completion code (1 after a reported time-out, 2 to 127 start and done codes). */
    static Reaction reactionForCode (int code);

    /** Reads the skin, creates the menu bar and switches the LEDs off. Services may be null: what needs a missing
        one is skipped. */
    ControlUnitContent (ShellPort* owner, const ShellServices& services);
    ~ControlUnitContent() override;

    //==============================================================================
    /** Reads "ControlUnitSkin" and builds its widgets, then the scene buttons. */
    void loadSkin();

    /** Rebuilds the scene buttons for the connected model (the cached firmware record, else MOST_RECENT_DEVICE):
        "sceneButtonN" for 5, "sceneButtonN-MarkII" for 10, none for any other model. */
    void loadSceneButtons();

    void createMenuBar();

    //==============================================================================
    // The main window's tick.

    /** The activity LEDs: on at once; off only once an off request is more than 100 ms old (updateLedHolds), so
        one event is seen and steady traffic keeps the LED lit. */
    void setMidiInLed (bool on);
    void setMidiOutLed (bool on);
    void setTempoLed (bool on);

    /** The edited LED follows the flag directly. */
    void setEditLed (bool edited);

    void updateLedHolds();

    /** With false: tempo 0, CPU 0 and the controls disabled. The tick calls it on every pass while the link is
        down; only the first pass changes anything. True does nothing. */
    void refreshPresetDisplay (bool connected);

    //==============================================================================
    // Display refreshers.
    void updatePresetLabels();
    void updateSceneButtons();
    void updateFirmwareLabel();
    void updateCpuLoad (bool fromUnit);
    void updateTempoField();

    /** The preset, scene, save, snapshot, import, export, tuner and tempo controls; then rebuilds the menus. */
    void setControlsEnabled (bool enabled);

    /** A short notice next to the target (the panel when null), in the snapshotBubble style. */
    void showBubble (juce::Component* target, const juce::String& text);

    //==============================================================================
    // What the user does.

    /** Taps pair up: the first arms, the second within 2 s sends the tempo of that interval. */
    void tapTempo();
    void showTempoMenu();

    /** The scene menu for a scene button or the scene arrow, the snapshot menu for the snapshot button. */
    void showSnapshotMenu (juce::Component* clicked);

    /** The file work at the end of the exports; each asks for the file and writes the preset the request left. */
    void exportPresetToFile (bool templates);
    void saveSnapshot();
    void exportPresetCsv();
    void showSavedBubble();

    /** The grid's event: 1 (a block was selected) rebuilds the Block menu. */
    void gridEventArrived (int event);

    //==============================================================================
    /** The widget the skin named so; null when the skin has none. Scene buttons are "sceneButton1" onwards. */
    juce::Component* getWidget (const juce::String& skinName) const;
    QAVDrawableButton* getSceneButton (int scene) const; // 0 to numScenes - 1

    Zr4MenuBarModel& getMenuBarModel() noexcept { return menuBarModel; }
    juce::MenuBarComponent* getMenuBar() const noexcept { return menuBar.get(); }

    struct BubbleStyle
    {
        juce::Font font;
        juce::Colour textColour{ 0xff000000 };
        juce::Colour backgroundColour{ 0xffffffff };
        int popTimeMs = 2000;
    };

    const BubbleStyle& getBubbleStyle() const noexcept { return bubbleStyle; }
    juce::BubbleMessageComponent& getBubble() noexcept { return bubble; }
    bool isDropHighlighted() const noexcept { return dropHighlight; }
    juce::Rectangle<int> getDropArea() const noexcept { return dropArea; }
    juce::Colour getDropColour() const noexcept { return dropColour; }

    /** The shade of every other group of eight presets in the preset lists ("listColor" of the skin), when the
        skin gives one. */
    std::optional<juce::Colour> getListColour() const noexcept { return listColour; }

    /** The high-resolution millisecond counter tap tempo reads; tests set their own. */
    std::function<double()> tapClock;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void applyScale (bool apply) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    struct LedHold
    {
        bool offPending = false;
        std::uint32_t offRequestedAt = 0;
    };

    void readWidget (const juce::XmlElement& e, const juce::String& name);
    void readBubbleSkin (const juce::XmlElement& e);
    std::unique_ptr<QAVDrawableButton> createSceneButton (const juce::XmlElement& e, int scene);
    void setTooltipFromCommand (juce::SettableTooltipClient* widget, int commandId);
    void switchLed (QAVLedComponent* led, LedHold& hold, bool on);
    void handleCompletionCode (int code);
    void scaleWidgets();
    void drawDropHighlight (juce::Graphics& g);
    std::uint8_t currentModel() const;
    juce::String text (int textId, const juce::String& english) const;
    juce::String legalPresetFileName() const;

    /** Asks for the file to save, appends the extension unless chosen, asks before replacing a file of the
        appended name, then calls write with the file. */
    void chooseFileToSave (const juce::String& title, const juce::String& folder, const juce::String& extension,
                           std::function<void (const juce::File&)> write);

    ShellServices services;
    ShellPort* owner;

    int designWidth = 0, designHeight = 0;

    Zr4MenuBarModel menuBarModel;
    std::unique_ptr<juce::MenuBarComponent> menuBar;

    bool tapArmed = false;
    double tapArmedAt = 0.0;

    BubbleStyle bubbleStyle;
    LedHold midiInHold, midiOutHold, tempoHold;

    bool dropHighlight = false;
    juce::Rectangle<int> dropArea;
    juce::Colour dropColour{ 0xffffff00 };
    std::optional<juce::Colour> listColour;

    bool showsLinkDown = false;

    juce::BubbleMessageComponent bubble{ 0 };
    juce::Image background;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    std::unique_ptr<QAVDrawableButton> logoButton;
    std::unique_ptr<QAVLedComponent> midiInLed, midiOutLed;
    std::unique_ptr<QAVDrawableButton> tunerButton, tempoButton;
    std::unique_ptr<VyrFxReadout> tempoField;
    std::unique_ptr<QAVDrawableButton> tempoDropDown;
    std::unique_ptr<QAVLedComponent> tempoLed;
    std::unique_ptr<VyrFxReadout> cpuField;
    std::unique_ptr<VyrFxMeter> cpuMeter;
    std::unique_ptr<QAVDrawableButton> importButton, presetButton, presetUpButton, presetDownButton;
    std::unique_ptr<VyrFxReadout> presetNumber, presetName;
    std::unique_ptr<QAVLabelComponent> presetSource, presetAmps;
    std::unique_ptr<VyrFxReadout> sceneLabel;
    std::unique_ptr<QAVLabelComponent> sceneArrow;
    std::array<std::unique_ptr<QAVDrawableButton>, numScenes> sceneButtons;
    std::unique_ptr<QAVDrawableButton> saveButton;
    std::unique_ptr<VyrFxReadout> editLabel;
    std::unique_ptr<QAVLedComponent> editLed;
    std::unique_ptr<QAVDrawableButton> snapshotButton, exportButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlUnitContent)
};
} // namespace zr4
