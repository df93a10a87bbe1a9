#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A fault the virtual unit shows when it answers: for the answers to messages of one function code, or
    to the Nth message it receives, once, a number of times or always. Any kind applies to any code: a
    single reply, every message of a multi-message reply or dump, and every step of an upload (each of its
    messages is answered with a STATUS_MSG).

    - noReply: the unit acts but its answer never arrives.
    - lateReply: the answer arrives delayMs after the request (beyond the editor's 3000 ms time-out by
      default).
    - inPieces: the messages of the answer arrive delayMs apart.
    - errorStatus: the unit refuses the message: it does nothing (a dump it was receiving is dropped) and
      answers a STATUS_MSG naming the message's code with the result status.
    - badChecksum: the first message of the answer that carries a checksum carries a wrong one.
    - strayReply: the answer's last message arrives a second time, delayMs after the answer.
    - partialReply: a multi-message answer loses its message at index piece (the middle one when piece is
      -1); with cut set it loses that message and every one after it.
    - portVanishes: the unit sends the first piece messages of its answer (half of them, rounded down, when
      piece is -1: none of a single reply), then its ports vanish as if the cable were pulled; what it
      would have sent after is lost.

    A fault is used up only when it took effect: a fault on a message the unit does not answer (or, for
    inPieces and partialReply, answers with one message only) waits for the next message it applies to.
    errorStatus and portVanishes take effect on any system-exclusive message.

    Thread: a plain value.
*/
struct VirtualUnitFault
{
    enum class Kind
    {
        noReply,
        lateReply,
        inPieces,
        errorStatus,
        badChecksum,
        strayReply,
        partialReply,
        portVanishes,
    };

    Kind kind = Kind::noReply;
    int functionCode = -1; // the code of the messages answered; -1 any
    int messageNumber = 0; // 1 for the first message the unit receives after it starts; 0 any
    int times = 1;         // answers it spoils; -1 every one
    std::uint32_t delayMs = 3500;
    int status = 1;
    int piece = -1;
    bool cut = false;

    static VirtualUnitFault forCode (Kind kind, int functionCode, int times = 1);
    static VirtualUnitFault forMessage (Kind kind, int messageNumber);
};

//==============================================================================
/** The faults still to show, in the order they were added. Thread: the unit's, under its lock. */
class VirtualUnitFaults final
{
public:
    void add (const VirtualUnitFault& fault);
    void clear();

    /** Offers the faults that apply to a message (its function code, -1 for a channel message; its number
        among all received), in the order they were added, to tryFault until one takes effect (tryFault
        returns true); that one is counted as used and returned. */
    std::optional<VirtualUnitFault> apply (int functionCode, int messageNumber,
                                           const std::function<bool (const VirtualUnitFault&)>& tryFault);

private:
    std::vector<VirtualUnitFault> pending;
};
} // namespace zr4
