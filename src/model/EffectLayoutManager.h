#pragma once

#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/SkinLayoutEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The editor-page layouts read from the layout document: per effect type its variants, their pages and the
    controls on them; the parameters that may carry modifiers; and the skin geometry of each page layout.

    The document names effect layouts, blocks and page layouts by text; the application hands over the three
    name tables before it calls loadLayouts. A product subclass supplies the model-specific pieces: block id
    to effect type, parameter name to id, and the reading of one control.

    Nothing in the document stops the parse: an unknown name drops only what it names, or leaves a page
    empty. Every such problem, and every parameter name that resolves to no id the unit knows, is kept in
    the load report so that a faulty document shows up in tests rather than as a silently dead widget.

    Thread: message thread.
*/
class EffectLayoutManager
{
public:
    struct NameValue
    {
        juce::String text;
        int value;
    };

    using NameTable = std::vector<NameValue>;

    EffectLayoutManager();
    virtual ~EffectLayoutManager();

    //==============================================================================
    virtual int effectTypeOf (std::uint16_t blockId) const = 0;

    /** The parameter id of a code name in an effect type; -1 when it has none. */
    virtual int nameTable (int effectType, const juce::String& paramName) const = 0;

    /** A new control from an EditorControl element, or null when the element is refused. */
    virtual std::unique_ptr<EditorControl> readEditorControl (int effectType, const juce::XmlElement& element) = 0;

    //==============================================================================
    void addEffectLayoutName (const juce::String& text, int effectType);
    void addBlockIdName (const juce::String& text, int blockId);
    void addPageLayoutName (const juce::String& text, int layoutIndex);

    /** Value of the first row whose text equals the text exactly; -1 when none. */
    static int lookupNameTable (const NameTable& table, const juce::String& text);

    const NameTable& getEffectLayoutNames() const noexcept { return effectLayoutNames; }
    const NameTable& getBlockIdNames() const noexcept { return blockIdNames; }
    const NameTable& getPageLayoutNames() const noexcept { return pageLayoutNames; }

    //==============================================================================
    /** Builds the layouts from the document's root element, adding to what is held. The problems met are
        appended to the load report. */
    void loadLayouts (const juce::XmlElement& root);

    /** What the last loads met: unknown names, refused controls, unresolved or placeholder parameter names,
        version texts written with a dot. Empty for a clean document. */
    const juce::StringArray& getLoadReport() const noexcept { return loadReport; }

    const EffectLayout* findEffectLayout (int effectType) const;

    /** The variant to show for a block: the one named, else the layout's first; null without a layout. */
    const EffectVariantLayout* pageLayoutFor (std::uint16_t blockId, const juce::String& variantName) const;

    bool isModifierAssignable (int effectType, int paramId) const;

    int getNumEffectLayouts() const noexcept { return effectLayouts.size(); }
    const EffectLayout* getEffectLayout (int index) const noexcept { return effectLayouts[index]; }

    //==============================================================================
    /** Keeps the entry unless one of the same layout index is held; a refused entry is freed. */
    bool addSkinLayout (std::unique_ptr<SkinLayoutEntry> entry);
    const SkinLayoutEntry* findSkinLayout (int layoutIndex) const;

    //==============================================================================
    /** Reads "major,minor" (commas, semicolons, blanks, tabs or line ends between). A missing number is 0;
        "11.3" reads as 11, 0. */
    static void parseVersionText (const juce::String& text, int& major, int& minor);

    /** Tag comparison without regard to case, without JUCE's debug assertion on a case mismatch. */
    static bool hasTag (const juce::XmlElement& element, const char* tag);

protected:
    /** Adds a problem to the load report, prefixed by where the parse is. */
    void reportProblem (const juce::String& problem);

    /** Reads a version attribute into a gate, reporting a text written with a dot. */
    void readGate (const juce::XmlElement& element, const char* attribute, int gateBit, FirmwareGates& gates);

private:
    struct ModifierAssignment
    {
        int effectType;
        std::int16_t paramId;
        std::uint8_t flag;
    };

    std::unique_ptr<EffectLayout> readEffectLayout (const juce::XmlElement& element);
    std::unique_ptr<PageLayout> readPage (int effectType, const juce::XmlElement& element);
    void readRow (int effectType, int row, const juce::XmlElement& element, juce::OwnedArray<EditorControl>& target);
    void readModifierAssignments (const juce::XmlElement& element);

    NameTable effectLayoutNames, blockIdNames, pageLayoutNames;
    juce::OwnedArray<SkinLayoutEntry> skinLayouts;
    juce::OwnedArray<EffectLayout> effectLayouts;
    std::vector<ModifierAssignment> modifierAssignments;

    juce::StringArray loadReport;
    juce::String layoutContext, pageContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectLayoutManager)
};
} // namespace zr4
