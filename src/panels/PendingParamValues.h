#pragma once

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The parameter values the effect editor made while "Set Param" was busy: the newest value of each parameter,
    in the order made. A newer value of a parameter replaces its older one and goes to the back, so a knob that
    keeps turning never holds back a switch clicked meanwhile. The editor sends the oldest whenever "Set Param"
    ends and drops them all when another block is chosen.

    Thread: message thread.
*/
class PendingParamValues final
{
public:
    struct Value
    {
        std::uint16_t blockId = 0;
        std::uint16_t paramId = 0;
        std::uint16_t value = 0;

        bool operator== (const Value& other) const noexcept
        {
            return blockId == other.blockId && paramId == other.paramId && value == other.value;
        }
    };

    /** Keeps the value as the parameter's newest, behind every other. */
    void park (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value);

    /** Forgets the parameter's value (a newer one has gone out); false when it had none. */
    bool drop (std::uint16_t blockId, std::uint16_t paramId);

    bool contains (std::uint16_t blockId, std::uint16_t paramId) const;

    /** Removes and gives the oldest value; false when there is none. */
    bool takeOldest (Value& out);

    void clear() noexcept { values.clear(); }
    bool isEmpty() const noexcept { return values.empty(); }
    const std::vector<Value>& getValues() const noexcept { return values; }

private:
    std::vector<Value> values;
};
} // namespace zr4
