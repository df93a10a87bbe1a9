// The virtual unit's memory file ("virtual-unit.dat"), read back at start as the unit reads it, for both
// models; a memory that loads is written out again.

#include "FuzzSupport.h"
#include "link/ProtocolTables.h"
#include "platform/virtualunit/VirtualUnitEngine.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    const auto bytes = fuzz::blockOf (data, size);

    for (const int model : { 5, 10 })
    {
        VirtualUnitEngine unit (model);
        if (unit.loadMemory (bytes))
            unit.saveMemory();
    }

    return 0;
}
