/*
 * Runs the sign-in as a small state machine that Update moves on by one state at a time.
 * StartRequestStep marks a request as pending, and the next PollRequest asks step_code how it
 * ended and clears it. Service codes pass through two mappings: LogInDialog_MapServiceCode gives
 * the step's code, then LogInFailure gives the dialog's result. Every outcome goes through
 * FinishWith, which sets the fields the sign-in waits on.
 */
#include "services/login_dialog.h"

#include "services/webapi_request.h"

namespace {

constexpr int32_t kLogInStepRefused = -1000;
constexpr int32_t kLogInStepAborted = -994;

struct LogInServiceCode {
    uint32_t code;
    int32_t dialogCode;
};
constexpr LogInServiceCode kLogInServiceCodes[] = {
    {0x804101E2u, -999}, {0x80550018u, -999}, {0x80550006u, -998}, {0x8055000Au, -998},
    {0x8055000Cu, -998}, {0x8055000Bu, -997}, {0x8055000Du, -996}, {0x8055000Eu, -996},
    {0x8055000Fu, -995}, {0x80550010u, -995}, {0x80550012u, -994},
};

// The dialog's result for a failed request step's code; 0 for one that is
// not done yet.
int32_t LogInFailure(int32_t stepResult) {
    // Failures move up by one or two so that -999 stays free for the unreachable network. Service
    // code 0x8055000B, for example, becomes step code -997 and ends the dialog with -996.
    switch (stepResult) {
    case kLogInStepRefused:
    case -999:
    case -1: return -998;
    case -998: return -997;
    case -997: return -996;
    case -996: return -994;
    case -995: return -993;
    case kLogInStepAborted: return -992;
    default: return 0;
    }
}

}  // namespace

int32_t LogInDialog_MapServiceCode(uint32_t code, const LogInDialogServices& services) {
    if (code == 0) return 0;
    for (const LogInServiceCode& known : kLogInServiceCodes) {
        if (known.code != code) continue;
        if (known.dialogCode == -999 && services.mark_service_fault) services.mark_service_fault();
        if (known.dialogCode == -998) NetServiceStatus_MarkLost();
        return known.dialogCode;
    }
    // An unlisted code gets -999 as well, but marks neither a fault nor a lost service.
    return -999;
}

LogInDialog::~LogInDialog() {
    requestId_ = -1;
    requestResult_ = -1;
    Stop();
}

int32_t LogInDialog::Open(int32_t) {
    state_ = kLogInCheckingNetwork;
    return 0;
}

void LogInDialog::Abort() {
    // With no request pending, the next PollRequest skips step_code and reads this value, which
    // LogInFailure turns into -992.
    requestResult_ = kLogInStepAborted;
    requestId_ = -1;
}

void LogInDialog::Stop() {
    // state_ and result are left as they are; only Open starts the states over.
    if (!started) return;
    Abort();
    started = false;
    busy = kLogInBusyIdle;
}

void LogInDialog::FinishWith(int32_t code) {
    // Clears the pending request, so a dialog opened again can start its first step without being
    // refused.
    Abort();
    state_ = kLogInFinished;
    result = code;
    busy = kLogInBusyFinished;
    started = false;
}

void LogInDialog::StartRequestStep() {
    // Only one request runs at a time; a second one is refused, which the
    // next poll reports as a failed step.
    if (requestId_ == -1) {
        requestId_ = 0;
        requestResult_ = -1;
    } else {
        requestId_ = -1;
        requestResult_ = kLogInStepRefused;
    }
}

bool LogInDialog::PollRequest() {
    if (requestId_ != -1) {
        requestResult_ = LogInDialog_MapServiceCode(services_.step_code ? services_.step_code() : 0, services_);
        requestId_ = -1;
    }
    // Mapped codes are 0 or negative, so 0 is the one value that lets Update go on to the next
    // state.
    if (requestResult_ >= 0) return requestResult_ == 0;
    if (const int32_t failure = LogInFailure(requestResult_)) FinishWith(failure);
    return false;
}

void LogInDialog::Update() {
    switch (state_) {
    case kLogInCheckingNetwork:
        if (services_.link_alive && !services_.link_alive()) return FinishWith(kLogInNetworkDown);
        state_ = kLogInFirstStep;
        StartRequestStep();
        return;
    case kLogInFirstStep:
        if (!PollRequest()) return;
        state_ = kLogInSecondStep;
        StartRequestStep();
        return;
    case kLogInSecondStep:
        if (PollRequest()) FinishWith(kLogInSignedIn);
        return;
    default: return;
    }
}
