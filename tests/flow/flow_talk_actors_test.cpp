// Battle objects 4-10 as talk actors in a headless battle of the sample
// fighters: a character of the character table loaded into slot 4 stands
// at the place and facing the talk gives, takes an action, starts a move by
// name and answers the picture wait; its release takes it out of the battle
// again; the talk's hiding of the battle's characters keeps its actors on
// screen and ends with the talk; a character the game does not know loads
// nothing.
#include <gtest/gtest.h>

#include <vector>

#include "battle/camera/object_drawing.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/talk_actor_slots.h"
#include "charaselect/select_records.h"
#include "flow/flow_talk_actors.h"
#include "sprite/chara_data_set.h"
#include "support/battle_harness.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace {

constexpr int32_t kActorSlot = 4;
constexpr int32_t kOmbrel = 1;
constexpr int32_t kWinPattern = 25;

class TalkActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(battle.Ready()) << battle.Error();
        ASSERT_TRUE(battle.StepIntoFight(2));
        Flow_FillTalkActorServices(actors);
    }
    void TearDown() override {
        actors.releaseActor(kActorSlot);
        g_BtlCharaHideFlag = 0;
        g_BtlObjectColourTable[kActorSlot] = 0;
    }

    // The talk's actor load: the loader's part, then the game thread's.
    bool LoadActor(int32_t chara, int32_t x, int32_t y, int32_t facing) {
        actors.releaseActor(kActorSlot);
        const bool loaded = actors.loadActor(kActorSlot, chara);
        actors.finishActor(kActorSlot);
        actors.placeActor(kActorSlot, x, y, facing);
        return loaded;
    }

    static PLAYER_DATA& Actor() { return BattleHarness::Fighter(kActorSlot); }

    BattleHarness battle{BattleHarnessOptions{}};
    TalkServices actors;
};

TEST_F(TalkActorTest, ALoadedActorStandsWhereTheTalkPutsItAndActs) {
    actors.setActorColour(kActorSlot, 1);
    ASSERT_TRUE(LoadActor(kOmbrel, 200, 0, 1));
    PLAYER_DATA& actor = Actor();
    ASSERT_TRUE(actor.inUse);
    EXPECT_EQ(actor.charaNo, kOmbrel);
    EXPECT_EQ(actor.colorNo, 1);
    EXPECT_EQ(actor.dataSet, CharaDataSetTable_Get(kActorSlot));
    EXPECT_EQ(actor.posX, 200 * 128);
    EXPECT_EQ(actor.muki, 1);
    ASSERT_NE(actor.moveList, nullptr);
    for (int32_t frame = 0; frame < 30; ++frame) battle.Step();
    EXPECT_TRUE(actor.inUse) << "the actor lives through the battle's frames";
    EXPECT_EQ(actor.posX, 200 * 128) << "nobody moves or pushes it";
    EXPECT_EQ(actor.move.mvName, "Mv_Neutral") << "without a talk neutral it stands in its battle neutral";

    // A negative facing turns it round; a move keeps the action.
    actors.placeActor(kActorSlot, -100, 0, -1);
    EXPECT_EQ(actor.posX, -100 * 128);
    EXPECT_EQ(actor.muki, 0);

    actors.actorAction(kActorSlot, kWinPattern);
    EXPECT_EQ(actor.anim.action, kWinPattern);
    EXPECT_EQ(actor.anim.frame, 0);
    EXPECT_TRUE(actors.actorAtPattern(kActorSlot, kWinPattern));
    EXPECT_FALSE(actors.actorAtPattern(kActorSlot, kWinPattern + 1));
    EXPECT_TRUE(actors.actorAtPattern(kActorSlot + 1, 3)) << "an empty slot holds no wait";

    actors.actorCall(kActorSlot, "Mv_Crouch");
    EXPECT_EQ(actor.nextMove.mvName, "Mv_Crouch") << "a move's name asks for that move";
    actors.actorCall(kActorSlot, "NoSuchMove");
    EXPECT_EQ(actor.nextMove.mvName, "Mv_Crouch");
}

// A released slot is out of the battle's snapshot again: not in use, no
// object number, nothing of its character left.
TEST_F(TalkActorTest, ReleasingTheActorTakesItOutOfTheBattle) {
    const int32_t numbers = g_BtlObjNumManager.ActiveCount();
    ASSERT_TRUE(LoadActor(kOmbrel, 0, 0, 0));
    EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), numbers + 1);
    for (int32_t frame = 0; frame < 10; ++frame) battle.Step();
    actors.releaseActor(kActorSlot);
    const PLAYER_DATA& actor = Actor();
    EXPECT_FALSE(actor.inUse);
    EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), numbers);
    EXPECT_EQ(g_BtlObjNumManager.FindByObject(&actor), nullptr);
    EXPECT_EQ(actor.moveList, nullptr);
    EXPECT_EQ(actor.commandData, nullptr);
    EXPECT_EQ(CharaDataSetTable_Get(kActorSlot)->cacheStamp, -1);
    EXPECT_EQ(g_TalkNpcSlotTable[kActorSlot], 0);
}

TEST_F(TalkActorTest, HiddenBattleCharactersLeaveTheActorsOnScreen) {
    ASSERT_TRUE(LoadActor(kOmbrel, 0, 0, 0));
    const PLAYER_DATA& fighter = BattleHarness::Fighter(0);
    ASSERT_TRUE(BtlChara_IsDrawn(fighter));
    actors.showCharacters(false);
    EXPECT_FALSE(BtlChara_IsDrawn(fighter));
    EXPECT_FALSE(BtlChara_IsDrawn(BattleHarness::Fighter(1)));
    EXPECT_TRUE(BtlChara_IsDrawn(Actor()));
    actors.showCharacters(true);
    EXPECT_TRUE(BtlChara_IsDrawn(fighter));
}

// A talk that ends with the characters hidden gives them back, and its
// actors go with it.
TEST_F(TalkActorTest, TheTalksReleaseShowsTheCharactersAgainAndFreesItsActors) {
    Talk_SetServices(actors);
    Talk_Start(0);
    ASSERT_TRUE(LoadActor(kOmbrel, 0, 0, 0));
    actors.showCharacters(false);
    Talk_Release();
    TalkServices_Reset();
    EXPECT_EQ(g_BtlCharaHideFlag, 0);
    EXPECT_FALSE(Actor().inUse);
}

TEST_F(TalkActorTest, ACharacterTheGameDoesNotKnowLoadsNothing) {
    EXPECT_FALSE(LoadActor(99, 0, 0, 0));
    EXPECT_FALSE(Actor().inUse);
    EXPECT_EQ(CharaDataSetTable_Get(kActorSlot)->data.patterns, nullptr);
    // Slots outside 4-10 are not actors.
    EXPECT_FALSE(actors.loadActor(3, kOmbrel));
    EXPECT_FALSE(actors.loadActor(11, kOmbrel));
}

}  // namespace
