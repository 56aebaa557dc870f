#include "online/rows/rows_shell_hooks.h"

#include "net/rooms/room_profile.h"
#include "online/rooms/lobby_session.h"
#include "online/rows/fighter_rows.h"
#include "playercard/card/player_board.h"
#include "replay/replay_controller.h"
#include "scene/net_platform_icon.h"

namespace {

bool LobbyMember(int32_t slot, NetRoomMemberInfo* out) {
    NetLobbyState* lobby = NetLobby_Default();
    if (!lobby || !out) return false;
    *out = lobby->Profile(slot);
    return true;
}

// The replay being played as the rows read it. Its blocks carry no warning
// word yet, so a replay's players are never marked.
const NetReplayPlayState* ReplayOfController() {
    static NetReplayPlayState state;
    state = NetReplayPlayState{};
    state.playing = g_ReplayCtl.mode == kReplayCtlPlay;
    state.online = (g_ReplayCtl.replay.header.info0 & kReplayInfoPlayedOnline) != 0;
    for (int32_t side = 0; side < kReplaySides; ++side) {
        const ReplaySidePlayer& player = g_ReplayCtl.sidePlayers[side];
        state.players[side].iconOne = player.charaValues[0];
        state.players[side].iconTwo = player.charaValues[1];
        state.players[side].accountId = player.onlineId;
    }
    return &state;
}

}  // namespace

ShellHooks OnlineRows_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_rows";
    hooks.loadGlobalResources = [] {
        NetFighterServices fighters;
        fighters.roomMember = LobbyMember;
        fighters.replay = ReplayOfController;
        NetFighter_SetServices(fighters);
        // The side cards name each online fighter in its rank colour beside
        // its rank icon, a cell of the online platform sheet.
        PlayerBoardServices card = PlayerBoard_Services();
        card.nameColour = NetPlayer_GetNameColour;
        card.iconPair = NetPlayer_GetIconPair;
        card.drawPlatformIcon = NetMenu_DrawPlatformIcon;
        PlayerBoard_SetServices(card);
    };
    return hooks;
}
