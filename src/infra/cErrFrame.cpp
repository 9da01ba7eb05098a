/*
 * Ties a procedure's name to the error handler's stack for the frame's lifetime and turns whatever
 * is being caught into a cFailure for reporting.
 */
#include "infra/cErrFrame.h"

#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"

#include <cstdio>
#include <exception>

cErrFrame::cErrFrame(const char* procedureName)
{
    if (cGlobals::current() != nullptr) {
        gErrHandler().Push(QString::fromUtf8(procedureName));
        mPushed = true;
    }
}

// Pops only what the constructor pushed, and not once the process-wide set is gone.
cErrFrame::~cErrFrame()
{
    if (mPushed && cGlobals::current() != nullptr)
        gErrHandler().Pop();
}

void cErrFrame::handle()
{
    // Rethrowing inside the lambda sorts the active exception: other standard exceptions become a
    // General failure with their text, unknown ones a fixed message.
    const cFailure failure = [] {
        try {
            throw;
        } catch (const cFailure& known) {
            return known;
        } catch (const std::exception& other) {
            return cFailure(errNo::General, QString::fromUtf8(other.what()), std::source_location());
        } catch (...) {
            return cFailure(errNo::General, QStringLiteral("Unknown failure"), std::source_location());
        }
    }();
    if (cGlobals::current() == nullptr) {
        std::fprintf(stderr, "Error (%ld) %s\n", failure.number(), qPrintable(failure.description()));
        return;
    }
    gErrHandler().HandleError(failure);
}
