#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A fault the virtual unit shows when it answers: for the answers to messages of one function code, or
    to the Nth message it receives, once, a number of times or always.

    - noReply: the unit acts but its answer never arrives.
    - lateReply: the answer arrives delayMs after the request (beyond the editor's 3000 ms time-out by
      default).
    - inPieces: the messages of the answer arrive delayMs apart.
    - errorStatus: the unit refuses the message: it does nothing and answers a STATUS_MSG naming the
      message's code with the result status.
    - badChecksum: the first message of the answer carries a wrong checksum.
    - strayReply: the answer's last message arrives a second time, delayMs after the answer.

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
    };

    Kind kind = Kind::noReply;
    int functionCode = -1; // the code of the messages answered; -1 any
    int messageNumber = 0; // 1 for the first message the unit receives after it starts; 0 any
    int times = 1;         // answers it spoils; -1 every one
    std::uint32_t delayMs = 3500;
    int status = 1;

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

    /** The first fault that applies to the answer of a message (its function code, -1 for a channel
        message; its number among all received), counted as used once. */
    std::optional<VirtualUnitFault> take (int functionCode, int messageNumber);

private:
    std::vector<VirtualUnitFault> pending;
};
} // namespace zr4
