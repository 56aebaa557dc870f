/*
 * Checks the containers that go with a fighter: buffers that refuse duplicates, the list of
 * objects it created, and the move names gathered for an object. Leaving the object list empties
 * an entry without closing the gap, so iteration has to skip it and a later add can fill it again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle_object_fixture.h"
#include "chara/moves/move_names.h"
#include "chara/objects/object_list.h"
#include "chara/objects/skill_buffers.h"

namespace {

using PlayerBufferTest = BattleObjectTest;

TEST_F(PlayerBufferTest, SkillBuffersHoldEachItemOnce) {
    CBtlPcSkillBuffer_Str names;
    EXPECT_EQ(names.Add(""), 0);
    EXPECT_EQ(names.Add("Fireball"), 1);
    EXPECT_EQ(names.Add("Fireball"), 0);
    EXPECT_EQ(names.Add("Fireball2"), 1);
    EXPECT_EQ(names.Count(), 2u);
    EXPECT_EQ(names.Contains("Fire"), 0);
    EXPECT_EQ(names.Contains(""), 0);

    CBtlPcSkillBuffer_PatSet sets;
    // Looks for the same first number with a different second one: {4, 1} does not count against
    // itself, {4, 2} does.
    EXPECT_EQ(sets.HasSetWithOtherValue({4, 1}), 0);
    EXPECT_EQ(sets.Add({4, 1}), 1);
    EXPECT_EQ(sets.Add({4, 1}), 0);
    EXPECT_EQ(sets.HasSetWithOtherValue({4, 1}), 0);
    EXPECT_EQ(sets.HasSetWithOtherValue({4, 2}), 1);
    EXPECT_EQ(sets.HasSet(4), 1);
    EXPECT_EQ(sets.HasSet(5), 0);
    EXPECT_EQ(sets.Contains({4, 2}), 0);
}

TEST_F(PlayerBufferTest, ObjectListsSkipEmptyEntriesAndOtherTeams) {
    PLAYER_DATA& creator = TestFighter(0, 0);
    PL_EFFECT* effects[4];
    for (int32_t i = 0; i < 4; ++i) {
        effects[i] = &TestEffect(i, creator);
        // Teams alternate 0, 1, 0, 1. Once effect 1 has left, team 1 has effect 3 alone, and team
        // -1 visits both teams.
        effects[i]->teamId = i % 2;
        ObjectList_Add(creator, *effects[i]);
    }
    EXPECT_EQ(ObjectList_Leave(*effects[1]), 1);
    EXPECT_EQ(ObjectList_Leave(*effects[1]), 0);
    EXPECT_EQ(effects[1]->parentLink, nullptr);

    struct Case {
        int32_t team;
        std::vector<CHARA_DATA*> visited;
    };
    const Case cases[] = {
        {-1, {effects[0], effects[2], effects[3]}},
        {0, {effects[0], effects[2]}},
        {1, {effects[3]}},
    };
    for (const Case& c : cases) {
        BtlObjIter iterator = BtlObjIter_Begin(creator);
        std::vector<CHARA_DATA*> visited;
        while (CHARA_DATA* object = BtlObjIter_Next(iterator, c.team)) visited.push_back(object);
        EXPECT_EQ(visited, c.visited) << c.team;
        // A finished iterator keeps answering null.
        EXPECT_EQ(BtlObjIter_Next(iterator, c.team), nullptr);
    }
    // A new object takes the emptied entry.
    ObjectList_Add(creator, *effects[1]);
    EXPECT_EQ(creator.myObjects[1], effects[1]);
    // Still 4, because the object went back into entry 1 and was not appended.
    EXPECT_EQ(creator.myObjectCount, 4);
}

TEST_F(PlayerBufferTest, MoveNamesListTheCurrentMoveThenThePicksOfTheFrame) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(0, fighter);
    effect.move.mvName = "Mv_Shot";
    std::strcpy(fighter.movePicks[0], "Mv_Fireball");
    std::strcpy(fighter.movePicks[1], "Mv_Burst");
    fighter.movePickCount = 2;
    std::vector<std::string> names;
    Player_GetMoveNames(effect, names);
    // The effect supplies its own current move, while the picks come from the fighter that created
    // it.
    EXPECT_EQ(names, (std::vector<std::string>{"Mv_Shot", "Mv_Fireball", "Mv_Burst"}));

    const std::vector<std::string> list = {"", "Mv_Burst", "Mv_Burst"};
    // The first of two equal names is returned; an empty name is not found even though the list
    // holds one.
    EXPECT_EQ(NameList_Find(&list, "Mv_Burst"), 1);
    EXPECT_EQ(NameList_Find(&list, ""), -1);
    EXPECT_EQ(NameList_Find(&list, "Mv_None"), -1);
    EXPECT_EQ(NameList_Find(nullptr, "Mv_Burst"), -1);
}

}  // namespace
