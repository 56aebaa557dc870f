// Spawning an effect from a request, the drop record of an effect, and the
// object numbers the fighters and effects take, with their battle-state
// block.
#include <gtest/gtest.h>

#include <vector>

#include "battle_object_fixture.h"
#include "chara/effects/child_objects.h"
#include "chara/effects/effect_drop_record.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/effect_spawn.h"
#include "chara/motion/chara_animation.h"
#include "chara/objects/object_numbers.h"
#include "chara/state/battle_setup.h"
#include "files/byte_writer.h"
#include "pattern_fixture.h"

namespace {

// Prepares fighter 0 at (1000, -256) with patterns 0 to 3 of one frame each, enough for a request
// to spawn an effect without scripts. Numbers and objects are cleared before and after each test,
// because the pools, the effect list and the number manager are global.
class EffectRequestTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        // Connects the release of an effect to the effect list, so that a finished effect is also
        // taken out of it.
        g_BtlObjectServices.effectTakeBack = BtlEffectList_Remove;
        g_BtlObjNumManager.Clear();
        BtlObj_ResetAll();
        for (int32_t action = 0; action < 4; ++action) patterns_.AddFrame(action, 10);
        PLAYER_DATA& fighter = TestFighter(0, 0);
        fighter.motionList = patterns_.List();
        fighter.posX = 1000;
        fighter.posY = -256;
    }
    void TearDown() override {
        BtlObj_ResetAll();
        g_BtlObjNumManager.Clear();
        // The common list may point into patterns_, which dies with the fixture while this global
        // player lives on.
        g_BtlStandalonePlayer.motionList = nullptr;
        BattleObjectTest::TearDown();
    }

    // Builds a request owned by fighter 0. Kind 0 takes the owner's patterns and kind 1 the common
    // ones; the tests below use kind 2 as one that is refused.
    static BtlSpawnRequest Request(int32_t x, int32_t y, int32_t flags = 0, int32_t kind = 0) {
        BtlSpawnRequest request;
        request.owner = &g_BtlPlayerPool[0];
        request.x = x;
        request.y = y;
        request.flags = flags;
        request.kind = kind;
        return request;
    }

    TestPatterns patterns_;
};

// Only the offset is cut to whole pixels, not the sum: the owner's 1000 is no multiple of 128 and
// is kept as it is.
TEST_F(EffectRequestTest, RequestPlacesTheEffectFromItsOwner) {
    struct Case {
        const char* what;
        int32_t x, y, flags;
        bool facingLeft;
        int32_t worldX, worldY;
    };
    // 10 * 128 + 5 = 1285 is cut to 1280. The cut goes down, not toward zero: -1 becomes -128 and
    // -129 becomes -256. In pixels 10 and 3 become 1280 and 384, and a left-facing owner turns
    // only the x around.
    const Case cases[] = {
        {"1/128 pixel, cut to pixels", 10 * 128 + 5, 0, 0, false, 1000 + 1280, -256},
        {"cut toward minus infinity", -1, -129, 0, false, 1000 - 128, -256 - 256},
        {"pixels", 10, 3, kSpawnRequestPixels, false, 1000 + 1280, -256 + 384},
        {"mirrored for a left-facing owner", 10, 0, kSpawnRequestPixels, true, 1000 - 1280, -256},
    };
    for (const Case& c : cases) {
        g_BtlPlayerPool[0].muki = c.facingLeft ? 1 : 0;
        BtlSpawnRequest request = Request(c.x, c.y, c.flags);
        // The request's value arrives as the effect's teamId.
        request.value = 42;
        CHARA_DATA* effect = BtlEffect_SpawnFromRequest(request);
        ASSERT_NE(effect, nullptr) << c.what;
        EXPECT_EQ(EffVisibleX(*effect), c.worldX) << c.what;
        EXPECT_EQ(EffVisibleY(*effect), c.worldY) << c.what;
        EXPECT_EQ(effect->objectType, 254) << c.what;
        EXPECT_EQ(effect->teamId, 42) << c.what;
        EXPECT_EQ(effect->anim.action, 0) << c.what;
        EXPECT_EQ(effect->parentLink, &g_BtlPlayerPool[0]) << c.what;
    }
}

TEST_F(EffectRequestTest, RequestsThatCreateNothing) {
    BtlSpawnRequest noOwner = Request(0, 0);
    noOwner.owner = nullptr;
    EXPECT_EQ(BtlEffect_SpawnFromRequest(noOwner), nullptr);
    EXPECT_EQ(BtlEffect_SpawnFromRequest(Request(0, 0, 0, 2)), nullptr);
    // The common effect data is missing.
    EXPECT_EQ(BtlEffect_SpawnFromRequest(Request(0, 0, 0, 1)), nullptr);
    // A refused request must not leave a half-made effect in the update list.
    EXPECT_EQ(g_BtlEffectList.count, 0);

    // The request refused just above now succeeds, so the absent common list was the one thing
    // that stopped it.
    g_BtlStandalonePlayer.motionList = patterns_.List();
    CHARA_DATA* common = BtlEffect_SpawnFromRequest(Request(0, 0, 0, 1));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->objectType, 253);
    // The effect still belongs to player 0; only playerNoCopy tells, with 254, that its data is
    // the common one.
    EXPECT_EQ(common->playerNo, 0);
    EXPECT_EQ(common->playerNoCopy, 254);
}

// Siblings are told apart by the name of their move, which a fresh effect does not have yet.
// Spawning the second unique effect therefore leaves the first alone, and the older one ends only
// when the check runs after the newer one has got the same name.
TEST_F(EffectRequestTest, UniqueRequestFinishesTheOlderEffectOfItsMove) {
    BtlSpawnRequest first = Request(0, 0);
    first.unique = 1;
    PL_EFFECT* older = static_cast<PL_EFFECT*>(BtlEffect_SpawnFromRequest(first));
    ASSERT_NE(older, nullptr);
    older->move.mvName = "Mv_Orb";
    BtlSpawnRequest second = first;
    PL_EFFECT* newer = static_cast<PL_EFFECT*>(BtlEffect_SpawnFromRequest(second));
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(older->inUse, 1);  // the newer one has no move of that name yet
    newer->move.mvName = "Mv_Orb";
    // Has to come after the name is set. The newer effect is passed in as the one to keep; the
    // older one with the same name is finished.
    BtlEffect_FinishUniqueSiblings(*newer, 1);
    EXPECT_EQ(older->inUse, 0);
    EXPECT_EQ(newer->unique, 1);
}

// An effect ends through a drop record only when three things come together: its current frame has
// a type 2 record, that record's drop word is not zero, and the query is an active one. The four
// cases take away one of these at a time.
TEST_F(EffectRequestTest, DropRecordEndsTheEffectOnItsFrame) {
    Kdx6Frame& dropFrame = patterns_.AddFrame(5, 10);
    Kdx6IfRecord drop;
    drop.type = 2;
    drop.parameters[3] = 1;  // the drop word
    // make_unique copies the record, so the drop word can be set to 0 for the second frame without
    // touching the first.
    dropFrame.ifs.push_back(std::make_unique<Kdx6IfRecord>(drop));
    Kdx6Frame& keepFrame = patterns_.AddFrame(6, 10);
    drop.parameters[3] = 0;
    keepFrame.ifs.push_back(std::make_unique<Kdx6IfRecord>(drop));

    struct Case {
        int32_t action;
        int32_t active;
        bool dropped;
    };
    for (const Case& c : {Case{5, 1, true}, Case{5, 0, false}, Case{6, 1, false}, Case{0, 1, false}}) {
        PL_EFFECT* effect = static_cast<PL_EFFECT*>(BtlEffect_SpawnFromRequest(Request(0, 0)));
        ASSERT_NE(effect, nullptr);
        Chara_SetActionFrame(*effect, c.action, 0);
        // This looks at the frame alone, so it is true for action 5 even when the query is
        // inactive.
        EXPECT_EQ(PL_EFFECT_HasDropRecord(*effect), c.action == 5) << c.action;
        HitAttributeRequest query{c.active, 0};
        // Asked once before the service is installed and once after. The return value is 0 both
        // times; the drop shows only in the query's mark and in the effect's inUse.
        EXPECT_EQ(effect->QueryHitAttribute(query), 0);
        g_BtlObjectServices.effectQueryHitAttribute = PL_EFFECT_CheckDropRecord;
        EXPECT_EQ(effect->QueryHitAttribute(query), 0);
        // Taken out again so that the first query of the next case runs without the service.
        g_BtlObjectServices.effectQueryHitAttribute = nullptr;
        EXPECT_EQ(query.marked, c.dropped ? 1 : 0) << c.action << " " << c.active;
        EXPECT_EQ(effect->inUse, c.dropped ? 0 : 1) << c.action << " " << c.active;
        // An effect that was not dropped is removed by hand, so that no case leaves one behind for
        // the next.
        if (effect->inUse) BtlEffectList_Remove(*effect);
    }
}

TEST_F(EffectRequestTest, FightersAndEffectsHoldNumbersUntilTheyGo) {
    BtlCharaInitParam param;
    param.life = 1000;
    param.ApplyTo(g_BtlPlayerPool[0]);
    // Set again after ApplyTo, so that the spawns below have patterns whatever the start
    // parameters did to the fighter.
    g_BtlPlayerPool[0].motionList = patterns_.List();
    const ObjNumElement* fighterNumber = g_BtlObjNumManager.FindByObject(&g_BtlPlayerPool[0]);
    ASSERT_NE(fighterNumber, nullptr);
    EXPECT_EQ(fighterNumber->kind, kObjNumFighter);
    EXPECT_EQ(g_BtlObjNumManager.ObjectOf(fighterNumber->number), &g_BtlPlayerPool[0]);

    CHARA_DATA* first = BtlEffect_SpawnFromRequest(Request(0, 0));
    CHARA_DATA* second = BtlEffect_SpawnFromRequest(Request(0, 0));
    ASSERT_TRUE(first && second);
    const ObjNumElement* firstNumber = g_BtlObjNumManager.FindByObject(first);
    ASSERT_NE(firstNumber, nullptr);
    EXPECT_EQ(firstNumber->kind, kObjNumEffect);
    EXPECT_EQ(g_BtlObjNumManager.ObjectOf(firstNumber->number), first);
    // One number for the fighter and one for each of the two effects.
    EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), 3);

    // Finishing an effect releases its number and shows its key as released.
    const int32_t key = firstNumber->key;
    BtlChara_Release(*first);
    EXPECT_EQ(g_BtlObjNumManager.FindByObject(first), nullptr);
    EXPECT_EQ(g_BtlObjNumManager.ReleasedKeys(), std::vector<int32_t>{key});

    // A round start frees the effects' numbers; the fighter keeps its own.
    BtlObj_ResetAll();
    EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), 1);
    EXPECT_NE(g_BtlObjNumManager.FindByObject(&g_BtlPlayerPool[0]), nullptr);
    EXPECT_EQ(g_BtlObjNumManager.FindByObject(second), nullptr);
}

// Saves a state, moves the live one on, loads it back and saves again. Equal bytes show that
// nothing in the block is lost, and the damaged blocks after that have to be refused as a whole.
TEST_F(EffectRequestTest, NumbersRoundTripThroughTheBattleState) {
    BtlCharaInitParam param;
    param.ApplyTo(g_BtlPlayerPool[0]);
    g_BtlPlayerPool[0].motionList = patterns_.List();
    ASSERT_NE(BtlEffect_SpawnFromRequest(Request(0, 0)), nullptr);
    g_BtlObjNumManager.AddFrameRecord(7);
    std::vector<uint8_t> saved(1 << 16);
    const size_t size = BtlObjectNumbers_Save(saved.data(), saved.size());
    ASSERT_GT(size, 0u);
    const int32_t serial = g_BtlObjSerial;

    BtlObj_ResetAll();
    // The reset and the new spawn make the live numbers differ from the saved ones, so that the
    // load has something to replace.
    ASSERT_NE(BtlEffect_SpawnFromRequest(Request(0, 0)), nullptr);
    ASSERT_EQ(BtlObjectNumbers_Load(saved.data(), size), size);
    EXPECT_EQ(g_BtlObjSerial, serial);
    EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), 2);
    EXPECT_EQ(g_BtlObjNumManager.FrameKeys(), std::vector<int32_t>{7});
    std::vector<uint8_t> again(1 << 16);
    ASSERT_EQ(BtlObjectNumbers_Save(again.data(), again.size()), size);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + long(size), again.begin()));

    // Blocks no writer makes are refused and change nothing. The block is
    // the serial, the count of numbers in use, then 16 bytes per number:
    // number, kind, key, object handle.
    struct Bad {
        const char* what;
        size_t at;
        uint8_t byte;
    };
    // By that layout offset 4 is the count and the first entry starts at 8, so its handle is at 8
    // + 12 = 20. The offset size - 1 is no byte to change but the sign for the case that shortens
    // the block.
    for (const Bad& bad : {Bad{"cut short", size - 1, 0}, Bad{"number out of range", 8, 0x7F},
                           Bad{"count beyond the bytes", 4, 0x10}, Bad{"handle outside the pools", 20, 0xFF}}) {
        std::vector<uint8_t> broken(saved.begin(), saved.begin() + long(size));
        const size_t length = bad.at == size - 1 ? size - 1 : size;
        if (bad.at != size - 1) broken[bad.at] = bad.byte;
        EXPECT_EQ(BtlObjectNumbers_Load(broken.data(), length), 0u) << bad.what;
        // The count and the serial must be the ones from before the load, so a block has to be
        // checked to its end before any of it is taken over.
        EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), 2) << bad.what;
        EXPECT_EQ(g_BtlObjSerial, serial) << bad.what;
    }
    // The same number listed twice.
    std::vector<uint8_t> twice(saved.begin(), saved.begin() + long(size));
    // Bytes 8 to 11 are the first entry's number and 24 to 27 the second's, since an entry has 16
    // bytes. After the copy both claim the same number.
    std::copy(twice.begin() + 8, twice.begin() + 12, twice.begin() + 24);
    EXPECT_EQ(BtlObjectNumbers_Load(twice.data(), size), 0u);
}

}  // namespace
