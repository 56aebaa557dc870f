// The effect pool's slot search, the effect list, the spawn rule of frame
// events, unique effects and the effect lists' battle-state block.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/battle_globals.h"
#include "chara/effects/child_objects.h"
#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/effect_spawn.h"
#include "chara/objects/object_services.h"
#include "chara/objects/object_snapshot.h"
#include "files/byte_writer.h"
#include "pattern_fixture.h"

namespace {

class EffectManagerTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        g_BtlObjectServices.effectTakeBack = BtlEffectList_Remove;
        BtlObj_ResetAll();
        for (int32_t action = 0; action <= 30; ++action) patterns_.AddFrame(action, 10);
        PLAYER_DATA& fighter = TestFighter(0, 0);
        fighter.motionList = patterns_.List();
        fighter.posX = 1000;
        fighter.posY = -256;
    }
    void TearDown() override {
        BtlObj_ResetAll();
        BattleObjectTest::TearDown();
    }

    // The next search starts at `slot`.
    static void SetCursor(int32_t slot) {
        uint8_t bytes[4];
        ByteWriter writer(bytes, sizeof bytes);
        writer.BeI32((slot + kBtlEffectCount - 1) % kBtlEffectCount);
        ASSERT_EQ(BtlEffectCursor_Load(bytes, sizeof bytes), 4u);
    }

    static BtlSpawnRecord Record(int32_t kind, int32_t action, int32_t x, int32_t y, uint32_t flags = 0) {
        BtlSpawnRecord record;
        record.w[0] = kind;
        record.w[1] = action;
        record.w[2] = x;
        record.w[3] = y;
        record.w[4] = int32_t(flags & 0xFFFF);
        record.w[5] = int32_t(flags >> 16);
        return record;
    }

    static PL_EFFECT* Spawn(const BtlSpawnRecord& record) {
        return static_cast<PL_EFFECT*>(BtlEffect_SpawnFromEvent(g_BtlPlayerPool[0], record));
    }

    TestPatterns patterns_;
};

TEST_F(EffectManagerTest, AllocationSearchesOnFromTheCursorAndWraps) {
    for (int32_t i = 0; i < 10; ++i) g_BtlEffectPool[i].inUse = 1;
    SetCursor(5);
    EXPECT_EQ(BtlEffect_Alloc(), &g_BtlEffectPool[10]);
    EXPECT_EQ(BtlEffect_Alloc(), &g_BtlEffectPool[11]);  // the cursor moved on to 11

    SetCursor(kBtlEffectCount - 1);
    EXPECT_EQ(BtlEffect_Alloc(), &g_BtlEffectPool[kBtlEffectCount - 1]);
    g_BtlEffectPool[kBtlEffectCount - 1].inUse = 1;
    EXPECT_EQ(BtlEffect_Alloc(), &g_BtlEffectPool[10]);  // wrapped to 0 and searched on

    for (PL_EFFECT& effect : g_BtlEffectPool) effect.inUse = 1;
    EXPECT_EQ(BtlEffect_Alloc(), nullptr);
    EXPECT_EQ(Spawn(Record(1, 0, 0, 0)), nullptr);
}

TEST_F(EffectManagerTest, ListCompactsKeepingOrderAndRefusesWhenStillFull) {
    PL_EFFECT& a = g_BtlEffectPool[3];
    PL_EFFECT& b = g_BtlEffectPool[7];
    BtlEffectList list;
    list.count = 4;
    list.entries[0] = &a;
    list.entries[2] = &b;
    BtlEffectList_Compact(list);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0], &a);
    EXPECT_EQ(list.entries[1], &b);
    EXPECT_EQ(list.entries[2], nullptr);

    // A full list with one hole takes one more effect after compacting; a
    // full list without holes refuses the spawn and frees its slot again.
    g_BtlEffectPool[0].inUse = g_BtlEffectPool[5].inUse = 1;
    for (PL_EFFECT*& entry : g_BtlEffectList.entries) entry = &g_BtlEffectPool[0];
    g_BtlEffectList.count = kBtlEffectCount;
    g_BtlEffectList.entries[5] = nullptr;
    EXPECT_TRUE(BtlEffectList_Append(g_BtlEffectPool[5]));
    EXPECT_EQ(g_BtlEffectList.entries[kBtlEffectCount - 1], &g_BtlEffectPool[5]);
    g_BtlEffectPool[6].inUse = 1;
    EXPECT_FALSE(BtlEffectList_Append(g_BtlEffectPool[6]));

    SetCursor(100);
    EXPECT_EQ(Spawn(Record(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(g_BtlEffectPool[100].inUse, 0);
    EXPECT_EQ(g_BtlEffectList.count, kBtlEffectCount);

    // Removing the last entry shrinks the count; an unlisted effect only
    // loses its in-use byte.
    g_BtlEffectPool[5].inUse = 1;
    BtlEffectList_Remove(g_BtlEffectPool[5]);
    EXPECT_EQ(g_BtlEffectList.count, kBtlEffectCount - 1);
    EXPECT_EQ(g_BtlEffectPool[5].inUse, 0);
}

TEST_F(EffectManagerTest, SpawnRulePlacesAndStartsTheEffect) {
    PLAYER_DATA& parent = g_BtlPlayerPool[0];
    parent.anim.action = 20;
    const struct {
        int32_t kind, action;
        uint8_t parentFacing;
        uint32_t flags;
        int32_t wantAction, wantX;
        uint8_t wantFacing;
    } cases[] = {
        {105, 3, 0, 0, 23, 1000 + 1280, 0},
        {1, 3, 0, 0, 3, 1000 + 1280, 0},
        {1, 3, 1, 0, 3, 1000 - 1280, 1},
        {1, 3, 1, kSpawnOwnX, 3, 1000 + 1280, 0},
        {1, 3, 0, kSpawnFlip, 3, 1000 + 1280, 1},
    };
    for (const auto& c : cases) {
        parent.muki = parent.mukiNext = c.parentFacing;
        PL_EFFECT* effect = Spawn(Record(c.kind, c.action, 10, 2, c.flags));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->anim.action, c.wantAction) << c.kind;
        EXPECT_EQ(effect->posX, c.wantX) << c.flags;
        EXPECT_EQ(effect->posY, -256 + 256);
        EXPECT_EQ(effect->muki, c.wantFacing) << c.flags;
        EXPECT_EQ(effect->objectType, 254);
        EXPECT_EQ(effect->parentLink, &parent);
        EXPECT_EQ(effect->eventPending, 1);
        EXPECT_EQ(g_BtlEffectList.entries[g_BtlEffectList.count - 1], effect);
    }
}

TEST_F(EffectManagerTest, AttachedEffectKeepsItsOffsetWhileTheParentMoves) {
    PLAYER_DATA& parent = g_BtlPlayerPool[0];
    PL_EFFECT* effect = Spawn(Record(1, 0, 10, 0, kSpawnAttached));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->originX + effect->posX, 1000 + 1280);
    parent.posX += 5000;
    BtlChara_UpdateChildPositions(parent);
    EXPECT_EQ(effect->originX + effect->posX, 6000 + 1280);
}

TEST_F(EffectManagerTest, UniqueEffectFinishesTheOlderOneOfItsMove) {
    PL_EFFECT* older = Spawn(Record(1, 0, 0, 0));
    PL_EFFECT* other = Spawn(Record(1, 0, 0, 0));
    PL_EFFECT* newer = Spawn(Record(1, 0, 0, 0));
    ASSERT_TRUE(older && other && newer);
    older->move.mvName = newer->move.mvName = "Mv_Orb";
    other->move.mvName = "Mv_Spark";
    older->unique = other->unique = 1;
    BtlEffect_FinishUniqueSiblings(*newer, 1);
    EXPECT_EQ(older->inUse, 0);
    EXPECT_EQ(other->inUse, 1);
    EXPECT_EQ(newer->inUse, 1);
    EXPECT_EQ(newer->unique, 1);
}

TEST_F(EffectManagerTest, SnapshotRoundTripsBothListsAndRefusesShortBuffers) {
    PL_EFFECT* first = Spawn(Record(1, 1, 0, 0));
    PL_EFFECT* second = Spawn(Record(1, 2, 4, 0));
    ASSERT_TRUE(first && second);
    second->unique = 1;
    std::vector<uint8_t> warm(1 << 20);
    ASSERT_GT(BtlEffectLists_Save(warm.data(), warm.size()), 0u);
    BtlChara_Release(*first);  // leaves a hole
    std::vector<uint8_t> snapshot(1 << 20);
    const size_t size = BtlEffectLists_Save(snapshot.data(), snapshot.size());
    ASSERT_GT(size, 0u);
    // The bytes depend on the lists alone, not on whether a save ran before:
    // a second save of the untouched lists gives the same bytes.
    std::vector<uint8_t> settled(1 << 20);
    const size_t settledSize = BtlEffectLists_Save(settled.data(), settled.size());
    ASSERT_EQ(settledSize, size);
    EXPECT_TRUE(std::equal(snapshot.begin(), snapshot.begin() + long(size), settled.begin()));
    const BtlEffectList liveBefore = g_BtlEffectList;

    Spawn(Record(1, 3, 9, 9));
    second->posX = 77;
    ASSERT_EQ(BtlEffectLists_Load(snapshot.data(), size), size);
    EXPECT_EQ(g_BtlEffectList.count, liveBefore.count);
    EXPECT_EQ(g_BtlEffectList.entries[1], second);
    EXPECT_EQ(second->posX, 1000 + 512);
    EXPECT_EQ(second->unique, 1);

    // A load leaves the lists as the save left them, so the battle goes on
    // from a load as it went on from the save.
    std::vector<uint8_t> again(1 << 20);
    const size_t againSize = BtlEffectLists_Save(again.data(), again.size());
    ASSERT_EQ(againSize, settledSize);
    EXPECT_TRUE(std::equal(settled.begin(), settled.begin() + long(settledSize), again.begin()));

    EXPECT_EQ(BtlEffectLists_Save(again.data(), settledSize - 1), 0u);
    EXPECT_EQ(BtlEffectLists_Load(snapshot.data(), size - 1), 0u);
    snapshot[3] = 0xFF;  // a count beyond the pool
    EXPECT_EQ(BtlEffectLists_Load(snapshot.data(), size), 0u);
}

// Taking and freeing slots moves their reuse serials on; a load gives every
// slot its saved serial back, and the pool's serial table, which the block is
// written from, stays equal to the objects' own serials throughout.
TEST_F(EffectManagerTest, ALoadGivesEverySlotItsReuseSerialBackAndTheTableFollows) {
    const auto tableFollows = [] {
        const uint16_t* table = BtlEffectPool_ReuseSerials();
        for (int32_t i = 0; i < kBtlEffectCount; ++i)
            if (table[i] != g_BtlEffectPool[i].reuseSerial) return false;
        return true;
    };
    PL_EFFECT* kept = Spawn(Record(1, 1, 0, 0));
    ASSERT_NE(kept, nullptr);
    std::vector<uint8_t> snapshot(1 << 20);
    const size_t size = BtlEffectLists_Save(snapshot.data(), snapshot.size());
    ASSERT_GT(size, 0u);
    const uint16_t keptSerial = kept->reuseSerial;
    const PL_EFFECT* taken = Spawn(Record(1, 2, 4, 0));
    ASSERT_NE(taken, nullptr);
    const int32_t takenSlot = int32_t(taken - g_BtlEffectPool);
    const uint16_t takenSerialBefore = BtlEffectPool_ReuseSerials()[takenSlot];
    BtlChara_Release(*kept);
    EXPECT_TRUE(tableFollows());
    EXPECT_NE(kept->reuseSerial, keptSerial);

    ASSERT_EQ(BtlEffectLists_Load(snapshot.data(), size), size);
    EXPECT_TRUE(tableFollows());
    EXPECT_EQ(kept->reuseSerial, keptSerial);
    // The slot taken after the save has its serial from before it was taken.
    EXPECT_LT(g_BtlEffectPool[takenSlot].reuseSerial, takenSerialBefore);
    BtlGlobals_ResetSerials();
    EXPECT_TRUE(tableFollows());
    EXPECT_EQ(BtlEffectPool_ReuseSerials()[takenSlot], 0);
}

// A save makes the saved list a copy of the live list: the kept form
// writes the live list's bytes a second time for it, the live form leaves
// them out, and either load makes the saved list the live list again. A
// kept-form snapshot whose saved list differs from its live one (spliced
// from two saves) is no save's and is refused.
TEST_F(EffectManagerTest, TheKeptFormRepeatsTheLiveListAsTheSavedOneAndTheLiveFormLeavesItOut) {
    PL_EFFECT* first = Spawn(Record(1, 1, 0, 0));
    PL_EFFECT* second = Spawn(Record(1, 2, 4, 0));
    ASSERT_TRUE(first && second);
    auto save = [](size_t (*writer)(uint8_t*, size_t)) {
        std::vector<uint8_t> bytes(1 << 20);
        bytes.resize(writer(bytes.data(), bytes.size()));
        EXPECT_FALSE(bytes.empty());
        return bytes;
    };
    // One list's bytes: its count, its two pool indices, then per effect its
    // in-use and unique bytes and its object block.
    std::vector<uint8_t> object(1 << 16);
    const long listBytes = long(4 + 2 * 4 + 2 * 2 + CharaData_SaveBase(*first, object.data(), object.size()) +
                                CharaData_SaveBase(*second, object.data(), object.size()));
    first->posX = 5;
    const std::vector<uint8_t> near = save(BtlEffectLists_Save);
    const std::vector<uint8_t> live = save(BtlEffectLists_SaveLive);
    first->posX = 9;
    const std::vector<uint8_t> far = save(BtlEffectLists_Save);
    ASSERT_EQ(near.size(), live.size() + size_t(listBytes));
    EXPECT_TRUE(std::equal(near.begin(), near.begin() + listBytes, near.begin() + listBytes));
    EXPECT_TRUE(std::equal(live.begin(), live.begin() + listBytes, near.begin()));
    EXPECT_TRUE(std::equal(live.begin() + listBytes, live.end(), near.begin() + 2 * listBytes));

    std::vector<uint8_t> spliced = near;  // the live list of one save, the saved list of the other
    std::copy(far.begin() + listBytes, far.begin() + 2 * listBytes, spliced.begin() + listBytes);
    EXPECT_EQ(BtlEffectLists_Load(spliced.data(), spliced.size()), 0u);
    ASSERT_EQ(BtlEffectLists_Load(near.data(), near.size()), near.size());
    EXPECT_EQ(first->posX, 5);

    BtlChara_Release(*first);
    PL_EFFECT* third = Spawn(Record(1, 3, 9, 9));
    ASSERT_NE(third, nullptr);
    g_BtlEffectListSaved.count = 1;
    g_BtlEffectListSaved.entries[0] = third;
    ASSERT_EQ(BtlEffectLists_LoadLive(live.data(), live.size()), live.size());
    ASSERT_EQ(g_BtlEffectList.count, 2);
    EXPECT_EQ(g_BtlEffectList.entries[0], first);
    EXPECT_EQ(g_BtlEffectList.entries[1], second);
    EXPECT_EQ(first->inUse, 1);
    EXPECT_EQ(first->posX, 5);
    if (third != first && third != second) EXPECT_EQ(third->inUse, 0) << "an effect the save did not hold is freed";
    ASSERT_EQ(g_BtlEffectListSaved.count, 2);
    EXPECT_TRUE(std::equal(g_BtlEffectList.entries, g_BtlEffectList.entries + 2, g_BtlEffectListSaved.entries));
}

TEST_F(EffectManagerTest, ResetAllFreesEveryEffectAndEmptiesTheLists) {
    PL_EFFECT* effect = Spawn(Record(1, 0, 0, 0));
    ASSERT_NE(effect, nullptr);
    effect->unique = 1;
    BtlObj_ResetAll();
    EXPECT_EQ(effect->inUse, 0);
    EXPECT_EQ(effect->unique, 0);
    EXPECT_EQ(g_BtlEffectList.count, 0);
    EXPECT_EQ(g_BtlPlayerPool[0].myObjectCount, 0);
    EXPECT_EQ(BtlEffect_Alloc(), &g_BtlEffectPool[0]);
}

}  // namespace
