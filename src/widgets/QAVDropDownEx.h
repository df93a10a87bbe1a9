#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/ControlSpecs.h"
#include "widgets/MenuTables.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
class SkinManager;

//==============================================================================
/** One choice of a drop-down. */
struct DropDownItem
{
    juce::String group; // the first text of the item in the large chooser
    juce::String name;  // shown in the field and in the menus
    bool italic = false;
    std::uint16_t value = 0; // sent to the unit for this choice
    bool ownColour = false;
    juce::Colour colour;
};

//==============================================================================
/**
    The parameter widget for a value chosen from named values: a field with the current choice's name over a skin
    background, an optional label, and a column of small picture buttons beside the field (Up and Down always, a
    Modifier or a Plus button as the buttons mode says).

    A click on the field opens the popup of all choices (DropDownLargeList opens the large chooser instead for
    many choices). Reports (QAVEffectParam): 1 focus by click or Tab, or the Plus button's extra-choice popup
    closed without a choice; 3 Modifier button or M; 4 the choice changed by Up, Down or a menu (also a re-choice
    of the current item while reselectReported is set); 9 two or more clicks outside the field; 11 a choice of the
    Plus button's menu, whose value is getAuxValue(). The owner reads getDeviceValue() after 4.

    Owners create it through Zr4ControlManager::createLargeDropDown, fill it with setItems(), show the unit's value
    with updateFromDevice() and set the plain members below directly, then call layoutControls() or repaint().

    Every popup goes through PromptService's async call and is answered only while the drop-down still exists: a
    page rebuilt while a menu is open deletes its drop-downs.

    Thread: message thread; the event code is guarded by the contract's lock.
*/
class QAVDropDownEx : public juce::Component,
                      public QAVEffectParam,
                      public QAVResizableComponent,
                      public juce::Button::Listener
{
public:
    enum ButtonIndex
    {
        upButton = 0,
        downButton,
        plusButton,
        modifierButton
    };

    /** The widget from the "DropDownMenu" record. A font given is used unchanged (the label font takes the
        record's label height); a missing one is made from the record's typeface in the skin store (skin may be
        null: the default font), the italic one in italic style. All four buttons start disabled. */
    QAVDropDownEx (const DropDownSpec& spec, const SkinManager* skin, const juce::Font* labelFont = nullptr,
                   const juce::Font* fieldFont = nullptr, const juce::Font* italicFieldFont = nullptr);
    ~QAVDropDownEx() override;

    /** 0 no label, 1 label above, 2 label below at the record's offsets, 3 label under the field, 4 label left;
        the label text is the parameter's name. Lays the widget out. */
    void setLayoutMode (int mode, const juce::String& label);
    int getLayoutMode() const noexcept { return layoutMode; }
    const juce::String& getLabelText() const noexcept { return labelText; }

    /** 0 no extra button, 1 Modifier, 2 Plus. Enables the Modifier button whatever the mode, then lays out. */
    void setButtonsMode (int mode);
    int getButtonsMode() const noexcept { return buttonsMode; }

    /** Replaces the choices. Names and values must be as many (else false, and the drop-down is left empty);
        groups and italic flags may be shorter. selected is kept when it is -1 or an index, else 0. Up and Down
        are enabled exactly when there are choices. */
    bool setItems (const juce::StringArray& groups, const juce::StringArray& names,
                   const juce::Array<std::uint16_t>& values, const juce::Array<std::uint8_t>& italicFlags,
                   int selected);

    /** Places label, field and buttons and sizes the widget (keeping its position) for the modes, field size and
        pictures in use. */
    void layoutControls();

    /** Enables or disables one child, fading it to enabledAlpha or disabledAlpha. */
    void setChildEnabled (juce::Component* child, bool enabled);

    juce::DrawableButton& getButton (ButtonIndex index) noexcept { return *buttons[(size_t) index]; }
    const juce::Rectangle<int>& getButtonRect (ButtonIndex index) const noexcept { return buttonRects[(size_t) index]; }
    const juce::Rectangle<int>& getFieldRect() const noexcept { return fieldRect; }

    /** Where the chosen name is drawn: the field less fieldTextPadding at each side. */
    juce::Rectangle<int> getFieldTextArea() const;
    static constexpr int fieldTextPadding = 5;

    const juce::Rectangle<int>& getLabelRect() const noexcept { return labelRect; }
    int getLabelJustification() const noexcept { return labelJustification; }

    const std::vector<DropDownItem>& getItems() const noexcept { return items; }
    int getCurrentIndex() const noexcept { return currentIndex; }

    //==============================================================================
    /** The previous choice, wrapping to the last; code 4. Nothing while the Up button is disabled. */
    virtual void selectPrevious();
    /** The next choice, wrapping to the first; code 4. Nothing while the Down button is disabled. */
    virtual void selectNext();
    /** Code 3. */
    virtual void requestModifier();
    /** The popup of all choices under the field. */
    virtual void showChoices();
    /** The menu table's menu at the Plus button; a choice becomes the extra index, code 11. */
    virtual void showPlusMenu();
    /** The extra choices' popup at the Plus button; code 11 on a choice, else 1. */
    virtual void showExtraChoices();

    //==============================================================================
    void getExtraText (juce::String& text) override;
    int getDeviceValue() override;
    std::int16_t getAuxValue() override;
    float getFloatValue() override;
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;
    void modifierChanged() override;
    void modifierAssignableChanged() override { repaint(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void buttonClicked (juce::Button* button) override;
    void applyScale (bool apply) override;

    //==============================================================================
    int fieldSize = 1;                 // 0 Small, 1 normal, 2 Large, 3 Huge background; other values: none
    std::uint16_t fixedLabelWidth = 0; // the label's width in layout mode 4; 0: the control's width
    int labelLineCount = 1;
    bool labelDrop = false; // layout mode 3: the label moves down by a quarter of the button column
    juce::Colour fieldColour;
    bool reselectReported = false; // a re-choice of the current item still reports code 4

    juce::StringArray extraTexts;                 // the Plus button's choices when there is no menu table
    juce::Array<std::uint16_t> extraValues;       // one per text
    int extraIndex = 0;                           // the extra choice, or the id chosen from the menu table
    std::unique_ptr<CommandTableRow[]> menuTable; // the Plus button's menu (ends with its end row)
    juce::ApplicationCommandManager* menuTarget = nullptr;

protected:
    /** Takes menu result r (item index + 1, 0 dismissed) as the popup of choices does. */
    void takeChoice (int result);

    std::vector<DropDownItem> items;
    int currentIndex = 0;

private:
    void placeButtons (int x, int y);
    const juce::Font& fontFor (const DropDownItem& item) const;

    int layoutMode = 1;
    int buttonsMode = 0;
    std::array<juce::Image, 4> fieldBackgrounds;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    std::array<juce::Rectangle<int>, 4> buttonRects;
    int buttonOffset = 0;
    int fieldOffset = 0;
    int labelOffset = 0;
    juce::Rectangle<int> fieldRect;
    juce::Rectangle<int> labelRect;

    juce::Font labelFont;
    juce::Colour labelColour;
    float labelHeight = 0.0f;
    int labelJustification = 0;
    int labelAboveJustification = 0, labelBelowJustification = 0, labelLeftJustification = 0;
    juce::String labelText;

    juce::Font fieldFont, italicFieldFont;
    int fieldJustification = 0;
    float fieldFontHeight = 0.0f;

    std::array<std::unique_ptr<juce::DrawableButton>, 4> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVDropDownEx)
};
} // namespace zr4
