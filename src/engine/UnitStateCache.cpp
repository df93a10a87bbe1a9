/*
 * Answers the getters over the unit's last reported state: the preset and scene under presetLock,
 * the flags and CPU load under their own locks, block-state words looked up by block id, the
 * routing grid walked cell by cell, the graph scaled to points, and the preset and cabinet names
 * decoded from fixed byte fields. Names live as zero-ended byte arrays of nameFieldBytes and
 * become strings through nameFromBytes. The preset-name list must be sized by resetPresetNames,
 * once the firmware is valid, before names can be set or read by index.
 */
#include "engine/UnitStateCache.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"

namespace zr4
{
namespace
{
// A bank and a program both at this value mark an entry that resetPresetNames created and no reply
// has filled yet.
constexpr std::uint32_t notReceived = 255;

bool isReceived (const PresetNameEntry& entry)
{
    return ! (entry.bank == notReceived && entry.program == notReceived);
}
} // namespace

UnitStateCache::UnitStateCache() = default;
UnitStateCache::~UnitStateCache() = default;

juce::String UnitStateCache::nameFromBytes (const std::uint8_t* bytes, int maxLength)
{
    juce::String name;
    // Stops at the first zero byte or after maxLength bytes, each byte becoming the character of
    // that code; a full field with no zero yields all maxLength characters.
    for (int i = 0; i < maxLength && bytes[i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar) bytes[i]);

    return name;
}

//==============================================================================
bool UnitStateCache::getCurrentPresetAndScene (std::int16_t& preset, std::int16_t& scene) const
{
    const juce::ScopedLock sl (presetLock);
    // -1 is the member's initial no-preset value; the outputs are left untouched then.
    if (currentPreset == -1)
        return false;

    preset = (std::int16_t) currentPreset;
    scene = (std::int16_t) currentScene;
    return true;
}

bool UnitStateCache::getCurrentBankAndProgram (int& bank, int& program) const
{
    const juce::ScopedLock sl (presetLock);
    return splitProgramNumber (currentPreset, bank, program);
}

bool UnitStateCache::setCurrentPreset (const int* bankAndProgram)
{
    if (bankAndProgram == nullptr)
        return false;

    // Stored as one joined number, the form getCurrentPresetAndScene hands out and
    // getPresetNameList compares with list positions.
    currentPreset = joinProgramNumber (bankAndProgram[0], bankAndProgram[1]);
    currentScene = 0;
    return true;
}

void UnitStateCache::collectBlockIds (IdValueList& out)
{
    // Pairs gridBlockIds and gridRouting entries at the same index, one pair per cell.
    out.assign (gridBlockIds, gridRouting);
}

int UnitStateCache::getSysInfoValueA() const
{
    return systemInfoValid ? systemInfo.value1 : 0;
}

int UnitStateCache::getSysInfoSum16() const
{
    // Keeps only the low 16 bits of the sum, where getSysInfoSum returns it whole.
    return systemInfoValid ? (std::uint16_t) (systemInfo.value1 + systemInfo.value2) : 0;
}

int UnitStateCache::getSysInfoSum() const
{
    return systemInfoValid ? systemInfo.value1 + systemInfo.value2 : 0;
}

//==============================================================================
bool UnitStateCache::getUnitIdentity (std::uint8_t& model) const
{
    if (identityValid)
        model = identityModel;

    return identityValid;
}

bool UnitStateCache::getFirmwareVersion (FirmwareVersionInfo& out) const
{
    if (firmwareValid)
        out = firmware;

    return firmwareValid;
}

std::uint8_t UnitStateCache::getPresetFlags() const
{
    const juce::ScopedLock sl (flagsLock);
    return presetFlags;
}

std::uint8_t UnitStateCache::getCpuLoad() const
{
    const juce::ScopedLock sl (cpuLoadLock);
    return cpuLoad;
}

bool UnitStateCache::getPosition (std::uint8_t& out) const
{
    if (positionValid)
        out = position;

    return positionValid;
}

std::uint16_t UnitStateCache::getGridBlockId (int cell) const
{
    return cell >= 0 && cell < (int) gridBlockIds.size() ? gridBlockIds[(size_t) cell] : 0;
}

std::uint16_t UnitStateCache::takePlacementResult()
{
    // Hands back the stored result and leaves 0, so a second call in a row gives 0.
    return std::exchange (placementResult, (std::uint16_t) 0);
}

std::uint16_t UnitStateCache::getPlacementResult() const
{
    return placementResult;
}

//==============================================================================
const std::uint32_t* UnitStateCache::findStateWord (std::uint16_t blockId) const
{
    for (const auto& word : blockStates)
        if ((word & blockStateIdMask) == blockId)
            return &word;

    return nullptr;
}

std::uint32_t* UnitStateCache::findStateWord (std::uint16_t blockId)
{
    // Reuses the const lookup and casts the result back, as the words belong to this object.
    return const_cast<std::uint32_t*> (static_cast<const UnitStateCache&> (*this).findStateWord (blockId));
}

bool UnitStateCache::getBlockXYSelection (std::uint16_t blockId, int& side) const
{
    const auto* word = isBlockIdAvailable (blockId) ? findStateWord (blockId) : nullptr;
    if (word == nullptr)
        return false;

    // blockStateUsesX set means side 0 (X), clear means side 1 (Y).
    side = (*word & blockStateUsesX) != 0 ? 0 : 1;
    return true;
}

bool UnitStateCache::isBlockEngaged (std::uint16_t blockId, std::uint8_t& disabled) const
{
    disabled = 0;

    // Blocks the unit never bypasses (the feedback send, the signal chain's ends and the controllers) read as engaged.
    const int type = effectTypeForBlock (blockId);
    // For other models every block reads as engaged without a state word, with disabled left at 0.
    if ((firmware.modelByte != modelZr4 && firmware.modelByte != modelZr4MkII) || type == effectTypeFeedbackSend ||
        type == effectTypeInputNoiseGate || type == effectTypeOutputMixer || type == effectTypeControllers)
        return true;

    const auto* word = findStateWord (blockId);
    if (word == nullptr)
        return false;

    disabled = (*word & blockStateSwitchedOff) != 0 ? 1 : 0;
    return (*word & blockStateEngaged) != 0;
}

void UnitStateCache::setBlockEngaged (std::uint16_t blockId, bool engaged)
{
    // Only the engaged bit of the first matching word changes; a block with no word is left alone.
    if (auto* word = findStateWord (blockId))
        *word = engaged ? (*word | blockStateEngaged) : (*word & ~blockStateEngaged);
}

bool UnitStateCache::findFreeBlockId (int effectType, std::int16_t& blockId) const
{
    juce::Array<std::uint16_t> candidates;
    // Candidates come in blockIdsOfType's order, so the first one listed that is free wins;
    // blockId is untouched when every candidate is placed.
    blockIdsOfType (effectType, candidates);

    for (auto id : candidates)
    {
        if (! gridCells.contains (id))
        {
            blockId = (std::int16_t) id;
            return true;
        }
    }

    return false;
}

bool UnitStateCache::listCellLinks (int cell, juce::Array<std::uint8_t>& inputs,
                                    juce::Array<std::uint8_t>& outputs) const
{
    const int numCells = (int) gridRouting.size();

    // Cells beyond the two rows of four have no place in the routing picture.
    if (cell < 0 || cell >= numCells || cell >= numGridCells)
        return false;

    // With two rows of four, cell 5 is column 1, row 1.
    const int column = cell % gridColumns, row = cell / gridColumns;
    bool any = false;

    // Column 0 lists no inputs, whatever its routing bits hold.
    if (column > 0)
    {
        const auto routing = gridRouting[(size_t) cell];
        // Bit 0 maps to row 0 of the previous column, bit 1 to row 1, bits 2 and 3 to noCell; cell
        // 5 with routing 3 lists inputs 0 and 4.
        const std::pair<std::uint16_t, int> sources[] = {
            { 1, column - 1 }, { 2, column - 1 + gridColumns }, { 4, noCell }, { 8, noCell }
        };

        for (auto [bit, source] : sources)
        {
            if ((routing & bit) != 0)
            {
                inputs.add ((std::uint8_t) source);
                any = true;
            }
        }
    }

    // Outputs are found from the receiving side: a next-column cell is fed by this one when its
    // routing has the bit for this cell's row; for cell 5 that is bit 1 of cells 2 and 6.
    if (column < gridColumns - 1)
    {
        for (int r = 0; r < gridRows; ++r)
        {
            const int next = column + 1 + gridColumns * r;
            if (next < numCells && (gridRouting[(size_t) next] & (1u << row)) != 0)
            {
                outputs.add ((std::uint8_t) next);
                any = true;
            }
        }
    }

    return any;
}

void UnitStateCache::getGraphPoints (GraphPoints& points) const
{
    for (int i = 0; i < graphPointRows; ++i)
    {
        for (int j = 0; j < graphPointsPerRow; ++j)
        {
            // The low 14 bits are a two's-complement number: 0x1fff gives 8191, so 1.0; 0x3fff
            // gives -1; 0x2000 gives -8192, just under -1.0.
            const auto raw = (int) (graph[i * graphPointsPerRow + j] & 0x3fff);
            points[i][j] = (float) (raw >= 0x2000 ? raw - 0x4000 : raw) / 8191.0f;
        }
    }
}

//==============================================================================
void UnitStateCache::resetPresetNames()
{
    presetNames.clear();

    // Without valid firmware or with no capacity the list stays empty, so hasAllPresetNames reads
    // false.
    const int capacity = firmwareValid ? getPresetCapacity (firmware) : -1;
    if (capacity <= 0)
        return;

    PresetNameEntry waiting;
    waiting.bank = waiting.program = notReceived;
    presetNames.assign ((size_t) capacity, waiting);
}

bool UnitStateCache::hasAllPresetNames() const
{
    return ! presetNames.empty() && std::all_of (presetNames.begin(), presetNames.end(), isReceived);
}

bool UnitStateCache::getPresetNameAt (int index, juce::String& name) const
{
    if (index < 0 || index >= (int) presetNames.size())
        return false;

    name = nameFromBytes (presetNames[(size_t) index].name, nameFieldBytes);
    return true;
}

bool UnitStateCache::setPresetNameAt (int index, const juce::String& name)
{
    if (index < 0 || index >= (int) presetNames.size())
        return false;

    auto& entry = presetNames[(size_t) index];
    // Zeroing first leaves no bytes of a longer earlier name behind a shorter one.
    std::fill (std::begin (entry.name), std::end (entry.name), (std::uint8_t) 0);

    // A cut name keeps one byte of the field free for the ending zero; each character stores only
    // the low byte of its code.
    const int length = name.length() <= nameFieldBytes ? name.length() : nameFieldBytes - 1;
    for (int i = 0; i < length; ++i)
        entry.name[i] = (std::uint8_t) name[i];

    return true;
}

void UnitStateCache::getPresetNameList (juce::StringArray& names) const
{
    std::int16_t current = -1, scene = 0;
    // Positions in the list are compared with the joined preset number, and only while a current
    // preset exists.
    const bool hasCurrent = getCurrentPresetAndScene (current, scene);

    for (size_t i = 0; i < presetNames.size(); ++i)
        names.add (hasCurrent && (int) i == current ? nameFromBytes (currentPresetName, nameFieldBytes)
                                                    : nameFromBytes (presetNames[i].name, nameFieldBytes));
}

void UnitStateCache::getCurrentPresetName (juce::String& name) const
{
    name = nameFromBytes (currentPresetName, nameFieldBytes);
}

//==============================================================================
void UnitStateCache::getCabNameListsLoaded (bool& factory, bool& user, bool& third) const
{
    const auto complete = [this] (int list)
    {
        // A list is complete when no entry's name begins with a zero byte; an empty list also
        // passes once the system information is valid.
        return systemInfoValid && std::none_of (cabNames[list].begin(), cabNames[list].end(),
                                                [] (const CabNameEntry& e) { return e.name[0] == 0; });
    };

    factory = complete (0);
    user = complete (1);
    third = complete (2);
}

void UnitStateCache::getUserCabNames (juce::StringArray& names, juce::Array<std::uint16_t>& numbers) const
{
    for (const auto& entry : cabNames[1])
    {
        // Empty names are kept, so names and numbers stay aligned by index.
        names.add (nameFromBytes (reinterpret_cast<const std::uint8_t*> (entry.name), nameFieldBytes));
        numbers.add ((std::uint16_t) entry.cabNumber);
    }
}

bool UnitStateCache::getCabNameText (int index, juce::String& name, juce::String& label) const
{
    static constexpr const char* prefixes[] = { "F", "U", "S" };

    // Each list's size is subtracted as it is passed: with 100 factory entries, index 105 is user
    // entry 5.
    for (int list = 0; list < 3 && index >= 0; ++list)
    {
        if (index < (int) cabNames[list].size())
        {
            const auto& entry = cabNames[list][(size_t) index];
            name = nameFromBytes (reinterpret_cast<const std::uint8_t*> (entry.name), nameFieldBytes);
            if (name.isEmpty())
                name = "EMPTY";

            // The label shows the entry's cabNumber, not its position: cabNumber 7 in the user
            // list gives U007.
            label = prefixes[list] + juce::String ((int) entry.cabNumber).paddedLeft ('0', 3);
            return true;
        }

        index -= (int) cabNames[list].size();
    }

    return false;
}
} // namespace zr4
