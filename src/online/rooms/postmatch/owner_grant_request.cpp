/*
 * Steps one offer through its message window and then the shared answer dialog, keeping the
 * position in `state`. Open clears what was left and shows the window; Update then moves on as
 * each of the two closes, and Draw follows the same state. The outcome stays in `accepted` and
 * `sender` until Reset, so a caller reads them before resetting.
 */
#include "online/rooms/postmatch/owner_grant_request.h"

#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "scene/scene_message_dlg.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kCueClose = 156;
}  // namespace

bool NetOwnerGrantRequest::Accepts(int32_t fromMember, int32_t ownerMember) const {
    return state == kOwnerGrantIdle && fromMember >= 0 && fromMember == ownerMember;
}

void NetOwnerGrantRequest::Reset() {
    window.Release();
    window.Clear();
    state = kOwnerGrantIdle;
    sender = -1;
    layer = 0;
    active = 0;
    dialogOpen = 0;
    accepted = false;
}

void NetOwnerGrantRequest::Open(int32_t fromMember) {
    Reset();
    sender = fromMember;
    layer = kOwnerGrantLayer;
    active = 1;
    window.Open(1, g_NetMenuRes.Text(kNetPlayerMatchText, kOwnerGrantTitleCell),
                g_NetMenuRes.Text(kNetKeyText, kOwnerGrantBodyKeyText), kOwnerGrantLayer);
    state = kOwnerGrantOffer;
}

bool NetOwnerGrantRequest::Update(bool inputAllowed) {
    if (state == kOwnerGrantOffer) {
        PadState pad;
        NetMenuInput_ReadLocked(pad);
        const bool upOrDown = pad.dir.dir == kDirUp || pad.dir.dir == kDirDown;
        // The window must be fully shown and not yet asked to close, so a second press during the
        // closing plays no second cue.
        if (inputAllowed && window.state == kNetMatchWinShown && !window.closeRequest && upOrDown &&
            (pad.buttons[kOwnerGrantCloseButton] & kPadPressed)) {
            window.RequestClose();
            SoundEffect_GetManager().PlayNormalSe(kCueClose);
        }
        window.Update();
        if (window.state != kNetMatchWinClosed) return true;
        window.Release();
        window.Clear();
        NetCommonDlg_Open(kOwnerGrantDialogRow, layer, -1);
        dialogOpen = 1;
        state = kOwnerGrantAnswer;
        return true;
    }
    if (state == kOwnerGrantAnswer) {
        if (NetCommonDlg_Update()) return true;
        const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
        // The result is read before NetCommonDlg_Close; with no dialog scene the answer counts as
        // no.
        accepted = dialog && dialog->result == kDlgResultAccepted;
        NetCommonDlg_Close();
        dialogOpen = 0;
        state = kOwnerGrantFinished;
        // The finishing frame still answers true; the next call falls through to false, which is
        // when the caller takes the answer.
        return true;
    }
    return false;
}

void NetOwnerGrantRequest::Draw() {
    if (state == kOwnerGrantOffer) {
        window.DrawIfVisible();
    } else if (state == kOwnerGrantAnswer) {
        NetCommonDlg_Draw();
    }
}
