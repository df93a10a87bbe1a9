/*
 * Turns the layout document's XML into owned layouts, variants, pages and controls, and records
 * which parameters may take modifiers. loadLayouts walks each EditorControls element, then its
 * EffectVariant and Page elements, and readRow places every control at a row and column;
 * ModifierAssignment is read last. Names in the document are resolved through the three name
 * tables, which must be filled before loading, and through the subclass hooks. layoutContext and
 * pageContext track where the parse is, so reportProblem can prefix each report line; each reader
 * sets or clears them before it reports anything.
 */
#include "model/EffectLayoutManager.h"

#include "link/ParameterNameTables.h"

namespace zr4
{
namespace
{
// Returns the first direct child whose tag matches ignoring case, or null. Callers that use it
// never see later children with the same tag.
const juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (EffectLayoutManager::hasTag (*child, tag))
            return child;

    return nullptr;
}

// The first child with the tag and every later sibling with it: that is every child with the tag.
template <typename Callback>
void forEachChildWithTag (const juce::XmlElement& parent, const char* tag, Callback&& callback)
{
    for (auto* child : parent.getChildIterator())
        if (EffectLayoutManager::hasTag (*child, tag))
            callback (*child);
}
} // namespace

EffectLayoutManager::EffectLayoutManager() = default;
EffectLayoutManager::~EffectLayoutManager() = default;

//==============================================================================
void EffectLayoutManager::addEffectLayoutName (const juce::String& text, int effectType)
{
    // Rows are appended without checking for a repeated text; lookupNameTable returns the first
    // match, so an earlier row shadows a later one.
    effectLayoutNames.push_back ({ text, effectType });
}

void EffectLayoutManager::addBlockIdName (const juce::String& text, int blockId)
{
    blockIdNames.push_back ({ text, blockId });
}

void EffectLayoutManager::addPageLayoutName (const juce::String& text, int layoutIndex)
{
    pageLayoutNames.push_back ({ text, layoutIndex });
}

int EffectLayoutManager::lookupNameTable (const NameTable& table, const juce::String& text)
{
    // The comparison is case-sensitive, unlike the tag tests: a row "ab" does not match the text
    // "AB".
    for (auto& row : table)
        if (row.text == text)
            return row.value;

    return -1;
}

//==============================================================================
bool EffectLayoutManager::hasTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

void EffectLayoutManager::parseVersionText (const juce::String& text, int& major, int& minor)
{
    juce::StringArray numbers;
    // Every delimiter splits and empty tokens are dropped, so "5, 3" and "5,,3" both give the two
    // tokens "5" and "3".
    numbers.addTokens (text, ",; \t\r\n", "");
    numbers.removeEmptyStrings();
    // StringArray gives an empty string for a missing index, which getIntValue reads as 0. So "6"
    // gives 6,0, and "11.3" gives 11,0 because the point ends the integer.
    major = numbers[0].getIntValue();
    minor = numbers[1].getIntValue();
}

void EffectLayoutManager::reportProblem (const juce::String& problem)
{
    juce::String where = layoutContext;

    // With layout context "A" and page "P", a problem reads "A / P: problem". With only a page
    // context the prefix is " / P: ", and with neither the problem stands alone.
    if (pageContext.isNotEmpty())
        where << " / " << pageContext;

    loadReport.add (where.isEmpty() ? problem : where + ": " + problem);
}

void EffectLayoutManager::readGate (const juce::XmlElement& element, const char* attribute, int gateBit,
                                    FirmwareGates& gates)
{
    const auto text = element.getStringAttribute (attribute);

    // An absent or empty attribute leaves the gate's flags and numbers untouched.
    if (text.isEmpty())
        return;

    // "5.3" would read as 5.0 and open the window a whole minor range early; the document must say "5,3".
    if (text.containsChar ('.'))
        reportProblem (juce::String (attribute) + " \"" + text + "\" is written with a dot; it reads as \"" +
                       juce::String (text.getIntValue()) + ",0\"");

    // The bit is set for any non-empty text; a text with no digits gives version 0,0.
    gates.flags |= gateBit;

    if (gateBit == FirmwareGates::lowerGateBit)
        parseVersionText (text, gates.lowerMajor, gates.lowerMinor);
    else
        parseVersionText (text, gates.upperMajor, gates.upperMinor);
}

//==============================================================================
void EffectLayoutManager::loadLayouts (const juce::XmlElement& root)
{
    // Only the first EffectLayouts element is read, and within it each EditorControls element
    // becomes one effect layout.
    if (auto* layouts = firstChildWithTag (root, "EffectLayouts"))
    {
        forEachChildWithTag (*layouts, "EditorControls",
                             [this] (const juce::XmlElement& element)
                             {
                                 auto layout = readEffectLayout (element);

                                 // The first layout of a type is kept, and the report is made
                                 // while layoutContext still names the rejected one. An unknown
                                 // name comes back as type 0, so the first such layout is stored
                                 // under type 0 and any later one is reported here as a second
                                 // layout of type 0.
                                 if (findEffectLayout (layout->effectType) == nullptr)
                                     effectLayouts.add (layout.release());
                                 else
                                     reportProblem ("a second layout of effect type " +
                                                    juce::String (layout->effectType) + " is ignored");
                             });
    }

    // Cleared so that later problems do not carry the last layout or page name.
    layoutContext = {};
    pageContext = {};

    if (auto* assignments = firstChildWithTag (root, "ModifierAssignment"))
        readModifierAssignments (*assignments);
}

std::unique_ptr<EffectLayout> EffectLayoutManager::readEffectLayout (const juce::XmlElement& element)
{
    const auto layoutName = element.getStringAttribute ("name");
    // Set before the lookup so that every problem in this layout, including the unknown-name one,
    // carries its name.
    layoutContext = layoutName;
    pageContext = {};

    const auto type = lookupNameTable (effectLayoutNames, layoutName);

    if (type == -1)
    {
        reportProblem ("unknown effect layout name; the layout stays empty");
        // Nothing inside the element is read; the empty layout has type 0 and no variants.
        return std::make_unique<EffectLayout> (0);
    }

    auto layout = std::make_unique<EffectLayout> (type);

    forEachChildWithTag (element, "EffectVariants",
                         [&] (const juce::XmlElement& variants)
                         {
                             forEachChildWithTag (
                                 variants, "EffectVariant",
                                 [&] (const juce::XmlElement& variantElement)
                                 {
                                     auto variant = std::make_unique<EffectVariantLayout> (
                                         variantElement.getStringAttribute ("name"));
                                     // Cleared for each variant, so problems with the variant's
                                     // own controls are not tagged with the previous variant's
                                     // last page.
                                     pageContext = {};
                                     // EditorControl children placed directly under the variant
                                     // become its own controls, all in row 0.
                                     readRow (type, 0, variantElement, variant->controls);

                                     forEachChildWithTag (variantElement, "Page",
                                                          [&] (const juce::XmlElement& pageElement)
                                                          { variant->pages.add (readPage (type, pageElement)); });

                                     // findVariant ignores case and returns the first variant for
                                     // an empty name. So a second "x" after an "X", or an unnamed
                                     // variant after any other, is dropped.
                                     if (layout->findVariant (variant->name) == nullptr)
                                         layout->variants.add (variant.release());
                                     else
                                         reportProblem ("a second variant named \"" + variant->name + "\" is ignored");
                                 });
                         });

    return layout;
}

std::unique_ptr<PageLayout> EffectLayoutManager::readPage (int effectType, const juce::XmlElement& element)
{
    auto page = std::make_unique<PageLayout>();
    page->name = element.getStringAttribute ("name");
    page->typeFilter = element.getStringAttribute ("typeContains");
    pageContext = page->name;

    const auto blockName = element.getStringAttribute ("effectName");

    if (blockName.isNotEmpty())
    {
        const auto blockId = lookupNameTable (blockIdNames, blockName);

        if (blockId != -1)
        {
            page->blockId = (std::uint16_t) blockId;
            // From here the page's controls are read with the named block's effect type instead of
            // the one passed in.
            effectType = effectTypeOf (page->blockId);
        }
        else
        {
            reportProblem ("unknown block name \"" + blockName + "\"");
        }
    }

    const auto layoutName = element.getStringAttribute ("layout");
    const auto layoutIndex = lookupNameTable (pageLayoutNames, layoutName);

    // Without a known page layout the page keeps its name, type filter and block, but gets no
    // controls, graph index or gates. The caller still adds it to the variant.
    if (layoutIndex == -1)
    {
        reportProblem ("unknown page layout \"" + layoutName + "\"; the page stays empty");
        return page;
    }

    page->layoutIndex = layoutIndex;
    // Controls placed directly under the Page element form row 0 of ownControls.
    readRow (effectType, 0, element, page->ownControls);

    forEachChildWithTag (element, "Parameters",
                         [&] (const juce::XmlElement& parameters)
                         {
                             // Rows count the Row elements within one Parameters element, so a
                             // second Parameters element starts again at row 0 in the same list.
                             int row = 0;
                             forEachChildWithTag (parameters, "Row",
                                                  [&] (const juce::XmlElement& rowElement) {
                                                      readRow (effectType, row++, rowElement, page->parameterControls);
                                                  });
                         });

    // Only the first Mixer element is read.
    if (auto* mixer = firstChildWithTag (element, "Mixer"))
    {
        int row = 0;
        forEachChildWithTag (*mixer, "Row",
                             [&] (const juce::XmlElement& rowElement)
                             { readRow (effectType, row++, rowElement, page->mixerControls); });
    }

    // A missing or non-numeric value reads as 0, and the cast keeps 8 bits, so 300 becomes 44.
    page->graphIndex = (std::uint8_t) element.getStringAttribute ("graphIndex").getIntValue();
    // Gates are read last, so a dot warning still carries this page's context.
    readGate (element, "version_gtet", FirmwareGates::lowerGateBit, page->gates);
    readGate (element, "version_lt", FirmwareGates::upperGateBit, page->gates);
    return page;
}

void EffectLayoutManager::readRow (int effectType, int row, const juce::XmlElement& element,
                                   juce::OwnedArray<EditorControl>& target)
{
    // Both counters are local to one call, so every row starts at column 0 with no offset.
    int nextColumn = 0;
    int runningOffsetX = 0;

    forEachChildWithTag (element, "EditorControl",
                         [&] (const juce::XmlElement& controlElement)
                         {
                             auto control = readEditorControl (effectType, controlElement);

                             // A refused control takes no column; the next auto-placed control
                             // gets the number it would have had.
                             if (control == nullptr)
                                 return;

                             if (control->row == -1)
                                 control->row = row;

                             // Auto columns count only controls without an explicit column: A
                             // (none), B (column 5) and C (none) get 0, 5 and 1.
                             if (control->column == -1)
                                 control->column = nextColumn++;

                             // An offset carries on to the later controls of the row until another one is named.
                             if (control->offsetX != 0)
                                 runningOffsetX = control->offsetX;
                             else
                                 control->offsetX = runningOffsetX;

                             // Ownership passes to the target list. Because 0 means "no offset",
                             // an inherited offset cannot be reset to 0: offsets 0, 10, 0 end as
                             // 0, 10, 10.
                             target.add (control.release());
                         });
}

void EffectLayoutManager::readModifierAssignments (const juce::XmlElement& element)
{
    layoutContext = "ModifierAssignment";

    forEachChildWithTag (element, "EffectParameter",
                         [this] (const juce::XmlElement& parameter)
                         {
                             const auto layoutName = parameter.getStringAttribute ("id");
                             const auto paramName = parameter.getStringAttribute ("name");
                             // The id attribute is an effect layout name, looked up in the same
                             // table as the EditorControls names.
                             const auto type = lookupNameTable (effectLayoutNames, layoutName);

                             if (type == -1)
                             {
                                 reportProblem ("unknown effect layout name \"" + layoutName + "\"");
                                 return;
                             }

                             const auto paramId = nameTable (type, paramName);

                             // A result of unknownParamId is reported the same way as a name the
                             // subclass cannot resolve.
                             if (paramId == -1 || paramId == unknownParamId)
                                 reportProblem (layoutName + " has no parameter named \"" + paramName + "\"");

                             // An unresolved name and an already stored pair add nothing. A name
                             // that resolved to unknownParamId is not -1, so it is still stored.
                             if (paramId == -1 || isModifierAssignable (type, paramId))
                                 return;

                             modifierAssignments.push_back ({ type, (std::int16_t) paramId, 1 });
                         });
}

//==============================================================================
const EffectLayout* EffectLayoutManager::findEffectLayout (int effectType) const
{
    // loadLayouts keeps at most one layout per type, so the first match is the only one.
    for (auto* layout : effectLayouts)
        if (layout->effectType == effectType)
            return layout;

    return nullptr;
}

const EffectVariantLayout* EffectLayoutManager::pageLayoutFor (std::uint16_t blockId,
                                                               const juce::String& variantName) const
{
    auto* layout = findEffectLayout (effectTypeOf (blockId));

    if (layout == nullptr)
        return nullptr;

    // For a name that no variant has, the first variant is used. Null comes back only when the
    // layout has no variants, since getFirst of an empty OwnedArray is null.
    if (auto* variant = layout->findVariant (variantName))
        return variant;

    return layout->variants.getFirst();
}

bool EffectLayoutManager::isModifierAssignable (int effectType, int paramId) const
{
    for (auto& assignment : modifierAssignments)
        if (assignment.effectType == effectType && assignment.paramId == (std::int16_t) paramId)
            return true;

    return false;
}

//==============================================================================
bool EffectLayoutManager::addSkinLayout (std::unique_ptr<SkinLayoutEntry> entry)
{
    // A null entry or a repeated layout index is refused; the unique_ptr then frees the entry when
    // the function returns.
    if (entry == nullptr || findSkinLayout (entry->layoutIndex) != nullptr)
        return false;

    skinLayouts.add (entry.release());
    return true;
}

const SkinLayoutEntry* EffectLayoutManager::findSkinLayout (int layoutIndex) const
{
    for (auto* entry : skinLayouts)
        if (entry->layoutIndex == layoutIndex)
            return entry;

    return nullptr;
}
} // namespace zr4
