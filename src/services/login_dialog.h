// The sign-in dialog the network operation runs when the player goes online.
// The store signs the player in whenever it runs, so the dialog shows
// nothing: it checks that the network is reachable, passes through two
// request steps and reports the outcome. Game thread only.
//
// How the sign-in drives it:
// 1. result 0, busy 1, then Open(0), which answers 0; the caller then sets
//    started 1.
// 2. Update once a frame while started is 1; the sign-in waits while busy
//    is 1. A reachable network finishes on the third Update.
// 3. Once busy is no longer 1, result says how it went: 1 signed in, -999
//    the network cannot be reached, -998 to -992 a request step failed.
// 4. Closing the network service stops a started dialog: aborted, started
//    and busy cleared.
//
// States: 0 idle, 1 checking the network, 2 first request step, 3 second
// request step, 4 finished (busy 2, started 0). A finished dialog can be
// opened again; Open starts over from any state.
#pragma once
#include <cstdint>
#include <functional>

enum LogInDialogState : int32_t {
    kLogInIdle = 0,
    kLogInCheckingNetwork = 1,
    kLogInFirstStep = 2,
    kLogInSecondStep = 3,
    kLogInFinished = 4,
};

enum LogInDialogBusy : int32_t {
    kLogInBusyIdle = 0,
    kLogInBusyRunning = 1,
    kLogInBusyFinished = 2,
};

constexpr int32_t kLogInSignedIn = 1;
constexpr int32_t kLogInNetworkDown = -999;

// What the dialog asks of the online layer.
struct LogInDialogServices {
    // Whether the network can be reached; none counts as reachable.
    std::function<bool()> link_alive;
    // The service code a request step ends with; none ends with 0 (done).
    std::function<uint32_t()> step_code;
    // Notes that the service itself failed (codes 0x804101E2, 0x80550018).
    std::function<void()> mark_service_fault;
};

// A request step's service code as the dialog's code: 0 done, or -999 to
// -994. Some codes also mark the service as faulty or lost.
int32_t LogInDialog_MapServiceCode(uint32_t code, const LogInDialogServices& services);

class LogInDialog {
public:
    explicit LogInDialog(LogInDialogServices services = {}) : services_(std::move(services)) {}
    ~LogInDialog();
    LogInDialog(const LogInDialog&) = delete;
    LogInDialog& operator=(const LogInDialog&) = delete;

    // Starts checking the network; always 0.
    int32_t Open(int32_t unused);
    void Update();
    // Gives up the request step that runs; the next poll finishes with -992.
    void Abort();
    // A started dialog is aborted and no longer started or busy; the
    // network data object's end and the destruction do this.
    void Stop();

    int32_t State() const { return state_; }
    int32_t RequestId() const { return requestId_; }
    int32_t RequestResult() const { return requestResult_; }

    // Read and written by the sign-in (see above).
    int32_t busy = kLogInBusyIdle;
    bool started = false;
    int32_t result = 0;

private:
    void FinishWith(int32_t code);
    void StartRequestStep();
    // true when the step's request is done; a failed one finishes the dialog.
    bool PollRequest();

    LogInDialogServices services_;
    int32_t state_ = kLogInIdle;
    int32_t requestId_ = -1;      // -1 none, 0 pending
    int32_t requestResult_ = -1;  // -1 pending or none, 0 done, or a failure
};
