// Status records of the interprocess protocol, as the connection receives them: the whole input as one
// message, then its 52-byte pieces one after another, each through the record's checks and the rules of
// acceptance.

#include "FuzzSupport.h"
#include "app/QAVInterprocessConnection.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    QAVInterprocessConnection connection;

    // Half the inputs meet a connection that has a record of its own, addressed to sender 1.
    if (size > 0 && (data[0] & 1) != 0)
    {
        InterprocessStatusRecord own;
        own.words = { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        connection.setOwnRecord (own, 1);
    }

    connection.messageReceived (fuzz::blockOf (data, size));

    for (size_t at = 0; at + InterprocessStatusRecord::numBytes <= size; at += InterprocessStatusRecord::numBytes)
        connection.messageReceived (fuzz::blockOf (data + at, InterprocessStatusRecord::numBytes));

    connection.updateState();
    connection.getPeerRecord();
    return 0;
}
