#include "online/rooms/room_wait_caption.h"

#include <memory>

#include "online/res/resource_record.h"
#include "online/res/status_caption.h"
#include "online/rooms/lobby_session.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"

namespace {

// The local member's status row as the room's upkeep last worked it out;
// 0 before it has.
int32_t StatusRow() {
    const NetLobbyState* lobby = NetLobby_Default();
    return lobby ? lobby->Upkeep().statusRow : 0;
}

struct PairingWait {
    bool waiting = false;
    int32_t layer = kStatusCaptionLayer;
};
PairingWait g_pairing;

bool InRoomWait() {
    const NetLobbyState* lobby = NetLobby_Default();
    const bool waits = g_SceneState.scene == kSceneRoomWait || g_pairing.waiting;
    return waits && lobby && lobby->Phase() == kLobbyInRoom && StatusRow() != 0;
}

std::unique_ptr<NetStatusCaption>& Held() {
    static std::unique_ptr<NetStatusCaption> caption;
    return caption;
}

NetStatusCaption& Caption() {
    if (!Held()) Held() = std::make_unique<NetStatusCaption>(StatusRow);
    return *Held();
}

}  // namespace

void NetRoomWaitCaption_Update() {
    NetStatusCaption& status = Caption();
    const bool waiting = InRoomWait();
    if (status.state == kStatusCaptionCleared) {
        if (!waiting) return;
        NetMenuRes_LoadTextsIfMissing();
        status.Init(0);
    }
    const int32_t before = status.state;
    if (waiting && status.state == kStatusCaptionHidden) {
        status.layer = g_pairing.waiting ? g_pairing.layer : kStatusCaptionLayer;
        status.RequestShow();
    }
    else if (status.state == kStatusCaptionConnection && (!waiting || status.caption.messageId != StatusRow()))
        status.RequestFinish();
    status.Update();
    if (status.state == kStatusCaptionConnection && before != kStatusCaptionConnection)
        Log_Line("room: the status caption shows message %d", status.caption.messageId);
    if (status.state == kStatusCaptionHidden && before == kStatusCaptionHiding)
        Log_Line("room: the status caption is hidden");
}

void NetRoomWaitCaption_SetPairingWait(bool waiting, int32_t layer) {
    g_pairing.waiting = waiting;
    g_pairing.layer = layer;
}

void NetRoomWaitCaption_Draw() {
    if (Held() && Held()->state != kStatusCaptionCleared) Held()->Draw();
}

void NetRoomWaitCaption_Release() { Held().reset(); }
