#include "online/rooms/room_entry_process.h"

#include "net/dialog/net_common_dialog.h"

void NetRoomEntryProcess::Reset() {
    state = kNetEntryIdle;
    startKind = -1;
    result = pendingResult = 0;
    room.Reset();
    caption_ = nullptr;
    pairPanel_ = nullptr;
    nextMatch_ = false;
    messageLayer_ = kNetRoomDialogLayer;
    fromTraining_ = false;
}

void NetRoomEntryProcess::StartForKind(int32_t kind, NetCaption* withCaption, NetCharaPairPanel* withPairPanel,
                                       int32_t matchKind) {
    startKind = kind;
    result = pendingResult = kNetEntryResultRunning;
    // A fresh visit is neither a next match's wait nor one taken up from
    // training, whatever the last visit was.
    nextMatch_ = fromTraining_ = false;
    messageLayer_ = kNetRoomDialogLayer;
    const int32_t side = kind == 0 ? 0 : kind == 1 ? 1 : -1;
    room.Begin(side, withCaption, withPairPanel, matchKind);
    caption_ = nullptr;
    pairPanel_ = nullptr;
    state = kNetEntryRunning;
}

void NetRoomEntryProcess::StartForNextMatch(int32_t side, int32_t matchKind, int32_t messageLayer) {
    Reset();
    startKind = side;
    result = pendingResult = kNetEntryResultRunning;
    room.side = side == 0 ? 0 : 1;
    room.matchKind = matchKind == kNetRoomMatchRank ? kNetRoomMatchRank : kNetRoomMatchCasual;
    // The room waits again once the session has settled; only the wait
    // itself takes the player's cancel.
    room.mode = kNetRoomModeList;
    room.state = kNetRoomProcAfterAttempt;
    NetCommonDlg_Close();
    NetCommonDlg_Open(kNetRoomRowLooking, kNetRoomDialogLayer, 0);
    nextMatch_ = true;
    messageLayer_ = messageLayer;
    RaiseMessage();
    state = kNetEntryRunning;
}

// The room opens its messages on the menus' dialog layer, which the
// winner demo's screens cover: a next match's are lifted to its caption's
// layer, also those the room opens later (its end, its leave).
void NetRoomEntryProcess::RaiseMessage() const {
    if (nextMatch_ && NetCommonDlg_IsOpen()) NetCommonDlg_SetPriority(messageLayer_);
}

void NetRoomEntryProcess::ResumeFromTraining() {
    room.ResumeFromTraining();
    fromTraining_ = room.ResumedFromTraining();
}

bool NetRoomEntryProcess::Update() {
    switch (state) {
        case kNetEntryRunning: {
            const int32_t lost = NetRoomEntry_NetworkResult(networkState ? networkState() : 0);
            if (lost != 0) {
                pendingResult = lost;
                room.RequestClose();
                state = kNetEntryWindingDown;
                return true;
            }
            // Given up: the room is being left, and a next match has no
            // panel to go back to (the menus wait for the leave).
            if (nextMatch_ && room.state == kNetRoomProcLeaving) {
                NetCommonDlg_Close();
                pendingResult = kNetEntryResultPanelLeft;
                BeginFinish();
                return true;
            }
            const bool roomRuns = room.Update();
            RaiseMessage();
            if (roomRuns) return true;
            int32_t mapped = NetRoomEntry_ResultFor(room.endKind, room.endSubKind);
            if (fromTraining_ && room.endKind == kNetRoomEndAfterMessage) mapped = kNetEntryResultRematch;
            // An end this process does not know: the visit runs on.
            if (mapped == 0) return true;
            NetCommonDlg_Close();
            pendingResult = mapped;
            BeginFinish();
            return true;
        }
        case kNetEntryWindingDown:
            // The room list closes down before the menus go on: asked to
            // stop, and stepped here when the room does not step it.
            if (room.list.IsBusy()) {
                room.list.RequestStop();
                if (!room.StepsList()) room.list.Update();
            }
            room.Update();
            // The panel closes down before the menus go on.
            if (room.state == kNetRoomProcPanel && !room.PanelIdle()) return true;
            if (room.list.IsBusy()) return true;
            BeginFinish();
            return true;
        case kNetEntryFinishing:
            if (stepShared) stepShared();
            result = pendingResult;
            state = kNetEntryFinished;
            return true;
        default: return false;
    }
}

void NetRoomEntryProcess::BeginFinish() {
    if (NetCaption* taken = room.TakeCaption()) caption_ = taken;
    if (NetCharaPairPanel* taken = room.TakePairPanel()) pairPanel_ = taken;
    state = kNetEntryFinishing;
}
