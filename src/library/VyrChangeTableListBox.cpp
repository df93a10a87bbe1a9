/*
 * Builds a result table from the skin and reports what the user does with it. The skin's header
 * element adds the columns, and its model element makes a model that keeps the last search reply
 * and paints cells from it. The model turns clicks, selection changes and header sort clicks into
 * events on the owning table. Each event goes into one locked slot and is followed by a change
 * message, so a listener reads only the most recent event through getEvent.
 */
#include "library/VyrChangeTableListBox.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
VyrChangeTableListBoxModel::VyrChangeTableListBoxModel (VyrChangeTableListBox& ownerTable,
                                                        const juce::Array<Column>& tableColumns)
    : owner (ownerTable)
    , columns (tableColumns)
{
}

void VyrChangeTableListBoxModel::setResults (const juce::var& newResults)
{
    results = newResults;
    resultCount = results.isArray() ? results.size() : 0;
    // The table never shows fewer than minimumRows rows, so 5 results give 23 rows (18 of them
    // blank) while 40 results give 40.
    rowCount = juce::jmax (resultCount, minimumRows);
}

juce::String VyrChangeTableListBoxModel::getCellText (int row, int columnId) const
{
    if (row < 0 || row >= resultCount || columnId < 1 || columnId > columns.size())
        return {};

    const auto& column = columns.getReference (columnId - 1);
    const auto value = results[row].getProperty (juce::Identifier (column.identifier), {});

    if (column.identifierType == "string")
        return value.toString();
    if (column.identifierType == "int")
        return juce::String ((int) value);
    if (column.identifierType == "bool")
        return (bool) value ? "Y" : "N";
    // An unknown identifierType gives empty text for every row of that column.
    return {};
}

void VyrChangeTableListBoxModel::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool rowIsSelected)
{
    // Zero-based odd indexes take rowColourEven, so counting from one the second, fourth and later
    // even rows share it; a selected row overrides both stripes.
    g.fillAll (rowIsSelected ? rowColourSelected : (rowNumber % 2 != 0 ? rowColourEven : rowColourOdd));
}

void VyrChangeTableListBoxModel::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    g.setColour (fontColour);
    g.setFont (font);
    // Padding rows stay blank; the text sits 2 pixels in from each side and is cut with an
    // ellipsis when it is too wide.
    if (rowNumber < resultCount && columnId >= 1 && columnId <= columns.size())
        g.drawText (getCellText (rowNumber, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void VyrChangeTableListBoxModel::cellClicked (int rowNumber, int, const juce::MouseEvent&)
{
    // The row number is passed on unchecked, so a click on a blank padding row reports that
    // padding row's index.
    if (owner.acceptsEvents())
        owner.postEvent (VyrChangeTableListBox::clickEvent, rowNumber);
}

void VyrChangeTableListBoxModel::cellDoubleClicked (int rowNumber, int, const juce::MouseEvent&)
{
    if (owner.acceptsEvents())
        owner.postEvent (VyrChangeTableListBox::doubleClickEvent, rowNumber);
}

void VyrChangeTableListBoxModel::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    // Sort clicks are not gated by acceptsEvents; the owner only records the column's identifier
    // and posts sortChangedEvent, and the rows stay where they are.
    owner.setSortColumn (newSortColumnId, isForwards);
}

void VyrChangeTableListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // JUCE can pass -1 here when the selection becomes empty, and that -1 is posted as the row
    // value.
    if (owner.acceptsEvents())
        owner.postEvent (VyrChangeTableListBox::clickEvent, lastRowSelected);
}

//==============================================================================
VyrChangeTableListBox::VyrChangeTableListBox (const juce::XmlElement* skinElement, const SkinManager* skinToUse)
    : juce::TableListBox ({}, nullptr)
    , skin (skinToUse)
{
    // Without a skin element the table has no columns and no model, and setResults then does
    // nothing.
    if (skinElement != nullptr)
        loadSkin (*skinElement);
}

VyrChangeTableListBox::~VyrChangeTableListBox()
{
    // Detaches the model before the tableModel member is destroyed, so the base list box, which is
    // destroyed after it, never points at a freed model.
    setModel (nullptr);
}

void VyrChangeTableListBox::loadSkin (const juce::XmlElement& element)
{
    // The model copies the columns that exist when it is made, so the skin names the header first.
    for (auto* child : element.getChildIterator())
    {
        const auto name = child->getStringAttribute ("name");
        if (name == "tableHeader")
            readHeader (*child);
        else if (name == "tableModel")
            createModel (*child);
    }
}

void VyrChangeTableListBox::readHeader (const juce::XmlElement& element)
{
    auto& header = getHeader();
    setHeaderHeight (skin::integer (element, "headerHeight"));

    for (auto* column : element.getChildWithTagNameIterator ("Column"))
    {
        // Ids start at 1 and follow columns.size(), which keeps header id k in step with list
        // index k - 1 for getCellText and setSortColumn.
        const int id = columns.size() + 1;
        const int maxWidth = skin::integer (*column, "maxWidth");
        header.addColumn (column->getStringAttribute ("text"), id, skin::integer (*column, "width"),
                          skin::integer (*column, "minWidth"), maxWidth < 0 ? -1 : maxWidth,
                          skin::integer (*column, "columnProperties"));
        columns.add ({ column->getStringAttribute ("identifier"), column->getStringAttribute ("identifierType") });
    }
}

void VyrChangeTableListBox::createModel (const juce::XmlElement& element)
{
    tableModel = std::make_unique<VyrChangeTableListBoxModel> (*this, columns);
    tableModel->rowColourEven = skin::colour (element, "rowColorEven");
    tableModel->rowColourOdd = skin::colour (element, "rowColorOdd");
    tableModel->rowColourSelected = skin::colour (element, "rowColorSelected");
    tableModel->fontColour = skin::colour (element, "fontColor");

    const auto fontSize = (float) skin::real (element, "fontSize");
    const auto fontName = element.getStringAttribute ("font");
    tableModel->font = fontName.isNotEmpty() ? skin::font (skin, fontName, fontSize) : juce::Font (fontSize);
    setModel (tableModel.get());
}

//==============================================================================
void VyrChangeTableListBox::setResults (const juce::var& results, bool selectFirstRow)
{
    if (tableModel == nullptr)
        return;

    tableModel->setResults (results);
    updateContent();
    repaint();

    // Selecting row 0 can reach selectedRowsChanged, which posts only while acceptsEvents holds;
    // the else branch posts clickEvent 0 directly, whatever the enabled state.
    if (selectFirstRow)
        selectRow (0, false, true);
    else
        postEvent (clickEvent, 0);
}

void VyrChangeTableListBox::postEvent (int code, int value)
{
    {
        // The lock covers only the write, so sendChangeMessage runs unlocked; a second post before
        // the listener reads replaces the first, because the slot holds one event.
        const juce::ScopedLock sl (lock);
        event = { code, value };
    }

    sendChangeMessage();
}

VyrChangeTableListBox::Event VyrChangeTableListBox::getEvent() const
{
    const juce::ScopedLock sl (lock);
    return event;
}

void VyrChangeTableListBox::getSortColumn (juce::String& identifier, bool& forwards) const
{
    const juce::ScopedLock sl (lock);
    identifier = sortIdentifier;
    forwards = sortForwards;
}

void VyrChangeTableListBox::setSortColumn (int columnId, bool forwards)
{
    {
        const juce::ScopedLock sl (lock);
        // The event becomes sortChangedEvent even for an id outside the columns, and in that case
        // the previous identifier and direction are kept.
        event = { sortChangedEvent, 0 };
        if (columnId >= 1 && columnId <= columns.size())
        {
            sortIdentifier = columns.getReference (columnId - 1).identifier;
            sortForwards = forwards;
        }
    }

    sendChangeMessage();
}

void VyrChangeTableListBox::setTableEnabled (bool enabled)
{
    getHeader().setEnabled (enabled);
    setEnabled (enabled);
}

bool VyrChangeTableListBox::acceptsEvents() const
{
    return tableModel != nullptr && isEnabled() &&
           (getParentComponent() == nullptr || getParentComponent()->isEnabled());
}
} // namespace zr4
