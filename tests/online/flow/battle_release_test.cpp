// What the online menus' return from a match's battle lets go of, and what
// it keeps for the next battle.
#include <gtest/gtest.h>

#include "battle/records/net_session_state.h"
#include "online/flow/battle_release.h"

namespace {

// The hand-over lets the session's battle words go; the online rule the
// room's battle played by stays for the room's next battle. Without the
// hand-over the words stay for the menus to read.
TEST(BattleRelease, TheReturnLetsTheSessionWordsGoAndKeepsTheOnlineRule) {
    for (const bool handOver : {false, true}) {
        SCOPED_TRACE(handOver ? "with the hand-over" : "without the hand-over");
        g_NetSession = NetSessionState{};
        g_NetSession.onlineBattle = 1;
        g_NetSession.modeKind = kNetModeRoom;
        g_NetSession.roomPlace = 1;
        g_OnlineMatchSetting = {1, 3};
        NetBattle_ReleaseAfterMatch(handOver);
        EXPECT_EQ(g_NetSession.onlineBattle, handOver ? 0 : 1);
        EXPECT_EQ(g_NetSession.modeKind, handOver ? kNetOffline : kNetModeRoom);
        EXPECT_EQ(g_NetSession.roomPlace, handOver ? -1 : 1);
        EXPECT_EQ(g_OnlineMatchSetting.rounds, 1);
        EXPECT_EQ(g_OnlineMatchSetting.timeKind, 3);
    }
    g_NetSession = NetSessionState{};
    g_OnlineMatchSetting = OnlineMatchSetting{};
}

}  // namespace
