#include "chara/update_list.h"

#include <gtest/gtest.h>

#include "character_loop_fixture.h"

namespace {

using UpdateListTest = CharacterLoopTest;

std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = g_BtlCharaUpdateList.entries[i].object;
        names.push_back(object ? CharacterLoopTest::Name(*object) : "none");
    }
    return names;
}

TEST_F(UpdateListTest, RebuildListsFieldObjectsThenTagMembersOffTheFieldThenEffects) {
    PLAYER_DATA& partner = Fighter(1, 0);
    partner.playerFlags |= kPlayerFlag_TagPartner;
    Fighter(3, 1);
    PLAYER_DATA& active = Fighter(0, 0);
    PLAYER_DATA& subChara = Fighter(2, 0);  // a fighter-pool slot holding a sub-character
    subChara.objectType = kObjectTypeSubCharaFirst;
    subChara.ownerPlayer = &partner;
    Effect(7, active);
    Effect(4, partner);
    g_BtlEffectPool[5].objectType = 254;  // not in use

    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f0", "f2", "f3", "f1", "e4", "e7"}));
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) EXPECT_EQ(g_BtlCharaUpdateList.entries[i].flags, 0);
}

TEST_F(UpdateListTest, TheTalkDemoFilterListsOnlyPlayerSlotsFourToTen) {
    PLAYER_DATA& low = Fighter(3, 0);
    PLAYER_DATA& demo = Fighter(4, 0);
    Fighter(10, 1);
    Fighter(11, 1);
    Effect(0, low);
    Effect(1, demo);
    PL_EFFECT& subOfDemo = Effect(2, demo, kObjectTypeSubCharaFirst);
    subOfDemo.playerNo = 3;  // a sub-character counts for its player's slot
    PL_EFFECT& lone = Effect(3, low, kObjectTypeSubCharaFirst);
    lone.playerLink = nullptr;
    lone.playerNo = 9;  // without a player it counts for its own

    g_BtlTalkDemoFilter = 1;
    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f4", "f10", "e1", "e2", "e3"}));
}

TEST_F(UpdateListTest, CompactionDropsEmptyAndDeadEntriesKeepingOrder) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& first = Effect(0, fighter);
    PL_EFFECT& gone = Effect(1, fighter);
    PL_EFFECT& last = Effect(2, fighter);
    BtlCharaUpdateList_Rebuild();
    BtlCharaUpdateList_Append(first);  // listed twice, as after a requeue
    g_BtlCharaUpdateList.entries[g_BtlCharaUpdateList.count++] = BtlUpdateEntry{nullptr, 0};
    BtlCharaUpdateList_Append(last);
    gone.inUse = 0;

    BtlCharaUpdateList_Compact();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f0", "e0", "e2", "e0", "e2"}));
    EXPECT_EQ(g_BtlCharaUpdateList.entries[3].flags, kUpdateFirstPending);
}

TEST_F(UpdateListTest, RemovedAndDeadEntriesAreNotLiveAndAFullListRefusesAppends) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& effect = Effect(0, fighter);
    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(1), &effect);
    BtlCharaUpdateList_MarkRemoved(effect);
    EXPECT_EQ(g_BtlCharaUpdateList.entries[1].flags, kUpdateRemoved);
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(1), nullptr);
    fighter.inUse = 0;
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(0), nullptr);
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(-1), nullptr);
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(2), nullptr);

    g_BtlCharaUpdateList.count = kBtlUpdateListCapacity;
    EXPECT_FALSE(BtlCharaUpdateList_Append(effect));
    EXPECT_EQ(g_BtlCharaUpdateList.count, kBtlUpdateListCapacity);
}

}  // namespace
