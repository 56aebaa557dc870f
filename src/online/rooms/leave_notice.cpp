/*
 * Runs a leave notice as a small state machine over the common network dialog.
 * NetLeaveNotice_Start opens the first dialog or goes straight to the second step, and
 * NetLeaveNotice_Update, called once a frame, moves on when a dialog is over. The battle half
 * keeps one notice of its own, tied to a battle id, and NetBattleLeave_TailStep drives it through
 * the services; until roomBattle is set, that step returns at once.
 */
#include "online/rooms/leave_notice.h"

#include "net/dialog/net_common_dialog.h"
#include "platform/os/log.h"
#include "rollback/online_wait_screen.h"
#include "online/matching/chara_pair_panel.h"
#include "online/res/caption.h"
#include "scene/scene_message_dlg.h"

namespace {

constexpr int32_t kRowSessionNotice = 60;
constexpr int32_t kRowLost = 58;
constexpr int32_t kRowLostRankTwo = 190;
constexpr int32_t kRowOther = 59;
constexpr int32_t kRowOtherRankTwo = 191;
constexpr int32_t kRowReason18 = 178;
constexpr int32_t kRowRoomClosed = 57;
constexpr int32_t kRowBackVariantOne = 55;
constexpr int32_t kRowBack = 56;
constexpr int32_t kReasonNoDialog = 20;
constexpr int32_t kReasonFailure = 12;

// Reasons 1-3 show their own row, after which the notice is over.
int32_t FirstOnlyRow(int32_t reason) {
    // The 0 doubles as "not one of these reasons": callers use the row itself as the test.
    switch (reason) {
        case 1: return 69;
        case 2: return 67;
        case 3: return 68;
        default: return 0;
    }
}

bool LostLink(int32_t reason) {
    switch (reason) {
        case 5: case 6: case 7: case 10: case 11: case 17: return true;
        default: return false;
    }
}

// The second step: the confirming dialog, or the end without it.
void SecondStep(NetLeaveNotice& notice) {
    if (notice.confirm) {
        NetCommonDlg_Open(NetLeaveNotice_SecondRow(notice.variant, notice.session), notice.layer, 0);
        notice.state = kLeaveNoticeSecond;
        notice.frames = 0;
    } else {
        notice.state = kLeaveNoticeDone;
        notice.result = kLeaveNoticeFinished;
    }
}

}  // namespace

int32_t NetLeaveNotice_FirstRow(int32_t reason, const NetLeaveSession& session) {
    if (reason == 0) return session.notice ? kRowSessionNotice : 0;
    if (const int32_t row = FirstOnlyRow(reason)) return row;
    if (LostLink(reason)) return session.rankModeTwo ? kRowLostRankTwo : kRowLost;
    // A failureRow of 0 acts like no first dialog, so the notice goes straight to its second step.
    if (reason == kReasonFailure) return session.failureRow;
    if (reason == 18) return kRowReason18;
    if (reason == kReasonNoDialog) return 0;
    return session.rankModeTwo ? kRowOtherRankTwo : kRowOther;
}

int32_t NetLeaveNotice_SecondRow(int32_t variant, const NetLeaveSession& session) {
    // A closed room wins over the variant.
    if (session.roomClosed) return kRowRoomClosed;
    return variant == 1 ? kRowBackVariantOne : kRowBack;
}

void NetLeaveNotice_Start(NetLeaveNotice& notice, int32_t variant, int32_t reason, bool confirm, NetCaption* caption,
                          NetCharaPairPanel* panel, const NetLeaveSession& session, int32_t layer) {
    notice.Reset();
    notice.layer = layer;
    notice.variant = variant;
    notice.confirm = confirm ? 1 : 0;
    notice.caption = caption;
    notice.panel = panel;
    notice.session = session;
    if (reason == kReasonNoDialog) {
        notice.state = kLeaveNoticeDone;
        notice.result = kLeaveNoticeAtOnce;
        return;
    }
    // Set before the dialog opens, because NetLeaveNotice_Update reads this result to end the
    // notice without a second step.
    if (FirstOnlyRow(reason)) notice.result = kLeaveNoticeFirstOnly;
    const int32_t row = NetLeaveNotice_FirstRow(reason, session);
    if (row == 0) {
        SecondStep(notice);
        return;
    }
    NetCommonDlg_Open(row, notice.layer, 0);
    notice.state = kLeaveNoticeFirst;
    notice.frames = 0;
}

bool NetLeaveNotice_Update(NetLeaveNotice& notice) {
    if (notice.caption) notice.caption->Update();
    if (notice.panel) notice.panel->Update();
    // A notice that was never started also reports true, so a caller waiting for false has to
    // start it first.
    if (notice.state == kLeaveNoticeIdle) return true;
    if (notice.state == kLeaveNoticeDone) return false;
    // The dialog fades in, waits for its answer and fades out.
    if (const CSceneMessageDlg* dialog = NetCommonDlg_Scene()) notice.answer = dialog->result;
    ++notice.frames;
    if (NetCommonDlg_Update()) return true;
    // The answer was copied above while the scene could still be read, and the close comes before
    // SecondStep, which may open the next dialog.
    NetCommonDlg_Close();
    if (notice.state == kLeaveNoticeFirst) {
        if (notice.result == kLeaveNoticeFirstOnly) {
            notice.state = kLeaveNoticeDone;
            return false;
        }
        // Without confirm this already sets the done state, yet the call returns true; the caller
        // gets false from the next one.
        SecondStep(notice);
        return true;
    }
    notice.state = kLeaveNoticeDone;
    // An accepted second dialog gives 0, the same result as a notice that needed none; any other
    // answer gives 1.
    notice.result = notice.answer == kDlgResultAccepted ? kLeaveNoticeFinished : kLeaveNoticeAnswered;
    return false;
}

void NetLeaveNotice_Draw(const NetLeaveNotice& notice) {
    if (notice.caption) notice.caption->Draw();
    if (notice.state == kLeaveNoticeFirst || notice.state == kLeaveNoticeSecond) NetCommonDlg_Draw();
}

namespace {

NetBattleLeaveServices g_battleLeave;
NetLeaveNotice g_battleNotice;
// The room's battle whose notice started (0: none yet).
uint32_t g_noticeBattle = 0;

// The second dialog's variant (back to the room); over a battle the notice
// asks for no second dialog.
constexpr int32_t kBattleNoticeVariant = 1;

}  // namespace

void NetBattleLeave_SetServices(const NetBattleLeaveServices& services) { g_battleLeave = services; }

void NetBattleLeave_TailStep() {
    if (!g_battleLeave.roomBattle || !g_battleLeave.roomBattle()) return;
    const uint32_t battle = g_battleLeave.battleId ? g_battleLeave.battleId() : 0;
    // With 4 noted and battle 5 running, each frame returns below until a reason comes; then 5 is
    // noted, and later frames skip to the stepping, so the battle gets no second notice.
    if (battle != g_noticeBattle) {
        const int32_t reason = g_battleLeave.linkLoss ? g_battleLeave.linkLoss() : 0;
        if (reason == 0) return;
        g_noticeBattle = battle;
        Log_Line("room battle: this machine leaves it (reason %d)", reason);
        const NetLeaveSession session = g_battleLeave.session ? g_battleLeave.session() : NetLeaveSession();
        // Reason 8, for example, opens row 59 (191 with rankModeTwo), and when that dialog is over
        // the notice ends with result 0, as confirm is false.
        NetLeaveNotice_Start(g_battleNotice, kBattleNoticeVariant, reason, false, nullptr, nullptr, session,
                             kOnlineWaitTextLayer);
        // Asked only after the notice has started, so NetBattleLeave_NoticeRunning can already
        // hold the battle when it is told to stop.
        if (g_battleLeave.leaveBattle) g_battleLeave.leaveBattle();
    }
    if (g_battleNotice.state != kLeaveNoticeDone) {
        NetLeaveNotice_Update(g_battleNotice);
        if (g_battleNotice.state == kLeaveNoticeDone)
            Log_Line("room battle: the leave notice is over (result %d)", g_battleNotice.result);
    }
    NetLeaveNotice_Draw(g_battleNotice);
}

// The id test is needed because a notice not yet started is idle, not done, and would otherwise
// count as running.
bool NetBattleLeave_NoticeRunning() { return g_noticeBattle != 0 && g_battleNotice.state != kLeaveNoticeDone; }

const NetLeaveNotice& NetBattleLeave_Notice() { return g_battleNotice; }

void NetBattleLeave_Reset() {
    g_battleNotice.Reset();
    // Without this, a later battle with the same id would get no notice.
    g_noticeBattle = 0;
}
