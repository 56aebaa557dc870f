// The pairing of a casual or rank match room once its two players are
// connected: both see the matching dialog with each other's card and the
// line between them, and each accepts or declines. An accept is told to the
// opponent at once and lights the opponent's plate there; once both have
// accepted the dialog closes and the battle goes ahead. A decline, either
// player's, ends the visit as a declined connection; an opponent lost
// before both had accepted ends it by what the connect step reports.
#include "online/rooms/room_process.h"

#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "platform/os/log.h"

void NetRoomProcess::OpenPairing() {
    const int32_t localSide = side == 0 ? 0 : 1;
    const NetMatchingPlayer first = services_.player ? services_.player(0) : NetMatchingPlayer();
    const NetMatchingPlayer second = services_.player ? services_.player(1) : NetMatchingPlayer();
    // A player who waited in training heard the pairing's cues with the
    // training wait's notice already.
    const bool cues = !TrainingWait() && !resumed_;
    if (cues)
        for (int32_t cue : kNetRoomCuePaired) Cue(cue);
    NetMatchingDialog_OpenSearch(first, second, localSide, 0, nullptr, nullptr);
    NetCommonDlg_Close();
    g_NetOnlineLocal.partnerId = (localSide == 0 ? second : first).accountId;
    pairingOpen_ = true;
    answerTold_ = false;
    Log_Line("casual room: connected; the matching dialog opens as side %d against %llu%s", localSide,
             static_cast<unsigned long long>(g_NetOnlineLocal.partnerId), cues ? " with cues 153 and 275" : "");
}

void NetRoomProcess::StepPairing() {
    if (!pairingOpen_) OpenPairing();
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    const int32_t opponent = dialog.localSide == 0 ? 1 : 0;
    if (services_.line) NetMatchingDialog_SetLine(services_.line());
    const int32_t answer = services_.peerAnswer ? services_.peerAnswer() : kNetRoomAnswerNone;
    // The opponent lost on the way: the connect step's ending decides how
    // the visit ends. Once both have accepted the pairing stands: the
    // opponent may already have gone on while this dialog still closes.
    const bool agreed = dialog.result == kNetMatchingAccepted && answer == kNetRoomAnswerAccepted;
    const NetRoomConnectPoll poll = PollConnect();
    NetRoomConnection lost;
    NetRoomConnection_Poll(lost, poll.phase, poll.subResult, poll.errorCode, TrainingWait());
    if (!agreed && lost.state != kNetConnectConnected) {
        connection = lost;
        if (lost.state != kNetConnectFailed) connection = {kNetConnectFailed, kNetConnectJoinTimeout, 0};
        Log_Line("casual room: the opponent was lost during the matching dialog");
        return EndWithReason(NetRoomConnection_EndReason(connection));
    }
    NetMatchingDialog_SetAccepted(opponent, answer == kNetRoomAnswerAccepted);
    NetMatchingDialog_Update();
    if (!answerTold_ && dialog.result == kNetMatchingAccepted) {
        answerTold_ = true;
        if (services_.sendAnswer) services_.sendAnswer(kNetRoomAnswerAccepted);
        // The accepted opponent is the room's partner from now on.
        g_NetRoomInfo.partner = NpAccountIdRecord_FromId(g_NetOnlineLocal.partnerId, 0);
        Log_Line("casual room: this player accepts the match");
    }
    // Back from the wait to the choice: the accept is taken back.
    if (answerTold_ && dialog.result != kNetMatchingAccepted && !NetMatchingDialog_Finished()) {
        answerTold_ = false;
        if (services_.sendAnswer) services_.sendAnswer(kNetRoomAnswerNone);
    }
    const bool declined = NetMatchingDialog_Finished() && dialog.result != kNetMatchingAccepted;
    if (declined || answer == kNetRoomAnswerDeclined) {
        if (declined && services_.sendAnswer) services_.sendAnswer(kNetRoomAnswerDeclined);
        Log_Line("casual room: the match was declined by %s", declined ? "this player" : "the opponent");
        connection = {kNetConnectFailed, kNetConnectDeclined, 0};
        return EndWithReason(kNetRoomEndConnection);
    }
    // Both accepted: the dialog closes, and once closed the battle goes on.
    if (dialog.result == kNetMatchingAccepted && answer == kNetRoomAnswerAccepted && !NetMatchingDialog_Finished() &&
        dialog.state == kNetMatchingWaiting)
        NetMatchingDialog_Close();
    if (NetMatchingDialog_Finished() && dialog.result == kNetMatchingAccepted) {
        Log_Line("casual room: both players accepted; the battle goes ahead");
        Finish(kNetRoomEndBattle);
    }
}
