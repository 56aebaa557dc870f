// What training hands the cockpit's feed: each side's life setting from the
// training menu's life rows, whether the side is being comboed, and the
// menu's meter rule with each side's meter start.
#include <gtest/gtest.h>

#include "battle/hud/cockpit_services.h"
#include "chara/hits/combo_record.h"
#include "training/training_mode.h"
#include "training/training_settings.h"

namespace {

TEST(CockpitTrainingServices, LifeSettingFollowsTheMenuRowsAndTheRecoverySwitch) {
    constexpr int32_t kLifeRecovery = 0x020, kLife1P = 0x024, kLife2P = 0x028;
    struct Case {
        const char* name;
        // A recovery of 0 lets the side's life row through, so side 1 with rows 3 and 7 gives 7. A
        // recovery of 1 gives -1 whatever the rows hold, and so does a side other than 0 or 1.
        int32_t recovery, life1, life2;
        int32_t side, expected;
    } const cases[] = {
        {"recover, side 0 takes the 1P row", 0, 3, 7, 0, 3},
        {"recover, side 1 takes the 2P row", 0, 3, 7, 1, 7},
        {"keep leaves life alone", 1, 3, 7, 0, -1},
        {"no such side", 0, 3, 7, 2, -1},
    };
    TrainingSettings_Reset();
    TrainingMode_InstallServices();
    const BtlCockpitServices& s = BtlCockpit_Services();
    ASSERT_TRUE(s.trainingLifeSetting && s.trainingSideHit);
    // The services are installed once, before any row is set, so each call has to read the menu as
    // it stands at that moment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainingSettings_Set(kLifeRecovery, c.recovery);
        TrainingSettings_Set(kLife1P, c.life1);
        TrainingSettings_Set(kLife2P, c.life2);
        EXPECT_EQ(s.trainingLifeSetting(c.side), c.expected);
    }
    // Settings and services are shared by the whole process, so both are put back for the tests
    // that follow.
    TrainingSettings_Reset();
    BtlCockpit_SetServices({});
}

TEST(CockpitTrainingServices, MeterRuleAndStartsFollowTheMenuRows) {
    constexpr int32_t kMeterRule = 0x02C, kStart1P = 0x088, kStart2P = 0x08C;
    TrainingSettings_Reset();
    TrainingMode_InstallServices();
    const BtlCockpitServices& s = BtlCockpit_Services();
    ASSERT_TRUE(s.trainingMeterRule && s.trainingMeterStart);
    // Read before any row is set, so this is the value the reset leaves.
    EXPECT_EQ(s.trainingMeterRule(), 1);  // the menu's default
    TrainingSettings_Set(kMeterRule, 2);
    TrainingSettings_Set(kStart1P, 4);
    TrainingSettings_Set(kStart2P, 9);
    EXPECT_EQ(s.trainingMeterRule(), 2);
    EXPECT_EQ(s.trainingMeterStart(0), 4);
    EXPECT_EQ(s.trainingMeterStart(1), 9);
    // An unknown side starts at 0 here, whereas the life setting answers -1.
    EXPECT_EQ(s.trainingMeterStart(2), 0);
    TrainingSettings_Reset();
    BtlCockpit_SetServices({});
}

TEST(CockpitTrainingServices, ASideIsHitWhileTheOtherSidesComboRuns) {
    TrainingMode_InstallServices();
    const BtlCockpitServices& s = BtlCockpit_Services();
    // Combo records outlive a test, so they are cleared before the first check expects no hit.
    BtlCombo_ResetAll();
    EXPECT_FALSE(s.trainingSideHit(0));
    // The record belongs to the side doing the combo, so side 1's record marks side 0 as hit.
    BtlCombo_Record* combo = BtlCombo_ForSide(1);
    ASSERT_NE(combo, nullptr);
    combo->view.active = 1;
    EXPECT_TRUE(s.trainingSideHit(0));
    EXPECT_FALSE(s.trainingSideHit(1));
    BtlCombo_ResetAll();
    BtlCockpit_SetServices({});
}

}  // namespace
