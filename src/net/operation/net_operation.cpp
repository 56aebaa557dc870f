/*
 * Runs signing in, going online and going offline as steps that NetOperation_Update advances; true
 * means still busy, false that op.state holds the outcome. NetOperation_StartSignIn leads through
 * SignInUpdate into ConnectStart and ConnectUpdate, and NetOperation_StartDisconnect into
 * DisconnectUpdate. The outside work goes through g_services, where an unset entry yields a
 * fallback. Errors open a dialog, unless silent, and wait in a step of their own until it is gone.
 * Two threads help: a poller that lives until the stop flag is set, and a worker that looks up the
 * connection type; each is joined before its place is used again.
 */
#include "net/operation/net_operation.h"

#include <chrono>
#include <limits>
#include <utility>

#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "services/online_status.h"
#include "services/webapi_request.h"

namespace {

NetOperationServices g_services;

// The stop flag and the poller that waits for it.
std::mutex g_stopMutex;
bool g_stopFlag = false;
std::thread g_poller;
// True while no poller runs, so that a disconnect without a connection before it does not wait in
// step 1.
std::atomic<bool> g_pollerEnded{true};

constexpr int32_t kFrameWrap = 60;
constexpr int32_t kSignInQueryUnavailable = -999;

// The fallback decides what an unset service means: start_endpoint counts as 0 and the steps go
// on, start_download counts as false and raises -982.
template <typename Result, typename... Args>
Result Call(const std::function<Result(Args...)>& service, Result fallback, Args... args) {
    return service ? service(args...) : fallback;
}

void Do(const std::function<void()>& service) {
    if (service) service();
}

void PlaySound(int32_t effect) {
    if (g_services.play_sound) g_services.play_sound(effect);
}

NetOperation& Op() { return NetOperation_Get(); }

void PollerBody() {
    for (;;) {
        {
            std::lock_guard lock(g_stopMutex);
            if (g_stopFlag) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Written last, so DisconnectUpdate can wait for it frame by frame and then join without
    // delay.
    g_pollerEnded = true;
}

void StartPoller() {
    {
        std::lock_guard lock(g_stopMutex);
        g_stopFlag = false;
    }
    // Assigning over a joinable std::thread would end the program, so an unjoined poller keeps its
    // place.
    if (g_poller.joinable()) return;
    // Cleared before the thread exists; afterwards it could overwrite the true of a poller that
    // ended at once.
    g_pollerEnded = false;
    g_poller = std::thread(PollerBody);
}

void StopPoller() {
    {
        std::lock_guard lock(g_stopMutex);
        g_stopFlag = true;
    }
    // Joined with the mutex released, since the poller needs it to see the flag.
    if (g_poller.joinable()) g_poller.join();
}

// The worker writes into the connect step, so this has to come before that step is reset.
void JoinWorker() {
    NetConnectStep& c = Op().connect;
    if (c.worker.joinable()) c.worker.join();
}

// --- sign-in ---------------------------------------------------------------

bool SignInUpdate() {
    // Returns true also after an error: NetOperation_SetError sets step 2, in which
    // NetOperation_Update waits for the dialog. False means step 1 with the result settled.
    NetSignInStep& s = Op().signIn;
    s.frame = (s.frame + 1) % kFrameWrap;
    if (!s.silent) NetCommonDlg_Update();
    // Stands when an unset poll service fills in nothing, which then ends as error -9998.
    int32_t result = kNetLogInNotSignedIn;
    if (s.logInStarted) {
        const bool ended = Call(g_services.poll_log_in, true, &result);
        // A log-in that never ends counts as one that failed to sign in.
        if (!ended && ++s.logInFrames < kNetLogInLimitFrames) return true;
        if (!ended) result = kNetLogInNotSignedIn;
    }
    switch (result) {
        case kNetLogInSignedIn: break;
        case kNetLogInOther:
            PlaySound(kNetSeSignedInOther);
            s.result = 1;
            s.step = 1;
            return false;
        case kNetLogInNotSignedIn: NetOperation_SetError(-9998, result); return true;
        case kNetLogInServiceError: NetOperation_SetError(-10000, result); return true;
        case kNetLogInCancelled: NetOperation_SetError(-9992, result); return true;
        case kNetLogInRefused: NetOperation_SetError(kNetSignInRefusedError, result); return true;
        default: NetOperation_SetError(-9999, result); return true;
    }
    NetOnlineStatus_MarkSignedIn();
    NetServiceStatus_Word() |= 1u;
    const int32_t query = Call(g_services.query_user, 0);
    // Tested before the general negative case: -999 ends as not available, without an error
    // dialog.
    if (query == kSignInQueryUnavailable) {
        s.result = 3;
        s.step = 1;
        return false;
    }
    if (query < 0) {
        NetOperation_SetError(-9995, query);
        return true;
    }
    const int32_t type = Call(g_services.detect_connection, 0);
    if (type < 0) {
        NetOperation_SetError(-9997, type);
        return true;
    }
    s.result = 0;
    s.step = 1;
    return false;
}

// --- connection ------------------------------------------------------------

void ConnectError(int32_t code, int32_t raw) {
    NetConnectStep& c = Op().connect;
    const int32_t row = NetOperation_ConnectRow(code);
    if (!c.silent && row >= 0) NetCommonDlg_Open(row, c.priority, 0);
    c.result = code;
    // Step 9 waits until the dialog is gone; a caller that wants to go on regardless sets another
    // step afterwards.
    c.sub = 9;
    c.raw = raw;
    c.frame = 0;
}

void ConnectStart() {
    NetConnectStep& c = Op().connect;
    if (!c.silent) NetCommonDlg_Open(kNetRowConnecting, c.priority, 0);
    c.result = 0;
    c.raw = 0;
    // Either failure has to return here, as the step 1 set below would replace the error's step 9.
    if (const int32_t r = Call(g_services.start_endpoint, 0); r < 0) return ConnectError(-994, r);
    if (const int32_t r = Call(g_services.reset_leaderboards, 0); r < 0) return ConnectError(-992, r);
    Do(g_services.release_cloud_slots);
    StartPoller();
    c.sub = 1;
    c.frame = 0;
}

void StartDownload() {
    NetConnectStep& c = Op().connect;
    // Set before the call, so that a failure's step 9 is not overwritten by 5.
    c.sub = 5;
    if (!Call(g_services.start_download, false)) ConnectError(-982, 0);
}

void StartWorker() {
    NetConnectStep& c = Op().connect;
    c.sub = 6;
    c.workerFailed = false;
    c.workerError = 0;
    // Cleared before the thread starts, or step 6 could take an earlier run's flag for this one's.
    c.workerDone = false;
    c.worker = std::thread([&c] {
        const int32_t type = Call(g_services.detect_connection, 0);
        if (type < 0) {
            c.workerFailed = true;
            c.workerError = type;
        } else {
            c.wireless = type == 1;
        }
        // Written last, after the fields that step 6 reads once it sees this flag.
        c.workerDone = true;
    });
}

// Saturates at the largest count rather than wrap to 0.
uint64_t Plus1(uint64_t count) { return count == std::numeric_limits<uint64_t>::max() ? count : count + 1; }

// The variables read: which of the three ways it went.
void AfterVariables(int32_t result) {
    NetConnectStep& c = Op().connect;
    const bool failed = result < 0;
    // Asked only after a read that worked, and before finish_cloud; without the service no update
    // is needed.
    const bool needsUpdate = !failed && Call(g_services.take_variables, false);
    Do(g_services.finish_cloud);
    // These two end the attempt, since NetOperation_Update takes neither -978 nor -977 for
    // connected.
    if (result == -9982) return ConnectError(-978, result);
    if (result == -9981) return ConnectError(-977, result);
    if (failed) {
        // The game goes online without the counts: the error shows while
        // the download goes on.
        ConnectError(-985, result);
        // Step 5 replaces the error's step 9, and ConnectDone sets the result back to 0 if the
        // rest succeeds.
        return StartDownload();
    }
    if (!needsUpdate) return StartDownload();
    c.sub = 4;
    // Both counts go up before the write starts and stay raised when it fails.
    g_NetOnlineLocal.disconnects = Plus1(g_NetOnlineLocal.disconnects);
    g_NetOnlineLocal.matches = Plus1(g_NetOnlineLocal.matches);
    if (!Call(g_services.start_write_variables, false)) ConnectError(-984, 0);
}

// The connection's wait steps: the dialog stepped, the counter advanced.
void ConnectTick() {
    NetConnectStep& c = Op().connect;
    if (!c.silent) NetCommonDlg_Update();
    c.frame = (c.frame + 1) % kFrameWrap;
}

// false while slot 0 still runs; then true with its result.
bool PollCloud(int32_t* result) { return Call(g_services.poll_cloud, true, result); }

void ConnectDone() {
    NetConnectStep& c = Op().connect;
    c.sub = 7;
    c.result = 0;
    // Only a request: step 7 goes on updating the dialog until it has gone.
    NetCommonDlg_RequestClose();
}

bool ConnectUpdate() {
    NetConnectStep& c = Op().connect;
    int32_t result = 0;
    switch (c.sub) {
        case 1:
            ConnectTick();
            c.sub = 2;
            return true;
        case 2:
            ConnectTick();
            // The service calls wait until the connecting dialog is on screen; a silent run has
            // none to wait for.
            if (!c.silent && !NetCommonDlg_IsShown()) return true;
            // Without cloudSync, steps 3 to 6 are left out, so c.wireless keeps its earlier value.
            if (!c.cloudSync) {
                ConnectDone();
                return true;
            }
            c.sub = 3;
            if (!Call(g_services.start_read_variables, false)) ConnectError(-985, 0);
            return true;
        case 3:
            ConnectTick();
            if (!PollCloud(&result)) return true;
            AfterVariables(result);
            return true;
        case 4:
            ConnectTick();
            if (!PollCloud(&result)) return true;
            Do(g_services.finish_cloud);
            if (result >= 0) StartDownload();
            else ConnectError(-983, result);
            return true;
        case 5:
            ConnectTick();
            if (!PollCloud(&result)) return true;
            if (result >= 0) Do(g_services.apply_download);
            Do(g_services.finish_cloud);
            if (result < 0) ConnectError(-981, result);
            else StartWorker();
            return true;
        case 6:
            ConnectTick();
            if (!c.workerDone) return true;
            // The thread is at its end here, so the join is short, and it frees c.worker for the
            // next StartWorker.
            JoinWorker();
            if (c.workerFailed) ConnectError(-979, c.workerError);
            else ConnectDone();
            return true;
        case 7:
            if (!c.silent && NetCommonDlg_Update()) return true;
            c.sub = 8;
            c.result = 0;
            NetCommonDlg_Close();
            return false;
        case 9:
            if (!c.silent && NetCommonDlg_Update()) return true;
            NetCommonDlg_Close();
            // c.result is left alone, unlike in step 7, because NetOperation_Update reads the
            // error code from it.
            c.sub = 8;
            return false;
        default: return false;
    }
}

// --- disconnect ------------------------------------------------------------

bool DisconnectFinish(bool sound) {
    NetDisconnectStep& d = Op().disconnect;
    if (!d.silent && NetCommonDlg_Update()) return true;
    NetCommonDlg_Close();
    if (sound) PlaySound(kNetSeDisconnected);
    Do(g_services.close_service);
    d.sub = 4;
    return false;
}

bool DisconnectUpdate() {
    NetDisconnectStep& d = Op().disconnect;
    switch (d.sub) {
        case 1:
            if (!d.silent) NetCommonDlg_Update();
            // Polled rather than joined straight away, so the frame does not stand still for the
            // rest of the poller's 100 ms sleep.
            if (!g_pollerEnded) return true;
            StopPoller();
            Do(g_services.reset_sessions);
            d.sub = 2;
            d.frame = 0;
            return true;
        case 2:
            if (!d.silent) NetCommonDlg_Update();
            if (++d.frame >= kNetDisconnectHoldFrames) {
                NetCommonDlg_RequestClose();
                d.sub = 3;
                d.frame = 0;
            }
            return true;
        case 3: return DisconnectFinish(false);
        case 5: return DisconnectFinish(true);
        case 4: return false;
        default: return true;
    }
}

}  // namespace

NetOperation& NetOperation_Get() {
    static NetOperation operation;
    return operation;
}

void NetOperation_SetServices(NetOperationServices services) { g_services = std::move(services); }

int32_t NetOperation_SignInRow(int32_t code) {
    switch (code) {
        case -10000: return 1;
        case -9999: return 2;
        case -9997:
        case -9995:
        case -9994:
        case -9993: return 4;
        case -9992: return 89;
        // -9991 gives row 90 and -9986 row 95; a code outside that range and the cases above, such
        // as -9998, gives 3.
        default: return code >= -9991 && code <= -9986 ? 90 + (code + 9991) : 3;
    }
}

int32_t NetOperation_ConnectRow(int32_t code) {
    switch (code) {
        case -989:
        case -988:
        case -986: return 11;
        case -987: return -1;
        case -985:
        case -984:
        case -983:
        case -982:
        case -981:
        case -979: return 12;
        case -978: return 194;
        case -977: return 195;
        // Failures of ConnectStart, -994 and -992, end up here.
        default: return 10;
    }
}

void NetOperation_Init(int32_t priority, bool cloudSync, int32_t) {
    NetOperation& op = Op();
    op.state = kNetOpIdle;
    op.signIn = NetSignInStep();
    op.signIn.priority = priority;
    JoinWorker();
    // Reset field by field, the worker thread being part of the step; c.wireless is not touched.
    NetConnectStep& c = op.connect;
    c.sub = 0;
    c.silent = false;
    c.cloudSync = cloudSync;
    c.frame = c.result = c.raw = 0;
    c.priority = priority;
    op.disconnect = NetDisconnectStep();
    op.disconnect.priority = priority;
    op.ready = true;
    op.started = false;
}

void NetOperation_SetSilent(bool silent) {
    Op().signIn.silent = silent;
    Op().connect.silent = silent;
    Op().disconnect.silent = silent;
}

bool NetOperation_Update() {
    NetOperation& op = Op();
    switch (op.state) {
        case kNetOpSigningIn: {
            NetSignInStep& s = op.signIn;
            if (s.step == -1) return true;
            // When the sign-in settles, step is 1 and the same call goes on to the result below.
            if (s.step == 0 && SignInUpdate()) return true;
            if (s.step == 2) {
                if (!s.silent && NetCommonDlg_Update()) return true;
                NetCommonDlg_Close();
                s.step = 1;
            }
            switch (s.result) {
                case 0:
                    op.state = kNetOpConnecting;
                    ConnectStart();
                    return true;
                case 1: op.state = kNetOpLogInOther; return false;
                case 2: op.state = 9; return false;
                case 3: op.state = kNetOpNotAvailable; return false;
                default: op.state = kNetOpFailed; return false;
            }
        }
        case kNetOpConnecting: {
            if (ConnectUpdate()) return true;
            const int32_t code = op.connect.result;
            // A failed read (-985) or download (-981, -982) still counts as online; a failed write
            // (-983, -984) or type lookup (-979) does not.
            if (code == 0 || code == -981 || code == -982 || code == -985) {
                op.state = kNetOpConnected;
                op.started = true;
            } else if (code == -986 || code == -987) {
                op.state = kNetOpNotAvailable;
            } else {
                op.state = kNetOpFailed;
            }
            return false;
        }
        case kNetOpFinishing:
            op.started = true;
            op.state = kNetOpConnected;
            return false;
        case kNetOpHeld: return true;
        case kNetOpDisconnecting:
            if (DisconnectUpdate()) return true;
            op.state = op.disconnect.resultFlag ? kNetOpDisconnectedFlag : kNetOpDisconnected;
            return false;
        default: return false;
    }
}

void NetOperation_Draw() {
    const NetOperation& op = Op();
    bool shows = false;
    if (op.state == kNetOpSigningIn) shows = !op.signIn.silent && (op.signIn.step == 0 || op.signIn.step == 2);
    const int32_t sub = op.connect.sub;
    // Step 8 is left out, the dialog being closed on the way into it.
    if (op.state == kNetOpConnecting) shows = !op.connect.silent && ((sub >= 1 && sub <= 7) || sub == 9);
    if (op.state == kNetOpDisconnecting)
        shows = !op.disconnect.silent && op.disconnect.sub >= 1 && op.disconnect.sub <= 5;
    if (shows) NetCommonDlg_Draw();
}

int32_t NetOperation_GetPhase() {
    switch (Op().state) {
        case kNetOpConnected: return 0;
        case kNetOpLogInOther: return 1;
        case kNetOpDisconnected: return 2;
        case kNetOpNotAvailable: return 4;
        case 9: return 5;
        case 10: return 6;
        // Failure, idle and the states still under way all give 3, so the phase tells an outcome
        // only once NetOperation_Update has returned false.
        default: return 3;
    }
}

void NetOperation_StartSignIn() {
    NetOperation& op = Op();
    NetSignInStep& s = op.signIn;
    op.started = true;
    // Set before the services are called: NetOperation_SetError changes only the sign-in step, and
    // NetOperation_Update handles that step in this state alone.
    op.state = kNetOpSigningIn;
    s.logInStarted = false;
    s.logInFrames = 0;
    if (const int32_t r = Call(g_services.open_service, 0); r < 0) {
        NetOperation_SetError(-10000, r);
        return;
    }
    if (!s.silent) NetCommonDlg_Open(kNetRowSigningIn, s.priority, 0);
    if (Call(g_services.start_log_in, 0) < 0) {
        NetOperation_SetError(-9999, -975);
        return;
    }
    s.logInStarted = true;
    s.step = 0;
    s.frame = 0;
}

bool NetOperation_IsSigningIn() { return Op().state == kNetOpSigningIn; }

void NetOperation_StartConnect() {
    Op().state = kNetOpConnecting;
    ConnectStart();
}

void NetOperation_StartDisconnect() {
    NetOperation& op = Op();
    NetOnlineStatus_StopTracking();
    NetServiceStatus_Word() &= ~1u;
    op.started = true;
    op.state = kNetOpDisconnecting;
    NetDisconnectStep& d = op.disconnect;
    if (!d.silent) NetCommonDlg_Open(kNetRowDisconnecting, d.priority, 0);
    {
        // Only asks the poller to stop; DisconnectUpdate joins it once it has ended.
        std::lock_guard lock(g_stopMutex);
        g_stopFlag = true;
    }
    d.sub = 1;
    d.resultFlag = 0;
    d.frame = 0;
}

bool NetOperation_FinishNow() {
    Op().started = true;
    Op().state = kNetOpConnected;
    return false;
}

// Leaves the steps and both threads as they are, unlike NetOperation_ResetAll.
void NetOperation_Clear() {
    Op().state = kNetOpIdle;
    Op().ready = false;
    Op().started = false;
}

void NetOperation_ClearStarted() { Op().started = false; }

void NetOperation_ResetAll() {
    // Both threads end before the fields are reset; this can block for the type lookup and the
    // poller's sleep.
    JoinWorker();
    StopPoller();
    NetOperation& op = Op();
    op.state = kNetOpIdle;
    op.signIn = NetSignInStep();
    NetConnectStep& c = op.connect;
    c.sub = 0;
    c.silent = c.cloudSync = c.workerFailed = c.wireless = false;
    c.frame = c.result = c.raw = c.priority = c.workerError = 0;
    op.disconnect = NetDisconnectStep();
    op.ready = op.started = false;
}

int32_t NetOperation_SetError(int32_t code, int32_t raw) {
    NetSignInStep& s = Op().signIn;
    if (!s.silent) NetCommonDlg_Open(NetOperation_SignInRow(code), s.priority, 0);
    s.result = code;
    s.step = 2;
    s.raw = raw;
    s.frame = 0;
    return raw;
}

// A poller that has ended but is not joined yet counts as not running.
bool NetStopPoller_Running() { return g_poller.joinable() && !g_pollerEnded; }
