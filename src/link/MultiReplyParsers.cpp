/*
 * Turns the replies a settled request collected into records, with one parser per kind of request.
 * Each parser first requires, through repliesComplete, the matching function code and exactly the
 * expected number of replies. It then walks the replies by index until getReply fails, sorting
 * each reply with replyCode against the codes its list allows. The three MULTIMSG lists share
 * walkMultiMessageList with a per-entry callback; the dump parsers follow start, data and end
 * themselves and finish with a checksum or count comparison. A code outside the list or a refused
 * message returns false, and outputs may already hold what was parsed before that.
 */
#include "link/MultiReplyParsers.h"

#include "link/CabIrDump.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/SysExRequest.h"

#include <initializer_list>

namespace zr4
{
namespace
{
// The request asked for this list and every reply it waited for has arrived.
bool repliesComplete (const SysExRequest& request, int functionCode)
{
    // Equality, not at-least: a request holding more replies than expected is refused just like
    // one holding fewer.
    return request.getFunctionCode() == functionCode && request.getNumReplies() == request.expectedReplies;
}

// The code of a reply that may belong to a list, or -1 for anything that is not a message of ours.
int replyCode (const juce::MidiMessage& reply, std::initializer_list<int> allowed)
{
    const auto* bytes = reply.getRawData();
    // A message shorter than the header, or one not beginning with the system-exclusive start
    // byte, is never looked into further.
    if (reply.getRawDataSize() < sysExHeaderSize || bytes[0] != sysExStart)
        return -1;

    // The first allowed code equal to the function byte is returned. A known code that is not in
    // allowed still gives -1, so each parser refuses replies foreign to its list.
    for (int code : allowed)
        if (bytes[sysExFunctionIndex] == code)
            return code;

    return -1;
}

// What a per-entry callback reports: refused fails the whole walk, skipped passes over the entry
// without counting it, and taken counts it toward the announced total.
enum class EntryResult
{
    refused,
    skipped,
    taken
};

// Walks a MULTIMSG_START ... MULTIMSG_END list, handing each entry of entryCode to parseEntry.
template <typename ParseEntry>
bool walkMultiMessageList (const SysExRequest& request, int entryCode, bool compareCount, ParseEntry&& parseEntry)
{
    // announced stays 0 unless a MULTIMSG_START arrives, and a later START overwrites an earlier
    // one's count.
    int announced = 0;
    int parsed = 0;
    juce::MidiMessage reply;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        switch (replyCode (reply, { SYSEX_MULTIMSG_START, SYSEX_MULTIMSG_END, entryCode }))
        {
        case SYSEX_MULTIMSG_START:
        {
            MultiMessageStart start;
            if (! parseMultiMessageStart (reply, start))
                return false;
            announced = start.count;
            break;
        }
        // END needs no parsing, and the walk does not check where START and END fall among the
        // entries.
        case SYSEX_MULTIMSG_END:
            break;
        // -1 is a reply outside this list, and it fails the whole list.
        case -1:
            return false;
        default:
        {
            const auto result = parseEntry (reply);
            if (result == EntryResult::refused)
                return false;
            if (result == EntryResult::taken)
                ++parsed;
            break;
        }
        }
    }

    // Worked: START announces 3 and three entries are taken, giving true. START announces 3 with
    // two taken and one skipped, giving false when compareCount is set. With no START, or a count
    // of 0, whatever was parsed is accepted.
    return ! compareCount || announced == 0 || announced == parsed;
}
} // namespace

bool parseParamDumpReplies (const SysExRequest& request, std::vector<ParamValueEntry>& entries)
{
    if (! repliesComplete (request, SYSEX_PARAM_DUMP))
        return false;

    return walkMultiMessageList (request, SYSEX_PARAM_DUMP, true,
                                 [&] (const juce::MidiMessage& reply)
                                 {
                                     ParamValueEntry entry;
                                     if (! parseParamEntry (reply, SYSEX_PARAM_DUMP, entry))
                                         return EntryResult::refused;
                                     // The entry is appended before the count is compared, so
                                     // after a count mismatch entries still holds what was parsed.
                                     entries.push_back (entry);
                                     return EntryResult::taken;
                                 });
}

bool parseCabNameReplies (const SysExRequest& request, std::vector<CabNameEntry>& entries)
{
    if (! repliesComplete (request, SYSEX_CABNAME))
        return false;

    return walkMultiMessageList (request, SYSEX_CABNAME, true,
                                 [&] (const juce::MidiMessage& reply)
                                 {
                                     CabNameEntry entry;
                                     if (! parseCabNameEntry (reply, entry))
                                         return EntryResult::refused;

                                     // An entry too short to hold a name is not taken.
                                     if (reply.getRawDataSize() <=
                                         layoutFieldOffset (layouts::cabNameEntry, 1) + nameFieldBytes)
                                         return EntryResult::skipped;

                                     // Skipped entries are not counted, so with a non-zero
                                     // announced count a single short entry makes the whole list
                                     // fail.
                                     entries.push_back (entry);
                                     return EntryResult::taken;
                                 });
}

bool parseModifierDumpReplies (const SysExRequest& request, ModifierDumpRecord& record)
{
    if (! repliesComplete (request, SYSEX_MODIFIER_DUMP))
        return false;

    // The request is MODIFIER_DUMP, but its entries are MODIFIER messages. With the count not
    // compared, entries skipped past capacity cannot fail the list.
    return walkMultiMessageList (request, SYSEX_MODIFIER, false,
                                 [&] (const juce::MidiMessage& reply)
                                 {
                                     ModifierDumpEntry entry;
                                     if (! parseModifierMessage (reply, entry))
                                         return EntryResult::refused;
                                     // Entries go after any the record already holds. Once
                                     // numEntries reaches capacity, further messages are still
                                     // parsed, and can still refuse the list, but are not stored.
                                     if (record.numEntries >= ModifierDumpRecord::capacity)
                                         return EntryResult::skipped;
                                     record.entries[record.numEntries++] = entry;
                                     return EntryResult::taken;
                                 });
}

bool parseQueryStatesReplies (const SysExRequest& request, std::vector<std::uint32_t>& states, std::uint8_t& scene)
{
    if (! repliesComplete (request, SYSEX_QUERY_STATES))
        return false;

    juce::MidiMessage reply;
    // No order or per-code count is enforced: a second QUERY_STATES or SET_SCENE goes to its
    // parser again with the same outputs. The total number of replies was already fixed by
    // repliesComplete.
    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        switch (replyCode (reply, { SYSEX_QUERY_STATES, SYSEX_SET_SCENE }))
        {
        case SYSEX_QUERY_STATES:
            if (! parseQueryStatesMessage (reply, states))
                return false;
            break;
        case SYSEX_SET_SCENE:
            if (! parseSceneReply (reply, scene))
                return false;
            break;
        default:
            return false;
        }
    }

    return true;
}

bool parsePatchDumpReplies (const SysExRequest& request, PresetDumpHeader& header, std::vector<std::uint16_t>& words)
{
    if (! repliesComplete (request, SYSEX_PATCH_DUMP))
        return false;

    // checksum stays 0 when no PATCH_END arrives, so the words' XOR must then be 0 for success.
    std::uint32_t checksum = 0;
    juce::MidiMessage reply;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        switch (replyCode (reply, { SYSEX_PATCH_START, SYSEX_PATCH_DATA, SYSEX_PATCH_END }))
        {
        case SYSEX_PATCH_START:
            if (! parsePatchStart (reply, header))
                return false;
            // Clearing on START discards words gathered from data messages before it, so only data
            // after the last START enters the checksum.
            words.clear();
            break;
        case SYSEX_PATCH_DATA:
            if (! parsePatchData (reply, words))
                return false;
            break;
        case SYSEX_PATCH_END:
            if (! parsePatchEnd (reply, checksum))
                return false;
            break;
        default:
            return false;
        }
    }

    // The 16-bit XOR of every collected word is widened and compared with the 32-bit PATCH_END
    // checksum.
    return (std::uint32_t) xorWords16 (words.data(), words.size()) == checksum;
}

bool parseAllParamsReplies (const SysExRequest& request, EffectDumpHeader& header, std::vector<std::uint32_t>& values)
{
    if (! repliesComplete (request, SYSEX_GET_ALL_PARAMS))
        return false;

    juce::MidiMessage reply;
    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        switch (replyCode (reply, { SYSEX_EFFECT_START, SYSEX_EFFECT_DATA, SYSEX_EFFECT_END }))
        {
        case SYSEX_EFFECT_START:
            if (! parseEffectStart (reply, header))
                return false;
            break;
        case SYSEX_EFFECT_DATA:
            if (! parseEffectData (reply, values))
                return false;
            break;
        case SYSEX_EFFECT_END:
            break;
        default:
            return false;
        }
    }

    // The value count is truncated to 16 bits before it is compared with the announced valueCount.
    return header.valueCount == (std::uint16_t) values.size();
}

bool parseCabDumpReplies (const SysExRequest& request, std::vector<std::uint32_t>& buffer)
{
    const int code = request.getFunctionCode();
    // Both function codes produce the same CABIR list; any other code fails before the reply count
    // is looked at.
    if ((code != SYSEX_CAB_DUMP && code != SYSEX_CONTROL_IRCAP) || ! repliesComplete (request, code))
        return false;

    constexpr auto dataWords = (size_t) cabIrWordCount;
    // Word 0 holds the slot and words 1 to cabIrWordCount hold the data. Zero-filling first means
    // a short dump leaves zeros in the tail, and those zeros still enter the checksum.
    buffer.assign (dataWords + 1, 0);

    std::uint32_t checksum = 0;
    // Collects the data words of every CABIR_DATA message in turn; after the loop they are copied
    // behind the slot word.
    std::vector<std::uint32_t> words;
    juce::MidiMessage reply;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        switch (replyCode (reply, { SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END, SYSEX_STATUS_MSG }))
        {
        case SYSEX_CABIR_START:
        {
            CabIrHeader header;
            if (! parseCabIrStart (reply, header))
                return false;
            buffer[0] = header.slot;
            break;
        }
        case SYSEX_CABIR_DATA:
            // The size check after each data message keeps the later copy inside the buffer. With
            // 2048 data words and 32 per message, a 65th data message fails the list.
            if (! parseCabIrData (reply, words) || words.size() > dataWords)
                return false;
            break;
        case SYSEX_CABIR_END:
            if (! parseCabIrEnd (reply, checksum))
                return false;
            break;
        case SYSEX_STATUS_MSG:
            if (code != SYSEX_CONTROL_IRCAP)
                return false;
            break;
        default:
            return false;
        }
    }

    std::copy (words.begin(), words.end(), buffer.begin() + 1);
    // The XOR runs over the whole data area, padding included, because zeros leave an XOR
    // unchanged. checksum stays 0 when no CABIR_END arrived.
    return (std::uint32_t) xorWords32 (buffer.data() + 1, dataWords) == checksum;
}

bool parsePresetPlusCabReplies (const SysExRequest& request, PresetPlusCabInfo& info,
                                juce::OwnedArray<juce::MemoryBlock>& blobs)
{
    if (! repliesComplete (request, SYSEX_PATCH_PLUS_CAB_DUMP))
        return false;

    juce::MidiMessage reply;
    // Points at the blob being filled, which blobs owns; each PATCH_START or CABIR_START opens a
    // new one.
    juce::MemoryBlock* current = nullptr;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        const int code = replyCode (reply, { SYSEX_PATCH_PLUS_CAB_DUMP, SYSEX_PATCH_START, SYSEX_PATCH_DATA,
                                             SYSEX_PATCH_END, SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END });
        // The headers and words are per-message locals that only validate the message; the blob
        // keeps the raw bytes instead.
        std::vector<std::uint16_t> patchWords;
        std::vector<std::uint32_t> cabWords;
        PresetDumpHeader patchHeader;
        CabIrHeader cabHeader;

        switch (code)
        {
        case SYSEX_PATCH_PLUS_CAB_DUMP:
            if (! parsePresetPlusCabInfo (reply, info))
                return false;
            // continue skips appending, because the leading info message belongs to no blob and
            // may come before any start.
            continue;
        case SYSEX_PATCH_START:
            if (! parsePatchStart (reply, patchHeader))
                return false;
            current = blobs.add (new juce::MemoryBlock());
            break;
        case SYSEX_CABIR_START:
            if (! parseCabIrStart (reply, cabHeader))
                return false;
            current = blobs.add (new juce::MemoryBlock());
            break;
        case SYSEX_PATCH_DATA:
            if (! parsePatchData (reply, patchWords))
                return false;
            break;
        case SYSEX_CABIR_DATA:
            if (! parseCabIrData (reply, cabWords))
                return false;
            break;
        case SYSEX_PATCH_END:
        case SYSEX_CABIR_END:
            break;
        default:
            return false;
        }

        // Data and end messages before any start belong to no dump.
        if (current == nullptr)
            return false;

        // Every start, data and end message is appended whole to the latest blob, so each blob is
        // its dump's messages from its START onward.
        current->append (reply.getRawData(), (size_t) reply.getRawDataSize());
    }

    // Success needs no end message and no checksum here. After a failure, blobs keeps what was
    // appended before it.
    return true;
}
} // namespace zr4
