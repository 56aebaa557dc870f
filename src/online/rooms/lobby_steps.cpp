/*
 * Runs the create, prepare and join sequences as a state machine on one shared object, and answers
 * the busy test that screens poll. A Begin function clears the last failure and sets up the first
 * step; NetLobbySteps_Update then advances at most one state per call. A step that ends badly goes
 * through NetLobbySteps_Fail, which begins both leave steps, and those move on only through
 * NetLobby_PumpLeave. The busy test steps pending work itself, so asking it has side effects.
 */
#include "online/rooms/lobby_steps.h"

#include "net/matchmaking/session_search.h"
#include "online/dialogs/ime_dialog.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/room_search.h"
#include "online/rooms/session_managers.h"

namespace {

NetLobbySteps& L() { return NetLobbySteps_Get(); }

void StartPass(int32_t index) {
    L().passStep[index].state = 1;
    L().passStep[index].frames = 0;
}

// A finished step's answer: 0 running, 1 ended well, -1 failed (recorded).
int32_t StepEnded(bool running, const NetSessionStep& step, int32_t failedStep) {
    if (running) return 0;
    if (step.result != 0) {
        // This already sets the state to kLobbyFailed and begins leaving, so a caller that gets -1
        // must not write the state afterwards.
        NetLobbySteps_Fail(failedStep, step.result);
        return -1;
    }
    return 1;
}

bool StepCreateFirst(int32_t next) {
    const int32_t ended = StepEnded(NetPassStep_Update(L().passStep[0]), L().passStep[0], kLobbyFailedFirstPass);
    // 0 gives true (still running) and -1 gives false (failure recorded); only 1 goes on to start
    // the second pass step.
    if (ended <= 0) return ended == 0;
    L().state = next;
    StartPass(1);
    return true;
}

// The game-session leave step as the pump runs it: ended steps go back to 0.
bool PumpGameLeave(NetSessionStep& step) {
    switch (step.state) {
        case kLeaveIdle: return false;
        case kLeaveWaiting:
            // While the game session manager is busy the step stays waiting and still counts as
            // running; a later call starts the leave.
            if (!NetSessionManagers_Get().GameBusy()) NetLeaveStep_StartLeave(step);
            return true;
        case kLeaveLeaving: NetLeaveStep_Update(step); return true;
        case kLeaveLeft:
        case kLeaveFailed: step.state = kLeaveIdle; return false;
        default:
            // An unknown state is recorded as a bad end and put back to idle, so the pump cannot
            // wait on it forever.
            step.result = kStepEndedBadly;
            step.detail = 0;
            step.state = kLeaveIdle;
            return false;
    }
}

bool PumpPlayerLeave(NetSessionStep& step) {
    switch (step.state) {
        case kLeaveIdle: return false;
        case kLeaveWaiting:
        case kLeaveLeaving: NetPlayerSessionLeaveStep_Update(step); return true;
        case kLeaveLeft:
        case kLeaveFailed: step.state = kLeaveIdle; return false;
        default:
            step.result = kStepEndedBadly;
            step.state = kLeaveIdle;
            return false;
    }
}

// The text entries keep running while the store's text input is open.
bool PumpTextEntries() {
    bool anyActive = false;
    for (int32_t i = 0; i < kNetMenuImeDialogs; ++i) anyActive = anyActive || NetMenuImeDialog_Get(i).ime.IsActive();
    if (!anyActive) return false;
    // One active input makes this loop visit each dialog, and the dialog's own state decides
    // whether it is updated, polled or left alone.
    for (int32_t i = 0; i < kNetMenuImeDialogs; ++i) {
        CNetworkMenuImeDialog& dialog = NetMenuImeDialog_Get(i);
        if (dialog.state == kNetImeRunning) dialog.Update();
        else if (dialog.state == kNetImeClosing) dialog.PollClosing();
    }
    return true;
}

}  // namespace

// Built on the first call. The resets assign over this same object, so a reference taken earlier
// stays valid and sees the new values.
NetLobbySteps& NetLobbySteps_Get() {
    static NetLobbySteps steps;
    return steps;
}

void NetLobbySteps_BeginCreate() {
    L().failedStep = kLobbyFailedNone;
    L().error = 0;
    L().state = kLobbyCreateFirst;
    StartPass(0);
}

void NetLobbySteps_BeginPrepare() {
    L().failedStep = kLobbyFailedNone;
    L().error = 0;
    L().state = kLobbyPrepareFirst;
    StartPass(0);
}

void NetLobbySteps_BeginJoin(int32_t kind) {
    L().failedStep = kLobbyFailedNone;
    L().error = 0;
    // A fresh step keeps anything left by an earlier join out of this one.
    L().joinStep = NetJoinStep();
    NetJoinStep_Begin(L().joinStep, kind, NetInviteJoin_Get().sessionId);
    L().state = kLobbyJoining;
}

bool NetLobbySteps_Update() {
    NetLobbySteps& l = L();
    bool running = true;
    switch (l.state) {
        case kLobbyCreateFirst: running = StepCreateFirst(kLobbyCreateSecond); break;
        case kLobbyPrepareFirst: running = StepCreateFirst(kLobbyPrepareSecond); break;
        case kLobbyCreateSecond:
        case kLobbyPrepareSecond: {
            // Both sequences share this step: create goes on to make the session, prepare is
            // finished here.
            const int32_t ended = StepEnded(NetPassStep_Update(l.passStep[1]), l.passStep[1], kLobbyFailedSecondPass);
            if (ended <= 0) {
                running = ended == 0;
            } else if (l.state == kLobbyCreateSecond) {
                // Cleared before the call, since the other order would wipe whatever the call sets
                // in the step. The new step is first updated on the next call.
                l.createStep.Clear();
                CreateMatchGameSession(l.createStep);
                l.state = kLobbyCreating;
            } else {
                l.state = kLobbyFinished;
                running = false;
            }
            break;
        }
        case kLobbyCreating: {
            const int32_t ended = StepEnded(NetCreateStep_Update(l.createStep), l.createStep, kLobbyFailedCreate);
            running = ended == 0;
            if (ended > 0) l.state = kLobbyFinished;
            break;
        }
        case kLobbyJoining: {
            const int32_t ended = StepEnded(NetJoinStep_Update(l.joinStep), l.joinStep, kLobbyFailedJoin);
            running = ended == 0;
            if (ended > 0) l.state = kLobbyFinished;
            break;
        }
        case kLobbyFinished:
        case kLobbyFailed: running = false; break;
        default: break;
    }
    l.lastUpdate = running;
    return running;
}

int32_t NetLobbySteps_GetFailedStep() { return L().failedStep; }

int32_t NetLobbySteps_GetError() { return L().error; }

void NetLobbySteps_Fail(int32_t failedStep, int32_t error) {
    NetLobby_BeginLeave();
    L().failedStep = failedStep;
    L().error = error;
    L().state = kLobbyFailed;
}

// Leaves the step objects alone: a step still under way is not stopped, and
// NetLobbySteps_AnyRunning goes on stepping it.
void NetLobbySteps_Reset() {
    L().failedStep = kLobbyFailedNone;
    L().error = 0;
    L().state = kLobbyIdle;
}

void NetLobbySteps_ResetAll() {
    // Saved first, because the assignment below overwrites the leave step too.
    const int32_t kept = L().leaveStep.result;
    L() = NetLobbySteps();
    L().leaveStep.result = kept;
}

void NetLobby_ResetOnline() {
    const NetSessionStep leave = L().leaveStep;
    L() = NetLobbySteps();
    L().leaveStep.result = leave.result;
    L().leaveStep.detail = leave.detail;
    NetSessionSearch_ResetState();
}

bool NetLobbySteps_AnyRunning() {
    NetLobbySteps& l = L();
    bool running = false;
    // The |= steps each one even after another was found running; a short-circuiting || would skip
    // the rest. These are the objects NetLobbySteps_Update works on too.
    for (NetSessionStep& pass : l.passStep) running |= NetPassStep_Update(pass);
    running |= NetCreateStep_Update(l.createStep);
    running |= NetJoinStep_Update(l.joinStep);
    return running;
}

void NetLobby_BeginLeave() {
    NetLeaveStep_Begin(L().leaveStep);
    NetPlayerSessionLeaveStep_Begin(L().playerLeaveStep);
    if (NetSessionManagers_Get().MatchBusy() || NetSessionManagers_Get().MatchHeld()) NetSessionManagers_Get().MatchReportFinished();
}

bool NetLobby_PumpLeave() {
    // Both pumps run before the test, so a game leave under way does not hold up the player leave.
    const bool game = PumpGameLeave(L().leaveStep);
    const bool player = PumpPlayerLeave(L().playerLeaveStep);
    return game || player || NetSessionManagers_Get().MatchBusy();
}

// The early returns set an order: the search is stepped only when no step runs, and the leaves
// only when the search rests as well.
bool NetLobby_IsBusyCore() {
    if (NetLobbySteps_AnyRunning()) return true;
    if (NetSessionSearch_Update()) return true;
    return NetLobby_PumpLeave();
}

bool NetLobby_IsBusy() {
    if (NetLobby_IsBusyCore()) return true;
    if (NetSessionManagers_Get().SignalingRunning()) return true;
    if (NetSessionManagers_Get().GamePendingWork()) return true;
    if (NetInviteJoin_IsActive()) return true;
    // Last in line, so the text entries run only in calls where nothing above is busy.
    return PumpTextEntries();
}

void NetLobby_ChooseSearchResult(int32_t n) {
    // A negative n is caught before the cast, which would turn -1 into a huge position. Without a
    // record the target becomes an empty id, replacing any earlier choice.
    const GameSessionRecord* room = n >= 0 ? NetSessionManagers_Get().SearchResult(size_t(n)) : nullptr;
    NetSessionManagers_Get().SetJoinTarget(room ? room->sessionId : std::string());
}

void NetLobby_FrameStep() {
    NetSessionSearch_CountDown();
    NetInviteJoin_Update();
}
