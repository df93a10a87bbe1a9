/*
 * Draws one cell of a scrollable list: an optional image in a left column, then a first text, then
 * a second text. The cell reports presses, opens, renames, drops and text that is too wide as an
 * event code, which the list reads through getEvent after a change message. fill copies an item
 * into content, and paint draws from content together with the fonts, colours and states the list
 * sets. The mouse, key, drag and file-drop handlers find the parent QavScrollableListCtrl and call
 * into it to start drags, scroll, highlight targets and take drops. Renaming runs through an
 * AutoVisibleLabel that is shown only while it edits.
 */
#include "widgets/ScrollableListCell.h"

#include "model/PromptService.h"
#include "widgets/QavScrollableListCtrl.h"

namespace zr4
{
namespace
{
// Reads the keys held right now; the drag-and-drop callbacks that use it are given no modifier
// keys of their own.
bool ctrlHeld()
{
    return juce::ModifierKeys::currentModifiers.isCtrlDown();
}

/** What a text is drawn in: its font, or JUCE's default where nobody gave one. */
juce::Font drawnFont (const std::optional<juce::Font>& font, float height)
{
    // The height given always replaces the font's own height.
    return font.value_or (juce::Font()).withHeight (height);
}
} // namespace

// A text with no font is measured as 0 wide, even though drawnFont would draw it in the default
// font. So with no first font, paint starts the second text at textMargin, and measureTexts counts
// only the second text.
int measureListText (const std::optional<juce::Font>& font, float height, const juce::String& text)
{
    return font.has_value() ? juce::roundToInt (font->withHeight (height).getStringWidthFloat (text)) : 0;
}

//==============================================================================
AutoVisibleLabel::AutoVisibleLabel()
{
    // The label stays hidden until its editor opens, because the cell paints its texts itself.
    setVisible (false);
}

void AutoVisibleLabel::openEditor()
{
    setVisible (true);
    showEditor();
}

void AutoVisibleLabel::editorShown (juce::TextEditor* editor)
{
    // The limits are applied each time the editor opens, so a change made through
    // setRenameDefaults takes effect at the next rename.
    editor->setInputRestrictions (maximumLength, allowedCharacters);
    setVisible (true);
}

void AutoVisibleLabel::editorAboutToBeHidden (juce::TextEditor*)
{
    // When editing ends, the keys go back to the parent list if it is showing, rather than staying
    // on a hidden label.
    setVisible (false);
    if (auto* list = findParentScrollableList (this); list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

//==============================================================================
ScrollableListCell::ScrollableListCell (int rowIndex, int columnIndex)
    : row (rowIndex)
    , column (columnIndex)
{
    // The cell takes the keys so that keyPressed can turn Return into an open.
    setWantsKeyboardFocus (true);
    addChildComponent (label);
    label.addListener (this);
}

ScrollableListCell::~ScrollableListCell()
{
    label.removeListener (this);
    // Stops the desktop's drag auto-repeat if this cell started one and is destroyed before its
    // mouseUp.
    if (autoRepeatInterval > 0)
        juce::Desktop::getInstance().beginDragAutoRepeat (0);
}

void ScrollableListCell::fill (const ScrollableListItem& item)
{
    // The texts are set first and may already report textsTooWide, measured with the fonts set so
    // far.
    setTexts (item.firstText, item.secondText);

    content.id = item.id;
    content.alternateFont = item.alternateFont;
    content.showImage = item.showImage;
    content.dragAndDrop = item.dragAndDrop;
    content.dropKind3 = item.dropKind3;
    content.dropKind2 = item.dropKind2;
    content.dropKind1 = item.dropKind1;
    content.insertIndicator = item.insertIndicator;
    content.fileDrop = item.fileDrop;
    content.tooltip = item.tooltip;
    setTooltip (item.tooltip);

    // Without renameSettings the cell keeps its earlier rename limits.
    if (item.renameSettings)
        setRenameDefaults (item.renameAllowed, item.renameMaximumLength, item.renameAllowedCharacters);

    // This only switches the own colour on: an item without ownColourShown leaves an earlier own
    // colour in place.
    if (item.ownColourShown)
    {
        content.ownColourShown = true;
        content.ownColour = item.ownColour;
    }

    content.badge = item.badge;
    content.badgeColour = item.badgeColour;
    repaint();
}

int ScrollableListCell::measureTexts() const
{
    // The second text is measured with an extra "W" in front, so the total includes the room of
    // one wide character beyond the two texts.
    return measureListText (firstFont, firstHeight, content.firstText) +
           measureListText (plainFont, secondHeight, "W" + content.secondText);
}

void ScrollableListCell::setTexts (const juce::String& first, const juce::String& second)
{
    content.firstText = first;
    content.secondText = second;

    // A cell narrower than its texts reports textsTooWide, with no image position; a wide enough
    // cell sends no event.
    if (getWidth() < measureTexts())
        setEventCode (textsTooWide, false);

    repaint();
}

void ScrollableListCell::getTexts (juce::String& first, juce::String& second) const
{
    first = content.firstText;
    second = content.secondText;
}

bool ScrollableListCell::hasText() const
{
    return content.firstText.isNotEmpty() || content.secondText.isNotEmpty();
}

void ScrollableListCell::setFlag (bool alternate)
{
    content.alternateFont = alternate;
    repaint();
}

bool ScrollableListCell::beginRename()
{
    // A rename is refused when it is not allowed or when one is already under way. The editor
    // opens on the second text only.
    if (! content.renameAllowed || label.isBeingEdited())
        return false;

    label.setText (content.secondText, juce::dontSendNotification);
    label.openEditor();
    repaint();
    return true;
}

void ScrollableListCell::cancelRename()
{
    label.hideEditor (true);
}

void ScrollableListCell::getDroppedFiles (juce::StringArray& files) const
{
    files = droppedFiles;
    // The caller gets a copy in natural order, so "take2" comes before "take10".
    files.sortNatural();
}

void ScrollableListCell::getItem (ScrollableListItem& item) const
{
    item = content;
    // renameSettings is set so that filling another cell with this item carries the rename limits
    // across too.
    item.renameSettings = true;
    item.renameMaximumLength = label.maximumLength;
    item.renameAllowedCharacters = label.allowedCharacters;
}

void ScrollableListCell::setFontAndColour (float height, const juce::Font* font, juce::Colour colour)
{
    // A null font keeps the earlier one, while the height and colour are always replaced.
    if (font != nullptr)
        firstFont = *font;
    firstHeight = height;
    firstColour = colour;
    repaint();
}

void ScrollableListCell::setFonts (const juce::Font* plain, const juce::Font* emphasised, const juce::Font* alternate,
                                   const juce::Font* alternateEmphasised, float height, juce::Colour colour)
{
    if (plain != nullptr)
        plainFont = *plain;
    if (emphasised != nullptr)
        emphasisedFont = *emphasised;
    if (alternate != nullptr)
        alternateFont = *alternate;
    if (alternateEmphasised != nullptr)
        alternateEmphasisedFont = *alternateEmphasised;
    secondHeight = height;
    secondColour = colour;
    // The rename label follows the plain second-text font, height and colour, so an edit looks
    // like the text it replaces.
    updateLabelFont();
    repaint();
}

void ScrollableListCell::updateLabelFont()
{
    label.setFont (drawnFont (plainFont, secondHeight));
    label.setColour (juce::Label::textColourId, secondColour);
    label.setColour (juce::TextEditor::textColourId, secondColour);
}

void ScrollableListCell::setColours (juce::Colour hoverIn, juce::Colour selectionIn, juce::Colour selectedHoverIn)
{
    hoverColour = hoverIn;
    selectionColour = selectionIn;
    selectedHoverColour = selectedHoverIn;
    repaint();
}

void ScrollableListCell::setRenameOutlineColour (juce::Colour colour)
{
    label.setColour (juce::Label::outlineWhenEditingColourId, colour);
}

void ScrollableListCell::setRenameDefaults (bool allowed, int maximumLength, const juce::String& allowedCharacters)
{
    content.renameAllowed = allowed;
    label.maximumLength = maximumLength;
    label.allowedCharacters = allowedCharacters;
}

void ScrollableListCell::setEventCode (int code, bool onImage)
{
    {
        // The code and the image flag are written together under the lock, so getEvent never pairs
        // one event's code with another's flag. Each call overwrites the last, and the change
        // message is sent after the lock is released.
        const juce::ScopedLock sl (lock);
        eventCode = code;
        eventOnImage = onImage;
    }
    sendChangeMessage();
}

void ScrollableListCell::getEvent (int& code, bool& onImage) const
{
    const juce::ScopedLock sl (lock);
    code = eventCode;
    onImage = eventOnImage;
}

//==============================================================================
int ScrollableListCell::dropKindFor (bool kind3, bool kind2, bool kind1, juce::ModifierKeys keys)
{
    // Picks one of the allowed drop kinds from the keys held. With kind 3 allowed: Shift alone
    // gives 2 if allowed, Ctrl alone gives 1 if allowed, and anything else gives 3. Without kind
    // 3: 1 if allowed, or 2 when Shift alone is held and 2 is allowed; otherwise 2 if allowed,
    // else 0. For example, kinds 3 and 1 with Shift held give 3, because kind 2 is not allowed.
    const bool shift = keys.isShiftDown(), ctrl = keys.isCtrlDown();

    if (kind3)
    {
        if (shift && ! ctrl)
            return kind2 ? 2 : 3;
        if (ctrl && ! shift)
            return kind1 ? 1 : 3;
        return 3;
    }
    if (kind1)
        return shift && ! ctrl && kind2 ? 2 : 1;
    return kind2 ? 2 : 0;
}

int ScrollableListCell::getDropKind() const
{
    return dropKindFor (content.dropKind3, content.dropKind2, content.dropKind1, juce::ModifierKeys::currentModifiers);
}

int ScrollableListCell::insertPositionAt (float y, int height)
{
    // The top third gives 1 and the bottom third gives 2; paint draws a line at the cell's top or
    // bottom edge for these. The middle gives 0. For example, y 5 in a cell 20 high is a share of
    // 0.25 and gives 1, and y 15 is 0.75 and gives 2.
    if (height <= 0)
        return 0;
    const auto share = y / (float) height;
    if (share < 0.33f)
        return 1;
    if (share > 0.66f)
        return 2;
    return 0;
}

void ScrollableListCell::updateInsertPosition (const juce::Point<int>* mousePosition)
{
    int position = 0;
    // Any other case resets the position to 0: no indicator, a drop kind other than 1, no list, or
    // no active drag.
    if (content.insertIndicator && getDropKind() == 1)
        if (auto* list = findParentScrollableList (this))
            if (auto* container = list->getDragContainer(); container != nullptr && container->isDragAndDropActive())
            {
                // The pointer is asked of the display only here: a list builds a thousand cells at a time.
                const auto y = mousePosition != nullptr ? mousePosition->y : getMouseXYRelative().y;
                position = insertPositionAt ((float) y, getHeight());
            }

    // The cell repaints only when the position actually changes.
    if (position != insertPosition)
    {
        insertPosition = position;
        repaint();
    }
}

void ScrollableListCell::updateDragCursor()
{
    const int kind = getDropKind();
    if (kind == lastCursorKind)
        return;

    if (auto* list = findParentScrollableList (this))
        if (const auto* cursor = list->getDragCursor (kind == 2 ? 2 : kind == 3 ? 1 : 0))
            setMouseCursor (*cursor);
    lastCursorKind = kind;
}

//==============================================================================
bool ScrollableListCell::setSelected (bool shouldBeSelected)
{
    // Returns whether the selection changed, and repaints only then.
    if (selected == shouldBeSelected)
        return false;
    selected = shouldBeSelected;
    repaint();
    return true;
}

void ScrollableListCell::setMarked (bool shouldBeMarked)
{
    marked = shouldBeMarked;
    repaint();
}

void ScrollableListCell::setDropHover (bool shouldShow)
{
    if (dropHover == shouldShow)
        return;
    dropHover = shouldShow;
    repaint();
}

const std::optional<juce::Font>& ScrollableListCell::secondTextFont() const
{
    // A marked or emphasised cell uses the emphasised variant, and the item's alternateFont flag
    // chooses between the two font sets.
    if (marked || emphasis)
        return content.alternateFont ? alternateEmphasisedFont : emphasisedFont;
    return content.alternateFont ? alternateFont : plainFont;
}

void ScrollableListCell::paint (juce::Graphics& g)
{
    // While renaming, the label's editor covers the cell and nothing is painted beneath it.
    if (label.isBeingEdited())
        return;

    const bool text = hasText();
    const bool lit = hover || dropHover;
    // Selection always paints its colour. Hover, drop hover and the own colour paint only a cell
    // with text, so an empty cell shows a background only when it is selected.
    if (selected)
        g.fillAll (lit ? selectedHoverColour : selectionColour);
    else if (text && lit)
        g.fillAll (hoverColour);
    else if (text && content.ownColourShown)
        g.fillAll (content.ownColour);

    if (content.showImage && cellImage.isValid())
        g.drawImageAt (cellImage, juce::jmax (0, textMargin / 2 - cellImage.getWidth() / 2),
                       juce::jmax (0, getHeight() / 2 - cellImage.getHeight() / 2));

    const int w1 = measureListText (firstFont, firstHeight, content.firstText);

    if (content.badge)
    {
        g.setColour (content.badgeColour);
        // The badge spans the measured width of the first text, so it does not show when the first
        // text has no font (width 0).
        g.fillRoundedRectangle ((float) (textMargin - 1), 1.0f, (float) (w1 - 2), (float) (getHeight() - 2), 4.0f);
    }

    g.setColour (firstColour);
    g.setFont (drawnFont (firstFont, firstHeight));
    // The first text may shrink to 0.7 of its width to fit. The second text starts where the first
    // text's measured width ends.
    g.drawFittedText (content.firstText, textMargin, 0, getWidth(), getHeight(), juce::Justification::centredLeft, 1,
                      0.7f);

    const auto font = drawnFont (secondTextFont(), secondHeight);
    g.setColour (secondColour);
    g.setFont (font);
    g.drawFittedText (content.secondText, textMargin + w1, 0, getWidth() - textMargin - w1, getHeight(),
                      juce::Justification::centredLeft, 1, secondTextScale);

    const auto s = (float) scaleFactor;
    if (marked)
    {
        // The underline runs under the second text only, 2 scale units above the bottom, with a
        // thickness of one scale unit.
        const auto w2 = juce::roundToInt (font.getStringWidthFloat (content.secondText));
        const auto y = (float) getHeight() - 2.0f * s;
        g.drawLine ((float) (textMargin + w1), y, (float) (textMargin + w1 + w2), y, s);
    }

    if (dropHover && text && insertPosition != 0)
    {
        // The insert line is drawn only while something hovers over a cell with text: at the top
        // edge for position 1, at the bottom edge for position 2.
        const auto y = insertPosition == 1 ? s : (float) getHeight() - s;
        g.setColour (juce::Colours::black);
        g.drawLine (0.0f, y, (float) getWidth(), y, s);
    }
}

void ScrollableListCell::resized()
{
    label.setBounds (getLocalBounds());
    // A resize re-reads the pointer, because the cell may have moved under a drag that is under
    // way.
    updateInsertPosition (nullptr);
}

//==============================================================================
bool ScrollableListCell::isOnImage (juce::Point<int> position) const
{
    // Only the image column counts, 0 to textMargin wide, and only while an image is shown.
    return content.showImage && cellImage.isValid() && position.x >= 0 && position.x < textMargin && position.y >= 0 &&
           position.y < getHeight();
}

void ScrollableListCell::mouseEnter (const juce::MouseEvent&)
{
    // Hover is set only on an enabled cell but cleared on any cell; the list hears of each enter
    // and exit either way.
    if (isEnabled() && ! hover)
    {
        hover = true;
        repaint();
    }
    if (auto* list = findParentScrollableList (this))
        list->cellEntered (this);
}

void ScrollableListCell::mouseExit (const juce::MouseEvent&)
{
    if (hover)
    {
        hover = false;
        repaint();
    }
    if (auto* list = findParentScrollableList (this))
        list->cellExited (this);
}

void ScrollableListCell::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! hasText())
        return;

    const bool onImage = isOnImage (e.getPosition());
    if (e.mods.isRightButtonDown())
        setEventCode (rightPressed, onImage);
    else if (e.getNumberOfClicks() == 1)
        setEventCode (pressed, onImage);
    else
        setEventCode (opened, onImage);
}

void ScrollableListCell::mouseDrag (const juce::MouseEvent& e)
{
    // A drag needs the left button, dragging enabled for the item, text in the cell and a drag
    // container above the cell.
    if (! isEnabled() || ! e.mods.isLeftButtonDown() || ! content.dragAndDrop || ! hasText() ||
        juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr)
        return;

    auto* list = findParentScrollableList (this);
    if (list == nullptr)
        return;

    if (! dragging)
    {
        // The first drag event asks the list to start the drag; the events after it only scroll
        // the list.
        dragging = list->startDrag();
        if (dragging)
        {
            // Repeated drag events keep the list scrolling while the pointer rests at its edge.
            autoRepeatInterval = 250;
            juce::Desktop::getInstance().beginDragAutoRepeat (autoRepeatInterval);
        }
    }
    else
    {
        list->autoScroll (this, e.getPosition(), e.mods.isCtrlDown());
    }

    if (dragging)
        updateDragCursor();
}

void ScrollableListCell::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
    {
        dragging = false;
        // Resetting the cached kind makes the next drag set its cursor again.
        lastCursorKind = 0;
        setMouseCursor (juce::MouseCursor::NormalCursor);
        repaint();
    }
    else if (isEnabled() && hasText())
    {
        // The list selects on the press and decides on the release. When both come before the message loop
        // has run (a quick tap on a busy editor), folding would leave only the release and the click would
        // select nothing: hand the press over first.
        dispatchPendingMessages();

        const bool onImage = isOnImage (e.getPosition());
        // Only a single click's release reports released; the release of a double click adds
        // nothing to the opened event sent on its press.
        if (e.mods.isRightButtonDown())
            setEventCode (rightReleased, onImage);
        else if (e.getNumberOfClicks() == 1)
            setEventCode (released, onImage);
    }

    if (autoRepeatInterval > 0)
    {
        // The auto-repeat ends with the button, whether or not a drag was started.
        autoRepeatInterval = 0;
        juce::Desktop::getInstance().beginDragAutoRepeat (0);
    }
}

bool ScrollableListCell::keyPressed (const juce::KeyPress& key)
{
    // Return on a cell with text opens it, as a double click does.
    if (key == juce::KeyPress::returnKey && hasText())
    {
        setEventCode (opened, false);
        return true;
    }
    return false;
}

//==============================================================================
bool ScrollableListCell::isInterestedInDragSource (const SourceDetails& details)
{
    // A cell ignores its own drag. A drag is taken when it carries the list's own drag description
    // and comes from a cell of any list, or when its description is one the list accepts.
    if (! isEnabled() || ! content.dragAndDrop || details.sourceComponent.get() == this)
        return false;

    auto* list = findParentScrollableList (this);
    if (list == nullptr)
        return false;

    const auto description = details.description.toString();
    if (description == list->getDragDescription() &&
        dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()) != nullptr)
        return true;
    return list->getAcceptedDescriptions().contains (description);
}

void ScrollableListCell::itemDragEnter (const SourceDetails& details)
{
    setDropHover (true);
    updateInsertPosition (&details.localPosition);
}

void ScrollableListCell::itemDragMove (const SourceDetails& details)
{
    // Each move repeats the enter step, so the hover and the insert position follow the pointer.
    itemDragEnter (details);

    // A drag from another cell counts the selected rows of that cell's list; any other source
    // counts as one.
    int count = 1;
    if (auto* sourceCell = dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()))
        if (auto* sourceList = findParentScrollableList (sourceCell))
            count = sourceList->getNumSelected();

    if (auto* list = findParentScrollableList (this))
    {
        list->highlightDropTargets (this, count, true);
        // ctrlHeld reads the keys directly, because SourceDetails carries no modifier keys.
        list->autoScroll (this, details.localPosition, ctrlHeld());
    }
}

void ScrollableListCell::itemDragExit (const SourceDetails&)
{
    setDropHover (false);
    updateInsertPosition (nullptr);
    if (auto* list = findParentScrollableList (this))
        list->highlightDropTargets (this, 0, false);
}

void ScrollableListCell::itemDropped (const SourceDetails& details)
{
    // JUCE sends no itemDragExit before the drop: the insert position set while hovering is still this cell's.
    const int kind = getDropKind();
    if (auto* list = findParentScrollableList (this); list != nullptr && details.sourceComponent != nullptr)
        list->dropOntoCell (this, details.sourceComponent.get(), kind, insertPosition);

    setDropHover (false);
    updateInsertPosition (&details.localPosition);
}

//==============================================================================
bool ScrollableListCell::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The list takes no file drops while its dragging is off, so the cell shows none either.
    const auto* list = findParentScrollableList (this);
    return content.fileDrop && isEnabled() && hasText() && ! files.isEmpty() && list != nullptr &&
           list->isDraggingEnabled();
}

void ScrollableListCell::fileDragEnter (const juce::StringArray&, int, int)
{
    // A cell that takes no files shows no hover for them.
    if (content.fileDrop)
        setDropHover (true);
}

void ScrollableListCell::fileDragMove (const juce::StringArray& files, int x, int y)
{
    if (! content.fileDrop)
        return;

    setDropHover (true);
    if (auto* list = findParentScrollableList (this))
    {
        // For files, the highlighted count is the number of files dragged.
        list->highlightDropTargets (this, files.size(), true);
        list->autoScroll (this, { x, y }, ctrlHeld());
    }
}

void ScrollableListCell::fileDragExit (const juce::StringArray&)
{
    if (! content.fileDrop)
        return;

    setDropHover (false);
    if (auto* list = findParentScrollableList (this))
        list->highlightDropTargets (this, 0, false);
}

void ScrollableListCell::filesDropped (const juce::StringArray& files, int, int)
{
    if (! content.fileDrop)
        return;

    setDropHover (false);
    // An empty drop clears the hover but reports nothing. The files kept here are read through
    // getDroppedFiles, in sorted order.
    if (files.isEmpty())
        return;

    droppedFiles = files;
    setEventCode (filesDroppedHere, false);
}

//==============================================================================
void ScrollableListCell::labelTextChanged (juce::Label* changed)
{
    if (changed != &label)
        return;

    const auto typed = label.getText();
    // The name is compared with reservedNames ignoring case.
    if (! reservedNames.contains (typed, true))
    {
        // Stored directly, not through setTexts: a width report sent now would fold over the rename
        // before the list reads it.
        content.secondText = typed;
        setEventCode (renamed, false);
        repaint();
        return;
    }

    // A reserved name is never stored. After the warning closes, the editor reopens with what was
    // typed so the user can change it, and the SafePointer skips this if the cell has been deleted
    // meanwhile.
    repaint();
    juce::Component::SafePointer<ScrollableListCell> self (this);
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Warning",
                                                   "This name is reserved.\nPlease enter a different name.", "OK",
                                                   [self, typed]
                                                   {
                                                       if (self == nullptr)
                                                           return;
                                                       self->label.setText (typed, juce::dontSendNotification);
                                                       self->label.openEditor();
                                                       self->repaint();
                                                   });
}

//==============================================================================
QavScrollableListCtrl* findParentScrollableList (juce::Component* component)
{
    // A null component gives null; otherwise the nearest parent of that class is found, and null
    // if there is none.
    return component != nullptr ? component->findParentComponentOfClass<QavScrollableListCtrl>() : nullptr;
}
} // namespace zr4
