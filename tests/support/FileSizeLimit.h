#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zr4::test
{
/** While it lives, no file of this process grows past the given size: a write that would fails part way (or at once
    for 0) as it does when the disk fills up, with "File too large" for its reason. Unlike a folder's permissions,
    this stops root too. The signal the kernel sends for such a write is ignored meanwhile, as it would end the
    process. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler) (int) = SIG_DFL;
};
} // namespace zr4::test
