#pragma once

#include "infra/cFailure.h"

// The error frame of a procedure of substance:
//
//     bool cService::readMainPlan()
//     {
//         cErrFrame frame("cService.readMainPlan");
//         bool result = false;
//         try {
//             ...
//             result = true;
//         } catch (...) {
//             frame.handle();
//         }
//         return result;
//     }
//
// The frame pushes the name on the error handler's stack when it is made and
// pops it on every exit; handle() reports the failure being handled (report
// file, log line, message) while the name is still on the stack. Failures
// never leave the procedure: the caller sees only the result.
class cErrFrame {
public:
    explicit cErrFrame(const char* procedureName);
    ~cErrFrame();
    cErrFrame(const cErrFrame&) = delete;
    cErrFrame& operator=(const cErrFrame&) = delete;

    // Call only inside a catch block.
    void handle();

private:
    bool mPushed = false;
};
