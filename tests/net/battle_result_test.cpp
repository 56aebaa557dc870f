// An online battle's end folded into the online records.
#include <gtest/gtest.h>

#include <vector>

#include "files/frame_pacer.h"
#include "net/net_battle_result.h"
#include "net/net_manager.h"
#include "net/net_rank.h"

namespace {

// The fixture's tests hand finished battles to NetBattleResult_ApplyTo and then read the globals
// it changes: a record for each side, the local player's record, the rank changes and the match
// report, next to the session wins passed in. A test starts from emptied records and states only
// what differs: the context, the winner (0, 1, or -1 for nobody) and the two characters. Callbacks
// installed as services let a test supply new points or listen for the local player's match. The
// last test needs no records and only grades frame rate figures.
constexpr int32_t kChar0 = 3, kChar1 = 5;

struct ResultRecords : ::testing::Test {
    // These globals outlive a test, so they are emptied here. Default services also drop a
    // callback left by an earlier test or loop pass.
    void SetUp() override {
        g_NetOnlineLocal.Reset();
        for (NetOnlineData& side : g_NetOnlineSide) side.Reset();
        g_NetMatchReport = NetMatchReport();
        NetReferencePoints_Reset();
        NetResult_SetServices(NetResultServices());
        FramePacer_Reset();
        g_NetQualitySamples = NetQualitySamples();
    }
    void TearDown() override { SetUp(); }
    // A lobby rank match seen from localSide: 0 or 1 is the side the local player holds, -1 a
    // spectator. Tests for casual or room matches change the kinds on the returned copy.
    static NetResultContext Rank(int32_t localSide) {
        NetResultContext context;
        context.matchKind = kNetLobbyMatch;
        context.lobbyKind = kNetLobbyRank;
        context.localSide = localSide;
        return context;
    }
    static uint32_t Matches(const NetOnlineData& r, int32_t own, int32_t against) {
        return r.stats.chara[own].matches[against];
    }
    // ApplyTo raises these in place. SetUp does not clear them; they start at zero because
    // GoogleTest builds a new fixture object for each test.
    std::array<int32_t, 2> wins{};
};

TEST_F(ResultRecords, ACasualMatchCountsOnlyCasualMatches) {
    NetResultContext context = Rank(0);
    context.lobbyKind = kNetLobbyCasual;
    NetBattleResult_ApplyTo(context, wins, 1, kChar0, kChar1);
    EXPECT_EQ(g_NetOnlineSide[0].stats.casual[kChar0], 1u);
    EXPECT_EQ(g_NetOnlineSide[1].stats.casual[kChar1], 1u);
    EXPECT_EQ(g_NetOnlineLocal.stats.casual[kNetSlotAll], 1u);
    EXPECT_EQ(g_NetOnlineLocal.stats.casual[kChar1], 0u) << "the remote side's count is not the local player's";
    EXPECT_EQ(Matches(g_NetOnlineSide[1], kChar1, kNetSlotAll), 0u);
    EXPECT_EQ(g_NetOnlineSide[1].histories[kChar1].count, 0u);
    EXPECT_EQ(wins, (std::array<int32_t, 2>{0, 0}));
    EXPECT_FALSE(g_NetMatchReport.ready);
}

TEST_F(ResultRecords, ARankMatchCountsBothSidesTheSessionWinAndTheReport) {
    // The planted streak gives the loss something to clear; from zero, the streak check below
    // would pass even if nothing were reset.
    g_NetOnlineSide[0].stats.chara[kChar0].streak[kChar1] = 4;
    NetBattleResult_ApplyTo(Rank(1), wins, 1, kChar0, kChar1);
    const NetOnlineData& side0 = g_NetOnlineSide[0];
    const NetOnlineData& side1 = g_NetOnlineSide[1];
    EXPECT_EQ(side1.stats.chara[kChar1].wins[kChar0], 1u);
    EXPECT_EQ(g_NetOnlineLocal.stats.chara[kChar1].wins[kChar0], 1u);
    EXPECT_EQ(Matches(side0, kChar0, kChar1), 1u);
    EXPECT_EQ(side0.stats.chara[kChar0].wins[kChar1], 0u);
    EXPECT_EQ(side0.stats.chara[kChar0].streak[kChar1], 0u) << "a loss ends the streak";
    EXPECT_EQ(Matches(g_NetOnlineLocal, kChar0, kChar1), 0u) << "side 0 is not the local player";
    EXPECT_EQ(side1.histories[kChar1].wins, 1u);
    EXPECT_EQ(side0.histories[kNetSlotAll].count, 1u);
    EXPECT_EQ(g_NetRankChange[1].direction, 1) << "a full gauge raises the winner's step";
    EXPECT_EQ(side1.stats.rankStep, g_NetOnlineLocal.stats.rankStep);
    // Side 0 starts from zero points, so its new total is the delta alone. Asking NetRank_Delta
    // for it keeps the test free of the actual figure.
    EXPECT_EQ(g_NetRankChange[0].newPoints, NetRank_Delta(0, false, 0));
    EXPECT_EQ(wins, (std::array<int32_t, 2>{0, 1}));
    EXPECT_NE(side0.stats.stampYear, 0);

    const NetMatchReport& report = g_NetMatchReport;
    ASSERT_TRUE(report.ready);
    EXPECT_EQ(report.localCharacter, kChar1);
    EXPECT_EQ(report.winner, 1);
    // The records were empty before, so totals of 1 show that the report includes the match just
    // played.
    EXPECT_EQ(report.totalMatches, 1u);
    EXPECT_EQ(report.totalWins, 1u);
    EXPECT_EQ(report.sideCharacter, (std::array<int32_t, 2>{kChar0, kChar1}));
}

TEST_F(ResultRecords, NoWinnerCountsALossForBothAndNothingElse) {
    // A winner of -1 equals neither side, so both sides go through the counting of a loss: matches
    // and histories rise, wins do not.
    NetBattleResult_ApplyTo(Rank(0), wins, -1, kChar0, kChar1);
    EXPECT_EQ(Matches(g_NetOnlineSide[0], kChar0, kChar1), 1u);
    EXPECT_EQ(Matches(g_NetOnlineSide[1], kChar1, kChar0), 1u);
    EXPECT_EQ(g_NetOnlineSide[0].stats.chara[kChar0].wins[kNetSlotAll], 0u);
    EXPECT_EQ(g_NetOnlineSide[1].histories[kChar1].count, 1u);
    EXPECT_EQ(g_NetOnlineSide[0].stats.rankPoints, 0);
    EXPECT_EQ(g_NetOnlineSide[0].stats.rankStep, 0);
    EXPECT_EQ(wins, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(ResultRecords, SuspiciousPointChangesAreKeptOutOfTheLocalRecord) {
    struct Case {
        int32_t gain;
        bool suspicious;
    };
    // The limits are lopsided, a drop of 10000 or a rise of 50000, and each is tried at the limit
    // and one point inside it.
    const Case cases[] = {{-10000, true}, {-9999, false}, {49999, false}, {50000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        SetUp();
        // Suspicion is measured from the reference points. Reference and records all start at
        // 1000000, so the change seen is exactly the case's gain.
        NetReferencePoints_Set(kChar0, 1000000);
        EXPECT_EQ(NetPoints_IsSuspicious(kChar0, 1000000 + c.gain), c.suspicious);
        EXPECT_TRUE(NetPoints_HasChanged(kChar0, 1000000 + c.gain));
        for (NetOnlineData* r : {&g_NetOnlineLocal, &g_NetOnlineSide[0], &g_NetOnlineSide[1]}) {
            NetOnlineData_SetPoints(*r, kChar0, 1000000);
            NetOnlineData_SetPoints(*r, kChar1, 1000000);
        }
        // A static can be used in the lambda without a capture. It is assigned on its own line
        // because an initialiser on a static would run for the first case only.
        static int32_t gain;
        gain = c.gain;
        NetResultServices services;
        services.exchangePoints = [](NetPointsExchange& e) {
            e.output = {e.points[0] + gain, e.points[1] - gain};
        };
        NetResult_SetServices(services);
        NetBattleResult_ApplyTo(Rank(0), wins, 0, kChar0, kChar1);
        // At 50000 the local player's side stays at 1000000 in its side record, the local record
        // and the report, while side 1 still drops to 950000. At 49999 both outputs are taken:
        // 1049999 and 950001.
        const int32_t kept = c.suspicious ? 1000000 : 1000000 + c.gain;
        EXPECT_EQ(g_NetOnlineLocal.stats.chara[kChar0].points, kept);
        EXPECT_EQ(g_NetOnlineSide[0].stats.chara[kChar0].points, kept);
        EXPECT_EQ(g_NetOnlineSide[1].stats.chara[kChar1].points, 1000000 - c.gain) << "the other side takes its output";
        EXPECT_EQ(g_NetMatchReport.localPoints, kept);
    }
    EXPECT_FALSE(NetPoints_IsSuspicious(kNetSlots, 0)) << "a slot past 28";
    // The loop leaves a reference of 1000000 for this character, against which -5000000 would be
    // far beyond the limit; it has to go before the next check.
    NetReferencePoints_Reset();
    EXPECT_FALSE(NetPoints_IsSuspicious(kChar0, -5000000)) << "no reference";
}

TEST_F(ResultRecords, ASpectatorChangesNoLocalRecordButIsGraded) {
    // Starting at 3 makes both outcomes visible: the empty history must leave it, and the average
    // of 57 must then replace it with 2.
    g_NetOnlineLocal.stats.grade = 3;
    for (int second = 0; second < 5; ++second) FramePacer_PushHistory();  // nothing measured yet: empty cells
    NetBattleResult_ApplyTo(Rank(-1), wins, 0, kChar0, kChar1);
    EXPECT_EQ(Matches(g_NetOnlineSide[0], kChar0, kChar1), 1u);
    EXPECT_EQ(Matches(g_NetOnlineLocal, kChar0, kChar1), 0u);
    EXPECT_FALSE(g_NetMatchReport.ready);
    EXPECT_EQ(g_NetOnlineLocal.stats.grade, 3) << "an empty history keeps the grade";
    // This call does more than return a grade: it also stores it in the local record, as the next
    // line checks.
    EXPECT_EQ(NetQuality_GradeFromAverage(57), 2);
    EXPECT_EQ(g_NetOnlineLocal.stats.grade, 2);
}

TEST_F(ResultRecords, AForeignCharacterCountsNothingForItsSide) {
    NetBattleResult_ApplyTo(Rank(0), wins, 1, kChar0, 40);
    EXPECT_EQ(Matches(g_NetOnlineSide[0], kChar0, kNetSlotAll), 0u) << "no opponent column to count against";
    EXPECT_EQ(g_NetOnlineSide[1].stats.rankStep, 0);
    EXPECT_EQ(g_NetOnlineSide[1].histories[kNetSlotAll].count, 0u);
    EXPECT_EQ(g_NetOnlineSide[0].histories[kChar0].count, 1u) << "the valid side keeps its own history";
    EXPECT_EQ(g_NetMatchReport.sidePoints[1], 0) << "a refused character reads no points";
    // The mirrored case, with a negative character on side 0. The local player now holds side 1,
    // whose own history still counts although the opponent is refused.
    NetBattleResult_ApplyTo(Rank(1), wins, 0, -3, kChar1);
    EXPECT_EQ(g_NetOnlineLocal.histories[kChar1].count, 1u);
    EXPECT_FALSE(NetResult_ValidCharacter(27)) << "the sum slot is no character";
    // The random slot is accepted as a character while the sum slot is not, so validity is more
    // than lying inside the table.
    EXPECT_TRUE(NetResult_ValidCharacter(kNetSlotRandom));
}

TEST_F(ResultRecords, RoomMatchesCountRoomStatistics) {
    NetResultContext context = Rank(0);
    // The lobby kind stays at rank, which shows that a room match ignores it: the side gains no
    // rank step until the room's own rule asks for it.
    context.matchKind = kNetRoomMatch;
    NetBattleResult_ApplyTo(context, wins, 0, kChar0, kChar1);
    EXPECT_EQ(g_NetOnlineLocal.stats.room[kChar0].wins, 1u);
    EXPECT_EQ(g_NetOnlineSide[1].stats.room[kChar1].matches, 1u);
    EXPECT_EQ(g_NetOnlineSide[0].stats.rankStep, 0) << "no rank rules in this room";
    // The second match runs on the same records with rank rules on. The step now moves, yet the
    // session wins stay at zero for a room match.
    context.roomRule = kNetRoomRankRules;
    NetBattleResult_ApplyTo(context, wins, 0, kChar0, kChar1);
    EXPECT_EQ(g_NetRankChange[0].direction, 1);
    EXPECT_EQ(g_NetOnlineLocal.stats.rankStep, g_NetOnlineSide[0].stats.rankStep);
    EXPECT_EQ(wins, (std::array<int32_t, 2>{0, 0}));
}

// The local player's own match reaches its profile once, whatever the kind;
// a watcher's does not.
TEST_F(ResultRecords, ThePlayersOwnMatchIsToldOnceAndAWatchedOneIsNot) {
    struct Told {
        int32_t character, opponent;
        bool won;
    };
    // Static so that the callback reaches it without a capture. It therefore keeps its entries
    // between cases and is cleared before each one.
    static std::vector<Told> told;
    NetResultServices services;
    services.localMatchPlayed = [](int32_t character, int32_t opponent, bool won) {
        told.push_back({character, opponent, won});
    };
    NetResult_SetServices(services);
    struct Case {
        const char* what;
        int32_t matchKind, lobbyKind, localSide, winner;
        bool toldWon;
    };
    const Case cases[] = {
        {"casual, lost", kNetLobbyMatch, kNetLobbyCasual, 0, 1, false},
        {"rank, won as side 2", kNetLobbyMatch, kNetLobbyRank, 1, 1, true},
        {"room, no winner", kNetRoomMatch, kNetLobbyCasual, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        NetResultContext context = Rank(c.localSide);
        context.matchKind = c.matchKind;
        context.lobbyKind = c.lobbyKind;
        NetBattleResult_ApplyTo(context, wins, c.winner, kChar0, kChar1);
        ASSERT_EQ(told.size(), 1u);
        // The callback speaks from the local player's view: for local side 1 the pair arrives
        // swapped, character 5 against opponent 3.
        EXPECT_EQ(told[0].character, c.localSide == 0 ? kChar0 : kChar1);
        EXPECT_EQ(told[0].opponent, c.localSide == 0 ? kChar1 : kChar0);
        EXPECT_EQ(told[0].won, c.toldWon);
    }
    told.clear();
    NetBattleResult_ApplyTo(Rank(-1), wins, 0, kChar0, kChar1);
    EXPECT_TRUE(told.empty()) << "a watcher played no match";
}

TEST(FrameRateGrade, AveragesAndMinimaGrade) {
    struct Case {
        int32_t average, minimum, grade;
    };
    // From an average of 58 up, the minimum settles the grade: at 60, a minimum of 60 gives 5, 58
    // gives 4, and at 61 a minimum of 57 gives 3. Below that a poor minimum no longer lowers it,
    // so 55 with 40 still gets 2. An average of exactly 0 gives -1, unlike a negative one, which
    // gives 0.
    const Case cases[] = {
        {60, 60, 5}, {60, 59, 4}, {60, 58, 4}, {61, 57, 3}, {59, 58, 4}, {58, 57, 3},
        {57, 57, 2}, {55, 40, 2}, {54, 54, 1}, {0, 0, -1},  {-3, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NetQuality_Grade(c.average, c.minimum), c.grade) << c.average << "/" << c.minimum;
}

}  // namespace
