#pragma once

#include <QString>

// How a whole task tells its caller how it went: done, or failed with the
// reason as a sentence for the user. The procedures under a task keep their
// error frames and results; the task turns them into this, so that a client
// (the window, the command line) has one place to look.
class cOutcome {
public:
    static cOutcome done() { return cOutcome(); }
    static cOutcome failed(const QString& reason)
    {
        cOutcome outcome;
        outcome.mFailed = true;
        outcome.mReason = reason.isEmpty() ? QStringLiteral("The operation failed for an unknown reason.") : reason;
        return outcome;
    }

    explicit operator bool() const { return !mFailed; }
    const QString& reason() const { return mReason; }

private:
    bool mFailed = false;
    QString mReason;
};
