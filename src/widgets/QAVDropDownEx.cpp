/*
 * Builds a choice widget from a skin record and runs it. The constructor turns the record into
 * fonts, field backgrounds and four picture buttons. layoutControls places the label, field and
 * button column for the current layout and buttons modes, and paint draws the chosen item's name
 * over the field background. Button clicks, keys, clicks on the field and popup results move
 * currentIndex or extraIndex and then report through setEventCode, after which the owner reads
 * getDeviceValue or getAuxValue. Popups are answered asynchronously, and each callback checks a
 * SafePointer before it touches the widget. buttonRects keep the unscaled button bounds that both
 * layout and applyScale start from.
 */
#include "widgets/QAVDropDownEx.h"

#include "model/PromptService.h"
#include "skin/SkinDrawableImage.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

#include <algorithm>

namespace zr4
{
namespace
{
// Wraps three skin pictures in one DrawableButton: plain serves as normal and disabled, over as
// hover, and on as pressed and as every toggled-on state, so a toggled-on button always shows the
// on picture. setImages keeps its own copies, so the temporaries may go out of scope; the button's
// size is the plain picture's.
std::unique_ptr<juce::DrawableButton> makeButton (const juce::String& name, const juce::Image& plain,
                                                  const juce::Image& over, const juce::Image& on)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageRaw);
    const auto normal = SkinDrawableImage::of (plain), overImage = SkinDrawableImage::of (over),
               onImage = SkinDrawableImage::of (on);
    button->setImages (normal.get(), overImage.get(), onImage.get(), normal.get(), onImage.get(), onImage.get(),
                       onImage.get(), onImage.get());
    button->setSize (plain.getWidth(), plain.getHeight());

    // The drop-down keeps the keys: a click on a button focuses the drop-down, not the button.
    button->setWantsKeyboardFocus (false);
    return button;
}

// True only when the name is non-empty and the skin store has a typeface under it; a null skin
// gives false, so the constructor falls back to the default font in italic style.
bool resolves (const juce::String& name, const SkinManager* skin)
{
    return skin != nullptr && name.isNotEmpty() && skin->getTypeface (name) != nullptr;
}
} // namespace

QAVDropDownEx::QAVDropDownEx (const DropDownSpec& spec, const SkinManager* skin, const juce::Font* label,
                              const juce::Font* field, const juce::Font* italicField)
    : fieldColour (spec.fieldFontColor)
    , fieldBackgrounds{ spec.fieldBackgroundSmall, spec.fieldBackground, spec.fieldBackgroundLarge,
                        spec.fieldBackgroundHuge }
    , buttonOffset (spec.offsetXBtnsFromField)
    , fieldOffset (spec.yOffsetField)
    , labelOffset (spec.yOffsetLabel)
    , labelColour (spec.labelFontColor)
    , labelHeight (spec.labelFontSize)
    , labelJustification (spec.labelAboveTextJustify)
    , labelAboveJustification (spec.labelAboveTextJustify)
    , labelBelowJustification (spec.labelBelowTextJustify)
    , labelLeftJustification (spec.labelLeftTextJustify)
    , fieldJustification (spec.fieldTextJustify)
    , fieldFontHeight (spec.fieldFontSize)
{
    // A label font passed in keeps its face and takes only the record's label height; a field font
    // passed in is used exactly as given.
    labelFont = label != nullptr ? label->withHeight (spec.labelFontSize)
                                 : skin::font (skin, spec.labelFont, spec.labelFontSize);
    fieldFont = field != nullptr ? *field : skin::font (skin, spec.fieldFont, spec.fieldFontSize);
    // Italic field font, in order of preference: the one passed in, then the record's italic
    // typeface if the skin has it, else the default font in italic style at the field size.
    if (italicField != nullptr)
        italicFieldFont = *italicField;
    else if (resolves (spec.fieldFontItalic, skin))
        italicFieldFont = skin::font (skin, spec.fieldFontItalic, spec.fieldFontSize);
    else
        italicFieldFont = juce::Font (spec.fieldFontSize, juce::Font::italic);

    // Until layoutControls applies a background, the field is just tall enough for one line, e.g.
    // fieldFontHeight 12.0 gives height 14 and width 0.
    fieldRect = { 0, 0, 0, (int) (fieldFontHeight + 2.0f) };

    buttons[upButton] = makeButton ("Up", spec.buttonUp, spec.buttonUpOver, spec.buttonUpOn);
    buttons[downButton] = makeButton ("Down", spec.buttonDown, spec.buttonDownOver, spec.buttonDownOn);
    buttons[plusButton] = makeButton ("Plus", spec.buttonAdd, spec.buttonAddOver, spec.buttonAddOn);
    buttons[modifierButton] =
        makeButton ("Modifier", spec.buttonModifier, spec.buttonModifierOver, spec.buttonModifierOn);

    // buttonRects start as each button's picture size at 0,0. All four buttons report to this
    // widget, but only Up and Down become visible here; Plus and Modifier wait for setButtonsMode.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttonRects[i] = buttons[i]->getBounds();
        buttons[i]->addListener (this);
        addChildComponent (*buttons[i]);
    }
    buttons[upButton]->setVisible (true);
    buttons[downButton]->setVisible (true);

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // setChildEnabled also sets each button's alpha, so all four start faded until setItems or
    // setButtonsMode enables them.
    layoutControls();
    for (auto& button : buttons)
        setChildEnabled (button.get(), false);
}

QAVDropDownEx::~QAVDropDownEx()
{
    for (auto& button : buttons)
        button->removeListener (this);
}

//==============================================================================
void QAVDropDownEx::setLayoutMode (int mode, const juce::String& label)
{
    // Mode 1 uses the above justification and mode 4 the left one; every other mode uses the below
    // one. Line count: mode 0 has none, modes 1, 3 and 4 have one, mode 2 and any other mode have
    // two.
    layoutMode = mode;
    labelText = label;
    labelJustification = mode == 1   ? labelAboveJustification
                         : mode == 4 ? labelLeftJustification
                                     : labelBelowJustification;
    labelLineCount = mode == 0 ? 0 : (mode == 1 || mode == 3 || mode == 4) ? 1 : 2;
    layoutControls();
}

void QAVDropDownEx::setButtonsMode (int mode)
{
    // At most one of Plus and Modifier is shown: Modifier in mode 1, Plus in mode 2, neither
    // otherwise. The Modifier button is enabled even while it is hidden.
    buttonsMode = mode;
    buttons[plusButton]->setVisible (mode == 2);
    buttons[modifierButton]->setVisible (mode == 1);
    setChildEnabled (buttons[modifierButton].get(), true);
    layoutControls();
}

bool QAVDropDownEx::setItems (const juce::StringArray& groups, const juce::StringArray& names,
                              const juce::Array<std::uint16_t>& values, const juce::Array<std::uint8_t>& italicFlags,
                              int selected)
{
    // items is cleared before the check, so a size mismatch leaves no choices, while Up and Down
    // keep their previous enablement.
    items.clear();
    if (names.size() != values.size())
        return false;

    for (int i = 0; i < names.size(); ++i)
    {
        DropDownItem item;
        item.name = names[i];
        item.value = values[i];
        // Missing group or italic entries default to an empty group and upright text.
        item.group = i < groups.size() ? groups[i] : juce::String();
        item.italic = i < italicFlags.size() && italicFlags[i] != 0;
        items.push_back (item);
    }

    const int count = (int) items.size();
    // -1 means no choice, and the field then shows no name. An index out of range falls back to 0,
    // e.g. selected 7 with 5 items gives 0. With no items 0 is kept, which paint and
    // getDeviceValue treat as no choice.
    currentIndex = (selected == -1 || juce::isPositiveAndBelow (selected, count)) ? selected : 0;

    repaint();
    setChildEnabled (buttons[upButton].get(), count > 0);
    setChildEnabled (buttons[downButton].get(), count > 0);
    return true;
}

void QAVDropDownEx::setChildEnabled (juce::Component* child, bool enabled)
{
    if (child == nullptr)
        return;
    // setEnabled runs only on a change. The alpha is always set, so even a call with the current
    // state applies the matching look.
    if (child->isEnabled() != enabled)
        child->setEnabled (enabled);
    child->setAlpha (enabled ? enabledAlpha : disabledAlpha);
}

//==============================================================================
void QAVDropDownEx::layoutControls()
{
    // Rounds the label height to the nearest pixel, e.g. 10.6 gives 11.
    const int lh = (int) (labelHeight + 0.5f);
    const auto& up = buttonRects[upButton];
    const auto& down = buttonRects[downButton];
    // The button column holds Up and Down plus whichever extra button the buttons mode shows.
    const int extra = buttonsMode == 1   ? buttonRects[modifierButton].getHeight()
                      : buttonsMode == 2 ? buttonRects[plusButton].getHeight()
                                         : 0;
    const int columnHeight = up.getHeight() + down.getHeight() + extra;

    // A valid fieldSize takes its background picture's size; any other value leaves the field at
    // its previous size, e.g. the one-line rectangle from the constructor.
    if (juce::isPositiveAndBelow (fieldSize, (int) fieldBackgrounds.size()))
        fieldRect.setSize (fieldBackgrounds[(size_t) fieldSize].getWidth(),
                           fieldBackgrounds[(size_t) fieldSize].getHeight());

    const int fh = fieldRect.getHeight();
    const int bx = fieldRect.getWidth() + buttonOffset;
    const int width = bx + up.getWidth();
    // d is the offset that centres the button column on the field. It is negative when the column
    // is taller, e.g. field 20 and column 36 give 10 - 18 = -8.
    const int d = fh / 2 - columnHeight / 2;

    int fx = 0, fy = 0, by = 0, cx = bx, controlWidth = width, height = 0;
    int ly = 0, lw = 0, lhgt = 0;

    switch (layoutMode)
    {
    // Label above: the field sits lh + 5 below the top and the column is centred on it. If
    // centring would lift the column above the top, the column is pinned at 0.
    case 1:
        fy = lh + 5;
        by = d + lh + 5;
        if (by < 0)
        {
            by = 0;
            ly = lh + 5;
        }
        lw = fieldRect.getWidth();
        lhgt = lh + 5;
        height = juce::jmax (fy + fh, by + columnHeight);
        break;

    // Label under the field: whichever of field and column is shorter moves down by |d| so that
    // both are centred and neither starts above 0. With labelDrop set, the label sits a further
    // quarter of the column lower.
    case 3:
        fy = d < 0 ? -d : 0;
        by = d < 0 ? 0 : d;
        ly = fy + fh + (labelDrop ? columnHeight / 4 : 0);
        lw = width;
        lhgt = labelLineCount * lh;
        height = juce::jmax (by + columnHeight, ly + lhgt);
        break;

    // No label: labelLineCount is forced to 0, so paint draws no label.
    case 0:
        by = d;
        ly = fh;
        lw = width;
        labelLineCount = 0;
        height = juce::jmax (by + columnHeight, fh);
        break;

    // Label at the left: the label takes fixedLabelWidth, or the field-plus-buttons width when
    // that is 0. Field and buttons shift right by that width, e.g. width 120 and no fixed width
    // give a widget 240 wide.
    case 4:
    {
        fy = d < 0 ? -d : 0;
        by = d < 0 ? 0 : d;
        ly = fy;
        const int l = fixedLabelWidth != 0 ? (int) fixedLabelWidth : width;
        lw = l;
        lhgt = fh;
        fx = l;
        cx = bx + l;
        controlWidth = width + l;
        height = by + columnHeight;
        break;
    }

    // Label at the record's offsets: when the column is taller, the field moves to fieldOffset and
    // the column to d below that; otherwise the field is at the top and the column is centred on
    // it.
    default:
        fy = d < 0 ? fieldOffset : 0;
        by = d < 0 ? d + fieldOffset : d;
        ly = labelOffset;
        lw = width;
        lhgt = labelLineCount * lh;
        height = juce::jmax (by + columnHeight, ly + lhgt);
        break;
    }

    fieldRect.setPosition (fx, fy);
    labelRect = { 0, ly, lw, lhgt };
    placeButtons (cx, by);
    setSize (controlWidth, height);
    repaint();
}

// Stacks the column from (x, y) downwards: Up first, then Modifier or Plus as the buttons mode
// says, then Down. Buttons that are not stacked keep their last bounds.
void QAVDropDownEx::placeButtons (int x, int y)
{
    const auto place = [&] (ButtonIndex index)
    {
        buttonRects[(size_t) index].setPosition (x, y);
        buttons[(size_t) index]->setBounds (buttonRects[(size_t) index]);
        y += buttonRects[(size_t) index].getHeight();
    };

    place (upButton);
    if (buttonsMode == 1)
        place (modifierButton);
    else if (buttonsMode == 2)
        place (plusButton);
    place (downButton);
}

//==============================================================================
void QAVDropDownEx::selectPrevious()
{
    // An index past the end restarts at 0. From 0 or -1 it wraps to the last, e.g. 0 of 5 gives 4.
    if (! buttons[upButton]->isEnabled())
        return;

    const int count = (int) items.size();
    if (currentIndex >= count)
        currentIndex = 0;
    else if (--currentIndex < 0)
        currentIndex = count - 1;

    // The change is reported even when the index stays the same, e.g. with a single choice.
    setEventCode (valueChangedEvent);
    repaint();
}

void QAVDropDownEx::selectNext()
{
    if (! buttons[downButton]->isEnabled())
        return;

    const int count = (int) items.size();
    // The last index wraps to 0, e.g. 4 of 5 gives 0; -1 also moves to 0.
    if (++currentIndex >= count || currentIndex < 0)
        currentIndex = 0;

    setEventCode (valueChangedEvent);
    repaint();
}

void QAVDropDownEx::requestModifier()
{
    setEventCode (modifierRequestedEvent);
}

void QAVDropDownEx::showChoices()
{
    if (items.empty())
        return;

    juce::PopupMenu menu;
    // Menu ids are index + 1, because a result of 0 means the menu was dismissed; the current item
    // is ticked.
    for (int i = 0; i < (int) items.size(); ++i)
        menu.addItem (i + 1, items[(size_t) i].name, true, i == currentIndex);

    // The menu opens over the field and scrolls the current item into view. withDeletionCheck
    // dismisses it if this widget is deleted.
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (localAreaToGlobal (fieldRect))
                             .withItemThatMustBeVisible (currentIndex + 1)
                             .withMinimumWidth (0)
                             .withDeletionCheck (*this);

    juce::Component::SafePointer<QAVDropDownEx> safe (this);
    PromptService::getInstance().showMenuAsync (menu, options,
                                                [safe] (int result)
                                                {
                                                    if (safe != nullptr)
                                                        safe->takeChoice (result);
                                                });
}

// Ids outside 1..count are ignored. Picking the current item again repaints nothing and reports
// valueChangedEvent only while reselectReported is set, e.g. current index 2 with result 3 is not
// a change.
void QAVDropDownEx::takeChoice (int result)
{
    if (result <= 0 || result > (int) items.size())
        return;

    const bool changed = result != currentIndex + 1;
    if (changed)
    {
        currentIndex = result - 1;
        repaint();
    }
    if (changed || reselectReported)
        setEventCode (valueChangedEvent);
}

void QAVDropDownEx::showPlusMenu()
{
    auto& plus = *buttons[plusButton];
    if (! plus.isEnabled() || menuTable == nullptr)
        return;

    // A null menu from the table shows nothing and reports nothing.
    const auto menu = newMenuFromTable (menuTable.get(), menuTarget);
    if (menu == nullptr)
        return;

    juce::Component::SafePointer<QAVDropDownEx> safe (this);
    PromptService::getInstance().showMenuAsync (*menu, juce::PopupMenu::Options().withTargetComponent (&plus),
                                                [safe] (int result)
                                                {
                                                    if (safe == nullptr || result <= 0)
                                                        return;
                                                    // A chosen command id is stored as it is, with no -1
                                                    // as in showExtraChoices.
                                                    safe->extraIndex = result;
                                                    safe->setEventCode (secondaryActionEvent);
                                                });
}

void QAVDropDownEx::showExtraChoices()
{
    auto& plus = *buttons[plusButton];
    if (! plus.isEnabled())
        return;

    // With no extra texts, or texts and values of different counts, selectedEvent is reported at
    // once and no menu is shown.
    if (extraTexts.isEmpty() || extraTexts.size() != extraValues.size())
    {
        setEventCode (selectedEvent);
        return;
    }

    juce::PopupMenu menu;
    for (int i = 0; i < extraTexts.size(); ++i)
        menu.addItem (i + 1, extraTexts[i], true, i == extraIndex);

    juce::Component::SafePointer<QAVDropDownEx> safe (this);
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (&plus),
                                                [safe] (int result)
                                                {
                                                    if (safe == nullptr)
                                                        return;
                                                    // On a dismissal extraIndex keeps its previous value
                                                    // and selectedEvent is reported; a choice stores its
                                                    // index (id - 1).
                                                    if (result > 0)
                                                        safe->extraIndex = result - 1;
                                                    safe->setEventCode (result > 0 ? secondaryActionEvent
                                                                                   : selectedEvent);
                                                });
}

//==============================================================================
void QAVDropDownEx::getExtraText (juce::String& text)
{
    // -1 leaves the caller's text untouched, and an index past the end clears it.
    if (currentIndex == -1)
        return;
    text = currentIndex < (int) items.size() ? items[(size_t) currentIndex].name : juce::String();
}

int QAVDropDownEx::getDeviceValue()
{
    // Gives 0 when there is no valid choice, the same as an item whose value is 0.
    return juce::isPositiveAndBelow (currentIndex, (int) items.size()) ? items[(size_t) currentIndex].value : 0;
}

std::int16_t QAVDropDownEx::getAuxValue()
{
    return juce::isPositiveAndBelow (extraIndex, extraValues.size()) ? (std::int16_t) extraValues[extraIndex] : 0;
}

float QAVDropDownEx::getFloatValue()
{
    return (float) getDeviceValue();
}

void QAVDropDownEx::updateFromDevice (std::uint16_t rawValue, std::uint16_t, const juce::String&)
{
    const auto found = std::find_if (items.begin(), items.end(),
                                     [rawValue] (const DropDownItem& item) { return item.value == rawValue; });
    // The first item with that raw value wins, and an unknown value selects index 0. With no
    // items, index 0 fails the size check and nothing changes; position and text are not used.
    const int index = found != items.end() ? (int) std::distance (items.begin(), found) : 0;
    if (index < (int) items.size())
    {
        currentIndex = index;
        repaint();
    }
}

void QAVDropDownEx::modifierChanged()
{
    // Mirrors modifierAttached into the Modifier button's toggle without a click notification, so
    // the button shows its on picture while attached and buttonClicked is not called.
    buttons[modifierButton]->setToggleState (modifierAttached, juce::dontSendNotification);
}

//==============================================================================
const juce::Font& QAVDropDownEx::fontFor (const DropDownItem& item) const
{
    return item.italic ? italicFieldFont : fieldFont;
}

juce::Rectangle<int> QAVDropDownEx::getFieldTextArea() const
{
    // The field's picture has a frame: a name fitted to the whole field would touch it.
    return fieldRect.reduced (fieldTextPadding, 0);
}

void QAVDropDownEx::paint (juce::Graphics& g)
{
    // Draws the background first, then the label, then the chosen name on top.
    if (juce::isPositiveAndBelow (fieldSize, (int) fieldBackgrounds.size()))
    {
        const auto& background = fieldBackgrounds[(size_t) fieldSize];
        displayImages.draw (g, background, fieldRect.toFloat());
    }

    if (labelLineCount > 0 && labelText.isNotEmpty())
    {
        g.setFont (labelFont.withHeight (labelHeight));
        g.setColour (labelColour);
        // The mode 1 label moves 2 px right. A horizontal scale of 1.0 means the label is never
        // squeezed.
        g.drawFittedText (labelText, labelRect.translated (layoutMode == 1 ? 2 : 0, 0), labelJustification,
                          labelLineCount, 1.0f);
    }

    if (juce::isPositiveAndBelow (currentIndex, (int) items.size()))
    {
        const auto& item = items[(size_t) currentIndex];
        g.setFont (fontFor (item).withHeight (fieldFontHeight));
        g.setColour (fieldColour);
        // The name may wrap to two lines and be squeezed down to 70% of its width before it is
        // truncated.
        g.drawFittedText (item.name, getFieldTextArea(), fieldJustification, 2, 0.7f);
    }
}

void QAVDropDownEx::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // A click on the field opens the choices. Clicks elsewhere in the widget only count as two or
    // more clicks, which report doubleClickedEvent; clicks on the buttons go to the buttons.
    if (fieldRect.contains (e.getPosition()))
        showChoices();
    else if (e.getNumberOfClicks() >= 2)
        setEventCode (doubleClickedEvent);
}

bool QAVDropDownEx::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // Keys act through triggerClick, so they reach buttonClicked along the same path as mouse
    // clicks.
    const auto click = [this] (ButtonIndex index)
    {
        buttons[(size_t) index]->triggerClick();
        return true;
    };

    if (key.isKeyCode (juce::KeyPress::upKey))
        return click (upButton);
    if (key.isKeyCode (juce::KeyPress::downKey))
        return click (downButton);
    const auto character = key.getTextCharacter();
    // Ctrl+M is left alone. The key code check also catches M when no text character comes with
    // it.
    if ((character == 'm' || character == 'M' || key.isKeyCode ('M')) && ! key.getModifiers().isCtrlDown())
        return click (modifierButton);
    if (character == '+')
        return click (plusButton);
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // Return opens the choices but is reported as not used, so a dialog's default button still hears it.
        showChoices();
        return false;
    }
    return false;
}

void QAVDropDownEx::focusGained (FocusChangeType cause)
{
    // Focus given by code reports nothing; only a mouse click or the Tab key reports
    // selectedEvent.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        setEventCode (selectedEvent);
}

void QAVDropDownEx::enablementChanged()
{
    setAlpha (isEnabled() ? enabledAlpha : disabledAlpha);
}

void QAVDropDownEx::buttonClicked (juce::Button* button)
{
    if (! isEnabled())
        return;

    if (button == buttons[upButton].get())
        selectPrevious();
    else if (button == buttons[downButton].get())
        selectNext();
    else if (button == buttons[modifierButton].get())
        requestModifier();
    else if (button == buttons[plusButton].get())
    {
        // When a menu table is set, the Plus button uses it instead of the extra texts.
        if (menuTable != nullptr)
            showPlusMenu();
        else
            showExtraChoices();
    }
}

void QAVDropDownEx::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    if (! apply)
        return;

    // Each button is scaled from its unscaled buttonRects entry rather than from its current
    // bounds, so repeated calls do not compound the scale.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        juce::Rectangle<int> scaled;
        scaleRectangle (buttonRects[i], scaled, scaleFactor);
        buttons[i]->setBounds (scaled);
    }
}
} // namespace zr4
