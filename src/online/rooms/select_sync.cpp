/*
 * Steps one member through the exchange of a battle's two entries, at most one state a frame. The
 * first player asks for the pages, the host answers with both entries, and the others wait for the
 * page. The host role is asked for anew at each branch.
 */
#include "online/rooms/select_sync.h"

#include "online/rooms/lobby_session.h"

void NetSelectSync::Start(const NetLobbyState& lobby) {
    Reset();
    notify_ = NetRoomQueue_PositionOf(lobby.PlayOrder(), lobby.SelfIndex()) == 0;
    state_ = kSelectSyncNotify;
}

bool NetSelectSync::Step(NetLobbyState& lobby, uint32_t battleId) {
    switch (state_) {
        case kSelectSyncNotify:
            if (notify_) {
                lobby.AskForPages();
                notify_ = false;
                return true;
            }
            // The first player gets here a frame after its note, everyone else at once.
            state_ = lobby.IsHost() ? kSelectSyncAwaitAsk : kSelectSyncAwaitPage;
            return true;
        case kSelectSyncAwaitAsk: {
            if (!lobby.TakePagesAsked()) return true;
            // A member that lost the host role meanwhile waits for the page like the others.
            if (!lobby.IsHost()) {
                state_ = kSelectSyncAwaitPage;
                return true;
            }
            const NetRoomBattleRecord order = lobby.PlayOrder();
            slots_[0] = order.queueLength > 0 ? order.queue[0] : -1;
            slots_[1] = order.queueLength > 1 ? order.queue[1] : -1;
            state_ = kSelectSyncSend;
            return true;
        }
        case kSelectSyncSend:
            // Both players' entries must have come before they go out, and
            // neither may be one its player left the rotation with.
            for (int32_t side = 0; side < 2; ++side) {
                const NetRoomMemberInfo profile = lobby.Profile(slots_[side]);
                current_[side] = profile.entry;
                // Returning true without a change of state tries again next frame with freshly
                // read profiles.
                if (!current_[side].set || profile.entryStale) return true;
            }
            lobby.SendPages(battleId, slots_[0], slots_[1]);
            state_ = lobby.IsHost() ? kSelectSyncDone : kSelectSyncAwaitPage;
            return true;
        case kSelectSyncAwaitPage: {
            NetMatchEntry entries[2];
            // Nothing is copied until the page is found.
            if (!lobby.FindPage(battleId, entries)) return true;
            current_[0] = entries[0];
            current_[1] = entries[1];
            state_ = kSelectSyncDone;
            return true;
        }
        // Idle and done both end here.
        default: return false;
    }
}
