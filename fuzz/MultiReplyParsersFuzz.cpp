// Every parser of a multi-message reply over the replies a request collected: the input is cut into frames,
// which become the replies of one request, read as the answer to each kind of request in turn.

#include "FuzzSupport.h"
#include "link/MessageBuilders.h"
#include "link/MultiReplyParsers.h"
#include "link/SysExRequest.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    SysExRequest replies;
    const auto frames = fuzz::framesOf (data, size);
    replies.expectedReplies = (int) frames.size();
    for (const auto& frame : frames)
        replies.addReply (frame);

    const auto askedWith = [&replies] (int code)
    {
        buildEmptyMessage (replies.requestMessage, code);
        return std::ref (replies);
    };

    std::vector<ParamValueEntry> params;
    parseParamDumpReplies (askedWith (1), params);
    std::vector<CabNameEntry> cabNames;
    parseCabNameReplies (askedWith (18), cabNames);
    ModifierDumpRecord modifiers;
    parseModifierDumpReplies (askedWith (43), modifiers);
    std::vector<std::uint32_t> states;
    std::uint8_t scene = 0;
    parseQueryStatesReplies (askedWith (14), states, scene);
    PresetDumpHeader presetHeader;
    std::vector<std::uint16_t> words;
    parsePatchDumpReplies (askedWith (3), presetHeader, words);
    EffectDumpHeader effectHeader;
    std::vector<std::uint32_t> values;
    parseAllParamsReplies (askedWith (31), effectHeader, values);

    for (int code : { 25, 64 })
    {
        std::vector<std::uint32_t> cab;
        parseCabDumpReplies (askedWith (code), cab);
    }

    PresetPlusCabInfo info;
    juce::OwnedArray<juce::MemoryBlock> blobs;
    parsePresetPlusCabReplies (askedWith (70), info, blobs);
    return 0;
}
