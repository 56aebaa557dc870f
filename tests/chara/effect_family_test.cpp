// The effect-object family as registered on the battle VM, and its random
// natives: what each draws and how many draws it makes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "effect_natives_fixture.h"
#include "sound/sync_rand.h"

namespace {

using EffectFamilyTest = EffectNativesTest;

// The largest value a draw can give, one below 2147483647; the rounding cases count down from it.
constexpr int32_t kTopDraw = 2147483646;

// The next draw of the global generator gives `value`.
void NextDrawIs(int32_t value) {
    SyncRand& rand = SyncRand_Global();
    // With the index at 0 the next draw combines slots 1 and 22. A zero in slot 22 lets the value
    // in slot 1 through unchanged. Only this one draw is fixed: a second draw uses whatever the
    // neighbouring slots hold.
    rand.index = 0;
    rand.table[1] = value;
    rand.table[22] = 0;
}

// Checks names and types only and calls none of the natives, so a native that is registered but
// misbehaves still passes here.
TEST_F(EffectFamilyTest, TheFamilyHoldsItsNativesClassesAndConstants) {
    const char* const natives[] = {"Random",
                                   "Random_F",
                                   "Random_Limit",
                                   "Random_FAbs",
                                   "Random_PointRect",
                                   "Random_PointRad",
                                   "StdCall",
                                   "ThrowRelease",
                                   "ThrowParam",
                                   "ThrowChara_SetJoint",
                                   "ThrowChara_SetCamera",
                                   "ThrowChara_Transfer",
                                   "CapturePlayer",
                                   "SetHitLimitCancel",
                                   "GetFrameIDNum",
                                   "GetFrameIDNum_Pat",
                                   "GetPatternNum",
                                   "CreateObject",
                                   "SetObjectFlags",
                                   "CheckObjectFlags",
                                   "SetObjectRender",
                                   "EraseObjectFlags",
                                   "ObjProcFlags_Set",
                                   "ObjProcFlags_Erase",
                                   "ObjType_Set",
                                   "SetCamera_Quake",
                                   "SetCamera_Focus",
                                   "SetCamera_FocusKeep",
                                   "SetCamera_Clipping",
                                   "GetCamera_Clipping",
                                   "SetCamera_UpdateFlag",
                                   "ResetCamera",
                                   "UpdateCamera",
                                   "ResetViewCamera",
                                   "CameraShift_Set",
                                   "CameraShift_Clear",
                                   "SetStopTime",
                                   "SetStopTimeAll",
                                   "IsMyStopTime",
                                   "ForceKO",
                                   "GetKOMode",
                                   "GetKOFadeOutTime",
                                   "IsKOSkip",
                                   "IsKoFinishType",
                                   "SetNoDamageFlag",
                                   "SetExist",
                                   "SetPaletteSlot",
                                   "GetPaletteSlot",
                                   "SetOtherPalette",
                                   "GetPointStatus",
                                   "GetVector_FromAngle",
                                   "GetAngle_FromVector",
                                   "SetBoundSt",
                                   "SetUkemiTime",
                                   "VecHitFlag_Set",
                                   "CheckKordex",
                                   "CheckKordex2",
                                   "GetKordexRect",
                                   "IsAttackRect",
                                   "IsKuraiRect",
                                   "GetCameraPosition",
                                   "GetCameraRect",
                                   "SetPlayerTimer",
                                   "GetPlayerMutekiTimer",
                                   "GetPlayerMuteki",
                                   "GetBoundVectorAngle",
                                   "AddAttackHitNum",
                                   "ClearAttackHitNum",
                                   "GetAttackHitPos",
                                   "SetPositionBufferFlag",
                                   "Slowmotion_Set",
                                   "GetMyObjectCount",
                                   "SetAllKeyCheck",
                                   "SetDefaultExtendedEffectDrawing",
                                   "SetCharaFlash",
                                   "SetCharaColor",
                                   "SetCharaDrawType"};
    // The script turns the comparison into 1 or 0 because Run hands back the result as an integer.
    // The name is printed on failure, since the loop shares one check.
    for (const char* name : natives)
        EXPECT_EQ(Run(std::string("result <- typeof ::BMvEff.") + name + " == \"function\" ? 1 : 0;"), 1) << name;
    EXPECT_EQ(
        Run("result <- typeof ::BMvEff.CPointStatus == \"class\" && typeof ::BMvEff.CCheckRect == \"class\" ? 1 : 0;"),
        1);
    // An exact count, so adding or removing a constant means changing this number too.
    EXPECT_EQ(EffectFamily_Constants().size(), 109u);

    // Scripts compiled after registration read a constant by its bare name
    // or through BMvConst, beside the move-table family's constants.
    EXPECT_EQ(Run("result <- _ObjFlags_NoRender;"), 0x20000000);
    // The same constant by its second route; both must agree, because scripts may use either
    // spelling.
    EXPECT_EQ(Run("result <- ::BMvConst._ObjFlags_NoRender;"), 0x20000000);
    EXPECT_EQ(Run("result <- _Kordex_Error;"), -7654321);
    EXPECT_EQ(Run("result <- _KOMode_ToEndWait_Fade;"), 209);
}

// The number of draws matters as much as the result: one draw too many or too few shifts every
// later value of the shared generator.
TEST_F(EffectFamilyTest, EachRandomNativeMakesItsDrawsAndScalesThem) {
    struct Case {
        const char* call;
        int32_t draw;    // what the first draw gives
        float expected;  // the result, as a float
        int32_t draws;   // draws made
    };
    // Random_Limit(n) stays below n in size and keeps its sign, so the top draw gives 9 for 10 and
    // -9 for -10; limits 0 and 1 give 0 but still use up a draw. For Random_F, floats just below
    // 2^31 are 128 apart: kTopDraw - 62 is 2^31 - 64, exactly half a step, and rounds up to 1,
    // while one less rounds down to 0.99999994. Random_FAbs covers -n to n, twice the span, so
    // about half as many draws reach the top. Random_PointRad draws nothing for zero radii or a
    // bare number.
    const Case cases[] = {
        {"Random()", 12345, 12345.0f, 1},
        {"Random_Limit(0)", kTopDraw, 0.0f, 1},
        {"Random_Limit(1)", kTopDraw, 0.0f, 1},
        {"Random_Limit(10)", kTopDraw, 9.0f, 1},
        {"Random_Limit(-10)", kTopDraw, -9.0f, 1},
        {"Random_F()", kTopDraw, 1.0f, 1},
        {"Random_F()", kTopDraw - 62, 1.0f, 1},  // the 63 highest draws round up to 1
        {"Random_F()", kTopDraw - 63, 0.99999994f, 1},
        {"Random_F()", 0, 0.0f, 1},
        {"Random_FAbs(1)", 0, -1.0f, 1},
        {"Random_FAbs(1)", kTopDraw - 30, 1.0f, 1},  // the 31 highest draws give n
        {"Random_PointRect({ sx = 7, sy = -3 }).x", 5, 7.0f, 2},
        {"Random_PointRect({ sx = 7, sy = -3 }).y", 5, -3.0f, 2},
        {"Random_PointRect({ rect = ::BMvTbl.CCharaRect() }).x", 5, 0.0f, 2},
        {"Random_PointRad({ radx = 0, rady = 0 }).x", 5, 0.0f, 0},
        {"Random_PointRad({ radx = 100, rady = 50 }).y", 0, -50.0f, 1},  // draw 0: straight up
        {"Random_PointRad(5).x", 5, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, because the call before has moved the index on. Rectangle
        // cases make a second draw that is not fixed here, so they use rectangles without width or
        // height, where the draw cannot change the answer.
        NextDrawIs(c.draw);
        // The count is read before the call and compared as a difference, since setting up the
        // draw does not reset it.
        const int32_t before = SyncRand_Global().drawCount;
        Run(std::string("result <- ::BMvEff.") + c.call + ";");
        EXPECT_EQ(Float(), c.expected) << c.call << " draw " << c.draw;
        EXPECT_EQ(SyncRand_Global().drawCount - before, c.draws) << c.call;
    }

    // A rectangle from its slots: x draws first, then y.
    SyncRand_SeedGlobal(42);
    // These two calls record what the first and second draws after seed 42 give for a limit of
    // 1000.
    const int32_t rx = Run("result <- ::BMvEff.Random_Limit(1000);");
    const int32_t ry = Run("result <- ::BMvEff.Random_Limit(1000);");
    // Seeding again rewinds the generator, so the rectangle native meets the same two draws.
    SyncRand_SeedGlobal(42);
    // One call stores both coordinates in globals. Calling the native once per coordinate would
    // draw four times, and y would no longer come from the second draw. With corners 0 and 1000
    // each coordinate must equal Random_Limit(1000), so 1000 itself is not reached.
    Run("local p = ::BMvEff.Random_PointRect({ sx = 0, sy = 0, ex = 1000, ey = 1000 }); x <- p.x; y <- p.y;");
    EXPECT_EQ(Run("result <- x;"), rx);
    EXPECT_EQ(Run("result <- y;"), ry);
}

TEST_F(EffectFamilyTest, DrawsRepeatAfterTheGeneratorIsRestored) {
    SyncRand_SeedGlobal(7);
    // One draw moves the generator off its freshly seeded state, so the snapshot has to carry the
    // position as well as the seed's table.
    Run("::BMvEff.Random();");
    std::array<uint8_t, kSyncRandSnapshotBytes> saved{};
    ASSERT_EQ(SyncRandGenerators_Save(saved.data(), saved.size()), saved.size());
    // The script joins five draws into one text, with a comma after each so that neighbouring
    // numbers cannot run together and match by chance. It starts from an empty text, so a second
    // run does not add to the first.
    const std::string draw5 =
        "result <- \"\"; for (local i = 0; i < 5; ++i) result += ::BMvEff.Random_Limit(1000000) + \",\";";
    Run(draw5);
    // Copied out now, because the next run of the script replaces the result.
    const std::string first = Text();
    // Takes the generator back over the five draws just made. Without it the second run would go
    // on with draws six to ten after the save.
    ASSERT_EQ(SyncRandGenerators_Load(saved.data(), saved.size()), saved.size());
    Run(draw5);
    EXPECT_EQ(Text(), first);
}

}  // namespace
