/*
 * Runs the search for an opponent behind a training session as a state machine over one global
 * record. Searching leads through fading to match starting once pollMatch reports a match; a
 * search that ends without one goes through restarting back to searching, or to failed. The
 * message window and the idle watcher have their own step variables and advance before the state's
 * work, linked to the search by the accepted and shown flags. Words in g_NetTrainWaitProcesses are
 * the handshake with the battle-start process, and callbacks reach everything else.
 */
#include "net/rooms/train_wait.h"

NetTrainWait g_NetTrainWait;
NetTrainWaitProcesses g_NetTrainWaitProcesses;
int32_t g_NetAbortCode = 0;

namespace {

NetTrainWaitServices g_services;

constexpr int32_t kNoticeDelayFrames = 60;
constexpr int32_t kIdleLimitFrames = 600;
constexpr int32_t kFailureShowFrames = 300;
constexpr int32_t kFadeFrames = 12;
constexpr int32_t kWindowOut = 8;
constexpr int32_t kWindowX = 860;
constexpr int32_t kWindowTravel = 420;
constexpr int32_t kAbortWaitFailed = 12;
constexpr int32_t kFailRestartImpossible = 23;
constexpr int32_t kErrorSilentRestart = 22;
// The wait writes 18 itself but only compares against 22, so the processes' owner has to move the
// stage on before a resume can succeed.
constexpr int32_t kStageTornDown = 18;
constexpr int32_t kStageSearchEnded = 22;
constexpr int32_t kExitToMatch = 4;

enum TextIndex : int32_t { kNoticeText0 = 0, kFailureText0 = 3 };
enum SeIndex : int32_t { kSeNotice = 153, kSeNotice2 = 275, kSeAccept = 151, kSeFailure20 = 143 };

// A callback that was not set answers a zero value: false, 0 or a null pointer. An unset pollMatch
// therefore reads as still waiting, and an unset stepFade as a fade that has not ended.
template <typename F, typename... Args>
auto Call(const F& f, Args... args) {
    using R = decltype(f(args...));
    return f ? f(args...) : R();
}

const char* Text(int32_t index) {
    const char* text = Call(g_services.text, index);
    return text ? text : "";
}

// Replaces whatever window is up and starts it fully out. The window keeps the pointers, not
// copies, so the texts must stay valid until it has slid away.
void OpenWindow(const char* line, const char* second, const char* third, int32_t countdown) {
    NetTrainWaitWindow& window = g_NetTrainWait.window;
    window.state = 1;
    window.lines = {line, second, third};
    window.countdown = countdown;
    window.slide = kWindowOut;
}

void StepWindow() {
    NetTrainWaitWindow& window = g_NetTrainWait.window;
    if (window.state == 1) {
        // The display time runs once the window has slid in.
        if (window.slide > 0) {
            // Slides in over four frames: 8, 6, 4, 2, 0. A countdown of 300 starts on the frame
            // after that, and -1 fails the test below, so such a window stays until
            // NetTrainWait_HideMessage.
            window.slide = window.slide > 2 ? window.slide - 2 : 0;
        } else if (window.countdown > 0 && window.countdown-- == 1) {
            window.state = 2;
        }
    } else if (window.state == 2) {
        // Slides out faster than in: from 0 through 3 and 6 to 9, where the whole window returns
        // to its hidden defaults.
        window.slide += 3;
        if (window.slide >= kWindowOut) window = NetTrainWaitWindow{};
    }
}

void ClearFlags() {
    NetTrainWait& w = g_NetTrainWait;
    w.accepted = w.shown = 0;
    w.delayCounter = 0;
}

// Follows the player after a notice. With no input and a counter starting at 0, the limit comes
// after 60 delay frames and 600 watched ones. Acceptance ends the sequence from each waiting step.
void StepIdle() {
    NetTrainWait& w = g_NetTrainWait;
    if (Call(g_services.padActive)) w.idleCounter = 0;
    switch (w.idleStep) {
        case kTrainIdleNoticeDelay:
            if (w.accepted) w.idleStep = kTrainIdleDone;
            else if (++w.delayCounter >= kNoticeDelayFrames) w.idleStep = kTrainIdleWatch;
            return;
        case kTrainIdleWatch:
            if (w.accepted || w.shown) {
                // The counter stops at 600 and the first test then keeps the limit from firing
                // again, until input sets it back to 0.
                w.idleStep = kTrainIdleDone;
            } else if (w.idleCounter < kIdleLimitFrames && ++w.idleCounter >= kIdleLimitFrames) {
                w.idleStep = kTrainIdleLimit;
            }
            return;
        case kTrainIdleLimit:
            if (w.accepted) {
                w.idleStep = kTrainIdleDone;
            } else if (w.shown) {
                Call(g_services.setNoticeWord, 1);
                Call(g_services.setTrainingMenuRequest, 1);
                w.idleStep = kTrainIdleWaitPause;
            }
            return;
        case kTrainIdleWaitPause:
            if (w.accepted) {
                w.idleStep = kTrainIdleDone;
            } else if (Call(g_services.battlePaused)) {
                // The menu request is held until the battle reports itself paused, then withdrawn.
                Call(g_services.setTrainingMenuRequest, 0);
                w.idleStep = kTrainIdleDone;
            }
            return;
        default: return;
    }
}

void CheckStatus() {
    const int32_t link = Call(g_services.linkState);
    // Keeps the first failure: a later link code does not replace one already waiting to be
    // handled.
    if (link != 0 && g_NetAbortCode == 0) g_NetAbortCode = link;
}

// True once the torn-down search has finished cleanly, with startResult 2 and startState 0. A
// finished process with any other state fails the wait here, so a caller that ignores the answer
// still depends on the call.
bool CheckProcess() {
    const NetTrainWaitProcesses& p = g_NetTrainWaitProcesses;
    if (!Call(g_services.cancelDisabled) || !Call(g_services.entryIdle)) return false;
    Call(g_services.closeDialogs);
    if (p.startResult != 2) return false;
    if (p.startState == 0) return true;
    NetTrainWait_Fail(p.startError);
    return false;
}

// Maps error 19 to text 3, 20 to 4, 24 to 5 and the rest to 6.
int32_t FailureText(int32_t code) {
    switch (code) {
        case 19: return kFailureText0;
        case 20: return kFailureText0 + 1;
        case 24: return kFailureText0 + 2;
        default: return kFailureText0 + 3;
    }
}

// The search ended without a match: say why, or fail the wait.
void SearchEnded() {
    NetTrainWait& w = g_NetTrainWait;
    const NetTrainWaitProcesses& p = g_NetTrainWaitProcesses;
    if (p.startState == 3) {
        // The state and error are read before NetTrainWait_Suspend, which zeroes startState. Error
        // 22 restarts the search without a window.
        const int32_t code = p.startError;
        if (code != kErrorSilentRestart) {
            OpenWindow(Text(FailureText(code)), nullptr, nullptr, kFailureShowFrames);
            w.shown = 1;
        }
        // Back to 0 so that the next opponent found gets a notice of its own.
        w.noticeState = 0;
        NetTrainWait_Suspend(true);
        if (code == 20) Call(g_services.playSe, kSeFailure20);
    } else if (p.startState == 8) {
        w.noticeState = 0;
        NetTrainWait_Suspend(true);
    } else {
        NetTrainWait_Fail(p.startError);
    }
}

void StepSearching() {
    NetTrainWait& w = g_NetTrainWait;
    CheckStatus();
    switch (Call(g_services.pollMatch)) {
        case 1:
            ClearFlags();
            // Stops the idle watcher, so it cannot ask for the training menu while the screen
            // fades.
            w.idleStep = kTrainIdleOff;
            Call(g_services.startFade, kFadeFrames);
            w.state = kTrainWaitFading;
            return;
        case -1: SearchEnded(); return;
        default: return;
    }
}

}  // namespace

// Answers a copy. To change one callback, take the copy, edit it and set it back, because
// NetTrainWait_SetServices replaces the whole set.
NetTrainWaitServices NetTrainWait_Services() { return g_services; }

void NetTrainWait_SetServices(NetTrainWaitServices services) { g_services = std::move(services); }

// Leaves the window, noticeState and failureCode as they were; NetTrainWait_Reset is what clears
// those.
void NetTrainWait_Start() {
    NetTrainWait& w = g_NetTrainWait;
    w.state = kTrainWaitStarting;
    w.idleStep = kTrainIdleOff;
    ClearFlags();
    w.idleCounter = 0;
    w.modeByte = 0;
}

void NetTrainWait_BeginSearching() {
    NetTrainWait& w = g_NetTrainWait;
    if (w.state != kTrainWaitStarting) return;
    w.state = kTrainWaitSearching;
    w.noticeState = 0;
}

void NetTrainWait_Reset() {
    NetTrainWait& w = g_NetTrainWait;
    // The idle count outlives the reset, so time already spent without input still counts.
    const int32_t idle = w.idleCounter;
    w = NetTrainWait{};
    w.idleCounter = idle;
}

void NetTrainWait_Step() {
    NetTrainWait& w = g_NetTrainWait;
    if (w.state == kTrainWaitOff) return;
    // Runs before the state's work, so a window opened by SearchEnded first moves on the next
    // frame.
    StepWindow();
    StepIdle();
    switch (w.state) {
        case kTrainWaitStarting: CheckStatus(); return;
        case kTrainWaitSearching: StepSearching(); return;
        case kTrainWaitFading:
            if (Call(g_services.stepFade)) {
                Call(g_services.resetMatchingDialog);
                w.state = kTrainWaitMatchStarting;
            }
            return;
        case kTrainWaitRestarting:
            CheckStatus();
            if (CheckProcess()) NetTrainWait_Resume();
            return;
        case kTrainWaitPaused:
            CheckStatus();
            // The answer is dropped because a paused wait must not resume by itself; the call
            // still closes dialogs and catches a failed process.
            CheckProcess();
            return;
        default: return;
    }
}

void NetTrainWait_Draw() {
    const NetTrainWait& w = g_NetTrainWait;
    if (w.state == kTrainWaitOff) return;
    if (w.window.state != 0) {
        // Multiplies before dividing to keep the integer steps: slide 8 gives 1280, 4 gives 1070
        // and 0 gives 860.
        const int32_t x = w.window.slide * kWindowTravel / kWindowOut + kWindowX;
        Call(g_services.drawText, x + 24, 512, w.window.lines[0] ? w.window.lines[0] : "");
        // Mode 1 shows the third line in place of the second. Failure windows leave both null and
        // draw one line.
        if (const char* second = w.window.lines[w.modeByte == 1 ? 2 : 1]) Call(g_services.drawText, x + 24, 552, second);
    }
    if (w.state == kTrainWaitStarting) CheckStatus();
    // The fade is still drawn after it has ended, until NetTrainWait_MatchStarted moves the state
    // on.
    if (w.state == kTrainWaitFading || w.state == kTrainWaitMatchStarting) Call(g_services.drawFade);
}

// Meant to be called repeatedly: the first call opens the window, later ones poll the decide
// button, and after acceptance each call answers true until noticeState is cleared. In mode 1 the
// button is ignored.
bool NetTrainWait_Notice() {
    NetTrainWait& w = g_NetTrainWait;
    switch (w.noticeState) {
        case 0:
            OpenWindow(Text(kNoticeText0), Text(kNoticeText0 + 1), Text(kNoticeText0 + 2), -1);
            w.noticeState = 1;
            Call(g_services.playSe, kSeNotice);
            Call(g_services.playSe, kSeNotice2);
            ClearFlags();
            w.idleStep = kTrainIdleNoticeDelay;
            return false;
        case 1:
            if (w.modeByte == 1 || !Call(g_services.padDecide)) return false;
            NetTrainWait_HideMessage();
            Call(g_services.playSe, kSeAccept);
            w.accepted = 1;
            w.noticeState = 2;
            return true;
        default: return true;
    }
}

void NetTrainWait_HideMessage() {
    if (g_NetTrainWait.window.state == 1) g_NetTrainWait.window.state = 2;
}

// Stops the search, to restart it when wanted is true or to stay paused when false. Failed is
// final here; only NetTrainWait_Start or NetTrainWait_Reset leaves it.
void NetTrainWait_Suspend(bool wanted) {
    NetTrainWait& w = g_NetTrainWait;
    if (w.state == kTrainWaitFailed) return;
    const int32_t target = wanted ? kTrainWaitRestarting : kTrainWaitPaused;
    const int32_t other = wanted ? kTrainWaitPaused : kTrainWaitRestarting;
    if (w.state == target) return;
    // Between paused and restarting the search is already torn down.
    if (w.state != other) {
        NetTrainWaitProcesses& p = g_NetTrainWaitProcesses;
        p.entryRequests[0] = p.entryRequests[1] = 1;
        // Cleared so that CheckProcess waits for a fresh result instead of acting on the old
        // search's.
        p.startState = p.startResult = 0;
        Call(g_services.resetLinks);
        Call(g_services.checkState);
        p.startStage = kStageTornDown;
        p.entryFirstWord = 1;
    }
    w.state = target;
}

// Restarting falls through to the starting case, which searches again only if the old search has
// reached stage 22 with result 2. From paused it merely switches to restarting, and a later step's
// CheckProcess calls back here.
void NetTrainWait_Resume() {
    NetTrainWait& w = g_NetTrainWait;
    switch (w.state) {
        case kTrainWaitSearching: return;
        case kTrainWaitRestarting: w.state = kTrainWaitStarting; [[fallthrough]];
        case kTrainWaitStarting: {
            NetTrainWaitProcesses& p = g_NetTrainWaitProcesses;
            p.entryRequests = {1, 1, 1};
            if (p.startStage != kStageSearchEnded || p.startResult != 2) {
                NetTrainWait_Fail(kFailRestartImpossible);
                return;
            }
            p.startState = p.startResult = 0;
            Call(g_services.restartSearch);
            w.state = kTrainWaitSearching;
            w.noticeState = 0;
            return;
        }
        default: NetTrainWait_Suspend(true); return;
    }
}

void NetTrainWait_SetMode(uint8_t modeByte, bool wanted) {
    NetTrainWait& w = g_NetTrainWait;
    if (w.state == kTrainWaitFailed) return;
    w.modeByte = modeByte;
    // Restarting counts as searching, so asking again for a search already on its way back does
    // not disturb it.
    const bool searching = w.state == kTrainWaitSearching || w.state == kTrainWaitRestarting;
    if (searching != wanted) NetTrainWait_Suspend(wanted);
}

void NetTrainWait_Fail(int32_t code) {
    NetTrainWait& w = g_NetTrainWait;
    w.failureCode = code;
    w.idleStep = kTrainIdleOff;
    ClearFlags();
    w.state = kTrainWaitFailed;
    // A link code recorded earlier is kept; 12 is written only when no cause is known yet.
    if (g_NetAbortCode == 0) g_NetAbortCode = kAbortWaitFailed;
    Call(g_services.checkState);
}

void NetTrainWait_MatchStarted() {
    if (g_NetTrainWait.state != kTrainWaitMatchStarting) return;
    g_NetTrainWait.state = kTrainWaitMatchStarted;
    if (g_NetTrainWaitProcesses.startResult == 1) Call(g_services.applyExitRequest, kExitToMatch);
}

void NetTrainWait_ClearNotice() { g_NetTrainWait.noticeState = 0; }
