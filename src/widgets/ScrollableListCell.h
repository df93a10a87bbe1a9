#pragma once

#include "widgets/QAVResizableComponent.h"
#include "widgets/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zr4
{
class QavScrollableListCtrl;

//==============================================================================
/**
    The in-place editor of a cell's second text: a label that is visible only while its editor is open. It
    limits what may be typed and, when the editor closes, hands the keyboard focus back to the cell's list.
*/
class AutoVisibleLabel final : public juce::Label
{
public:
    AutoVisibleLabel();

    /** Shows the label, then opens its editor (an editor can only take the focus in a visible label). */
    void openEditor();

    int maximumLength = 0;          // 0: any length
    juce::String allowedCharacters; // empty: any character

protected:
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoVisibleLabel)
};

//==============================================================================
/**
    One cell of a QavScrollableListCtrl: one ScrollableListItem drawn as two texts side by side (a slot number
    and a name, say), with an optional image column and badge, and the hover, selection, mark and drop states in
    colour. The second text can be renamed in place.

    The cell reports every gesture to its list as a cell event (the Event values) with one byte saying whether it
    happened on the image column, stored under the cell's lock and announced with an asynchronous change message.
    It never decides selection itself; the list does. Cells are created, filled and deleted only by their list.

    Thread: message thread; the event code and byte are guarded by the cell's lock.
*/
class ScrollableListCell : public juce::Component,
                           public QAVResizableComponent,
                           public juce::SettableTooltipClient,
                           public juce::ChangeBroadcaster,
                           public juce::DragAndDropTarget,
                           public juce::FileDragAndDropTarget,
                           public juce::Label::Listener
{
public:
    /** What a cell reports to its list. */
    enum Event
    {
        pressed = 1,
        released = 2,
        opened = 3,
        filesDroppedHere = 4,
        renamed = 5,
        rightPressed = 6,
        rightReleased = 7,
        textsTooWide = 8
    };

    ScrollableListCell (int row, int column);
    ~ScrollableListCell() override;

    /** Takes the item's fields in the list's order: texts, id and flags, tooltip, rename settings (when the
        item carries them), own colour (when flagged), badge. */
    void fill (const ScrollableListItem& item);

    /** Stores both texts; reports textsTooWide when the cell is narrower than they need. */
    void setTexts (const juce::String& first, const juce::String& second);
    void getTexts (juce::String& first, juce::String& second) const;
    bool hasText() const;

    /** The alternate-font flag. */
    void setFlag (bool alternate);

    /** Opens the rename editor on the second text when renaming is allowed and no editor is open. */
    bool beginRename();
    bool isRenaming() const { return label.isBeingEdited(); }

    /** Closes an open rename editor as Escape closes it: the cell keeps its name and reports nothing. */
    void cancelRename();

    /** The files of the last drop on this cell, in natural order. */
    void getDroppedFiles (juce::StringArray& files) const;
    void clearDroppedFiles() { droppedFiles.clear(); }

    /** Every field of the cell, with its rename settings (always marked valid). */
    void getItem (ScrollableListItem& item) const;

    /** A null font keeps the one set before. Until a font is given, its text measures 0 wide (and is drawn in
        JUCE's default font). */
    void setFontAndColour (float height, const juce::Font* font, juce::Colour colour);
    void setFonts (const juce::Font* plain, const juce::Font* emphasised, const juce::Font* alternate,
                   const juce::Font* alternateEmphasised, float height, juce::Colour colour);
    void updateLabelFont();
    void setColours (juce::Colour hover, juce::Colour selection, juce::Colour selectedHover);
    void setRenameOutlineColour (juce::Colour colour);
    juce::Colour getFirstColour() const noexcept { return firstColour; }
    juce::Colour getSecondColour() const noexcept { return secondColour; }
    void setRenameDefaults (bool allowed, int maximumLength, const juce::String& allowedCharacters);

    /** The last cell event and whether it happened on the image column, read under the lock. */
    void getEvent (int& code, bool& onImage) const;

    //==============================================================================
    /** What a drop onto this cell means with the keys held now: 0 to 3. */
    int getDropKind() const;
    static int dropKindFor (bool kind3, bool kind2, bool kind1, juce::ModifierKeys keys);

    /** 1 (insert above) in the top third of the height, 2 (below) in the bottom third, else 0. */
    static int insertPositionAt (float y, int height);

    //==============================================================================
    int getRow() const noexcept { return row; }
    int getColumn() const noexcept { return column; }
    /** The list moves a cell to another place of its grid when it lays the cells out again. */
    void setGridPosition (int newRow, int newColumn) noexcept
    {
        row = newRow;
        column = newColumn;
    }
    int getId() const noexcept { return content.id; }
    const ScrollableListItem& getContent() const noexcept { return content; }

    bool isSelected() const noexcept { return selected; }
    /** Repaints and returns true only when the state changes. */
    bool setSelected (bool shouldBeSelected);
    bool isMarked() const noexcept { return marked; }
    void setMarked (bool shouldBeMarked);
    bool isDropHover() const noexcept { return dropHover; }
    void setDropHover (bool shouldShow);
    bool isHovered() const noexcept { return hover; }
    int getInsertPosition() const noexcept { return insertPosition; }
    bool isDragging() const noexcept { return dragging; }

    /** The interval of the drag auto-repeat this cell runs, 0 when none. */
    int getDragAutoRepeatInterval() const noexcept { return autoRepeatInterval; }

    juce::Label& getRenameLabel() noexcept { return label; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // juce::Label::Listener
    void labelTextChanged (juce::Label* labelThatHasChanged) override;

    //==============================================================================
    juce::Image cellImage; // the list's shared image, drawn in the image column
    int textMargin = 0;    // width of the image column; both texts start after it
    bool emphasis = false; // emphasised font without the mark's underline
    float secondTextScale = 0.7f;
    juce::StringArray reservedNames; // a rename may not take these, whatever their case

private:
    void setEventCode (int code, bool onImage);
    bool isOnImage (juce::Point<int> position) const;
    int measureTexts() const;
    void updateDragCursor();
    /** Null: where the pointer is now. */
    void updateInsertPosition (const juce::Point<int>* mousePosition);
    const std::optional<juce::Font>& secondTextFont() const;

    int row, column;
    ScrollableListItem content;
    bool marked = false, hover = false, selected = false, dropHover = false, dragging = false;
    juce::Colour hoverColour{ 0xffadd8e6 }, selectionColour{ 0xff00008b }, selectedHoverColour{ 0xffee82ee };

    int eventCode = 0;
    bool eventOnImage = false;
    juce::CriticalSection lock;

    std::optional<juce::Font> firstFont;
    float firstHeight = 12.0f;
    juce::Colour firstColour{ juce::Colours::black };
    std::optional<juce::Font> plainFont, emphasisedFont, alternateFont, alternateEmphasisedFont;
    float secondHeight = 12.0f;
    juce::Colour secondColour{ juce::Colours::black };

    int insertPosition = 0;
    int lastCursorKind = 0;
    int autoRepeatInterval = 0;
    juce::StringArray droppedFiles;
    AutoVisibleLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableListCell)
};

/** How wide a list or a cell measures a text: the rounded width in the font at the height, 0 without a font. */
int measureListText (const std::optional<juce::Font>& font, float height, const juce::String& text);

/** The first QavScrollableListCtrl among the component's parents; null when there is none. */
QavScrollableListCtrl* findParentScrollableList (juce::Component* component);
} // namespace zr4
