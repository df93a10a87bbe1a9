#pragma once

#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace zr4
{
class QAVLabelComponent;
class QAVPaintedButton;
class QAVToggleButton;
class SkinManager;

//==============================================================================
/**
    What the cabinet easy setup shows and hands back: the current preset, its four cabinet locations (rows in
    the order Cab 1 L, Cab 1 R, Cab 2 L, Cab 2 R) with whether each holds a cabinet and that cabinet's text, the
    scratchpad each row is to receive (0-3, or -1 for "No Change") and the don't-show-again box.

    Thread: a plain value.
*/
struct EasySetupRecord
{
    struct Row
    {
        int used = 0;
        juce::String text;
    };

    int presetNumber = 0;
    juce::String presetName;
    std::array<Row, 4> rows;
    std::array<int, 4> target{ -1, -1, -1, -1 };
    int dontShowAgain = 1;
};

//==============================================================================
/**
    The overlay the exchange browser shows before it auditions cabinets: it proposes a scratchpad for each used
    cabinet location of the current preset, lets the user retarget each row, and hands the record back.

    The owner listens (change messages) and reads getResult(): 1 opened, 2 cancelled (Cancel or Escape),
    3 confirmed (OK); after 3 it copies getRecord() back. Built from the skin's "CabEasySetupDialog" section
    (widget positions relative to the box); without it the dialog has no widgets but opens and answers all the
    same.

    Thread: message thread; the result is guarded by the dialog's lock.
*/
class CabEasySetupDlg : public juce::Component,
                        public QAVResizableComponent,
                        public juce::ChangeListener,
                        public juce::ChangeBroadcaster
{
public:
    static constexpr int scratchpadCount = 4;

    enum Result
    {
        opened = 1,
        cancelled = 2,
        confirmed = 3
    };

    explicit CabEasySetupDlg (const SkinManager* skin);
    ~CabEasySetupDlg() override;

    /** Copies the record, proposes scratchpads for the used rows, fills the widgets and shows the dialog. */
    void open (const EasySetupRecord& record);

    /** Stores the code under the lock and sends a change message. */
    void setResult (int code);
    int getResult() const;

    const EasySetupRecord& getRecord() const noexcept { return record; }

    /** " Scratchpad n" for a target 0-3, " No Change" otherwise. */
    static juce::String targetText (int target);

    /** The row's cabinet text when the row is used, "(Not used in this preset)" otherwise. */
    static juce::String cabText (const EasySetupRecord::Row& row);

    /** The widget the skin names, or null. */
    juce::Component* findWidget (const juce::String& name) const;

    QAVPaintedButton* getTargetButton (int row) const noexcept { return targetButtons[(size_t) row]; }
    QAVLabelComponent* getValueLabel (int row) const noexcept { return valueLabels[(size_t) row]; }
    QAVPaintedButton* getOkButton() const noexcept { return okButton; }
    QAVPaintedButton* getCancelButton() const noexcept { return cancelButton; }
    QAVToggleButton* getCheckBox() const noexcept { return checkDontShow; }

    juce::Rectangle<int> getBoxBounds() const noexcept { return dlgBounds; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkin();
    void buildTargetMenu();
    void setTargetText (int row);
    void chooseTarget (int row);
    void finish (int code);

    const SkinManager* skin;

    juce::Colour backgroundColour{ 0xff000000 };
    juce::Rectangle<int> backgroundBounds;
    juce::Colour dlgColour{ 0xff808080 };
    juce::Rectangle<int> dlgBounds;
    float cornerSize = 6.0f;

    int result = 0;
    juce::CriticalSection lock;

    EasySetupRecord record;
    juce::PopupMenu targetMenu;

    std::vector<std::unique_ptr<juce::Component>> widgets;
    std::array<QAVPaintedButton*, 4> targetButtons{};
    std::array<QAVLabelComponent*, 4> arrows{};
    std::array<QAVLabelComponent*, 4> valueLabels{};
    QAVLabelComponent* presetValue = nullptr;
    QAVToggleButton* checkDontShow = nullptr;
    QAVPaintedButton* cancelButton = nullptr;
    QAVPaintedButton* okButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabEasySetupDlg)
};
} // namespace zr4
