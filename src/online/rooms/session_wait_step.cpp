/*
 * Starts a network session and turns its progress into one outcome kept in the step. Start
 * prepares the manager under the session lock and begins the search; Poll then runs Update only
 * while the state is waiting, so the first outcome ends the polling. The caller has to read state
 * as well as the return value, because several failures still return continue.
 */
#include "online/rooms/session_wait_step.h"

#include <mutex>

#include "net/net_service.h"

namespace {

constexpr int32_t kFailRoomGone = -990;
constexpr int32_t kFailOther = -996;
constexpr int32_t kFailNoAnswer = -997;
// End reasons 2-6 fail with -995 to -991.
constexpr int32_t kFailForReason2 = -995;

}  // namespace

void NetSessionWaitStep::Start(NetService& service, int32_t mode) {
    NetManager& manager = service.Manager();
    // Stays outside the lock scope below: with the two nested, this thread and the receive thread
    // could each hold the lock the other wants.
    service.ResetPingLocked();
    {
        std::lock_guard hold(manager.SessionMutex());
        manager.lobby_mode = mode;
        manager.chosen_member = -1;
        manager.Reset();
        manager.StartSearch(true);
    }
    state = kWaitStepWaiting;
    counter = 0;
}

int32_t NetSessionWaitStep::Update(NetService& service) {
    counter = (counter + 1) % kWaitStepFrames;
    NetManager& manager = service.Manager();
    std::lock_guard hold(manager.SessionMutex());
    const bool roomStart = manager.match_kind == kNetRoomMatch;
    if (manager.state == kNetInMatch) {
        state = kWaitStepConnected;
        result = 0;
        return kWaitStepStop;
    }
    if (manager.state == kNetEnded) {
        switch (manager.end_reason) {
            case 0:
                if (roomStart) {
                    Fail(kFailRoomGone, 0);
                } else {
                    state = kWaitStepEnded;
                    result = 0;
                }
                return kWaitStepStop;
            case 1:
                state = kWaitStepEndedByOther;
                result = 0;
                return kWaitStepStop;
            case 2: case 3: case 4: case 5: case 6:
                // Reason 4, for example, gives -995 + 4 - 2 = -993.
                Fail(kFailForReason2 + manager.end_reason - 2, 0);
                return kWaitStepContinue;
            case 7:
                if (!roomStart) {
                    state = kWaitStepRetry;
                    return kWaitStepStop;
                }
                Fail(kFailOther, 0);
                return kWaitStepContinue;
            // An unlisted reason leaves the state unchanged, and error_code is not looked at once
            // the session has ended.
            default: return kWaitStepContinue;
        }
    }
    // A code of -997 becomes both result and detail; any other non-zero code gives -996 and is
    // kept in detail, so 5 ends as result -996, detail 5.
    if (manager.error_code == kFailNoAnswer)
        Fail(kFailNoAnswer, kFailNoAnswer);
    else if (manager.error_code != 0)
        Fail(kFailOther, manager.error_code);
    return kWaitStepContinue;
}

int32_t NetSessionWaitStep::Poll(NetService& service) {
    return state == kWaitStepWaiting ? Update(service) : kWaitStepContinue;
}

void NetSessionWaitStep::Fail(int32_t failure, int32_t code) {
    state = kWaitStepFailed;
    result = failure;
    detail = code;
}
