// Training's state save and load over a battle of the sample fighters: a
// load returns life, position, gauge and the frame-data measurement to the
// save moment, two loads give the same state byte for byte, and the
// training block is in the training state save only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_state.h"
#include "rollback/btl_state.h"
#include "support/battle_harness.h"
#include "training/training_menu_values.h"
#include "training/training_mode.h"
#include "training/training_restart_position.h"
#include "training/training_settings.h"

namespace {

// The whole battle state as the training save takes it.
std::vector<uint8_t> TrainingSnapshot() {
    std::vector<uint8_t> bytes(kBtlStateBufferBytes);
    g_BtlProc.inSnapshot = 1;
    bytes.resize(BtlState_Save(false, bytes.data(), bytes.size()));
    g_BtlProc.inSnapshot = 0;
    return bytes;
}

void Serve(int32_t request) {
    g_BtlProc.trainingRequest = request;
    g_BtlProc.trainingPending = 1;
    BtlProc_ServeTrainingState();
}

class TrainingState : public testing::Test {
protected:
    void SetUp() override {
        BattleHarnessOptions options;
        options.chara[1] = 1;
        options.control[0] = 0;  // the player; the dummy is the CPU's
        battle = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle->Ready()) << battle->Error();
        TrainingSettings_Reset();
        TrainingMode_Init();
    }
    void TearDown() override {
        TrainingMode_Release();
        battle.reset();
    }
    std::unique_ptr<BattleHarness> battle;
};

TEST_F(TrainingState, ALoadReturnsToTheSaveMomentAndTwoLoadsAgree) {
    ASSERT_TRUE(battle->StepIntoFight(20));
    BtlFrameDataDisp& measuring = g_Training.frameData.disp;
    measuring.state = 1;
    measuring.counter = 17;
    measuring.knownEffects = {5};
    measuring.knownSet.set(5);
    g_TrainingSettings.dummyHit = 1;
    Serve(kTrainingStateSave);
    ASSERT_EQ(g_BtlProc.trainingSaved, 1);
    PLAYER_DATA& dummy = BattleHarness::Fighter(1);
    const int32_t life = dummy.hp, x = dummy.posX;
    const std::vector<uint8_t> saved = TrainingSnapshot();

    dummy.hp -= 2000;
    dummy.posX += 128 * 50;
    measuring = BtlFrameDataDisp{};
    g_TrainingSettings.dummyHit = 0;
    for (int32_t i = 0; i < 30; ++i) battle->Step();

    Serve(kTrainingStateLoad);
    EXPECT_EQ(dummy.hp, life);
    EXPECT_EQ(dummy.posX, x);
    EXPECT_EQ(g_Training.frameData.disp.counter, 17);
    EXPECT_EQ(g_Training.frameData.disp.knownEffects, (std::vector<uint32_t>{5}));
    EXPECT_EQ(g_TrainingSettings.dummyHit, 1) << "the dummy-hit word survives the restart after a load";
    const std::vector<uint8_t> first = TrainingSnapshot();
    EXPECT_EQ(first, saved);
    for (int32_t i = 0; i < 10; ++i) battle->Step();
    Serve(kTrainingStateLoad);
    EXPECT_EQ(TrainingSnapshot(), first);
}

// The saved-state restart position asks for the state to be loaded, and
// only when one is stored; without one the fighters keep the usual start.
TEST_F(TrainingState, TheSavedStateRestartPositionLoadsOnlyAStoredState) {
    ASSERT_TRUE(battle->StepIntoFight(0));
    TrainingSettings_Set(kTrainingAppliedRestartOffset, kTrainingRestartSavedState);
    const int32_t x0 = BattleHarness::Fighter(0).posX, x1 = BattleHarness::Fighter(1).posX;
    TrainingRestart_PlaceFighters();
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);
    EXPECT_EQ(BattleHarness::Fighter(0).posX, x0);
    EXPECT_EQ(BattleHarness::Fighter(1).posX, x1);
    Serve(kTrainingStateSave);
    ASSERT_EQ(g_BtlProc.trainingSaved, 1);
    TrainingRestart_PlaceFighters();
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateLoad);
    EXPECT_EQ(g_BtlProc.trainingPending, 1);
}

TEST_F(TrainingState, TheTrainingBlockIsInTheTrainingSaveOnly) {
    ASSERT_TRUE(battle->StepIntoFight(0));
    std::vector<uint8_t> bytes(kBtlStateBufferBytes);
    std::vector<BtlStateBlockSize> sizes;
    const auto has = [&sizes] {
        return std::any_of(sizes.begin(), sizes.end(), [](const BtlStateBlockSize& b) { return b.name == "TrainingDisplays"; });
    };
    ASSERT_GT(BtlState_SaveBlocks(true, bytes.data(), bytes.size(), sizes), 0u);
    EXPECT_FALSE(has()) << "rollback";
    ASSERT_GT(BtlState_SaveBlocks(false, bytes.data(), bytes.size(), sizes), 0u);
    EXPECT_FALSE(has()) << "a snapshot outside the training save";
    g_BtlProc.inSnapshot = 1;
    ASSERT_GT(BtlState_SaveBlocks(false, bytes.data(), bytes.size(), sizes), 0u);
    g_BtlProc.inSnapshot = 0;
    EXPECT_TRUE(has());
}

}  // namespace
