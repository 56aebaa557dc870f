#include "online/rooms/invite_join.h"

#include <cstdio>
#include <cstring>

#include "boot/global_resources.h"
#include "net/lobby/lobby_wire.h"
#include "services/store_sdk.h"

namespace {
// The store's formatter prints the id into a buffer of this size.
constexpr size_t kInviteTextBytes = 60;
// The ending of an invitation whose id names no lobby.
constexpr int32_t kInviteNotALobby = -1000;

NetInviteJoin& J() { return NetInviteJoin_Get(); }

// The pending lobby's id as decimal text into the session id.
void TakeLobbyId() {
    char text[kInviteTextBytes];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(LaunchLobby_Id()));
    std::memset(J().sessionId, 0, sizeof J().sessionId);
    std::memcpy(J().sessionId, text, strnlen(text, sizeof J().sessionId - 1));
}
}  // namespace

NetInviteJoin& NetInviteJoin_Get() {
    static NetInviteJoin join;
    return join;
}

void NetInviteJoin_Start(int32_t mode) {
    NetInviteJoin_Reset();
    if (mode == kInviteTakePending) {
        LaunchLobby_ClearRequest();
        // The id comes from the command line or another player's
        // invitation: only a lobby's id is joined.
        if (!LobbyId_IsLobby(LaunchLobby_Id())) {
            J().result = kInviteNotALobby;
            J().state = kInviteEnded;
            return;
        }
        TakeLobbyId();
        J().state = kInviteReady;
        return;
    }
    StoreOverlay_Show(nullptr);
    J().state = kInviteOverlay;
}

bool NetInviteJoin_Update() {
    if (J().state != kInviteOverlay) return false;
    if (StoreSdk_OverlayActive()) return true;
    // The pending flag stays for a later start in mode 1 to take.
    TakeLobbyId();
    J().state = kInviteEnded;
    return true;
}

void NetInviteJoin_Draw() {
    if (J().state == kInviteOverlay) g_NowLoading.Draw();
}

bool NetInviteJoin_IsActive() { return J().state == kInviteOverlay; }

bool NetInviteJoin_IsReady() { return J().state == kInviteReady; }

int32_t NetInviteJoin_GetResultKind() { return J().result == 0 ? 0 : J().result == -1000 ? 1 : 2; }

void NetInviteJoin_Reset() { J() = NetInviteJoin(); }
