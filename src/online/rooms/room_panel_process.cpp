/*
 * Runs the panel inside a host record and translates its exit code in two steps, first to the
 * host's decision and then to the process's result. Open stores the start value and setting word,
 * Reopen builds the panel from them, and Update steps it until the phase is finished. An abort or
 * a lobby join fixes the result beforehand and only waits for the panel to close.
 */
#include "online/rooms/room_panel_process.h"

namespace {

// The panel's exit codes (its outcome's first word).
constexpr int32_t kExitStart = 2;
constexpr int32_t kExitCancelled = 3;
constexpr int32_t kExitAborted = 4;
// The panel's states once it has finished: after its start or cancel, after
// an abort.
constexpr int32_t kPanelShownState = 2;
constexpr int32_t kPanelAbortedState = 8;

// The outcome word of the connection row and its choices.
constexpr size_t kOutcomeConnection = 5;
constexpr int32_t kConnectionChoices = 5;

}  // namespace

// Turns the choice round: choice 1 gives 5 - 1 = 4 and choice 4 gives 1, while 0 or anything
// outside 1-4 gives 0.
int32_t NetRoomPanel_ConnectionLevel(const NetRoomPanel& panel) {
    const int32_t choice = panel.outcome[kOutcomeConnection];
    return choice >= 1 && choice < kConnectionChoices ? kConnectionChoices - choice : 0;
}

int32_t NetRoomPanel_Item(const NetRoomPanel& panel) {
    const int32_t item = panel.outcome[size_t(kNetRoomPanelItemRow)];
    return item == kNetRoomItemList || item == kNetRoomItemTraining ? item : kNetRoomItemHost;
}

int32_t NetRoomPanel_KindFor(int32_t settingWord) {
    return (settingWord >= 0 && settingWord <= 7) || settingWord == 9 ? settingWord : 8;
}

// Also drops the kind, so a kind must be set after Reset and before Open, as Reopen does.
void NetRoomPanelHost::Reset() {
    kindSet = 0;
    kind = -1;
    panel.Clear();
    panel.Reset();
    mode = -1;
    state = 0;
    decision = -1;
    closeFlags.fill(0);
}

void NetRoomPanelHost::Open(int32_t withMode) {
    mode = withMode;
    panel.Open(mode, kindSet ? &kind : nullptr, false);
    decision = -1;
    state = 1;
}

// Leaves settingWord and joinWaiting as they were.
void NetRoomPanelProcess::Reset() {
    startValue = -1;
    phase = kNetRoomPanelIdle;
    result = pendingResult = 0;
    abortRequested = 0;
    host.Reset();
}

void NetRoomPanelProcess::Open(int32_t value, int32_t withSettingWord) {
    startValue = value;
    settingWord = withSettingWord;
    result = kNetPanelResultRunning;
    abortRequested = 0;
    Reopen();
}

// Keeps result and abortRequested from before, so result means something only once the phase is
// finished again.
void NetRoomPanelProcess::Reopen() {
    const int32_t mode = startValue != 0 ? 1 : 0;
    host.Reset();
    host.kind = NetRoomPanel_KindFor(settingWord);
    host.kindSet = 1;
    host.Open(mode);
    phase = kNetRoomPanelShown;
}

// An abort is tested before a join and wins when both are there. The frame that sets the result
// still returns true; the next call returns false.
bool NetRoomPanelProcess::Update() {
    switch (phase) {
        case kNetRoomPanelShown:
            if (abortRequested) {
                CloseForAbort();
            } else if (joinWaiting && joinWaiting()) {
                CloseForJoin();
            } else {
                Step(true);
            }
            return true;
        case kNetPanelClosingForJoin:
        case kNetPanelClosingForAbort: Step(false); return true;
        default: return false;
    }
}

// The result is set now because the closing phases call Step(false), which does not look at the
// decision.
void NetRoomPanelProcess::CloseForAbort() {
    pendingResult = kNetPanelResultAbort;
    host.closeFlags[0] = host.closeFlags[1] = 1;
    host.panel.RequestAbort(1);
    phase = kNetPanelClosingForAbort;
}

void NetRoomPanelProcess::CloseForJoin() {
    pendingResult = kNetPanelResultJoin;
    host.closeFlags[1] = host.closeFlags[2] = 1;
    host.panel.closeValue = 1;
    host.panel.abortRequest2 = true;
    phase = kNetPanelClosingForJoin;
}

// The frame in which the panel finishes only records the decision; the result follows on the next
// call. An abort or join arriving between the two replaces it.
void NetRoomPanelProcess::Step(bool decideResult) {
    if (host.state == 1) {
        NetRoomPanel& panel = host.panel;
        panel.Update();
        // Once shown the panel takes the player's input.
        if (panel.state == kPanelShownState && !panel.finished && !panel.abortRequest && !panel.abortRequest2)
            panel.Prepare();
        if (panel.finished) {
            switch (panel.outcome[0]) {
                case kExitStart: host.decision = 0; break;
                case kExitCancelled: host.decision = 1; break;
                case kExitAborted: host.decision = -1; break;
                // An unlisted code decides nothing: the host stays open and is stepped again next
                // frame.
                default: return;
            }
            host.state = 2;
        }
        return;
    }
    // For example, exit code 3 became decision 1 and now gives result 3; exit code 4 became -1 and
    // gives 6.
    if (decideResult) {
        pendingResult = host.decision == 0   ? kNetPanelResultFirstExit
                        : host.decision == 1 ? kNetPanelResultSecondExit
                                             : kNetPanelResultCancelled;
    }
    result = pendingResult;
    phase = kNetPanelFinished;
}

void NetRoomPanelProcess::Draw() {
    if (host.state == 1 && host.panel.state >= 1 && host.panel.state <= 7) host.panel.Draw();
}

bool NetRoomPanelProcess::IsIdle() const {
    return host.state == 2 && host.panel.state == kPanelAbortedState;
}
