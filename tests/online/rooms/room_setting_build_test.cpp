// A new player-match room's setting: the rule words from the creation
// menu's rows and the tournament's fixed rules, the owner and slot 0, the
// time stamp, and the ratio flag at its edges; and the built setting read
// back from its wire form as a searching machine reads it.
#include "online/rooms/room_setting_build.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/rooms/session_data.h"

namespace {

NetRoomBuildContext Context() {
    NetRoomBuildContext c;
    c.s1 = 7;
    c.s2 = 3;
    c.s3 = 2;
    c.s4 = 11;
    c.entryValue = 5;
    c.localUser = 0x110000100000042ull;
    c.localMemberId = 4;
    c.localSlot.kind = 6;
    c.localSlot.values[0] = 12;
    c.counterA = 30;
    c.serverTime = 1767225600;  // 2026-01-01 00:00:00 UTC
    return c;
}

NetRoomRuleWords Words(const NetRoomSetting& s) {
    return {s.rule0, s.rule1, s.rule2,  s.rule3,  s.memberLimit, s.rule5,  s.slotWord,
            s.rule7, s.rule8, s.rule9,  s.rule10, s.rule11,      s.rule12, s.rule13,
            s.rule14, s.rule15, s.rule16, s.rule17, s.rule18};
}

TEST(RoomSettingBuild, ATournamentRoomHasItsFixedRulesAndName) {
    const NetRoomSetting s = NetRoomSetting_BuildTournament(Context());
    const NetRoomRuleWords expected = {0, 0, 0, 0, 9, 7, 11, 0, 0, 1, 0, 2, 1, 2, 2, 1, 0, 1, 0};
    EXPECT_EQ(Words(s), expected);
    EXPECT_STREQ(s.name, "Tournament");
    EXPECT_STREQ(s.comment, "");
    EXPECT_EQ(s.option1, 5);
    EXPECT_EQ(s.option2, 3);
    EXPECT_EQ(s.roomKind, 2);
    EXPECT_EQ(s.roomId, 1767225600u) << "the time stamp travels as the room id";
    EXPECT_EQ(s.owner.account_id, 0x110000100000042ull);
    EXPECT_STREQ(s.owner.text, "76561197960265794");
    EXPECT_EQ(s.slotIds[0], 4);
    for (int32_t i = 1; i < kRoomSlots; ++i) EXPECT_EQ(s.slotIds[size_t(i)], -1);
    EXPECT_EQ(s.slots[0].set, 1);
    EXPECT_EQ(s.slots[0].kind, 6);
    EXPECT_EQ(s.slots[1].set, 0);
}

TEST(RoomSettingBuild, TheMenuRowsBecomeRuleWords) {
    // Row r holds 100 + r, so each word shows which row it came from.
    std::vector<int32_t> rows(16);
    for (size_t r = 0; r < rows.size(); ++r) rows[r] = int32_t(100 + r);
    rows[5] = 2;
    rows[10] = 1;
    rows[12] = 2;
    const NetRoomSetting s = NetRoomSetting_BuildFromMenu(rows, "Alpha's room", "come in", Context());
    const NetRoomRuleWords expected = {103, 104, 0,   106, 107, 7, 11, 3, 109, 114,
                                       115, 108, 111, 3,   113, 2, 0,  1, 5};
    EXPECT_EQ(Words(s), expected);
    EXPECT_STREQ(s.name, "Alpha's room");
    EXPECT_STREQ(s.comment, "come in");
    EXPECT_TRUE(s.flag) << "30 matches without a ratio counter B";

    // A searching machine reads the same setting back from the blocks.
    std::vector<uint8_t> block1, block2;
    NetSessionData_Encode(s, &block1, &block2);
    NetRoomSetting read;
    ASSERT_TRUE(NetSessionData_Decode(block1.data(), block1.size(), block2.data(), block2.size(), &read));
    EXPECT_EQ(Words(read), expected);
    EXPECT_STREQ(read.name, "Alpha's room");
    EXPECT_EQ(read.roomId, s.roomId);

    // Rows the list lacks read 0.
    const NetRoomSetting few = NetRoomSetting_BuildFromMenu({0, 0, 0, 4}, "x", "", Context());
    EXPECT_EQ(few.rule0, 4);
    EXPECT_EQ(few.rule1, 0);
    EXPECT_EQ(few.rule13, 1);
}

TEST(RoomSettingBuild, CodeTablesAndTheRatioFlagAtTheirEdges) {
    const int32_t types[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {-1, 2}};
    for (const auto& t : types) EXPECT_EQ(NetRoomBuild_TypeCode(t[0]), t[1]) << t[0];
    const int32_t ranks[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}};
    for (const auto& t : ranks) EXPECT_EQ(NetRoomBuild_RankCode(t[0]), t[1]) << t[0];
    const int32_t grades[][2] = {{0, 0}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};
    for (const auto& t : grades) EXPECT_EQ(NetRoomBuild_GradeCode(t[0]), t[1]) << t[0];

    struct Ratio {
        uint64_t a, b;
        bool flag;
    };
    const Ratio ratios[] = {{0, 0, false},   {0, 500, false}, {20, 99, true},  {19, 99, false},
                            {19, 100, false}, {20, 100, true}, {20, 105, true}, {21, 110, false},
                            {22, 110, true}, {UINT64_MAX, UINT64_MAX, true}};
    for (const Ratio& r : ratios) EXPECT_EQ(NetMatchStats_HighRatioFlag(r.a, r.b), r.flag) << r.a << " " << r.b;
}

}  // namespace
