#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zr4::test
{
/** A named pipe at the path, as an archive unpacked as it is can leave one; nobody writes to it. */
inline std::string makePipe (const std::string& path)
{
    EXPECT_EQ (::mkfifo (path.c_str(), 0600), 0) << path;
    return path;
}

/** A socket bound at the path: its file stays after the socket is closed, as one a crashed program left does. */
inline std::string makeSocket (const std::string& path)
{
    const int handle = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE (handle, 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT (path.size(), sizeof (address.sun_path)) << "too long for a socket's name: " << path;
    path.copy (address.sun_path, sizeof (address.sun_path) - 1);
    EXPECT_EQ (::bind (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0) << path;

    ::close (handle);
    return path;
}

/** A symbolic link at the path to the target, as written. */
inline std::string makeLink (const std::string& path, const std::string& target)
{
    EXPECT_EQ (::symlink (target.c_str(), path.c_str()), 0) << path;
    return path;
}
} // namespace zr4::test
