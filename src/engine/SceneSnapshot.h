#pragma once

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    One scene's state as the scene steps copy and paste it: the scene's output levels and four controller
    values, and every block's X/Y side and bypass. Slot 0: the scene's OUTPUT_MAIN parameter of Output [Pre]
    (OUTPUT_MAIN1 for the first scene); slot 1: the same of Output [Post]; slots 2-5: the scene's
    CONTROLLERS_SCENE1_VAL, CONTROLLERS_SCENE2_VAL, CONTROLLERS_SW1_VAL and CONTROLLERS_SW2_VAL parameters of the
    Controllers.

    A plain value: copying copies every field.
*/
struct SceneSnapshot
{
    struct Value
    {
        std::uint8_t present = 0;
        float number = 0.0f;   // the parameter's value text read as a number (slots 0-3)
        std::uint16_t raw = 0; // what a paste writes back
    };

    /** A block and a flag: in the X/Y list 1 = its X side is active, in the bypass list 1 = bypassed. */
    struct BlockFlag
    {
        std::uint16_t blockId = 0;
        std::uint8_t flag = 0;
        std::uint8_t unused = 0;
    };

    static constexpr int numValues = 6;

    void clear()
    {
        scene = -1;
        returnScene = 0;
        targetScene = 0;
        for (auto& v : values)
            v = {};
        xyList.clear();
        bypassList.clear();
    }

    std::int32_t scene = -1; // -1: empty
    std::uint16_t returnScene = 0;
    std::uint16_t targetScene = 0;
    Value values[numValues];
    std::vector<BlockFlag> xyList;
    std::vector<BlockFlag> bypassList;
};
} // namespace zr4
