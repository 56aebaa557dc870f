/*
 * Runs short scripts against the ::tCompat table and compares both their answers and the state
 * they leave behind. The fixture registers the natives and supplies the acting fighter, and the
 * mode queries read global battle state that the tests set directly before a call. Single calls
 * are checked by return value and by the fighter's fields together, since a native can answer 1
 * and still refuse a change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chara/natives/compat_natives.h"
#include "chara/state/replay_state.h"
#include "move_table_natives_fixture.h"
#include "script/chara_status_data.h"

namespace {

using CompatNativesTest = MoveTableNativesTest;

TEST_F(CompatNativesTest, TheTableHoldsItsNativesWithTheirFixedAnswers) {
    EXPECT_EQ(Run("result <- 0; foreach (name, f in ::tCompat) ++result;"), kCompatNativeCount);
    // Answers 0, 1, -1 and nothing (null), counted over the kept natives.
    EXPECT_EQ(Run("result <- 0; foreach (name, f in ::tCompat) if (name.find(\"Compat_\") == 0) { local a = f(1, \"x\"); "
                  "result += a == null ? 1000000 : a == 1 ? 10000 : a == -1 ? 100 : 1; }"),
              11 * 1000000 + 4 * 10000 + 2 * 100 + 46);
    EXPECT_EQ(Run("result <- ::BMvConst._HitType_Guard;"), 1);
}

TEST_F(CompatNativesTest, LifeReverseCorrectionAndModes) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    std::fill(std::begin(fighter.statusRecord->HpDivValue), std::end(fighter.statusRecord->HpDivValue), 2500);
    const int32_t lifeMax = fighter.GetLifeMax();
    ASSERT_EQ(lifeMax, 10000);
    struct Case {
        const char* call;
        int32_t hp, hpMax;
    };
    // Each case starts from hp 300 and hpMax 500. Raising hp past hpMax pulls hpMax up with it, to
    // the life maximum at most. Lowering hpMax stops at hp: 500 - 400 would be 100, but 300 stays.
    const Case cases[] = {
        {"HP_Add({hp = 1000000})", lifeMax, lifeMax},
        {"HP_Add({hp = -1000000})", 0, 500},
        {"HP_Add({hpsource = -400})", 300, 300},
        {"HP_Add({hp = 50, hpsource = 25})", 350, 525},
    };
    for (const Case& c : cases) {
        fighter.hp = 300;
        fighter.hpMax = 500;
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::tCompat.") + c.call + ";"), 1) << c.call;
        EXPECT_EQ(fighter.hp, c.hp) << c.call;
        EXPECT_EQ(fighter.hpMax, c.hpMax) << c.call;
    }

    struct Reverse {
        int32_t before, timer;
        const char* call;
        int32_t after, timerAfter;
    };
    // The value is held within 0..10000, so 5000 + 9000 gives 10000. Without a recovery the timer
    // becomes 60, while a running 90 is not shortened by a recovery of 30.
    const Reverse reverses[] = {
        {5000, 0, "{hosei = -20000}", 0, 60},
        {5000, 0, "{hosei = 9000}", 10000, 60},
        {5000, 90, "{hosei = 1, recovery = 30}", 5001, 90},
        {5000, 0, "{hosei = -4999}", 1, 60},
    };
    for (const Reverse& r : reverses) {
        fighter.reverseCorrect = r.before;
        fighter.reverseCorrectTimer = r.timer;
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::tCompat.ReverseCorrect_Set(") + r.call + ");"), 0);
        EXPECT_EQ(fighter.reverseCorrect, r.after) << r.call;
        EXPECT_EQ(fighter.reverseCorrectTimer, r.timerAfter) << r.call;
    }

    RunAs(fighter, "::tCompat.HP_SourceDamMode({value = 3, time = -1, flag = 1});");
    EXPECT_EQ(fighter.hpSourceDamMode.time, 9999);
    // This call answers 1 but leaves the stored value at 3.
    EXPECT_EQ(RunAs(fighter, "result <- ::tCompat.HP_SourceDamMode({value = 7, time = 5, flag = 0x80});"), 1);
    EXPECT_EQ(fighter.hpSourceDamMode.value, 3);

    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeSurvival;
    // One decimal digit for each query, so 100 means the first is true and the other two are
    // false.
    EXPECT_EQ(RunAs(fighter, "result <- ::tCompat.IsSingleMode() * 100 + ::tCompat.IsNotPlayMode() * 10 + "
                             "::tCompat.IsNotEnemySide();"),
              100);
    g_BtlModeInfo.subMode = kSubModeArcadeTraining;
    g_BtlReplayState.playback = 1;
    EXPECT_EQ(RunAs(fighter, "result <- ::tCompat.IsSingleMode() * 100 + ::tCompat.IsNotPlayMode() * 10;"), 10);
    g_BtlReplayState.playback = 0;

    // While the battle is frozen life does not change.
    MoveTableServices services = FakeMoveTableServices();
    services.battleFrozen = [] { return 1; };
    MoveTable_SetServices(services);
    fighter.hp = 300;
    EXPECT_EQ(RunAs(fighter, "result <- ::tCompat.HP_Add({hp = 5});"), 0);
    EXPECT_EQ(fighter.hp, 300);
}

}  // namespace
