// The battle's set-up routines: four percentages spread to 100, the mix
// volumes of the sound settings, the names a battle starts without and the
// VS screen's reset before a battle.
#include "battle/loop/battle_setup_helpers.h"

#include <gtest/gtest.h>

#include <array>

#include "battle/loop/battle_proc_state.h"
#include "battle_mode_fixture.h"
#include "chara/state/battle_name_plates.h"
#include "sound/sound_settings.h"

namespace {

// Calls each set-up routine on known values and compares what it leaves behind. The percentage
// routine changes its array in place, while the others work on global records: the sound settings,
// the name plates and the loop's state. The fixture does not restore those three, so each test
// that changes them puts them back itself.
TEST(BtlPercent4, SpreadsFourPercentagesToASumOf100) {
    struct Case {
        std::array<int32_t, 4> in, out;
    };
    // Each share is its value times 100 over the sum, rounded down: 60, 60, 0 and 30 add up to 150
    // and give 40, 40, 0 and 20. Zeros stay zero, except that four zeros put 100 in the first
    // place.
    const Case cases[] = {
        {{25, 25, 25, 25}, {25, 25, 25, 25}},  // already 100
        {{0, 0, 0, 0}, {100, 0, 0, 0}},
        {{1, 1, 1, 0}, {33, 33, 34, 0}},       // the last non-zero one takes the rest
        {{0, 10, 0, 0}, {0, 100, 0, 0}},
        {{1, 1000, 0, 0}, {1, 99, 0, 0}},      // a share that rounds to 0 keeps 1
        {{60, 60, 0, 30}, {40, 40, 0, 20}},
    };
    for (const Case& c : cases) {
        int32_t values[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        BtlPercent4_Normalise(values);
        EXPECT_EQ((std::array<int32_t, 4>{values[0], values[1], values[2], values[3]}), c.out) << c.in[0] << " " << c.in[1];
    }
}

TEST(BtlSoundMix, ChannelsAreScaledByTheMasterPercentage) {
    SoundSettingRecord& settings = SoundSetting_Get();
    // The record is shared and there is no fixture here, so the old settings are kept for the last
    // line to put back.
    const SoundSettingRecord saved = settings;
    settings = SoundSettingRecord{90, 70, 100, 33};
    EXPECT_EQ(BtlSound_GetMusicMix(), 6300);
    EXPECT_EQ(BtlSound_GetChannelMix(0), 6300);
    EXPECT_EQ(BtlSound_GetChannelMix(1), 9000);
    // The product is divided down to a whole percentage before scaling: 90 times 33 over 100 is
    // 29, giving 2900 and not 2970.
    EXPECT_EQ(BtlSound_GetChannelMix(2), 2900);
    EXPECT_EQ(BtlSound_GetChannelMix(3), 0) << "no such channel";
    settings = SoundSettingRecord{100, 100, 100, 100};
    EXPECT_EQ(BtlSound_GetMusicMix(), 10000);
    // Out-of-range settings are held to the limits: 200 percent would give 20000 and -5 would give
    // -500.
    settings = SoundSettingRecord{100, 200, -5, 100};
    EXPECT_EQ(BtlSound_GetChannelMix(0), 10000) << "held at full volume";
    EXPECT_EQ(BtlSound_GetChannelMix(1), 0) << "never below silence";
    settings = saved;
}

class BattleSetupHelpers : public BattleModeTest {};

// In single play the name on the player's own side is cleared and the opponent's stays; versus
// clears both whatever the side.
TEST_F(BattleSetupHelpers, SinglePlayKeepsTheOpponentsNameOnlyVersusClearsBoth) {
    struct Case {
        int32_t playKind, side;
        bool side0Kept, side1Kept;
    };
    const Case cases[] = {
        {kPlayKindSingle, 0, false, true},
        {kPlayKindSingle, 1, true, false},
        {kPlayKindVersusPlayers, 0, false, false},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.side = c.side;
        // Both plates are filled again for every case, since the previous one emptied at least one
        // of them.
        g_BtlNamePlates[0].text = "one";
        g_BtlNamePlates[1].text = "two";
        BtlPlayerName_ClearForBattle();
        EXPECT_EQ(!g_BtlNamePlates[0].text.empty(), c.side0Kept) << c.playKind << " " << c.side;
        EXPECT_EQ(!g_BtlNamePlates[1].text.empty(), c.side1Kept) << c.playKind << " " << c.side;
    }
    BtlPlayerName_ClearAll();
}

TEST_F(BattleSetupHelpers, TheVsScreensResetDropsTrainingRequestsAndTheLoopsHolds) {
    BtlProcState& proc = g_BtlProc;
    proc.trainingRequest = kTrainingStateLoad;
    proc.trainingSaved = proc.trainingPending = 1;
    // Every field starts away from its cleared value, so one the reset missed would show.
    proc.inSnapshot = proc.repeatFrame = proc.blackHold = proc.stepTimerRunning = 1;
    BtlVs_ResetForBattle();
    EXPECT_EQ(proc.trainingRequest, kTrainingStateNone);
    EXPECT_EQ(proc.trainingSaved, 0);
    EXPECT_EQ(proc.trainingPending, 0);
    EXPECT_EQ(proc.inSnapshot, 0);
    EXPECT_EQ(proc.repeatFrame, 0);
    EXPECT_EQ(proc.blackHold, 0);
    EXPECT_EQ(proc.stepTimerRunning, 0);
    // proc refers to the global state, which the fixture's Reset() does not restore.
    proc = BtlProcState{};
}

}  // namespace
