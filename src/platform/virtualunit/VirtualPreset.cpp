/*
 * Builds, encodes and decodes the virtual unit's presets as fixed-length arrays of 16-bit words.
 * makeBlock takes default values from the effect library, makeEmpty adds the fixed blocks and the
 * layout defaults, and makeFactory lays a template chain along the top row. toWords writes the
 * name, grid, footswitches, layout and modifiers, then the blocks in grid order followed by the
 * fixed blocks. fromWords reads the same sections, checks each block against the vocabulary and
 * stops at the first that does not fit, then gives defaults to every grid or fixed block it did
 * not find.
 */
#include "platform/virtualunit/VirtualPreset.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "platform/virtualunit/VirtualEffectLibrary.h"

#include <algorithm>
#include <iterator>

namespace zr4
{
namespace
{
// Each section starts where the previous one ends: grid cells and footswitches take two words
// each, and each modifier slot takes its block id, parameter id and fields.
constexpr int nameWord = presetNameWord;
constexpr int gridWord = nameWord + nameFieldBytes;
constexpr int footswitchWord = gridWord + 2 * numGridCells;
constexpr int layoutWord = footswitchWord + 2 * numFootswitches;
constexpr int modifierWord = layoutWord + numScenes * numLayoutItems;
constexpr int modifierWords = 2 + numModifierFields;
constexpr int blockWord = modifierWord + numModifierSlots * modifierWords;
// Any change to a section size that moves the block area breaks this assertion instead of silently
// changing the stored format.
static_assert (blockWord == 490, "the layout documented in the header");

/** Values of a layout item as a new preset has them: MIDI program and controller "Off", channel 1, the
    bypass placement "All", everything else 0. */
std::uint16_t defaultLayoutValue (int item)
{
    // These are function-local statics, so the ids are looked up once, on the first call.
    static const int midiProgram = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDIPC");
    static const int midiChannel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICH");
    static const int bypassMode = paramIdOf (effectTypeLayoutPage, "LAYOUT_BYPASSMODE");
    static const int controlNumber = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_NUM");
    static const int controlChannel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_CH");

    if (item == midiProgram || item == controlNumber)
        return 0x3fff; // Off
    if (item == midiChannel || item == controlChannel)
        return 1;
    if (item == bypassMode)
        return 3;
    return 0;
}

// True only when the library stores parameters for the block's type and the vocabulary expects
// some; otherwise makeBlock returns a block with id 0.
bool hasParams (std::uint16_t blockId)
{
    return VirtualEffectLibrary::getInstance().storedCount (effectTypeForBlock (blockId)) > 0 &&
           expectedParamCount (blockId) > 0;
}

/** The eight kinds of factory preset, repeated over the 128 slots with a different effect variant each time. */
struct FactoryTemplate
{
    const char* name;
    std::uint16_t blocks[4];
};

// A 0 entry is an unused slot that makeFactory skips. For example, program 10 picks entry 10 % 8 =
// 2 with variation 1, named "AMBIENT SWELL 2".
const FactoryTemplate factoryTemplates[] = {
    { "CLEAN CHORUS", { compressor1BlockId, chorus1BlockId, delay1BlockId, reverb1BlockId } },
    { "CRUNCH LEAD", { drive1BlockId, compressor1BlockId, delay1BlockId, reverb1BlockId } },
    { "AMBIENT SWELL", { volumePanBlockId, multiDelayBlockId, reverb1BlockId, 0 } },
    { "FUNK WAH", { wahwah1BlockId, compressor1BlockId, phaser1BlockId, 0 } },
    { "OCTAVE FUZZ", { pitchBlockId, drive1BlockId, filter1BlockId, 0 } },
    { "ROTARY ORGAN", { drive1BlockId, rotaryBlockId, reverb1BlockId, 0 } },
    { "SURF TREMOLO", { tremoloPannerBlockId, reverb1BlockId, 0, 0 } },
    { "SYNTH PAD", { synthBlockId, chorus1BlockId, reverb2BlockId, 0 } },
};
} // namespace

// toWords writes these after the grid blocks and in this order, and fromWords appends any of them
// the words lacked.
const std::array<std::uint16_t, 9> VirtualPreset::fixedBlockIds = {
    inputNoiseGateBlockId, outputPreBlockId, outputPostBlockId, controllersBlockId, looperBlockId,
    midi1BlockId,          midi2BlockId,     relay1BlockId,     relay2BlockId,
};

bool VirtualPreset::isPlaceable (std::uint16_t blockId)
{
    const int type = effectTypeForBlock (blockId);
    // The type must fall within the compressor to volume/pan range and also have parameters.
    return type >= effectTypeCompressor && type <= effectTypeVolPan && hasParams (blockId);
}

//==============================================================================
void VirtualBlockValues::setEngaged (int scene, bool engaged)
{
    // A set bit means bypassed, so engaging clears bit 2 * scene; for scene 1 that is bit 2,
    // 0x0004.
    const auto bit = (std::uint16_t) (1u << (2 * scene));
    sceneBits = (std::uint16_t) (engaged ? (sceneBits & ~bit) : (sceneBits | bit));
}

void VirtualBlockValues::setUsesY (int scene, bool useY)
{
    const auto bit = (std::uint16_t) (1u << (2 * scene + 1));
    // The Y bit is only set when a Y set exists, so a block with one value set never marks Y in
    // use; for scene 1 that is bit 3, 0x0008.
    sceneBits = (std::uint16_t) (useY && ! y.empty() ? (sceneBits | bit) : (sceneBits & ~bit));
}

//==============================================================================
VirtualBlockValues VirtualPreset::makeBlock (std::uint16_t blockId, int model)
{
    VirtualBlockValues block;
    // A block id of 0 in the result is how callers tell a block without parameters; fromWords
    // stops decoding on it.
    if (! hasParams (blockId))
        return block;

    block.blockId = blockId;
    const auto& library = VirtualEffectLibrary::getInstance();
    const int type = effectTypeForBlock (blockId);
    const int count = library.storedCount (type);

    // One default per stored parameter id, in id order, so an index into x is a parameter id;
    // makeFactory relies on this.
    for (int id = 0; id < count; ++id)
        block.x.push_back (library.find (type, id)->defaultRaw);

    // Y starts as a copy of X, and sceneBits 0 leaves the block engaged on X in every scene.
    if (blockSupportsXY (blockId, model))
        block.y = block.x;

    return block;
}

VirtualPreset VirtualPreset::makeEmpty (const juce::String& name, int model)
{
    VirtualPreset preset;
    preset.setName (name);

    // The fixed blocks come first in blocks; any grid block is appended after them.
    for (auto id : fixedBlockIds)
        preset.blocks.push_back (makeBlock (id, model));

    for (auto& scene : preset.layout)
        for (int item = 0; item < numLayoutItems; ++item)
            scene[(size_t) item] = defaultLayoutValue (item);

    return preset;
}

VirtualPreset VirtualPreset::makeFactory (int program, int model)
{
    const auto& shape = factoryTemplates[program % (int) std::size (factoryTemplates)];
    const int variation = program / (int) std::size (factoryTemplates);
    auto preset = makeEmpty (variation == 0 ? juce::String (shape.name)
                                            : shape.name + juce::String (" ") + juce::String (variation + 1),
                             model);

    // A chain along the top row, fed from the input; scene 2 bypasses its last block; each footswitch of
    // the top row bypasses the block above it.
    int cell = 0;
    for (auto blockId : shape.blocks)
    {
        if (blockId == 0)
            continue;

        // The first cell sets bit 2 (fed from outside) and each later cell sets bit 0 (fed from
        // row 0 of the previous column), which chains the cells in order.
        preset.grid[(size_t) cell] = { blockId, (std::uint16_t) (cell == 0 ? 4 : 1) };
        auto block = makeBlock (blockId, model);

        // The block's type selector; when it is stepped, the variation picks the variant and
        // wraps. With a maximum raw of 3, variation 5 gives 5 % 4 = 1.
        const int selector = typeParamIdForBlock (blockId);
        const auto* type = VirtualEffectLibrary::getInstance().find (effectTypeForBlock (blockId), selector);
        if (type != nullptr && type->stepped)
        {
            block.x[(size_t) selector] = (std::uint16_t) (variation % ((int) type->getMaxRaw() + 1));
            // The Y set gets the same variant, so switching to Y does not change the effect type.
            if (! block.y.empty())
                block.y[(size_t) selector] = block.x[(size_t) selector];
        }

        preset.blocks.push_back (block);
        // The footswitch index equals the cell index, so each top-row switch drives the block in
        // its own cell.
        preset.footswitches[(size_t) cell].function = blockId;
        ++cell;
    }

    // Scene index 1 is scene 2. This only applies with two or more blocks, so a single-block chain
    // stays engaged there.
    if (cell > 1)
        preset.findBlock (preset.grid[(size_t) cell - 1].blockId)->setEngaged (1, false);

    // The chorus depth follows the first LFO, so modifier dumps have something to carry.
    if (preset.findBlock (chorus1BlockId) != nullptr)
    {
        auto& slot = preset.modifiers[0];
        slot.blockId = chorus1BlockId;
        slot.paramId = (std::uint16_t) codeForName (parameterNameTable (effectTypeChorus), "CHORUS_DEPTH");
        slot.fields = { 1, 0, 65534, 0, 32767, 65534, 32767, 0, chorus1BlockId, slot.paramId, 0, 0, 0, 32767, 32767 };
    }

    return preset;
}

//==============================================================================
VirtualPreset::Words VirtualPreset::toWords() const
{
    // The words start zero-filled, so every word after the last block stays 0 and the block list
    // ends with a zero id.
    Words words ((size_t) numWords, 0);
    words[0] = formatWord;
    words[1] = ownFormatMarker;

    // One name byte per word.
    for (int i = 0; i < nameFieldBytes; ++i)
        words[(size_t) (nameWord + i)] = name[(size_t) i];

    for (int c = 0; c < numGridCells; ++c)
    {
        words[(size_t) (gridWord + 2 * c)] = grid[(size_t) c].blockId;
        words[(size_t) (gridWord + 2 * c + 1)] = grid[(size_t) c].routing;
    }

    for (int f = 0; f < numFootswitches; ++f)
    {
        words[(size_t) (footswitchWord + 2 * f)] = footswitches[(size_t) f].function;
        words[(size_t) (footswitchWord + 2 * f + 1)] = footswitches[(size_t) f].momentary;
    }

    for (int s = 0; s < numScenes; ++s)
        for (int item = 0; item < numLayoutItems; ++item)
            words[(size_t) (layoutWord + s * numLayoutItems + item)] = layout[(size_t) s][(size_t) item];

    for (int m = 0; m < numModifierSlots; ++m)
    {
        // Slot m starts at modifierWord + m * 17.
        auto at = (size_t) (modifierWord + m * modifierWords);
        words[at++] = modifiers[(size_t) m].blockId;
        words[at++] = modifiers[(size_t) m].paramId;
        for (auto field : modifiers[(size_t) m].fields)
            words[at++] = field;
    }

    // Grid blocks in cell order, then the fixed blocks: one canonical order, so decoding and encoding
    // again reproduces the words.
    std::vector<std::uint16_t> order;
    for (const auto& cell : grid)
        if (cell.blockId != 0)
            order.push_back (cell.blockId);

    order.insert (order.end(), fixedBlockIds.begin(), fixedBlockIds.end());

    auto at = (size_t) blockWord;
    for (auto id : order)
    {
        const auto* block = findBlock (id);
        // A grid or fixed id with no values in blocks is skipped rather than written empty.
        if (block == nullptr)
            continue;

        // Counts the three header words, both value sets and one word for the terminating zero id.
        // A block with 10 X and 10 Y values needs 24 words.
        const size_t needed = 3 + block->x.size() + block->y.size() + 1;
        if (at + needed > words.size())
            break; // cannot happen within the CPU budget; a cut preset still decodes

        words[at++] = block->blockId;
        // Only the X count is stored; on decoding, makeBlock determines whether a Y set follows.
        words[at++] = (std::uint16_t) block->x.size();
        words[at++] = block->sceneBits;
        for (auto value : block->x)
            words[at++] = value;
        for (auto value : block->y)
            words[at++] = value;
    }

    return words;
}

bool VirtualPreset::fromWords (const Words& words, int model)
{
    *this = {};
    if ((int) words.size() != numWords)
        return false;

    name = nameOfWords (words);

    // For foreign data only the name is kept, and the content becomes an empty preset under that
    // name.
    if (words[1] != ownFormatMarker)
    {
        const auto named = getName();
        *this = makeEmpty (named, model);
        return false;
    }

    for (int c = 0; c < numGridCells; ++c)
    {
        const auto id = words[(size_t) (gridWord + 2 * c)];
        // A block that is not placeable, or already sits in an earlier cell, leaves the cell
        // empty. Later cells are still 0 after the reset, so cellOf only sees earlier cells.
        grid[(size_t) c].blockId = isPlaceable (id) && cellOf (id) < 0 ? id : 0;
        // Only the four routing bits survive.
        grid[(size_t) c].routing = (std::uint16_t) (words[(size_t) (gridWord + 2 * c + 1)] & 0x0f);
    }

    for (int f = 0; f < numFootswitches; ++f)
    {
        footswitches[(size_t) f].function = words[(size_t) (footswitchWord + 2 * f)];
        footswitches[(size_t) f].momentary = words[(size_t) (footswitchWord + 2 * f + 1)];
    }

    for (int s = 0; s < numScenes; ++s)
        for (int item = 0; item < numLayoutItems; ++item)
            layout[(size_t) s][(size_t) item] = words[(size_t) (layoutWord + s * numLayoutItems + item)];

    for (int m = 0; m < numModifierSlots; ++m)
    {
        auto at = (size_t) (modifierWord + m * modifierWords);
        modifiers[(size_t) m].blockId = words[at++];
        modifiers[(size_t) m].paramId = words[at++];
        for (auto& field : modifiers[(size_t) m].fields)
            field = words[at++];
    }

    auto at = (size_t) blockWord;
    // Reading ends at a zero id or when fewer than three words remain.
    while (at + 3 <= words.size() && words[at] != 0)
    {
        const auto id = words[at];
        auto block = makeBlock (id, model);
        // Reading stops at an unknown or parameterless block, a duplicate, or a count that
        // disagrees with the vocabulary, so no stored count can move the read position.
        if (block.blockId == 0 || findBlock (id) != nullptr || words[at + 1] != block.x.size())
            break;

        // No word is reserved for a terminator here, since a block may end exactly at the last
        // word.
        const size_t needed = 3 + block.x.size() + block.y.size();
        if (at + needed > words.size())
            break;

        block.sceneBits = words[at + 2];
        at += 3;
        for (auto& value : block.x)
            value = words[at++];
        for (auto& value : block.y)
            value = words[at++];

        blocks.push_back (std::move (block));
    }

    // Whatever the words lacked gets its defaults, so a damaged preset still loads whole.
    for (auto& cell : grid)
        if (cell.blockId != 0 && findBlock (cell.blockId) == nullptr)
            blocks.push_back (makeBlock (cell.blockId, model));

    for (auto id : fixedBlockIds)
        if (findBlock (id) == nullptr)
            blocks.push_back (makeBlock (id, model));

    // The result is true even when block reading stopped early, because the missing blocks were
    // filled with defaults.
    return true;
}

VirtualPreset::Name VirtualPreset::nameOfWords (const Words& words)
{
    Name bytes;
    bytes.fill (' ');
    // The loop is also bounded by the words' length, so a short array leaves the remaining bytes
    // blank.
    for (int i = 0; i < nameFieldBytes && nameWord + i < (int) words.size(); ++i)
    {
        const auto word = words[(size_t) (nameWord + i)];
        // Control characters and any value of 0x7f or above become blanks.
        if (word >= 0x20 && word < 0x7f)
            bytes[(size_t) i] = (std::uint8_t) word;
    }

    return bytes;
}

void VirtualPreset::setNameOfWords (Words& words, const juce::String& newName)
{
    // A temporary preset reuses setName's filtering, so both paths store names the same way.
    VirtualPreset named;
    named.setName (newName);
    for (int i = 0; i < nameFieldBytes && nameWord + i < (int) words.size(); ++i)
        words[(size_t) (nameWord + i)] = named.name[(size_t) i];
}

//==============================================================================
juce::String VirtualPreset::getName() const
{
    // Trimming removes the blank padding, and leading blanks too.
    return juce::String (reinterpret_cast<const char*> (name.data()), name.size()).trim();
}

void VirtualPreset::setName (const juce::String& newName)
{
    name.fill (' ');
    // Only trailing blanks are trimmed. Text beyond 32 bytes is dropped, and each byte of a
    // multi-byte UTF-8 character is 0x80 or above, so "é" becomes two blanks.
    const auto trimmed = newName.trimEnd();
    const auto* ascii = trimmed.toRawUTF8();
    for (size_t i = 0; i < name.size() && ascii[i] != 0; ++i)
    {
        const auto c = (std::uint8_t) ascii[i];
        name[i] = c >= 0x20 && c < 0x7f ? c : (std::uint8_t) ' ';
    }
}

VirtualBlockValues* VirtualPreset::findBlock (std::uint16_t blockId)
{
    for (auto& block : blocks)
        if (block.blockId == blockId)
            return &block;

    return nullptr;
}

const VirtualBlockValues* VirtualPreset::findBlock (std::uint16_t blockId) const
{
    // The non-const overload only reads, so the cast changes nothing.
    return const_cast<VirtualPreset*> (this)->findBlock (blockId);
}

int VirtualPreset::cellOf (std::uint16_t blockId) const
{
    for (int c = 0; c < numGridCells; ++c)
        if (grid[(size_t) c].blockId == blockId && blockId != 0)
            return c;

    return -1;
}

void VirtualPreset::detachModifiers (std::uint16_t blockId)
{
    for (auto& modifier : modifiers)
        if (modifier.blockId == blockId)
            modifier = {};
}

void VirtualPreset::dropValuesOfRemovedBlocks()
{
    // A block is kept if it is in the grid or is a fixed block; erase-remove preserves the order
    // of the blocks that remain.
    const auto kept = [this] (const VirtualBlockValues& block)
    {
        return cellOf (block.blockId) >= 0 ||
               std::find (fixedBlockIds.begin(), fixedBlockIds.end(), block.blockId) != fixedBlockIds.end();
    };

    blocks.erase (std::remove_if (blocks.begin(), blocks.end(), [&] (const auto& b) { return ! kept (b); }),
                  blocks.end());
}
} // namespace zr4
