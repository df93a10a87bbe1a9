/*
 * Implements the readout. setText stores the shown string with the unit appended and repaints only
 * the text's reach. A click on the readout opens the child TextEditor; while it is open, the
 * readout hears mouse events from the whole top-level window and keys from the editor. Return,
 * Tab, Escape, a click elsewhere and focusLost all end in endTextEdit, which removes both
 * listeners again. commit first passes the typed text through setText and then reports
 * textCommittedEvent. unitTextChanged decides whether filterText strips editor text down to a
 * number.
 */
#include "widgets/VyrFxReadout.h"

#include "link/CodeNameEntry.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/TextConversions.h"

#include <cmath>

namespace zr4
{
VyrFxReadout::VyrFxReadout (int x, int y, int width, int height, const juce::String& name,
                            const juce::Image& backgroundImage, const juce::Font* textFont, float height_,
                            juce::Colour colour, int textJustification, const juce::Rectangle<int>& area)
    : juce::Component (name)
    , hoverTextColour (colour)
    , font (textFont != nullptr ? *textFont : juce::Font())
    , textColour (colour)
    , fontHeight (height_)
    , background (backgroundImage)
    , editor (std::make_unique<juce::TextEditor>())
    , justification (textJustification)
    , textArea (area)
{
    // The bounds must be set before the text-area checks below, because a zero text-area size
    // falls back to these final bounds.
    setBounds (x, y, width > 0 ? width : background.getWidth(), height > 0 ? height : background.getHeight());
    if (textArea.getWidth() == 0)
        textArea.setWidth (getWidth());
    if (textArea.getHeight() == 0)
        textArea.setHeight (getHeight());
    // The unscaled editor area is kept, so applyScale always scales it from the design size and
    // never from an already scaled rectangle.
    editorArea = getLocalBounds();

    editor->setPasswordCharacter (0);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setSelectAllWhenFocused (true);
    editor->setBounds (editorArea);
    // The editor is added hidden, because isEditing treats its visibility as the edit state.
    addChildComponent (*editor);
}

VyrFxReadout::~VyrFxReadout()
{
    if (listenedTopLevel != nullptr)
        listenedTopLevel->removeMouseListener (this);
    editor->removeKeyListener (this);
}

void VyrFxReadout::setText (const juce::String& newText)
{
    auto shown = newText;
    // Example: with unit "ms", "12" is shown as "12 ms", while "12 ms" is kept as it is.
    if (unitText.isNotEmpty() && ! newText.contains (unitText))
        shown << " " << unitText;

    // The unit reports values far more often than they change; a new value redraws its text, not the field.
    if (shown == text)
        return;

    text = shown;
    repaint (textBounds());
}

juce::Rectangle<int> VyrFxReadout::textBounds() const
{
    return textReach (textArea, fontHeight);
}

juce::Rectangle<int> VyrFxReadout::textReach (juce::Rectangle<int> area, float height)
{
    // A font taller than the area overflows it evenly above and below; a pixel more for anti-aliasing.
    const auto overflow = (int) std::ceil (juce::jmax (0.0f, height - (float) area.getHeight()) / 2.0f);
    return area.expanded (1, overflow + 1);
}

bool VyrFxReadout::isEditing() const
{
    return editor != nullptr && editor->isVisible();
}

void VyrFxReadout::openTextEditor()
{
    // A second click while editing must not reset the typed text or add the key and mouse
    // listeners a second time.
    if (isEditing())
        return;

    editor->applyFontToAllText (font.withHeight (fontHeight));
    // With a unit, the editor gets only the number: "12 ms" becomes "12".
    editor->setText (filterText (text.trimEnd()), true);
    editor->setSelectAllWhenFocused (true);
    editor->setWantsKeyboardFocus (true);
    editor->setVisible (true);
    if (editor->isShowing()) // only a readout on screen can take the focus
        editor->grabKeyboardFocus();
    editor->addKeyListener (this);
    editorOpenedAt = MillisecondClock::now();

    // While editing, every mouse-down in the window comes here too, so a click elsewhere can end the edit.
    listenedTopLevel = getTopLevelComponent();
    listenedTopLevel->addMouseListener (this, true);
}

void VyrFxReadout::endTextEdit()
{
    // This removes both listeners that openTextEditor added. The SafePointer reads null once the
    // window is gone, and nothing is removed then.
    if (listenedTopLevel != nullptr)
        listenedTopLevel->removeMouseListener (this);
    listenedTopLevel = nullptr;

    editor->setWantsKeyboardFocus (false);
    editor->removeKeyListener (this);
    editor->setVisible (false);
    editorOpenedAt = 0;

    // A readout shown only for editing hides itself again, whether the edit was committed or
    // cancelled.
    if (hideAfterEditing)
        setVisible (false);
    repaint();
}

void VyrFxReadout::commit (const juce::String& typed)
{
    // The text is shown and the editor closed before listeners hear textCommittedEvent, so they
    // see the readout back in its display state.
    setText (typed);
    endTextEdit();
    setEventCode (textCommittedEvent);
}

void VyrFxReadout::setUnitText (const juce::String& name)
{
    // A negative code means the name is not among unitNames.
    const auto code = codeForName (unitNames, name);
    if (code >= 0)
        setUnitType (code);
    else
        unitText = name;
}

void VyrFxReadout::setInputRestrictions (int maximumLength, const juce::String& allowedCharacters)
{
    editor->setInputRestrictions (maximumLength, allowedCharacters);
}

void VyrFxReadout::setTextColour (juce::Colour colour)
{
    if (textColour == colour)
        return;

    textColour = colour;
    repaint (textBounds());
}

void VyrFxReadout::setOverlay (const juce::Image& image, const juce::Rectangle<int>& bounds)
{
    overlay = image;
    overlayBounds = bounds;
    repaint();
}

bool VyrFxReadout::validateText (juce::String& typed) const
{
    // A non-numeric readout accepts any text, including empty text.
    if (! numeric)
        return true;
    if (! isNumericText (typed, allowSign, allowDecimalPoint))
        return false;

    if (clamp)
    {
        const auto value = typed.getFloatValue();
        typed = juce::String (value < minimum ? minimum : juce::jmin (maximum, value));
    }
    return true;
}

juce::String VyrFxReadout::filterText (const juce::String& in) const
{
    if (! hasUnit)
        return in;

    // Example: "-3.5 dB" gives "-3.5". Text with none of these characters, such as "Off", is
    // returned whole rather than as an empty string.
    const auto digits = in.retainCharacters ("0123456789.-");
    return digits.isEmpty() ? in : digits;
}

float VyrFxReadout::getFloatValue()
{
    // The unit is stripped the same way as for the editor before the number is read.
    return filterText (text.trimEnd()).getFloatValue();
}

void VyrFxReadout::updateFromDevice (std::uint16_t, std::uint16_t, const juce::String& displayText)
{
    // Only the display text is used; the raw value and position are ignored.
    setText (displayText);
}

void VyrFxReadout::unitTextChanged()
{
    hasUnit = unitText.isNotEmpty();
}

//==============================================================================
void VyrFxReadout::paint (juce::Graphics& g)
{
    if (background.isValid())
        displayImages.draw (g, background, getLocalBounds().toFloat());

    g.setFont (font.withHeight (fontHeight));
    // The hover colour is used only while the readout is enabled, so a disabled readout never
    // lights up under the mouse.
    g.setColour (hovered && isEnabled() ? hoverTextColour : textColour);
    // The text is drawn on one line; with minimumHorizontalScale at 1, a text that is too long is
    // not squeezed.
    g.drawFittedText (text, textArea, juce::Justification (justification), 1, minimumHorizontalScale);

    // Pictures take the opacity of the current colour: the text colour must not fade the overlay.
    if (overlay.isValid())
    {
        g.setOpacity (1.0f);
        displayImages.draw (g, overlay, overlayBounds.toFloat());
    }
}

void VyrFxReadout::mouseDown (const juce::MouseEvent& e)
{
    // Mouse-downs on other components reach here only through the window listener that
    // openTextEditor adds.
    if (e.eventComponent == this)
    {
        if (editable && isEnabled())
        {
            openTextEditor();
            setEventCode (selectedEvent);
        }
        return;
    }

    // Clicks in the editor belong to the edit in progress.
    if (! isEditing() || e.eventComponent == editor.get() || editor->isParentOf (e.eventComponent))
        return;

    // The mouse-down that opened the editor arrives again through the window's listener; it must not close it.
    if (! MillisecondClock::hasElapsed (editorOpenedAt, MillisecondClock::now(), 10))
        return;

    auto typed = editor->getText();
    // Invalid text, or commitOnClickElsewhere being off, only closes the editor; the shown value
    // stays unchanged.
    if (commitOnClickElsewhere && validateText (typed))
        commit (typed);
    else
        endTextEdit();
}

void VyrFxReadout::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == this && ! hovered)
    {
        hovered = true;
        repaint (textBounds());
    }
}

void VyrFxReadout::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == this && hovered)
    {
        hovered = false;
        repaint (textBounds());
    }
}

void VyrFxReadout::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events of other components, seen through the window's listener while editing, are not ours.
    if (e.eventComponent != this)
        return;

    // Stepping needs an open editor and typed text that reads as a number. A readout that is not
    // numeric accepts a sign here.
    if (wheelSteps && editable && isEditing())
    {
        const auto typed = editor->getText();
        if (isNumericText (typed, numeric ? allowSign : true, allowDecimalPoint))
        {
            auto up = wheel.deltaY > 0.0f;
            if (reverseWheel)
                up = ! up;

            // Example: typed "4" with the wheel up and reverseWheel off gives 5; with clamp set
            // and maximum 5, a further notch up stays at 5.
            auto value = typed.getFloatValue() + (up ? 1.0f : -1.0f);
            if (numeric && clamp)
                value = value < minimum ? minimum : juce::jmin (maximum, value);
            editor->setText (juce::String (value), true);
        }
    }

    // The wheel goes on to the parent in every case, including while editing.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);
}

void VyrFxReadout::focusLost (FocusChangeType)
{
    // Focus moving into our own editor is not a loss.
    if (isEditing() && ! editor->hasKeyboardFocus (true))
        endTextEdit();
}

bool VyrFxReadout::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (! isEditing())
        return false;

    // Return and Tab are consumed even when validation fails, which leaves the editor open on the
    // rejected text.
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::tabKey))
    {
        auto typed = editor->getText();
        if (validateText (typed))
            commit (typed);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        endTextEdit();
        setEventCode (entryCancelledEvent);
        // Escape is reported as not consumed, so it travels on after the edit has closed.
        return false;
    }

    if (origin != editor.get())
        editor->keyPressed (key);
    return false;
}

void VyrFxReadout::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // Only the editor needs its bounds scaled by hand here; applyScaleTo handles the readout
    // itself.
    if (apply)
    {
        juce::Rectangle<int> scaled;
        scaleRectangle (editorArea, scaled, scaleFactor);
        editor->setBounds (scaled);
    }
}
} // namespace zr4
