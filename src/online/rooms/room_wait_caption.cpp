/*
 * Drives one status caption, built on first use, by comparing each frame the line wanted now with
 * the line on screen. The pairing's message takes precedence over the lobby's status row, and
 * while it is set neither the scene nor the lobby's phase matters. Drawing and the query only use
 * a caption that an update has already built.
 */
#include "online/rooms/room_wait_caption.h"

#include <memory>

#include "online/res/resource_record.h"
#include "online/res/status_caption.h"
#include "online/rooms/lobby_session.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"

namespace {

// The next match's pairing while it waits: its message (0 while it does
// not wait) and the layer it shows on.
struct PairingWait {
    int32_t message = 0;
    int32_t layer = kStatusCaptionLayer;
};
PairingWait g_pairing;

// The pairing's message while it waits, else the local member's status row
// as the room's upkeep last worked it out; 0 before it has.
int32_t StatusRow() {
    if (g_pairing.message != 0) return g_pairing.message;
    const NetLobbyState* lobby = NetLobby_Default();
    return lobby ? lobby->Upkeep().statusRow : 0;
}

bool InRoomWait() {
    if (g_pairing.message != 0) return true;
    const NetLobbyState* lobby = NetLobby_Default();
    return g_SceneState.scene == kSceneRoomWait && lobby && lobby->Phase() == kLobbyInRoom && StatusRow() != 0;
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
        // The texts are loaded and the caption initialised only once a wait begins.
        if (!waiting) return;
        NetMenuRes_LoadTextsIfMissing();
        status.Init(0);
    }
    const int32_t before = status.state;
    // A changed line needs two requests: with message 5 shown and 7 wanted, the finish goes out
    // first, and 7 is requested only once the state is hidden again. The layer is also picked
    // here, so a new layer does not move a line already showing.
    if (waiting && status.state == kStatusCaptionHidden) {
        status.layer = g_pairing.message != 0 ? g_pairing.layer : kStatusCaptionLayer;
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

void NetRoomWaitCaption_SetPairingWait(int32_t message, int32_t layer) {
    g_pairing.message = message;
    g_pairing.layer = layer;
}

void NetRoomWaitCaption_Draw() {
    if (Held() && Held()->state != kStatusCaptionCleared) Held()->Draw();
}

bool NetRoomWaitCaption_ShowsLine() { return Held() && Held()->state == kStatusCaptionConnection; }

// A later update would build a new caption, so none may follow this at shutdown.
void NetRoomWaitCaption_Release() { Held().reset(); }
