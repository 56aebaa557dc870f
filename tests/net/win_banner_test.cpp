// The win tally of a lobby session: when its banner shows, the hold that
// dismisses it and the one notice that brings up the opponent's window.
#include <gtest/gtest.h>

#include "net/net_session_wins.h"
#include "session_nodes.h"

namespace {

constexpr uint64_t kHost = 100, kGuest = 200;

// Two machines in a lobby session's battle.
struct LobbyBattle : SessionNodes {
    // Both sides start as a room match and are switched to a lobby match only once both are in the
    // match. The tally of 2 to 1 already makes the banner due on both machines.
    LobbyBattle() : SessionNodes({kHost, kGuest}) {
        for (auto& [id, node] : nodes) node->manager.match_kind = kNetRoomMatch;
        host().Start(0, kGuest);
        guest().Start(1, kHost);
        Run([&] { return host().state == kNetInMatch && guest().state == kNetInMatch; }, 3000);
        for (NetManager* manager : {&host(), &guest()}) {
            manager->match_kind = kNetLobbyMatch;
            manager->Relay().battle_running = true;
            manager->Relay().online_active = true;
            manager->session_wins = {2, 1};
        }
    }
    NetManager& host() { return (*this)[kHost].manager; }
    NetManager& guest() { return (*this)[kGuest].manager; }
};

TEST(WinBanner, ShowsOnceASideHasWonTwiceInALobbyBattle) {
    struct Case {
        const char* what;
        int32_t wins0, wins1, match_kind;
        bool running, dismissed, due;
    };
    // Two wins on either side, a lobby match, a running battle and no dismissal are all needed.
    // The last three rows have wins enough and each break one of the other conditions.
    const Case cases[] = {
        {"one win each", 1, 1, kNetLobbyMatch, true, false, false},
        {"side 0 two", 2, 0, kNetLobbyMatch, true, false, true},
        {"side 1 two", 0, 2, kNetLobbyMatch, true, false, true},
        {"a room match", 5, 5, kNetRoomMatch, true, false, false},
        {"no battle running", 2, 0, kNetLobbyMatch, false, false, false},
        {"dismissed", 2, 0, kNetLobbyMatch, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatagramBus bus;
        SessionNode node(bus.Add(kHost));
        NetManager& m = node.manager;
        m.session_wins = {c.wins0, c.wins1};
        m.match_kind = c.match_kind;
        m.Relay().battle_running = c.running;
        m.banner_dismissed = c.dismissed;
        EXPECT_EQ(NetWinBanner_Due(m), c.due);
    }
    // The banner's text: centred, but never closer than 40 to the left edge.
    EXPECT_EQ(NetWinBanner_TextX(400), 440);
    // The results fit half of what 1280 leaves over: 400 gives 440 and 1200 gives exactly 40. 1500
    // would give -110 and is held at 40.
    EXPECT_EQ(NetWinBanner_TextX(1200), 40);
    EXPECT_EQ(NetWinBanner_TextX(1500), 40);
    // Height moves the text up by half its growth: 8 more in height, from 22 to 30, takes y from
    // 685 to 681.
    EXPECT_EQ(NetWinBanner_TextY(22), 685);
    EXPECT_EQ(NetWinBanner_TextY(30), 681);
}

TEST(WinBanner, FortyFiveHeldFramesDismissItAndTellTheOpponentOnce) {
    LobbyBattle battle;
    NetManager& guest = battle.guest();
    NetManager& host = battle.host();
    EXPECT_TRUE(NetMatchWindow_IsDue(host));
    // 44 frames are one short of the 45 that dismiss the banner, and the release then throws them
    // away.
    for (int frame = 0; frame < 44; ++frame) NetWinBanner_Hold(guest, true);
    NetWinBanner_Hold(guest, false);
    EXPECT_EQ(guest.banner_hold, 0) << "a release starts the count again";
    EXPECT_FALSE(guest.banner_dismissed);
    // The condition is never true, so this runs its full 20 rounds, in which a notice sent too
    // early would reach the host.
    battle.Run([] { return false; }, 20);
    EXPECT_FALSE(host.match_window_enabled);

    for (int frame = 0; frame < 45; ++frame) NetWinBanner_Hold(guest, true);
    EXPECT_TRUE(guest.banner_dismissed);
    EXPECT_FALSE(NetWinBanner_Due(guest));
    // Another 100 held frames would be enough for two more full counts of 45, yet no second notice
    // may go out.
    for (int frame = 0; frame < 100; ++frame) NetWinBanner_Hold(guest, true);
    battle.Run([] { return false; }, 30);
    EXPECT_TRUE(host.match_window_enabled);
    // Dismissing the banner opens the window on the opponent's machine, not on the one where the
    // button was held.
    EXPECT_FALSE(guest.match_window_enabled);
    EXPECT_EQ(battle[kHost].sounds, std::vector<int32_t>{kNetMatchWindowSound}) << "one notice, one sound";
    EXPECT_TRUE(NetWinBanner_Due(host)) << "the host's own banner stays";

    // A new session clears the dismissal and the window, not the tally.
    guest.Reset();
    EXPECT_FALSE(guest.banner_dismissed);
    EXPECT_EQ(guest.session_wins, (std::array<int32_t, 2>{2, 1}));
    // The tally has a clearing call of its own, because Reset leaves it standing.
    guest.ClearSessionWins();
    EXPECT_EQ(guest.session_wins, (std::array<int32_t, 2>{0, 0}));
}

TEST(WinBanner, SessionWinsCountBySide) {
    std::array<int32_t, 2> wins{};
    EXPECT_EQ(NetSessionWins_Add(wins, 0), 1);
    EXPECT_EQ(NetSessionWins_Add(wins, 1), 1);
    // A side of 5 counts for side 1, taking it from 1 to 2. The -1 below adds nothing: it gets 1
    // back, and the tally stays at 1 and 2.
    EXPECT_EQ(NetSessionWins_Add(wins, 5), 2);
    EXPECT_EQ(NetSessionWins_Add(wins, -1), 1);
    EXPECT_EQ(wins, (std::array<int32_t, 2>{1, 2}));
}

}  // namespace
