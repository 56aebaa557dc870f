/*
 * Steps the ready handshake of a lobby match and draws the opponent's grade on the VS screen.
 * Opening resets the handshake, and the per-frame step then advances it under the session lock
 * until it is done.
 */
#include "net/screens/vs_ready.h"

#include <mutex>

#include "net/net_manager.h"
#include "net/screens/match_overlays.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kVsGradeY = 680;
constexpr int32_t kVsGradeLayer = 770;
constexpr uint32_t kVsGradeText = 0xFFE0E0E0u;

// The current manager when it plays a lobby match on one of its sides.
NetManager* LobbyPlayer() {
    NetManager* manager = NetManager_Current();
    if (!manager || manager->match_kind != kNetLobbyMatch) return nullptr;
    // A side other than 0 or 1 means this machine does not play, so the handshake is left alone.
    const int32_t side = manager->Relay().local_side;
    return side == 0 || side == 1 ? manager : nullptr;
}
}  // namespace

void NetVsReady_Open() {
    NetManager* manager = LobbyPlayer();
    if (!manager) return;
    std::lock_guard lock(manager->SessionMutex());
    manager->ready.Init(kNetReadyLobby);
}

bool NetVsReady_Step(bool wantsBattle) {
    NetManager* manager = LobbyPlayer();
    // Without a lobby match the screen's own wish decides.
    if (!manager) return wantsBattle;
    std::lock_guard lock(manager->SessionMutex());
    NetReadyHandshake& ready = manager->ready;
    ready.go_one = true;
    // Set once and not cleared here, so a later frame with wantsBattle false does not withdraw it.
    if (wantsBattle) ready.go_two = true;
    ready.Step(manager->ReadyLinks());
    return ready.done;
}

void NetVsReady_Draw() {
    const int32_t grade = NetOverlays_OpponentGrade();
    if (grade < 0) return;
    const int32_t right = kScreenWidth / 2 + 90;
    SysWin_DrawFont3Text(right - 60, kVsGradeY - 26, SysString_Get(kNetConnectionWord), kVsGradeText, kVsGradeLayer, 2);
    NetGradeBars_Draw(right - 48, kVsGradeY, grade, kVsGradeLayer);
}
