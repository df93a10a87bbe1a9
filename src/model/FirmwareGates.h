#pragma once

namespace zr4
{
//==============================================================================
/**
    The firmware window of a page or a control: an optional lower gate ("version_gtet", the firmware must be
    at least this) and an optional upper gate ("version_lt", the firmware must be below this), compared major
    first, minor only on equal majors. An absent gate passes.
*/
struct FirmwareGates
{
    enum : int
    {
        upperGateBit = 1,
        lowerGateBit = 2,
    };

    int flags = 0;
    int lowerMajor = 0, lowerMinor = 0;
    int upperMajor = 0, upperMinor = 0;

    bool admits (int major, int minor) const noexcept
    {
        if ((flags & lowerGateBit) != 0 && ! (lowerMajor < major || (lowerMajor == major && lowerMinor <= minor)))
            return false;

        if ((flags & upperGateBit) != 0 && ! (major < upperMajor || (major == upperMajor && minor < upperMinor)))
            return false;

        return true;
    }
};
} // namespace zr4
