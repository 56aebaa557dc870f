// The scripts' box tests: selections, overlaps, the target filter, the
// step-by-step CCheckRect scan and the single-box query.
#include <gtest/gtest.h>

#include <string>

#include "chara/motion/chara_animation.h"
#include "chara/objects/update_list.h"
#include "effect_natives_fixture.h"
#include "pattern_fixture.h"

namespace {

// Boxes are given in pixels, and world positions are 128 to the pixel. The striker's attack box
// therefore spans 0 to 20 * 128 = 2560 when it stands at 0, the edge that the overlap cases
// measure against.
enum Pattern : int32_t {
    kStriker = 0,  // attack boxes 0 and 1
    kTarget = 1,   // push box and hurt boxes 1-8, each one pixel further right
};

class BoxCheckNativesTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        Kdx6Frame& striker = patterns.AddFrame(kStriker, 10);
        // With box 0 absent, a selection that starts at 0 has to pass over a gap before it finds a
        // box.
        TestPatterns::AddBox(striker.attackBoxes, 1, {0, -10, 20, 0});  // box 0 missing, box 1 exists
        Kdx6Frame& target = patterns.AddFrame(kTarget, 10);
        TestPatterns::AddBox(target.hurtBoxes, 0, {-5, -10, 5, 0});
        // Hurt box i covers pixels i to i + 1, so the x values of a result tell which box was
        // picked.
        for (int16_t i = 1; i <= 8; ++i) TestPatterns::AddBox(target.hurtBoxes, size_t(i), {i, -10, int16_t(i + 1), 0});
        TestPatterns::AddBox(target.attackBoxes, 0, {0, -1, 1, 0});
    }

    // Each object is named after its pool slot, for NameOf.
    CHARA_DATA& Place(CHARA_DATA& object, Pattern pattern, int32_t x, uint8_t muki = 0) {
        // Handles run one above the pool slot, hence the - 1.
        object.move.mvName = std::to_string(BtlObj_GetHandle(&object) - 1);
        object.motionList = patterns.List();
        object.posX = x;
        object.muki = muki;
        Chara_SetActionFrame(object, pattern, 0);
        return object;
    }

    // Placed objects take their motion list from here, so it has to last as long as the test uses
    // them.
    TestPatterns patterns;
};

TEST_F(BoxCheckNativesTest, SelectionsPickTheirBoxesAndMissingBoxesReportTheError) {
    PLAYER_DATA& target = TestFighter(1, 1);
    Place(target, kTarget, 1280);
    struct Case {
        const char* check;
        int32_t flags;
        const char* rect;  // sx,sy,ex,ey
    };
    // Hurt box 1 covers pixels 1 to 2, so at x 1280 it spans 1280 + 128 = 1408 to 1280 + 256 =
    // 1536. The second number of a check counts from 0 but hurt boxes from 1, so 5 picks box 6.
    // Flag 2 leaves out the object's position, flag 1 gives mirrored pixels, and flag 4 stops the
    // mirroring. A selection without a box puts -7654321 in sx, while a check that is no array
    // gives plain zeros.
    const Case cases[] = {
        {"[1, 0]", 0, "1408,-1280,1536,0"},   // hurt box 1 in the world
        {"[1, 5]", 0, "2048,-1280,2176,0"},   // hurt box 6
        {"[1, 9]", 0, "1408,-1280,1536,0"},   // past the group: hurt box 1
        {"[1, -3]", 0, "1408,-1280,1536,0"},  // negative start counts as 0
        {"[0, 0]", 0, "640,-1280,1920,0"},    // the push box
        {"[1, 1]", 2, "256,-1280,384,0"},
        {"[1, 1]", 1, "-3,-10,-2,0"},  // pixels, turned whatever the facing
        {"[1, 1]", 5, "2,-10,3,0"},
        {"[2, 0]", 0, "-7654321,0,0,0"},  // no other boxes
        {"[4, 0]", 0, "-7654321,0,0,0"},  // no such type
        {"5", 0, "0,0,0,0"},
    };
    for (const Case& c : cases) {
        RunAs(target, std::string("local r = ::BMvEff.GetKordexRect({ check = ") + c.check +
                          ", flags = " + std::to_string(c.flags) +
                          " }); result <- r.sx + \",\" + r.sy + \",\" + r.ex + \",\" + r.ey;");
        EXPECT_EQ(Text(), c.rect) << c.check << " flags " << c.flags;
    }
    // Facing left mirrors the box unless the query says not to turn it.
    target.muki = 1;
    // Unturned, box 1 lies 128 to 256 from the object. Mirroring negates both edges and swaps
    // them, so sx stays the smaller one.
    RunAs(target, "local r = ::BMvEff.GetKordexRect({ check = [1, 0], flags = 2 }); result <- r.sx + \",\" + r.ex;");
    EXPECT_EQ(Text(), "-256,-128");
    RunAs(target, "local r = ::BMvEff.GetKordexRect({ check = [1, 0], flags = 6 }); result <- r.sx + \",\" + r.ex;");
    EXPECT_EQ(Text(), "128,256");
}

TEST_F(BoxCheckNativesTest, CheckKordexFindsTheFirstOverlapThroughTheFilter) {
    PLAYER_DATA& striker = TestFighter(0, 0);
    Place(striker, kStriker, 0);
    PLAYER_DATA& near = TestFighter(1, 1);
    PLAYER_DATA& friendly = TestFighter(2, 0);
    PL_EFFECT& shot = TestEffect(0, near);
    // On near's side, which makes the effect an enemy of the striker.
    shot.side = 1;
    PL_EFFECT& lowShot = TestEffect(1, near, 100);  // under 240: never checked
    lowShot.side = 1;
    // The checks go through the update list, so it is rebuilt once the objects exist. Its entries
    // point at the objects, so moving them later needs no second rebuild.
    BtlCharaUpdateList_Rebuild();
    struct Case {
        int32_t nearX;  // hurt box 1 starts at nearX + 128
        int32_t flags;
        const char* dst;
        const char* found;  // the pool slot of the object found, "-" none
    };
    // At 2560 - 128, hurt box 1 spans 2560 to 2688 and merely touches the attack box; at 2560 -
    // 256 it spans 2432 to 2560 and overlaps. A selection gives type, first box and count.
    // Counting 2 boxes does not help in the fourth case, since box 2 lies further right.
    const Case cases[] = {
        {-128, 1, "[1, 0, 1]", "1"},
        {2560 - 128, 1, "[1, 0, 1]", "-"},  // hurt box 1 starts where the attack box ends: touching only
        {2560 - 256, 1, "[1, 0, 1]", "1"},
        {2560 - 128, 1, "[1, 0, 2]", "-"},
        {2560 - 256, 0, "[1, 0, 1]", "-"},  // no targets
        {2560 - 256, 4, "[1, 0, 1]", "2"},  // friends only: the friend at 0
        {2560 - 256, 1, "[5, 0, 1]", "-"},
    };
    DefineNameOf();
    // The friend and the low effect stay at 0, inside the attack box, so a case that finds nothing
    // also shows the filter passing over them.
    Place(friendly, kTarget, 0);
    Place(lowShot, kTarget, 0);
    for (const Case& c : cases) {
        Place(near, kTarget, c.nearX);
        RunAs(striker, std::string("result <- NameOf(::BMvEff.CheckKordex({ src = [3, 0, 8], dst = ") + c.dst +
                           ", flags = " + std::to_string(c.flags) + " }));");
        EXPECT_EQ(Text(), c.found) << c.nearX << " flags " << c.flags << " " << c.dst;
    }
    // Enemy effects of type 240 or more, only with the effect bit.
    Place(near, kTarget, 100000);
    Place(shot, kTarget, 100000);
    // near and shot are out of reach but the effect of type 100 still overlaps, so the 0 comes
    // from the type limit.
    EXPECT_EQ(RunAs(striker, "result <- ::BMvEff.CheckKordex({ src = [3, 0, 8], dst = [1, 0, 8], flags = 2 }).IsDone;"),
              0);
    Place(shot, kTarget, 0);
    // The shot now overlaps, yet flag 1 covers enemy fighters only.
    EXPECT_EQ(RunAs(striker, "result <- ::BMvEff.CheckKordex({ src = [3, 0, 8], dst = [1, 0, 8], flags = 1 }).IsDone;"),
              0);
    EXPECT_EQ(RunAs(striker, "result <- ::BMvEff.CheckKordex({ src = [3, 0, 8], dst = [1, 0, 8], flags = 2 }).IsDone;"),
              1);
    // Flag 16 (18 is 16 + 2) passes over objects marked 0x400. The check after it lacks that flag
    // and finds the same shot with the mark still set.
    shot.existFlags = 0x400;
    EXPECT_EQ(
        RunAs(striker, "result <- ::BMvEff.CheckKordex({ src = [3, 0, 8], dst = [1, 0, 8], flags = 18 }).IsDone;"), 0);
    EXPECT_EQ(RunAs(striker,
                    "result <- ::BMvEff.CheckKordex2({ src = [[3, 0, 1], [3, 1, 1]], dst = [[0], [1, 0, 8]], "
                    "flags = 2 }).IsDone;"),
              1);
    // CheckKordex2 takes lists of selections; a flat list and a bare number give an empty result
    // instead of a hit.
    EXPECT_EQ(RunAs(striker, "result <- ::BMvEff.CheckKordex2({ src = [3, 0, 8], dst = 1 }).IsDone;"), 0);
}

TEST_F(BoxCheckNativesTest, CheckRectVisitsEachOverlappingEnemyOnceInListOrder) {
    PLAYER_DATA& striker = TestFighter(0, 0);
    Place(striker, kStriker, 0);
    // Fighters 1 to 3 stand with hurt box 1 starting at 0, inside the attack box. Fighter 3 is on
    // the striker's side and fighter 4 is out of reach, which leaves 1 and 2.
    for (int32_t i = 1; i <= 4; ++i) Place(TestFighter(i, i == 3 ? 0 : 1), kTarget, i == 4 ? 50000 : -128);
    BtlCharaUpdateList_Rebuild();
    DefineNameOf();
    // The name added after the loop shows what the scan holds once Check has failed: "-", no
    // object.
    Run("function Visit(c) { local s = \"\"; while (c.Check()) s += NameOf(c.GetCharaData()) + \";\"; "
        "return s + NameOf(c.GetCharaData()); }");
    // c is a slot of the root table, so the same scan lives on through the later scripts.
    RunAs(striker,
          "c <- ::BMvEff.CCheckRect(); c.SetPlayer(); c.SetSrc([3, 0, 8]); c.SetDst([1, 0, 8]); "
          "c.SetFlags(1); result <- Visit(c);");
    EXPECT_EQ(Text(), "1;2;-");
    // A finished scan does not start over by itself; that takes Reset.
    RunAs(striker, "result <- Visit(c);");
    EXPECT_EQ(Text(), "-");
    // SetSrc rebuilds the source rectangles from the player's place now.
    striker.posX = 49000;
    // The attack box now spans 49000 to 51560, which reaches only fighter 4. Player, target boxes
    // and flags are not set again, so they outlast Reset.
    RunAs(striker, "c.Reset(); c.SetSrc([3, 0, 8]); result <- Visit(c);");
    EXPECT_EQ(Text(), "4;-");
    RunAs(striker, "c.Reset(); c.SetFlags(0); result <- Visit(c);");
    EXPECT_EQ(Text(), "-");
    RunAs(striker, "local d = ::BMvEff.CCheckRect(); d.SetSrc([3, 0, 8]); d.SetDst([1, 0, 8]); result <- Visit(d);");
    EXPECT_EQ(Text(), "-");  // no player set
}

TEST_F(BoxCheckNativesTest, BoxFlagsAndTheAttackHitCounter) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    Place(fighter, kTarget, 0);
    struct Case {
        uint32_t exist;
        uint8_t serialTimer;
        int32_t attack, hurt;
    };
    // A running attackSerialTimer raises the attack answer from 1 to 2. Mark 0x400 turns off the
    // attack boxes even then, and 0x200 turns off the hurt boxes; neither affects the other kind.
    const Case cases[] = {{0, 0, 1, 1}, {0, 3, 2, 1}, {0x400, 3, 0, 1}, {0x200, 0, 1, 0}};
    for (const Case& c : cases) {
        fighter.existFlags = c.exist;
        fighter.attackSerialTimer = c.serialTimer;
        EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.IsAttackRect();"), c.attack) << c.exist;
        EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.IsKuraiRect();"), c.hurt) << c.exist;
    }
    // This pattern has no hurt boxes, so the 0 below comes from the pattern and not from a mark.
    Place(fighter, kStriker, 0);
    fighter.existFlags = 0;
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.IsKuraiRect();"), 0);

    EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.AddAttackHitNum(3);"), 3);
    // 3 - 5 would be -2, but the counter, kept in startCorrect[4], stops at 0.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvEff.AddAttackHitNum(-5);"), 0);
    EXPECT_EQ(fighter.startCorrect[4], 0);
    RunAs(fighter, "::BMvEff.AddAttackHitNum(4); ::BMvEff.ClearAttackHitNum();");
    EXPECT_EQ(fighter.startCorrect[4], 0);
    // The position reaches the script as stored, with no pixel scaling.
    fighter.hitPosX = 12;
    fighter.hitPosY = -34;
    RunAs(fighter, "local p = ::BMvEff.GetAttackHitPos(); result <- p.x + \",\" + p.y;");
    EXPECT_EQ(Text(), "12,-34");
}

}  // namespace
