// The step of a room screen that waits until the network session has
// connected: Start begins the connection, Update turns the session's state
// into the step's outcome (connected, ended normally or by the other side,
// a retry wanted, or a failure code from -990 to -997).
//
// Locks: Start resets the ping history under the service's send mutex and
// lets go of it before it takes the session lock, as the receive thread
// takes the send mutex first and then the session lock.
#pragma once
#include <cstdint>

class NetService;

enum NetWaitStepState : int32_t {
    kWaitStepIdle = 0,
    kWaitStepWaiting = 1,
    kWaitStepRetry = 2,
    kWaitStepConnected = 3,
    kWaitStepEnded = 4,
    kWaitStepEndedByOther = 5,
    kWaitStepFailed = 7,
};
enum NetWaitStepReport : int32_t { kWaitStepContinue = 0, kWaitStepStop = 1 };
constexpr int32_t kWaitStepFrames = 60;

struct NetSessionWaitStep {
    int32_t state = kWaitStepIdle;
    int32_t counter = 0;  // 0-59 while waiting, for its animation
    int32_t result = 0;
    int32_t detail = 0;

    // The session's mode, then the connection begins (state 1).
    void Start(NetService& service, int32_t mode);
    int32_t Update(NetService& service);
    // Update, only while waiting; idle reports continue.
    int32_t Poll(NetService& service);
    void Fail(int32_t failure, int32_t code);
    void Clear() { *this = NetSessionWaitStep(); }
};
