// Creating effect objects and steering their flag words, pattern look-ups
// and palettes from scripts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chara/objects/update_list.h"
#include "effect_natives_fixture.h"
#include "pattern_fixture.h"

namespace {

using EffectObjectNativesTest = EffectNativesTest;

// 64000 is 500 whole pixels at 128 units to the pixel, and the owner's y of -1280 is -10 pixels,
// so the owner itself brings no fraction into the offsets checked below.
constexpr int32_t kOwnerX = 64000;

PLAYER_DATA& Owner(uint8_t muki = 0) {
    PLAYER_DATA& owner = TestFighter(0, 0);
    owner.posX = kOwnerX;
    owner.posY = -1280;
    owner.muki = muki;
    return owner;
}

// Gives the object in a pool slot, or null while the slot is free. The slot numbers the tests pass
// count on the creation search having been reset: the first creation then lands in slot 0 and the
// next one in slot 1.
CHARA_DATA* Created(int32_t slot) { return g_BtlEffectPool[slot].IsInUse() ? &g_BtlEffectPool[slot] : nullptr; }

// Each case runs a creation script as the owner and compares positions relative to it, so the
// expected values hold only the offset. The same object also shows which fields come from the
// owner (facing, stop time, palette slot) and which from the table (id becomes teamId).
TEST_F(EffectObjectNativesTest, CreatedObjectsStandAtTheOwnerPlusTheirOffset) {
    struct Case {
        const char* args;
        uint8_t muki;
        int32_t x, y;  // expected position relative to the owner
    };
    // Without flag 2 an offset is in 1/128 pixel: 200 is 1.56 pixels, cut to 1 pixel, so 128. With
    // flag 2 it is in pixels: 200 * 128 = 25600. Facing 1 mirrors x but not y, so -256 becomes
    // +256 while 384 stays 384.
    const Case cases[] = {
        {"x = 200", 0, 128, 0},                   // 1/128 pixel, cut to whole pixels
        {"x = 200, flags = 2", 0, 200 * 128, 0},  // pixels
        {"x = 200, flags = 2", 1, -200 * 128, 0},
        {"x = -256, y = 384", 1, 2 * 128, 3 * 128},
    };
    for (const Case& c : cases) {
        // Both resets are needed in each round: the object must land in slot 0 again, and the
        // owner's child count must start from nothing to be 1 at the end.
        ResetBattleObjects();
        BtlEffectCursor_Reset();
        PLAYER_DATA& owner = Owner(c.muki);
        owner.stopTimeId = 9;
        owner.paletteSlot = 4;
        // IsDone on the returned handle is 1 when an object was created and 0 when none was, as
        // the refused creations in the next test show.
        EXPECT_EQ(RunAs(owner, std::string("result <- ::BMvEff.CreateObject({ ") + c.args + ", id = 3 }).IsDone;"), 1);
        CHARA_DATA* effect = Created(0);
        ASSERT_TRUE(effect) << c.args;
        EXPECT_EQ(effect->posX - owner.posX, c.x) << c.args;
        EXPECT_EQ(effect->posY - owner.posY, c.y) << c.args;
        // 254 marks an effect that uses its owner's data. One made from the common data gets 253,
        // as the Spark effect in the next test does.
        EXPECT_EQ(effect->objectType, 254);
        EXPECT_EQ(effect->parentLink, &owner);
        EXPECT_EQ(effect->playerLink, &owner);
        EXPECT_EQ(effect->muki, c.muki);
        EXPECT_EQ(effect->teamId, 3);
        EXPECT_EQ(effect->stopTimeId, 9);
        EXPECT_EQ(effect->paletteSlot, 4);
        EXPECT_EQ(effect->drawPrio, 100);
        EXPECT_EQ(owner.myObjectCount, 1);
    }
}

// Two pattern lists are set up with no name in common: the owner's own has "Shot" as pattern 2,
// the common one has "Spark" as pattern 6. A name found through the wrong list would therefore
// show up as a wrong index or as a creation that should have failed.
TEST_F(EffectObjectNativesTest, CreationTakesPatternsMovesAndCommonData) {
    TestPatterns patterns;
    // The two frames of pattern 2 carry frame ids 0 and 40. The look-ups further down return the
    // frame's index, not its id, so id 40 gives 1 and the absent id 41 gives -1.
    patterns.AddFrame(2, 5, Kdx6End_NextFrame, 0, "Shot").display.frameId = 0;
    patterns.AddFrame(2, 5).display.frameId = 40;
    TestPatterns common;
    common.AddFrame(6, 5, Kdx6End_NextFrame, 0, "Spark");
    PLAYER_DATA& owner = Owner();
    owner.motionList = patterns.List();
    owner.move.mvName = "Mv_Fire";
    owner.move.mvAction = 7;
    g_BtlStandalonePlayer.motionList = common.List();

    // A start pattern nobody has creates nothing and takes no slot.
    EXPECT_EQ(RunAs(owner, "result <- ::BMvEff.CreateObject({ start_pat = \"None\" }).IsDone;"), 0);
    // Datatype 1 searches the common list only, so "Shot" is not found although the owner has it.
    // Datatype 5 in the next call is refused even without a start pattern.
    EXPECT_EQ(RunAs(owner, "result <- ::BMvEff.CreateObject({ datatype = 1, start_pat = \"Shot\" }).IsDone;"), 0);
    EXPECT_EQ(RunAs(owner, "result <- ::BMvEff.CreateObject({ datatype = 5 }).IsDone;"), 0);
    // The refused requests must leave slot 0 free, and the effect created next is expected exactly
    // there.
    EXPECT_EQ(Created(0), nullptr);

    RunAs(owner, "::BMvEff.CreateObject({ start_pat = \"Shot\", start_frame = 1, mvname = \"Mv_Shot\" });");
    CHARA_DATA* shot = Created(0);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->anim.action, 2);
    EXPECT_EQ(shot->anim.frame, 1);
    EXPECT_EQ(shot->nextMove.mvName, "Mv_Shot");
    // The script names a move but gives no action for it; the 7 is the mvAction of the owner's
    // current move.
    EXPECT_EQ(shot->nextMove.mvAction, 7);
    EXPECT_EQ(RunAs(*shot, "result <- ::BMvEff.GetFrameIDNum(40);"), 1);
    EXPECT_EQ(RunAs(*shot, "result <- ::BMvEff.GetFrameIDNum_Pat(2, 41);"), -1);
    EXPECT_EQ(RunAs(*shot, "result <- ::BMvEff.GetFrameIDNum_Pat(9, 0);"), -1);

    RunAs(owner, "::BMvEff.CreateObject({ datatype = 1, start_pat = \"Spark\" });");
    CHARA_DATA* spark = Created(1);
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->objectType, 253);
    EXPECT_EQ(spark->motionList, common.List());
    // playerNoCopy is 254 for an effect on common data, in place of a fighter's number. It still
    // counts among the owner's objects, which are two from here on.
    EXPECT_EQ(spark->playerNoCopy, 254);
    EXPECT_EQ(spark->anim.action, 6);
    EXPECT_EQ(owner.myObjectCount, 2);
    // Both wait in the update list for their first update.
    EXPECT_EQ(g_BtlCharaUpdateList.count, 2);

    struct Lookup {
        const char* args;
        int32_t index;
    };
    // A whole number is returned as it is, even 7, which neither list holds. A string is searched
    // by name in the list the datatype selects, and datatype 2 finds nothing. A value that is
    // neither, such as 1.5, gives -1.
    const Lookup lookups[] = {{"pat = 7", 7},
                              {"pat = \"Shot\"", 2},
                              {"pat = \"Spark\"", -1},
                              {"datatype = 1, pat = \"Spark\"", 6},
                              {"datatype = 2, pat = \"Shot\"", -1},
                              {"pat = 1.5", -1}};
    for (const Lookup& l : lookups)
        EXPECT_EQ(RunAs(owner, std::string("result <- ::BMvEff.GetPatternNum({ ") + l.args + " });"), l.index)
            << l.args;
    // The argument has to be a table; a bare number gives -1 instead of being taken as the
    // pattern.
    EXPECT_EQ(RunAs(owner, "result <- ::BMvEff.GetPatternNum(3);"), -1);
    // Both lists die with this test.
    g_BtlStandalonePlayer.motionList = nullptr;
    owner.motionList = nullptr;
}

// Fills the pool of 2000, frees half of it and fills it again, counting references and live
// handles at each stage. It guards the rule that a reused slot gets a new reference, without which
// an old script handle would silently reach a stranger's object.
TEST_F(EffectObjectNativesTest, AFullPoolCreatesNothingAndHandlesStayUnique) {
    PLAYER_DATA& owner = Owner();
    Run("function Spawn(n) { local hs = []; for (local i = 0; i < n; ++i) hs.append(::BMvEff.CreateObject({})); "
        "return hs; }");
    RunAs(owner, "handles <- Spawn(2000); result <- 0; foreach (h in handles) result += h.IsDone;");
    EXPECT_EQ(Run("result <- 0; foreach (h in handles) result += h.IsDone;"), 2000);
    // The call beyond the pool's size still returns a handle that can be asked, one whose IsDone
    // is 0.
    EXPECT_EQ(RunAs(owner, "extra <- ::BMvEff.CreateObject({}); result <- extra.IsDone;"), 0);

    // Free every other slot and create again: the new handles name the new
    // objects, and none of the old handles of freed slots names anything.
    std::set<BtlObjRef> refs;
    for (int32_t i = 0; i < kBtlEffectCount; ++i) refs.insert(BtlObjRef_Of(&g_BtlEffectPool[i]));
    for (int32_t i = 0; i < kBtlEffectCount; i += 2) g_BtlEffectPool[i].Reset(kObjectTypeFreed);
    RunAs(owner, "again <- Spawn(1000);");
    EXPECT_EQ(Run("result <- 0; foreach (h in again) result += h.IsDone;"), 1000);
    // The set now holds the 2000 first references plus those of the 1000 refilled slots; the 1000
    // untouched slots add duplicates, which a set drops. That makes 3000, and a reference given
    // out twice would make it less.
    for (int32_t i = 0; i < kBtlEffectCount; ++i) refs.insert(BtlObjRef_Of(&g_BtlEffectPool[i]));
    EXPECT_EQ(refs.size(), size_t(3000));
    // push succeeds only for handles whose object is still there, the 1000 in odd slots. Each
    // successful push is paired with a pop so that the script's current object is restored before
    // the next handle.
    EXPECT_EQ(Run("result <- 0; foreach (h in handles) result += h.push() ? (h.pop(), 1) : 0;"), 1000);
    EXPECT_EQ(RunAs(owner, "result <- ::BMvEff.CreateObject({}).IsDone;"), 0);
}

TEST_F(EffectObjectNativesTest, FlagWordsFollowTheirMasks) {
    PLAYER_DATA& fighter = Owner();
    PL_EFFECT& effect = TestEffect(0, fighter);
    struct Case {
        const char* script;
        bool onFighter;
        uint32_t before, after;
    };
    // Bits a native does not accept for the object are dropped and the rest still takes effect. On
    // the fighter 0x20000000 | 0x400000 leaves 0x20000000; on the effect, erasing 0x40400001 takes
    // away only the 0x1. A bare number in place of the table changes nothing.
    const Case cases[] = {
        {"::BMvEff.SetObjectFlags({ flags = 0x20 })", true, 0, 0},  // effect-only
        {"::BMvEff.SetObjectFlags({ flags = 0x20 })", false, 0, 0x20},
        {"::BMvEff.SetObjectFlags({ flags = 0x20000000 | 0x400000 })", true, 0, 0x20000000},
        {"::BMvEff.EraseObjectFlags({ flags = 0x400000 | 0x40000000 | 0x1 })", false, 0x40400001, 0x40400000},
        {"::BMvEff.EraseObjectFlags({ flags = 0x4 })", false, 0x5, 0x1},
        {"::BMvEff.SetObjectFlags(0x20)", false, 0, 0},
    };
    for (const Case& c : cases) {
        CHARA_DATA& object = c.onFighter ? static_cast<CHARA_DATA&>(fighter) : effect;
        // Written directly, past the masks, so that a case can start with bits that the natives
        // would not change.
        object.objectFlags = c.before;
        RunAs(object, std::string(c.script) + ";");
        EXPECT_EQ(object.objectFlags, c.after) << c.script;
    }
    effect.objectFlags = 0x5;
    // The result is the common bits themselves, not a yes or no: 0x5 & 0x14 is 0x4.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.CheckObjectFlags({ flags = 0x14 });"), 4);

    // The parent-move bit re-bases the effect on its parent where it stands.
    effect.objectFlags = 0;
    effect.posX = 1000;
    effect.posY = 50;
    fighter.posX = 300;
    fighter.originX = 100;
    fighter.posY = -20;
    RunAs(effect, "::BMvEff.SetObjectFlags({ flags = 0x4 });");
    EXPECT_EQ(effect.objectFlags, 0x4u);
    // The parent stands at 300 + 100 = 400, which becomes the effect's origin. Its position has to
    // shrink to 600 so that the sum stays 1000 and the effect does not jump on screen.
    EXPECT_EQ(effect.originX, 400);
    EXPECT_EQ(effect.originX + effect.posX, 1000);
    EXPECT_EQ(effect.originY + effect.posY, 50);

    effect.existFlags = 0x101;
    // Two equal mode 3 calls have to leave the word as it was, as flipping the same bits twice
    // does.
    RunAs(effect, "::BMvEff.SetExist({ level = 0xF00, mode = 3 }); ::BMvEff.SetExist({ level = 0xF00, mode = 3 });");
    EXPECT_EQ(effect.existFlags, 0x101u);
    // Mode 1 adds bits and mode 2 removes them: 0x101 becomes 0x301, then 0x300. Without a mode,
    // as in the last call of this group, the level replaces the whole word.
    RunAs(effect, "::BMvEff.SetExist({ level = 0x200, mode = 1 }); ::BMvEff.SetExist({ level = 0x1, mode = 2 });");
    EXPECT_EQ(effect.existFlags, 0x300u);
    RunAs(effect, "::BMvEff.SetExist({ level = 0x2 });");
    EXPECT_EQ(effect.existFlags, 0x2u);

    RunAs(effect, "::BMvEff.ObjProcFlags_Set({ flags = 0x13 }); ::BMvEff.ObjProcFlags_Erase({ flags = 0x1 });");
    // 0x13 without 0x1 would be 0x12; the expected 0x2 shows that bit 0x10 is not taken over.
    EXPECT_EQ(effect.procFlags, 0x2u);
    // A fighter refuses the type and answers 0. For an effect an empty table is enough and sets
    // class 1.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.ObjType_Set({ type = 2 });"), 0);
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ObjType_Set({});"), 1);
    EXPECT_EQ(effect.effectClass, 1);
}

TEST_F(EffectObjectNativesTest, PalettesReachTheWholeSpawnTree) {
    PLAYER_DATA& fighter = Owner();
    PL_EFFECT& child = TestEffect(0, fighter);
    PL_EFFECT& grandchild = TestEffect(1, fighter);
    PL_EFFECT& freed = TestEffect(2, fighter);
    // The null entry stands before the freed child on purpose: the walk has to step over gaps in
    // the list, and then still leave out an object that is no longer in use.
    fighter.myObjects = {&child, nullptr, &freed};
    child.myObjects = {&grandchild};
    freed.inUse = 0;
    RunAs(fighter, "::BMvEff.SetPaletteSlot(3, 1);");
    for (CHARA_DATA* o :
         {static_cast<CHARA_DATA*>(&fighter), static_cast<CHARA_DATA*>(&child), static_cast<CHARA_DATA*>(&grandchild)})
        EXPECT_EQ(o->paletteSlot, 3);
    EXPECT_EQ(freed.paletteSlot, 0);
    // The second argument decides the reach. With 1 the other palette gets down to the grandchild;
    // with 0 only the fighter changes to slot 5 and the grandchild keeps the 3 from before.
    RunAs(fighter, "::BMvEff.SetOtherPalette(2, 1); ::BMvEff.SetPaletteSlot(5, 0);");
    EXPECT_EQ(grandchild.otherPalette, 2);
    EXPECT_EQ(grandchild.paletteSlot, 3);
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.GetPaletteSlot();"), 5);
}

}  // namespace

namespace {

// The snapshot is one slot number in four bytes, highest byte first. After a reset it is 0x07CF =
// 1999, the last slot, from which the search goes on to slot 0. Save and load return the bytes
// used, or 0 if fewer than four are given.
TEST(EffectCursor, TheCreationSearchRoundTripsThroughItsSnapshot) {
    BtlEffectCursor_Reset();
    uint8_t bytes[4] = {};
    EXPECT_EQ(BtlEffectCursor_Save(bytes, 3), 0u);
    ASSERT_EQ(BtlEffectCursor_Save(bytes, sizeof bytes), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0, 0, 0x07, 0xCF}));  // slot 1999
    const uint8_t other[4] = {0, 0, 0, 5};
    EXPECT_EQ(BtlEffectCursor_Load(other, 3), 0u);
    ASSERT_EQ(BtlEffectCursor_Load(other, 4), 4u);
    uint8_t again[4] = {};
    BtlEffectCursor_Save(again, sizeof again);
    EXPECT_EQ(std::vector<uint8_t>(again, again + 4), std::vector<uint8_t>(other, other + 4));
    // 7 * 256 + 208 = 2000 is one past the last slot. The load must refuse it and keep the cursor
    // at 5, which the next save confirms.
    const uint8_t outside[4] = {0, 0, 7, 208};  // slot 2000
    EXPECT_EQ(BtlEffectCursor_Load(outside, 4), 0u);
    BtlEffectCursor_Save(again, sizeof again);
    EXPECT_EQ(again[3], 5);
    // The cursor is global and this test has no fixture to restore it, so it is put back here for
    // whatever runs next.
    BtlEffectCursor_Reset();
}

}  // namespace
