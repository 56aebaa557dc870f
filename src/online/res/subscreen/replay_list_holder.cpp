#include "online/res/subscreen/replay_list_holder.h"

#include "net/net_dialog_layer.h"
#include "online/ui/net_header_anim.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_save_flow.h"
#include "scene/scene_leave.h"

void NetReplayListHolder::Open() {
    Reset();
    NetHeaderAnim::Instance().Open(NetHeader::Replay);
}

void NetReplayListHolder::Update() {
    if (!ReplayList_Current()) return;
    int32_t answer = ReplayList_Update();
    if (Scene_MustReturnToTitle()) answer = kRepListBack;
    if (answer >= 0) return;
    if (answer == kRepListBack) {
        NetReplayListHolder_CloseAsBack();
        done = true;
        return;
    }
    // The chosen slot and the slots stay for the playback.
    ReplayList_Close();
    SysDialog_SetParam(kNetReplayHolderDialogParam);
    result = kNetReplayHolderPlay;
}

void NetReplayListHolder::Draw() { ReplayList_Draw(); }

void NetReplayListHolder::Reset() {
    done = false;
    result = 0;
}

void NetReplayListHolder_CloseAsBack() {
    if (!ReplayList_Current()) return;
    ReplayList_Close();
    ReplayList_ClearModeFlags();
    // What backing out of the list lets go of (a list that had ended has
    // let go of it itself), unless the slot file's load or write still
    // works on the slots.
    if (ReplaySaveFlow_IsBusy()) return;
    ReplayList_FreeSlots();
    ReplaySaveFlow_ClearLoaded();
}
