// The network operation procedure: signing in, connecting and leaving the
// lobby service as one per-frame state machine, with the common dialog's
// rows on screen while it works and every failure turned into an error code
// and its dialog row. A menu calls NetOperation_Init, starts a sign-in (which
// goes on into the connection) or a disconnect, then calls
// NetOperation_Update and NetOperation_Draw once a frame and reads the state
// once the update says it is no longer busy.
//
// States: 0 idle, 1 signing in, 2 connecting, 3 finishing (one frame), 4
// connected, 5 the log-in ended with its "other" outcome, 6 failed, 7 held
// busy, 8 not available, 11 disconnecting, 12 disconnected, 13 disconnected
// with the result flag set.
//
// Sign-in codes and their rows: -10000 row 1 (service not opened, log-in
// -1000), -9999 row 2, -9998 row 3 (not signed in: the lobby service did not
// answer), -9997 and -9995 row 4, -9992 row 89, -9991..-9986 rows 90..95.
// Connect codes: -985..-981 and -979 row 12, -989/-988/-986 row 11, -978 row
// 194, -977 row 195, the rest row 10. Cloud failures of the connection
// (-981, -982, -985) still end connected: the game is online without its
// cloud records.
//
// What the procedure asks of the services it drives comes through a table
// (NetOperation_SetServices); the game's is NetOperation_GameServices. Every
// wait has an end: the log-in is given up after kNetLogInLimitFrames.
//
// Threads: the game thread runs all of it; the connection type worker runs
// one detection; the stop-flag poller reads the stop flag every 100 ms
// until a disconnect sets it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

enum NetOperationState : int32_t {
    kNetOpIdle = 0,
    kNetOpSigningIn = 1,
    kNetOpConnecting = 2,
    kNetOpFinishing = 3,
    kNetOpConnected = 4,
    kNetOpLogInOther = 5,
    kNetOpFailed = 6,
    kNetOpHeld = 7,
    kNetOpNotAvailable = 8,
    kNetOpDisconnecting = 11,
    kNetOpDisconnected = 12,
    kNetOpDisconnectedFlag = 13,
};

// Log-in results.
constexpr int32_t kNetLogInNotSignedIn = 0;
constexpr int32_t kNetLogInSignedIn = 1;
constexpr int32_t kNetLogInOther = 2;
constexpr int32_t kNetLogInServiceError = -1000;
constexpr int32_t kNetLogInCancelled = -999;
// The lobby service answered the sign-in with a refusal.
constexpr int32_t kNetLogInRefused = -998;
// The sign-in's error code of a refusal (its dialog row says so).
constexpr int32_t kNetSignInRefusedError = -9991;
// About fifteen seconds: longer than the lobby client's own time limits.
constexpr int32_t kNetLogInLimitFrames = 900;

constexpr int32_t kNetRowSigningIn = 88;
constexpr int32_t kNetRowConnecting = 9;
constexpr int32_t kNetRowDisconnecting = 7;
constexpr int32_t kNetDisconnectHoldFrames = 60;
constexpr int32_t kNetSeSignedInOther = 143;
constexpr int32_t kNetSeDisconnected = 156;

struct NetOperationServices {
    // 0, or a negative code when the network service cannot open.
    std::function<int32_t()> open_service;
    std::function<void()> close_service;
    // Starts the log-in: 0, or negative when it cannot start.
    std::function<int32_t()> start_log_in;
    // false while the log-in runs; then true with its result (kNetLogIn*).
    std::function<bool(int32_t* result)> poll_log_in;
    // The signed-in user queried: 0, -999 not available, other negative.
    std::function<int32_t()> query_user;
    // The datagram endpoint and its receive thread: 0 or negative.
    std::function<int32_t()> start_endpoint;
    // The leaderboard service reset: 0 or negative.
    std::function<int32_t()> reset_leaderboards;
    std::function<void()> release_cloud_slots;
    // Cloud steps (slot 0): start the own variables' read, their write (the
    // local online data's counts) and the data download (true when
    // started); poll (false while running, then true with the slot's
    // result); take the variables read into the local online data (true
    // when a match was left while in progress, so the counts need an
    // update); apply the download; finish the slot.
    std::function<bool()> start_read_variables;
    std::function<bool()> take_variables;
    std::function<bool()> start_write_variables;
    std::function<bool()> start_download;
    std::function<bool(int32_t* result)> poll_cloud;
    std::function<void()> apply_download;
    std::function<void()> finish_cloud;
    // 1 wireless, 0 wired, negative when it cannot tell (worker thread).
    std::function<int32_t()> detect_connection;
    std::function<void()> reset_sessions;
    std::function<void(int32_t effect)> play_sound;
};

struct NetSignInStep {
    int32_t step = -1;  // -1 idle, 0 running, 1 finished, 2 error dialog
    int32_t frame = 0;
    int32_t result = 0;
    int32_t raw = 0;
    int32_t priority = 0;
    bool silent = false;
    bool logInStarted = false;
    int32_t logInFrames = 0;
};

struct NetConnectStep {
    int32_t sub = 0;
    bool silent = false;
    bool cloudSync = false;
    int32_t frame = 0;
    int32_t result = 0;
    int32_t raw = 0;
    int32_t priority = 0;
    std::thread worker;
    std::atomic<bool> workerDone{false};
    bool workerFailed = false;
    int32_t workerError = 0;
    bool wireless = false;
};

struct NetDisconnectStep {
    int32_t sub = 0;
    int32_t frame = 0;
    int32_t resultFlag = 0;
    int32_t priority = 0;
    bool silent = false;
};

struct NetOperation {
    int32_t state = kNetOpIdle;
    NetSignInStep signIn;
    NetConnectStep connect;
    NetDisconnectStep disconnect;
    bool ready = false;
    bool started = false;
};

NetOperation& NetOperation_Get();
void NetOperation_SetServices(NetOperationServices services);
// The game's services: the lobby client for the log-in and the user, the
// score service and the title cloud, the network adapters, the "normal_se"
// sounds.
NetOperationServices NetOperation_GameServices();

void NetOperation_Init(int32_t priority, bool cloudSync, int32_t unused);
bool NetOperation_Update();
void NetOperation_Draw();
int32_t NetOperation_GetPhase();
void NetOperation_StartSignIn();
bool NetOperation_IsSigningIn();
void NetOperation_StartConnect();
void NetOperation_StartDisconnect();
bool NetOperation_FinishNow();
void NetOperation_Clear();
void NetOperation_ClearStarted();
// Every field back to its first value; the threads are joined first.
void NetOperation_ResetAll();
int32_t NetOperation_SetError(int32_t code, int32_t raw);
// No dialog opened or waited for by the sign-in and connect steps.
void NetOperation_SetSilent(bool silent);

// The dialog row of a sign-in and of a connect error code (-1: none).
int32_t NetOperation_SignInRow(int32_t code);
int32_t NetOperation_ConnectRow(int32_t code);

// The stop-flag poller runs (started by the connection, ended by a
// disconnect).
bool NetStopPoller_Running();
