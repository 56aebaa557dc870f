/*
 * Carries one request forward by at most one state per frame, reaching the room through the
 * callbacks of room_. Start arms it, Update moves it on, and Draw shows the dialog or the loading
 * cover that belongs to the state. The caller keeps calling Update until it returns false and then
 * reads succeeded, which only the owner's answer sets.
 */
#include "online/rooms/room_menu/start_training_wait.h"

#include "net/dialog/net_common_dialog.h"

void CPlayerMatchStartTrainingWait::Reset() {
    state = kTrainingWaitIdle;
    mode = 0;
    frames = 0;
    active = false;
    succeeded = false;
    cancelRequest = false;
}

// Clears what the last run left, the cancel flag included, so a Cancel made before Start is lost.
void CPlayerMatchStartTrainingWait::Start(int32_t startMode) {
    state = kTrainingWaitIdle;
    succeeded = false;
    cancelRequest = false;
    mode = startMode;
    frames = kTrainingWaitFrames;
    active = true;
    loading.Restart();
    state = kTrainingWaitStart;
}

void CPlayerMatchStartTrainingWait::SendEntryRequest() {
    loading.Restart();
    if (room_.sendEntryRequest) room_.sendEntryRequest(0);
    state = kTrainingWaitSending;
}

bool CPlayerMatchStartTrainingWait::Update() {
    switch (state) {
    case kTrainingWaitStart:
        // Cancel is read here and in the confirmation; the two later states do not look at it.
        if (cancelRequest) {
            NetCommonDlg_Close();
            state = kTrainingWaitDone;
            break;
        }
        loading.Update();
        // A request of the last wait still out: nothing new starts.
        if (NetRoomMenu_Ask(room_.requestSent)) break;
        if (mode == kTrainingAsk) {
            NetCommonDlg_Open(kTrainingRowConfirm, kTrainingDialogLayer, -1);
            state = kTrainingWaitConfirm;
        } else {
            SendEntryRequest();
        }
        break;
    case kTrainingWaitConfirm: {
        if (cancelRequest) {
            NetCommonDlg_Close();
            state = kTrainingWaitDone;
            break;
        }
        int32_t answer = 0;
        if (NetRoomMenu_StepDialog(&answer)) break;
        // Only answer 2 goes on to the request; any other ends the wait with succeeded still
        // false.
        if (answer == 2)
            SendEntryRequest();
        else
            state = kTrainingWaitDone;
        break;
    }
    case kTrainingWaitSending:
        loading.Update();
        // Asked before the pending test, so two ready players end the wait even while the entry
        // request is out.
        if (NetRoomMenu_Ask(room_.bothPlayersReady)) {
            state = kTrainingWaitDone;
            break;
        }
        if (NetRoomMenu_Ask(room_.requestPending)) break;
        // Cleared before the training message goes out, or a flag left from earlier would pass for
        // this request's answer in the next state.
        if (room_.setAnswerArrived) room_.setAnswerArrived(false);
        if (mode == kTrainingAsk || mode == kTrainingJoin || mode == kTrainingLeave) {
            if (room_.sendTrainingKind) room_.sendTrainingKind(mode == kTrainingLeave ? kMsgTrainingLeave : kMsgTrainingJoin);
            if (room_.setRequestSent) room_.setRequestSent(true);
        }
        state = kTrainingWaitAnswer;
        break;
    case kTrainingWaitAnswer:
        loading.Update();
        if (NetRoomMenu_Ask(room_.answerArrived)) {
            if (room_.setAnswerArrived) room_.setAnswerArrived(false);
            succeeded = true;
            state = kTrainingWaitDone;
        }
        break;
    default: break;
    }
    return state != kTrainingWaitDone;
}

void CPlayerMatchStartTrainingWait::Draw() {
    if (state == kTrainingWaitConfirm)
        NetCommonDlg_Draw();
    else if (state == kTrainingWaitStart || state == kTrainingWaitSending || state == kTrainingWaitAnswer)
        loading.Draw();
}
