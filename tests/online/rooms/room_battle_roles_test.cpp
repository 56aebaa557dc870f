// Who plays and who watches a room battle as its start names them, with
// member slots from the host's order list that may lie outside the member
// table, and the set-up every member of the battle starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/rooms/room_battle_roles.h"
#include "online/rooms/room_setting_build.h"

namespace {

constexpr uint64_t kFirst = 1001, kSecond = 1002, kWatcher = 1003, kStranger = 1009;
constexpr uint16_t kOutside = 0xFFFF;

// Members 1001-1008 are reachable at 10.0.0.(id - 1000); 1009 is not.
NetRoomBattleLookup Lookup() {
    NetRoomBattleLookup lookup;
    lookup.endpoint = [](uint64_t member, PeerEndpoint* out) {
        if (member <= 1000 || member > 1008) return false;
        *out = PeerEndpoint{uint32_t(0x0A000000u | uint32_t(member - 1000)), 47000};
        return true;
    };
    lookup.name = [](uint64_t member) { return "member " + std::to_string(member); };
    return lookup;
}

// A battle of the members in slots 0 and 1, seen from queue position
// `position`, with the watchers behind them.
NetRoomLinkStart Start(int32_t position, std::vector<uint64_t> watchers = {}) {
    NetRoomLinkStart start;
    start.battleId = 77;
    start.position = position;
    start.playerSlots[0] = 0;
    start.playerSlots[1] = 1;
    start.playerIds[0] = kFirst;
    start.playerIds[1] = kSecond;
    for (int32_t side = 0; side < 2; ++side) start.entries[side].Set(3 + side, side, 2 + side, -1, 0, 0, 0);
    for (uint64_t id : watchers) start.watcherIds[start.watcherCount++] = id;
    if (position == 0 || position == 1) {
        start.role = position;
        start.opponentSlot = 1 - position;
        start.opponentId = start.playerIds[1 - position];
    }
    return start;
}

struct RoleCase {
    const char* what;
    NetRoomLinkStart start;
    bool ok;
    int32_t side;
    uint64_t peer;
    std::vector<uint64_t> watchers;
    int32_t chara[2];
};

TEST(RoomBattleRoles, EachMemberPlaysOrWatchesAsTheStartNamesItAndSlotsOutsideTheTableAreEmptyPlaces) {
    std::vector<RoleCase> cases;
    cases.push_back({"the first player takes the reachable watchers", Start(0, {kWatcher, 0, kStranger, kSecond}),
                     true, 0, kSecond, {kWatcher}, {3, 4}});
    cases.push_back({"the second player plays the first, without watchers", Start(1, {kWatcher}), true, 1, kFirst,
                     {}, {3, 4}});
    cases.push_back({"a waiting member watches the first player", Start(2, {kWatcher}), true, -1, kFirst, {}, {3, 4}});
    NetRoomLinkStart outsideOpponent = Start(0);
    outsideOpponent.opponentSlot = kOutside;
    cases.push_back({"an opponent outside the table is nobody", outsideOpponent, false, 0, 0, {}, {}});
    NetRoomLinkStart outsideFirst = Start(2);
    outsideFirst.playerSlots[0] = kOutside;
    cases.push_back({"a first player outside the table is nobody to watch", outsideFirst, false, 0, 0, {}, {}});
    NetRoomLinkStart otherOpponent = Start(1);
    otherOpponent.opponentId = kWatcher;
    cases.push_back({"an opponent who is not the other player", otherOpponent, false, 0, 0, {}, {}});
    NetRoomLinkStart unreachable = Start(0);
    unreachable.playerIds[1] = unreachable.opponentId = kStranger;
    cases.push_back({"an opponent the room cannot reach", unreachable, false, 0, 0, {}, {}});
    NetRoomLinkStart tooMany = Start(0, {kWatcher});
    tooMany.watcherCount = 5000;
    cases.push_back({"a watcher count past the table reads only the table", tooMany, true, 0, kSecond, {kWatcher},
                     {3, 4}});
    NetRoomLinkStart negative = Start(0, {kWatcher});
    negative.watcherCount = -4;
    cases.push_back({"a negative watcher count has none", negative, true, 0, kSecond, {}, {3, 4}});
    NetRoomLinkStart secondOutside = Start(2);
    secondOutside.playerSlots[1] = kNetRoomMembers;
    cases.push_back({"a second player outside the table has no fighter", secondOutside, true, -1, kFirst, {}, {3, -1}});

    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineRoomBattle battle;
        std::string why;
        ASSERT_EQ(NetRoomBattle_FromLinkStart(c.start, Lookup(), &battle, &why), c.ok) << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(battle.battleId, 77u);
        EXPECT_EQ(battle.side, c.side);
        EXPECT_EQ(battle.peer.id, c.peer);
        EXPECT_EQ(battle.peer.endpoint.port, 47000);
        std::vector<uint64_t> watchers;
        for (const PeerEntry& watcher : battle.watchers) watchers.push_back(watcher.id);
        EXPECT_EQ(watchers, c.watchers);
        EXPECT_EQ(battle.chara[0], c.chara[0]);
        EXPECT_EQ(battle.chara[1], c.chara[1]);
        EXPECT_EQ(battle.names[0], "member 1001");
    }
}

// Every member computes the same set-up from the same start, whichever
// position it has; the stage is one of the two entries', the seed the
// battle's id, and a place outside the table keeps the default fighter.
TEST(RoomBattleRoles, EveryMemberStartsTheSameSetUpFromTheRoomsEntries) {
    const NetRoomBattleRule one{1, 0};
    const OnlineMatchSetup first = NetRoomBattle_Setup(Start(0), one);
    EXPECT_EQ(OnlineMatchSetup_Text(first), OnlineMatchSetup_Text(NetRoomBattle_Setup(Start(1), one)));
    EXPECT_EQ(OnlineMatchSetup_Text(first), OnlineMatchSetup_Text(NetRoomBattle_Setup(Start(2, {kWatcher}), one)));
    EXPECT_EQ(first.chara[0], 3);
    EXPECT_EQ(first.chara[1], 4);
    EXPECT_EQ(first.color[1], 1);
    EXPECT_TRUE(first.stage == 2 || first.stage == 3) << first.stage;
    EXPECT_EQ(first.seed, 77);
    EXPECT_EQ(first.rounds, 1);
    EXPECT_EQ(NetRoomBattle_Setup(Start(0), NetRoomBattleRule{3, 0}).rounds, 3);
    EXPECT_EQ(NetRoomBattle_Setup(Start(0), NetRoomBattleRule{9, 0}).rounds, 3) << "the most a battle plays";

    NetRoomLinkStart outside = Start(2);
    outside.playerSlots[1] = kOutside;
    outside.entries[1].Set(60, 60, 200, -1, 0, 0, 0);
    EXPECT_EQ(NetRoomBattle_Setup(outside, one).chara[1], OnlineMatchSetup().chara[1]);
    NetRoomLinkStart wild = Start(0);
    wild.entries[0].Set(5000, -7, 9999, -1, 0, 0, 0);
    wild.entries[1] = wild.entries[0];
    const OnlineMatchSetup kept = NetRoomBattle_Setup(wild, one);
    EXPECT_EQ(kept.chara[0], OnlineMatchSetup().chara[0]) << "a fighter no set-up holds is not taken";
    EXPECT_EQ(kept.color[0], OnlineMatchSetup().color[0]);
    EXPECT_EQ(kept.stage, 0);
}

// The room's rounds and round-time rules as the creation menu writes them
// (its rounds row through the grade code, its round-time row's index) and
// as a received setting may carry them out of range; every member reads
// the same setting, so each computes the same rule.
TEST(RoomBattleRoles, TheRoomsRoundsAndRoundTimeBecomeTheBattlesRule) {
    struct Case {
        int32_t roundsRow;  // the creation menu's rounds row: 1 to 5 rounds
        int32_t timeRow;    // its round-time row: 30 ... 99 seconds, no limit
        NetRoomBattleRule rule;
    };
    const Case cases[] = {
        {0, 0, {1, 0}},   // 1 round, 30 s: the battle's 45 s
        {1, 3, {2, 0}},   // 2 rounds, 45 s
        {2, 4, {3, 1}},   // 3 rounds, 50 s: the battle's 80 s
        {3, 7, {3, 1}},   // 4 rounds play the battle's 3; 80 s
        {4, 8, {3, 2}},   // 5 rounds; 90 s: the battle's 99 s
        {0, 9, {1, 2}},   // 99 s
        {0, 10, {1, 4}},  // no limit
    };
    for (const Case& c : cases) {
        NetRoomSetting setting;
        setting.rule7 = NetRoomBuild_GradeCode(c.roundsRow);
        setting.rule8 = c.timeRow;
        EXPECT_EQ(NetRoomBattle_RuleOf(setting), c.rule) << "rounds row " << c.roundsRow << ", time row " << c.timeRow;
    }
    NetRoomSetting wild;
    wild.rule7 = 77;
    wild.rule8 = -3;
    EXPECT_EQ(NetRoomBattle_RuleOf(wild), (NetRoomBattleRule{1, 0})) << "the rows' first values";
    wild.rule8 = 11;
    EXPECT_EQ(NetRoomBattle_RuleOf(wild).timeKind, 0);
}

}  // namespace
