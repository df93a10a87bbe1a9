#pragma once

#include "link/PresetDump.h"
#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/** One block of a preset: its X values, its Y values (empty for a block with one value set), and per
    scene s bit 2s (set: bypassed) and bit 2s + 1 (set: the Y values are in use). */
struct VirtualBlockValues
{
    std::uint16_t blockId = 0;
    std::vector<std::uint16_t> x, y;
    std::uint16_t sceneBits = 0;

    bool isEngaged (int scene) const { return (sceneBits & (1u << (2 * scene))) == 0; }
    bool usesY (int scene) const { return ! y.empty() && (sceneBits & (1u << (2 * scene + 1))) != 0; }
    void setEngaged (int scene, bool engaged);
    void setUsesY (int scene, bool useY);

    /** The values the scene uses. */
    std::vector<std::uint16_t>& valuesFor (int scene) { return usesY (scene) ? y : x; }
    const std::vector<std::uint16_t>& valuesFor (int scene) const { return usesY (scene) ? y : x; }
};

/** A modifier slot: the parameter it drives (parameter 255 is the block's bypass mode; block 0 = free)
    and its 15 field values. */
struct VirtualModifier
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::array<std::uint16_t, numModifierFields> fields{};

    bool isFree() const { return blockId == 0; }
};

struct VirtualGridCell
{
    std::uint16_t blockId = 0;
    std::uint16_t routing = 0; // bit r: fed from row r of the previous column; bits 2, 3: fed from outside
};

/** The preset's own part of a footswitch: the function it has in this preset and whether it acts
    momentarily. The global assignments belong to the unit. */
struct VirtualFootswitch
{
    std::uint16_t function = 0;
    std::uint16_t momentary = 0;
};

//==============================================================================
/**
    The content of one preset of the virtual unit, and its stored form: 2048 16-bit words.

    Word 0 is the format word 0x0100 and words 2-33 the name, one character per word, as every preset of
    the unit has them. The rest is the virtual unit's own format, marked by word 1:

        34-49     the grid: 8 cells of {block id, routing bits}
        50-65     the footswitches: 8 of {function, momentary}
        66-217    the layout values: 8 scenes of 19 items
        218-489   the modifiers: 16 slots of {block id, parameter id, 15 fields}
        490-      the blocks, each {block id, value count n, scene bits, n X values, n Y values when the
                  block has a Y set}, ended by a block id of 0; every later word is 0

    Decoding then encoding gives back the same words, so a dump sent back to the unit stores exactly what
    was dumped. Data without the marker (a new-preset template, another program's data) is read as an
    empty preset of that name. Decoding checks every block and count against the vocabulary and stops at
    the first that does not fit, so no stored data can make it read past the words.

    Thread: a plain value of the unit's engine.
*/
class VirtualPreset final
{
public:
    static constexpr int numWords = PresetDump::shortPresetWords;
    static constexpr std::uint16_t formatWord = zr4PresetFormatWord;
    static constexpr std::uint16_t ownFormatMarker = 0x5a34;

    using Words = std::vector<std::uint16_t>;
    using Name = std::array<std::uint8_t, nameFieldBytes>;

    /** The blocks every preset holds besides its grid: input gate, outputs, controllers, looper, the MIDI
        blocks and the relays. */
    static const std::array<std::uint16_t, 9> fixedBlockIds;

    /** A preset with an empty grid, every fixed block at its defaults, no modifier in use. */
    static VirtualPreset makeEmpty (const juce::String& name, int model);

    /** The preset a new unit holds in slot 0-127: a chain along the top row, fed from the input, with a
        variant of its effects that changes every eight slots. */
    static VirtualPreset makeFactory (int program, int model);

    /** A block of the vocabulary with its default values (both sets when it has two), engaged on X in
        every scene; its block id is 0 for a block without parameters. */
    static VirtualBlockValues makeBlock (std::uint16_t blockId, int model);

    /** True for the blocks a grid cell can hold: the effects of the signal chain this unit has. */
    static bool isPlaceable (std::uint16_t blockId);

    //==============================================================================
    Words toWords() const;

    /** Replaces the content by the words (which must be numWords long); false, leaving an empty preset
        named by words 2-33, when the words do not carry the unit's own format. */
    bool fromWords (const Words& words, int model);

    /** Words 2-33 of stored words: the name's 32 bytes, 7-bit, blanks for empty or invalid characters. */
    static Name nameOfWords (const Words& words);

    /** Writes the name into words 2-33 of stored words as setName would store it; the rest stays. */
    static void setNameOfWords (Words& words, const juce::String& name);

    //==============================================================================
    juce::String getName() const;
    void setName (const juce::String& name);

    VirtualBlockValues* findBlock (std::uint16_t blockId);
    const VirtualBlockValues* findBlock (std::uint16_t blockId) const;

    /** The grid cell holding the block; -1 when it is not in the grid. */
    int cellOf (std::uint16_t blockId) const;

    /** Frees every modifier slot attached to the block. */
    void detachModifiers (std::uint16_t blockId);

    /** Drops the values of grid blocks no longer in the grid. */
    void dropValuesOfRemovedBlocks();

    //==============================================================================
    Name name{};
    std::array<VirtualGridCell, numGridCells> grid{};
    std::vector<VirtualBlockValues> blocks;
    std::array<VirtualModifier, numModifierSlots> modifiers{};
    std::array<std::array<std::uint16_t, numLayoutItems>, numScenes> layout{};
    std::array<VirtualFootswitch, numFootswitches> footswitches{};
};
} // namespace zr4
