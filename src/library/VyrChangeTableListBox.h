#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class SkinManager;
class VyrChangeTableListBox;

//==============================================================================
/**
    Draws the exchange browser's result rows straight from the JSON objects of the last search reply: each
    column names a key of the object and how to show it ("string", "int", "bool"). At least 23 rows are
    always reported, striped, so an empty search still shows the table's grid.

    Thread: message thread.
*/
class VyrChangeTableListBoxModel final : public juce::TableListBoxModel
{
public:
    static constexpr int minimumRows = 23;

    struct Column
    {
        juce::String identifier, identifierType;
    };

    VyrChangeTableListBoxModel (VyrChangeTableListBox& owner, const juce::Array<Column>& columns);

    /** Takes the array (a shared reference); anything that is not an array counts as no results. */
    void setResults (const juce::var& results);
    int getResultCount() const noexcept { return resultCount; }

    /** The text of row r in column id k; empty outside the results or the columns. */
    juce::String getCellText (int row, int columnId) const;

    //==============================================================================
    int getNumRows() override { return rowCount; }
    void paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent& e) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    juce::String getCellTooltip (int, int) override { return {}; }
    void selectedRowsChanged (int lastRowSelected) override;

    //==============================================================================
    juce::Colour rowColourEven, rowColourOdd, rowColourSelected, fontColour;
    juce::Font font;

private:
    VyrChangeTableListBox& owner;
    juce::Array<Column> columns;
    juce::var results;
    int resultCount = 0;
    int rowCount = minimumRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeTableListBoxModel)
};

//==============================================================================
/**
    One result table of the exchange browser: a table list box whose columns, colours and font come from the
    skin ("tableHeader" with its "Column" elements, then "tableModel"), and which turns the user's clicks into
    event codes (EventCode) for the browser. The browser reads
    getEvent() after the change message; the table never reorders rows itself (the exchange sorts).

    Thread: message thread; the event and the sort column are guarded by the table's lock.
*/
class VyrChangeTableListBox final : public juce::TableListBox, public juce::ChangeBroadcaster
{
public:
    enum EventCode
    {
        noEvent = 0,
        rowSelectedEvent = 1, // no table posts it; the browser takes it as it takes a click
        doubleClickEvent = 2,
        clickEvent = 3, // a click or a selection change; the value is the row
        sortChangedEvent = 4,
    };

    struct Event
    {
        int code = noEvent;
        int value = 0;
    };

    VyrChangeTableListBox (const juce::XmlElement* skinElement, const SkinManager* skin);
    ~VyrChangeTableListBox() override;

    /** Gives the model the array; with selectFirstRow selects row 0, otherwise reports a click (clickEvent) so the
        details follow. The browser calls it under its results lock. */
    void setResults (const juce::var& results, bool selectFirstRow);

    /** Stores the event under the lock and sends a change message. */
    void postEvent (int code, int value);
    Event getEvent() const;

    /** The sort column of the last header click (its identifier) and its direction. */
    void getSortColumn (juce::String& identifier, bool& forwards) const;
    void setSortColumn (int columnId, bool forwards);

    void setTableEnabled (bool enabled);

    VyrChangeTableListBoxModel* getTableModel() const noexcept { return tableModel.get(); }
    const juce::Array<VyrChangeTableListBoxModel::Column>& getColumns() const noexcept { return columns; }

    /** Clicks and selection changes count only while the table and its parent are enabled. */
    bool acceptsEvents() const;

private:
    void loadSkin (const juce::XmlElement& element);
    void readHeader (const juce::XmlElement& element);
    void createModel (const juce::XmlElement& element);

    const SkinManager* skin;
    std::unique_ptr<VyrChangeTableListBoxModel> tableModel;
    juce::Array<VyrChangeTableListBoxModel::Column> columns;

    juce::CriticalSection lock;
    Event event;
    juce::String sortIdentifier;
    bool sortForwards = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeTableListBox)
};
} // namespace zr4
