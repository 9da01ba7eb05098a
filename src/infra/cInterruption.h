#pragma once

#include <functional>
#include <thread>

// SIGINT and SIGTERM turned into an orderly stop. The handler only notes
// the signal and writes a byte to a pipe; a thread of this object reads it
// and runs the stop action (for a run: end its offices, so that the call in
// progress fails and the run cleans up after itself as after any failure).
// One object at a time; the signals' former handling comes back with its
// end.
class cInterruption {
public:
    explicit cInterruption(std::function<void()> stop);
    ~cInterruption();
    cInterruption(const cInterruption&) = delete;
    cInterruption& operator=(const cInterruption&) = delete;

    // The signal that stopped the run; 0 when none came.
    static int signalNumber();
    // "SIGTERM", "SIGINT"
    static const char* signalName();

private:
    std::function<void()> mStop;
    std::thread mWatcher;
};
