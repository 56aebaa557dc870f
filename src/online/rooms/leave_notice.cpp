#include "online/rooms/leave_notice.h"

#include "net/dialog/net_common_dialog.h"
#include "online/matching/chara_pair_panel.h"
#include "online/res/caption.h"
#include "scene/scene_message_dlg.h"

namespace {

constexpr int32_t kLeaveDialogPriority = 200;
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
        NetCommonDlg_Open(NetLeaveNotice_SecondRow(notice.variant, notice.session), kLeaveDialogPriority, 0);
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
    if (reason == kReasonFailure) return session.failureRow;
    if (reason == 18) return kRowReason18;
    if (reason == kReasonNoDialog) return 0;
    return session.rankModeTwo ? kRowOtherRankTwo : kRowOther;
}

int32_t NetLeaveNotice_SecondRow(int32_t variant, const NetLeaveSession& session) {
    if (session.roomClosed) return kRowRoomClosed;
    return variant == 1 ? kRowBackVariantOne : kRowBack;
}

void NetLeaveNotice_Start(NetLeaveNotice& notice, int32_t variant, int32_t reason, bool confirm, NetCaption* caption,
                          NetCharaPairPanel* panel, const NetLeaveSession& session) {
    notice.Reset();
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
    if (FirstOnlyRow(reason)) notice.result = kLeaveNoticeFirstOnly;
    const int32_t row = NetLeaveNotice_FirstRow(reason, session);
    if (row == 0) {
        SecondStep(notice);
        return;
    }
    NetCommonDlg_Open(row, kLeaveDialogPriority, 0);
    notice.state = kLeaveNoticeFirst;
    notice.frames = 0;
}

bool NetLeaveNotice_Update(NetLeaveNotice& notice) {
    if (notice.caption) notice.caption->Update();
    if (notice.panel) notice.panel->Update();
    if (notice.state == kLeaveNoticeIdle) return true;
    if (notice.state == kLeaveNoticeDone) return false;
    // The dialog fades in, waits for its answer and fades out.
    if (const CSceneMessageDlg* dialog = NetCommonDlg_Scene()) notice.answer = dialog->result;
    ++notice.frames;
    if (NetCommonDlg_Update()) return true;
    NetCommonDlg_Close();
    if (notice.state == kLeaveNoticeFirst) {
        if (notice.result == kLeaveNoticeFirstOnly) {
            notice.state = kLeaveNoticeDone;
            return false;
        }
        SecondStep(notice);
        return true;
    }
    notice.state = kLeaveNoticeDone;
    notice.result = notice.answer == kDlgResultAccepted ? kLeaveNoticeFinished : kLeaveNoticeAnswered;
    return false;
}

void NetLeaveNotice_Draw(const NetLeaveNotice& notice) {
    if (notice.caption) notice.caption->Draw();
    if (notice.state == kLeaveNoticeFirst || notice.state == kLeaveNoticeSecond) NetCommonDlg_Draw();
}
