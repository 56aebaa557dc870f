/*
 * Checks the script calls that read and write a fighter's speed vectors, position, angle and
 * scale. The table-driven tests put the fighter in a known state, run one script expression on it
 * through Call, then compare the returned number and the fighter's fields. Script objects the
 * expressions name, such as ::v and ::pos, have to be created with Run first. The last test drives
 * the speed through the moves of a loaded sample fighter instead.
 */
#include <gtest/gtest.h>

#include "chara/moves/move_change.h"
#include "move_table_natives_fixture.h"

namespace {

using PositionNativesTest = MoveTableNativesTest;

// The last two fields start at zero, and SameWords does not compare them.
ObjVector VectorOf(int32_t x, int32_t xAdd, int32_t y, int32_t yAdd) { return {x, xAdd, y, yAdd, 0, 0}; }

bool SameWords(const ObjVector& a, const ObjVector& b) {
    return a.x == b.x && a.xAdd == b.xAdd && a.y == b.y && a.yAdd == b.yAdd;
}

// A word that is not given must keep its number from start. Facing left (muki 1) negates the x
// words before they are stored or added: adding v gives -5 + 1 = -4 for x, while y is 5 + 3 = 8.
// Flags choose the target and whether to add, as names in an array or as a number: 0x40000001 adds
// 7 to the push vector's 3 and gives 10.
TEST_F(PositionNativesTest, VectorsAreSetOrAddedOnTheNamedTargets) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    const ObjVector start = VectorOf(1, 2, 3, 4);
    struct Case {
        uint8_t muki;
        const char* call;
        ObjVector speed, accel, push;
    };
    const Case cases[] = {
        {1, "SetVector({addx = 64})", VectorOf(1, -64, 3, 4), start, start},
        {1, "SetVector({addx = 64, flags = \"nomuki\"})", VectorOf(1, -64, 3, 4), start, start},  // a string is no flag
        {1, "SetVector({addx = 64, flags = [\"nomuki\"]})", VectorOf(1, 64, 3, 4), start, start},
        {0, "SetVector({x = 10, y = -2})", VectorOf(10, 2, -2, 4), start, start},
        {0, "SetVector({x = 10, flags = [\"vec_Div\", \"add\"]})", start, VectorOf(11, 2, 3, 4), start},
        {0, "SetVector({x = 10, flags = [\"vec_Div\", \"vec_Normal\"]})", VectorOf(10, 2, 3, 4), VectorOf(10, 2, 3, 4),
         start},
        {0, "SetVector({y = 7, flags = 0x40000001})", start, start, VectorOf(1, 2, 10, 4)},
        {1, "SetVector_CCharaVector(::v, 1)", VectorOf(-4, -4, 8, 9), start, start},
        {0, "SetVector(5)", start, start, start},
    };
    Run("v <- ::BMvTbl.CCharaVector(); v.x = 5; v.addx = 6; v.y = 5; v.addy = 5;");
    for (const Case& c : cases) {
        fighter.muki = c.muki;
        fighter.speed = fighter.accelVector = fighter.pushVector = start;
        EXPECT_EQ(Call(fighter, c.call), 0) << c.call;
        EXPECT_TRUE(SameWords(fighter.speed, c.speed)) << c.call << " speed";
        EXPECT_TRUE(SameWords(fighter.accelVector, c.accel)) << c.call << " accel";
        EXPECT_TRUE(SameWords(fighter.pushVector, c.push)) << c.call << " push";
    }

    // Reading mirrors too: a stored x of 10 reads as -10 facing left, while nomuki returns the
    // stored sign.
    fighter.muki = 1;
    fighter.speed = VectorOf(10, 20, 30, 40);
    EXPECT_EQ(Call(fighter, "GetVector(0).x"), -10);
    EXPECT_EQ(Call(fighter, "GetVector({flags = [\"nomuki\"]}).addx"), 20);
    fighter.speed.lastX = 5;
    fighter.speedLimitX = 9;
    Call(fighter, "ClearTriVector({x = null, y = 0})");  // a slot holding null is not given
    EXPECT_EQ(fighter.speed.x, 10);
    EXPECT_EQ(fighter.speed.y, 0);
    // Clearing x also clears xAdd, lastX and the limit, which were given nonzero values above so
    // that one left behind would show.
    Call(fighter, "ClearTriVector({x = 0})");
    EXPECT_EQ(fighter.speed.x + fighter.speed.xAdd + fighter.speed.lastX + fighter.speedLimitX, 0);
    Call(fighter, "SetVector_MaxX(300)");
    EXPECT_EQ(fighter.speedLimitX, -300);
}

// The position flags combine: 2 multiplies by 128, 4 mirrors by facing and 8 adds to the current
// position. With 14 all three apply: 10 * 128 = 1280, mirrored to -1280, added to 100. Flag 1
// moves the fighter held through captureLink instead, and returns 0 when there is none.
TEST_F(PositionNativesTest, PositionsAnglesAndScales) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PLAYER_DATA& held = TestFighter(1, 1);
    struct Case {
        uint8_t muki;
        bool holds;
        const char* call;
        int32_t result;
        int32_t posX, posY;  // of the fighter afterwards, from 100, 200
    };
    const Case cases[] = {
        {0, false, "SetPosition({x = 10, flags = 2})", 1, 1280, 200},
        {0, false, "SetPosition({x = 10, y = -1, flags = 8})", 1, 110, 199},
        {1, false, "SetPosition({x = 10, flags = 4})", 1, -10, 200},
        {1, false, "SetPosition({x = 10, flags = 14})", 1, 100 - 1280, 200},
        {0, false, "SetPosition(::pos)", 1, 7, 8},
        {0, false, "SetPosition({x = 10, flags = 1})", 0, 100, 200},
        {0, false, "SetPosition(3)", 0, 100, 200},
        {0, true, "SetPosition({x = 10, flags = 1})", 1, 100, 200},
    };
    Run("pos <- ::BMvTbl.CCharaPosition(); pos.x = 7; pos.y = 8;");
    for (const Case& c : cases) {
        fighter.muki = c.muki;
        fighter.posX = 100;
        fighter.posY = 200;
        fighter.captureLink = c.holds ? &held : nullptr;
        held.posX = 0;
        EXPECT_EQ(Call(fighter, c.call), c.result) << c.call;
        EXPECT_EQ(fighter.posX, c.posX) << c.call;
        EXPECT_EQ(fighter.posY, c.posY) << c.call;
    }
    EXPECT_EQ(held.posX, 10);  // the last case moved the held fighter
    held.originX = 5;
    // The held fighter's x is posX + originX, 10 + 5 = 15; the factor 1000 packs it and the
    // fighter's own 100 into one returned number.
    EXPECT_EQ(Call(fighter, "GetPosition({flags = 1}).x * 1000 + ::BMvTbl.GetPosition(0).x"), 15 * 1000 + 100);
    fighter.captureLink = nullptr;
    EXPECT_EQ(Call(fighter, "GetPosition({flags = 1}).x"), 0);

    struct AngleCase {
        int32_t before;
        const char* call;
        int32_t angle;
    };
    const AngleCase angles[] = {
        {0, "SetAngle({angle = -2500})", 7500},      {7500, "SetAngle({angle = 15000, flags = 1})", 2500},
        {100, "SetAngle({angle_float = 0.5})", 2500}, {100, "SetAngle({cx = 3})", 100},
        {100, "SetAngle(7)", 100},                    {100, "SetAngle({angle = -2147483647, flags = 1})", 6453},
    };
    // A full turn is 10000 and results wrap into it: 7500 + 15000 = 22500 becomes 2500, and 100 -
    // 2147483647 leaves -3547, which wraps to 6453. Calls that give no angle still return 1 but
    // change nothing.
    for (const AngleCase& c : angles) {
        fighter.angle = c.before;
        EXPECT_EQ(Call(fighter, c.call), 1) << c.call;
        EXPECT_EQ(fighter.angle, c.angle) << c.call;
    }

    // Scripts count scale in ten-thousandths, so 5000 is 0.5; y is not given and stays at 1.0.
    Call(fighter, "SetScale({x = 5000})");
    EXPECT_FLOAT_EQ(fighter.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(fighter.scaleY, 1.0f);
    EXPECT_EQ(Call(fighter, "GetScale().x * 100000 + ::BMvTbl.GetScale().y"), 5000 * 100000 + 10000);
}

}  // namespace

namespace {

// The sample fighter's rush: forward speed (mirrored facing left) for as
// long as the move runs, and its burst's armour lasts until the next move.
TEST_F(PositionNativesTest, TheSampleFightersRushRunsForwardUntilTheMoveEnds) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    PLAYER_DATA& fighter = TestFighter(0, 0);
    ASSERT_EQ(CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0), 1);
    for (uint8_t muki : {0, 1}) {
        fighter.muki = muki;
        Chara_RequestMove(fighter, "Mv_ChargeRush", 0);
        Chara_RunMoveChanges(fighter, true);
        EXPECT_EQ(fighter.speed.x, muki ? -1024 : 1024);
        Chara_RequestMove(fighter, "Mv_Burst", 0);
        Chara_RunMoveChanges(fighter, true);
        EXPECT_EQ(fighter.speed.x, 0);
        EXPECT_TRUE(fighter.superArmorFlag.Runs());
        Chara_RequestMove(fighter, "Mv_Neutral", 0);
        Chara_RunMoveChanges(fighter, true);
        EXPECT_FALSE(fighter.superArmorFlag.Runs());
    }
}

}  // namespace
