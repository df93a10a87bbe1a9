// zr4-exchange-standin: the online exchange on this computer, for running the editor by hand. Prints its
// origin on the first line of its output and answers until it is sent SIGINT or SIGTERM.
#include "platform/exchange/ExchangeStandIn.h"

#include <csignal>
#include <cstdio>

int main()
{
    sigset_t signals;
    sigemptyset (&signals);
    sigaddset (&signals, SIGINT);
    sigaddset (&signals, SIGTERM);

    // Blocked before the server's threads start, so that they inherit the mask and the signal reaches sigwait.
    pthread_sigmask (SIG_BLOCK, &signals, nullptr);

    zr4::ExchangeStandIn standIn;

    if (! standIn.start())
    {
        std::fprintf (stderr, "zr4-exchange-standin: no loopback port could be bound\n");
        return 1;
    }

    std::printf ("%s\n", standIn.getOrigin().toRawUTF8());
    std::fflush (stdout);

    int received = 0;
    sigwait (&signals, &received);
    standIn.stop();
    return 0;
}
