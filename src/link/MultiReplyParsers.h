#pragma once

#include "link/MessageRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace zr4
{
class SysExRequest;

/*
    Parsers that read all the replies a request collected, in arrival order. Each needs the request's
    own message to carry its function code and the number of replies to equal the request's expected
    count; a reply of a code the list does not allow, or one its message parser refuses, fails the walk.

    Thread: message thread, once the request is settled (or on a request used as a plain container).
*/

/** MULTIMSG_START, PARAM_DUMP entries, MULTIMSG_END: entries are appended. A non-zero announced count
    must match the entries parsed. */
bool parseParamDumpReplies (const SysExRequest& request, std::vector<ParamValueEntry>& entries);

/** MULTIMSG_START, CABNAME entries, MULTIMSG_END, as for parameter dumps. */
bool parseCabNameReplies (const SysExRequest& request, std::vector<CabNameEntry>& entries);

/** MULTIMSG_START, MODIFIER messages, MULTIMSG_END: each MODIFIER fills the record's next entry; the
    announced count is not compared, and messages beyond the record's 24 entries are ignored. */
bool parseModifierDumpReplies (const SysExRequest& request, ModifierDumpRecord& record);

/** A QUERY_STATES message and a SET_SCENE message, in either order. */
bool parseQueryStatesReplies (const SysExRequest& request, std::vector<std::uint32_t>& states, std::uint8_t& scene);

/** PATCH_START, PATCH_DATA messages, PATCH_END; true when the XOR of the collected words equals the
    PATCH_END checksum. */
bool parsePatchDumpReplies (const SysExRequest& request, PresetDumpHeader& header, std::vector<std::uint16_t>& words);

/** EFFECT_START, EFFECT_DATA messages, EFFECT_END; values are appended; true when the announced count
    equals the number of values in the list (as 16-bit numbers). */
bool parseAllParamsReplies (const SysExRequest& request, EffectDumpHeader& header, std::vector<std::uint32_t>& values);

/** CAB_DUMP or CONTROL_IRCAP: CABIR_START gives the slot (buffer word 0), each CABIR_DATA appends 32
    words after it (never more than 2048), CABIR_END the checksum of the 2048 data words. A STATUS_MSG is
    a valid reply only for CONTROL_IRCAP. The buffer is resized to 2049 words, zero-filled. */
bool parseCabDumpReplies (const SysExRequest& request, std::vector<std::uint32_t>& buffer);

/** PATCH_PLUS_CAB_DUMP: the leading message's two values, then one blob per preset dump and one per
    cabinet dump, each starting at its PATCH_START or CABIR_START. */
bool parsePresetPlusCabReplies (const SysExRequest& request, PresetPlusCabInfo& info,
                                juce::OwnedArray<juce::MemoryBlock>& blobs);
} // namespace zr4
