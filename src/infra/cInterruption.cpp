/*
 * Turns SIGINT and SIGTERM into a call of the stop action on a watcher thread, through a pipe the
 * signal handler writes to; the pipe, the last signal and the former handlers are file-level
 * state.
 */
#include "infra/cInterruption.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gSignal = 0;
struct sigaction gFormerInt {};
struct sigaction gFormerTerm {};

void onSignal(int number)
{
    const int saved = errno;
    gSignal = number;
    const char byte = char(number);
    (void)!::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

cInterruption::cInterruption(std::function<void()> stop) : mStop(std::move(stop))
{
    gSignal = 0;
    // Without a pipe no thread starts and no handler is installed, and the destructor then does
    // nothing.
    if (::pipe2(gPipe, O_CLOEXEC) != 0)
        return;
    mWatcher = std::thread([this] {
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(gPipe[0], &byte, 1);
            if (n < 0 && errno == EINTR)
                continue;
            // A zero byte, the pipe's end or a read error ends the thread; each signal byte, never
            // zero for these two signals, runs the stop action once.
            if (n <= 0 || byte == 0)
                return; // the end of this object
            mStop();
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gFormerInt);
    sigaction(SIGTERM, &action, &gFormerTerm);
}

cInterruption::~cInterruption()
{
    if (!mWatcher.joinable())
        return;
    // Handlers are restored before the zero byte is written, so no signal byte can follow it.
    sigaction(SIGINT, &gFormerInt, nullptr);
    sigaction(SIGTERM, &gFormerTerm, nullptr);
    const char end = 0;
    (void)!::write(gPipe[1], &end, 1);
    mWatcher.join();
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

int cInterruption::signalNumber()
{
    return gSignal;
}

const char* cInterruption::signalName()
{
    return gSignal == SIGINT ? "SIGINT" : gSignal == SIGTERM ? "SIGTERM" : "no signal";
}
