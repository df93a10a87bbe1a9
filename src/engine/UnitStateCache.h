#pragma once

#include "link/BlockVocabulary.h"
#include "link/IdValueList.h"
#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    What the unit last reported: its identity and firmware, the current preset, scene and name, the preset
    names, the block-state words, the routing grid, flags, CPU load, tempo and the last answers to the
    editing requests. The device manager's reply handlers fill it; the request engine, the panels, the
    preset library and the shell read it through the getters here.

    Block-state words (QUERY_STATES, as stored): the block id and its flags, engaged, X value set in use,
    switched off by the unit for lack of CPU (blockStateIdMask and the flags beside it).

    Grid: one block id and one routing word per cell, cell = row * gridColumns + column (ProtocolTables). Bit 0
    of a routing word: fed from row 0 of the previous column; bit 1: from row 1; bits 2 and 3: from outside
    the grid.

    Thread: message thread. The preset flags, the CPU load and the current preset are also guarded by their
    own locks, as panels may read them while a handler runs on the same thread's stack.
*/
class UnitStateCache
{
public:
    /** getGraphPoints hands the graph's numGraphValues values out in rows of graphPointsPerRow, in order. */
    static constexpr int graphPointsPerRow = 8;
    static constexpr int graphPointRows = numGraphValues / graphPointsPerRow;
    using GraphPoints = float[graphPointRows][graphPointsPerRow];

    UnitStateCache();
    virtual ~UnitStateCache();

    //==============================================================================
    /** The current preset (joinProgramNumber of its bank and program) and scene; false while there is none. */
    virtual bool getCurrentPresetAndScene (std::int16_t& preset, std::int16_t& scene) const;

    /** The current preset as bank and program; false while the number is negative. */
    virtual bool getCurrentBankAndProgram (int& bank, int& program) const;

    /** The preset the unit reports (PATCHNUM); the scene falls back to 0. Always true. */
    virtual bool setCurrentPreset (const int* bankAndProgram);

    /** Replaces the list with one (block id, routing) pair per grid cell. */
    virtual void collectBlockIds (IdValueList& out);

    /** Values 1 (A) and 2 (B) of the unit's system information; 0 while it is not valid. */
    virtual int getSysInfoValueA() const;
    virtual int getSysInfoSum16() const;
    virtual int getSysInfoSum() const;

    //==============================================================================
    /** Whether the unit identity and the firmware version have been received; out gets them when valid. */
    bool getUnitIdentity (std::uint8_t& model) const;
    bool getFirmwareVersion (FirmwareVersionInfo& out) const;
    bool isFirmwareVersionValid() const noexcept { return firmwareValid; }

    std::uint8_t getPresetFlags() const;
    std::uint8_t getCpuLoad() const;
    std::uint16_t getTempo() const noexcept { return tempo; }
    std::uint16_t getTempoToUse() const noexcept { return tempoToUse; }

    //==============================================================================
    /** Which value set the block uses: 0 X, 1 Y. False when the block is not on this unit or has no
        state word. */
    bool getBlockXYSelection (std::uint16_t blockId, int& side) const;

    /** Whether the block is engaged; disabled = 1 when the unit switched it off for lack of CPU. Blocks the
        unit never bypasses (and every block of a model other than the two ZR4s) count as engaged. False
        when the block has no state word. */
    bool isBlockEngaged (std::uint16_t blockId, std::uint8_t& disabled) const;

    /** Sets (engaged) or clears bit 24 of the block's first state word. */
    void setBlockEngaged (std::uint16_t blockId, bool engaged);

    /** The first block id of the effect type that no grid cell holds. */
    bool findFreeBlockId (int effectType, std::int16_t& blockId) const;

    /** The cells that feed the cell (noCell for a source outside the grid) and the cells it feeds; true when
        it has any link. False, nothing added, for a cell outside the grid. */
    bool listCellLinks (int cell, juce::Array<std::uint8_t>& inputs, juce::Array<std::uint8_t>& outputs) const;

    /** The last graph as rows of points: each value's low 14 bits as a signed number / 8191. */
    void getGraphPoints (GraphPoints& points) const;

    //==============================================================================
    /** Empties the preset-name list and, once the firmware is known, fills it with one entry per preset,
        each marked as not received (bank and program 255). */
    void resetPresetNames();

    /** True when the list is not empty and every entry has been received. */
    bool hasAllPresetNames() const;

    bool getPresetNameAt (int index, juce::String& name) const;

    /** Stores a name that fits the name field whole, a longer one cut to one character less; false outside the
        list. */
    bool setPresetNameAt (int index, const juce::String& name);

    /** Every name in list order; the current preset's entry shows the edit buffer's name. */
    void getPresetNameList (juce::StringArray& names) const;
    void getCurrentPresetName (juce::String& name) const;
    int getNumPresetNames() const noexcept { return (int) presetNames.size(); }

    //==============================================================================
    /** Whether each cabinet-name list (factory, user, third) is complete; all false until the system
        information is valid. */
    void getCabNameListsLoaded (bool& factory, bool& user, bool& third) const;
    void getUserCabNames (juce::StringArray& names, juce::Array<std::uint16_t>& numbers) const;

    /** Name ("EMPTY" for a free slot) and label ("F001", "U001", "S001") of the cabinet at the running
        index over the three lists; false beyond their total. */
    bool getCabNameText (int index, juce::String& name, juce::String& label) const;

    //==============================================================================
    /** The last answers to the editing requests, as the unit gave them. */
    const ParamValueEntry& getLastParamValue() const noexcept { return lastParamValue; }
    const XyReply& getLastXyReply() const noexcept { return lastXyReply; }
    const ModifierDumpEntry& getLastModifierReply() const noexcept { return lastModifierReply; }
    const ModifierEntry& getLastModifierEntry() const noexcept { return lastModifierEntry; }
    const ModifierInfoRecord& getModifierInfo() const noexcept { return modifierInfo; }
    std::uint8_t getModifierBroadcastEcho() const noexcept { return modifierBroadcastEcho; }
    bool getPosition (std::uint8_t& out) const;
    const juce::MemoryBlock& getLastPresetDump() const noexcept { return lastPresetDump; }
    const std::vector<std::uint32_t>& getBlockStates() const noexcept { return blockStates; }
    const IdValueList& getGridCells() const noexcept { return gridCells; }
    int getNumGridCells() const noexcept { return (int) gridBlockIds.size(); }
    std::uint16_t getGridBlockId (int cell) const;

    /** The unit's refusal of the last block placement that failed, in the high byte (11 the effect cannot
        be routed, 13 not enough CPU), its function code in the low byte; 0 when none. The grid reads it
        once: this clears it. */
    std::uint16_t takePlacementResult();
    std::uint16_t getPlacementResult() const;

protected:
    //==============================================================================
    /** The first state word of the block; null when there is none. */
    const std::uint32_t* findStateWord (std::uint16_t blockId) const;
    std::uint32_t* findStateWord (std::uint16_t blockId);

    static juce::String nameFromBytes (const std::uint8_t* bytes, int maxLength);

    //==============================================================================
    bool identityValid = false;
    std::uint8_t identityModel = 0;

    bool firmwareValid = false;
    FirmwareVersionInfo firmware;

    bool systemInfoValid = false;
    UnitSystemInfo systemInfo;

    mutable juce::CriticalSection presetLock;
    int currentPreset = -1;
    std::uint32_t currentScene = 0;
    std::uint8_t currentPresetName[nameFieldBytes] = {};

    std::vector<PresetNameEntry> presetNames;
    std::vector<CabNameEntry> cabNames[3]; // factory, user, third

    std::vector<std::uint32_t> blockStates;
    std::vector<std::uint16_t> gridBlockIds, gridRouting;
    IdValueList gridCells;

    mutable juce::CriticalSection flagsLock;
    std::uint8_t presetFlags = 0;

    mutable juce::CriticalSection cpuLoadLock;
    std::uint8_t cpuLoad = 0;

    std::uint16_t tempo = minTempoBpm; // until the unit reports its own
    std::uint16_t tempoToUse = 0;

    ParamValueEntry lastParamValue;
    XyReply lastXyReply;
    ModifierDumpEntry lastModifierReply;
    ModifierEntry lastModifierEntry;
    ModifierInfoRecord modifierInfo;
    std::uint8_t modifierBroadcastEcho = 0;

    bool positionValid = false;
    std::uint8_t position = 0;

    std::uint32_t graph[numGraphValues] = {};
    juce::MemoryBlock lastPresetDump;

    std::uint16_t placementResult = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (UnitStateCache)
};
} // namespace zr4
