#include "online/rows/rows_shell_hooks.h"

#include "net/rooms/room_profile.h"
#include "online/rooms/lobby_session.h"
#include "online/rows/fighter_rows.h"
#include "online/res/resource_record.h"
#include "online/screens/profile/profile_texts.h"
#include "playercard/card/player_board.h"
#include "replay/replay_controller.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"

namespace {

// The ranking table's "Rank Points", the label of a card's points row.
constexpr int32_t kRankPointsRow = 107;

// What a card's info rows take from the online texts: the points label (0)
// and the three marks of the last results (1 won, 2 lost, 3 no result), the
// marks the profile screens show.
const char* CardRowText(int32_t which) {
    if (which == 0) return g_NetMenuRes.Text(kNetRankingText, kRankPointsRow);
    return which >= 1 && which <= 3 ? NetProfile_Text(kNetProfileMarkWon + which - 1) : nullptr;
}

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
        // its rank icon, a cell of the online platform sheet. A card's
        // points row shows the rank badge with the points in the points
        // font, its last-results row the online result marks.
        PlayerBoardServices card = PlayerBoard_Services();
        card.nameColour = NetPlayer_GetNameColour;
        card.iconPair = NetPlayer_GetIconPair;
        card.drawPlatformIcon = NetMenu_DrawPlatformIcon;
        card.drawDigitNumber = NetMenu_DrawDigitNumber;
        card.onlineText = CardRowText;
        PlayerBoard_SetServices(card);
    };
    return hooks;
}
