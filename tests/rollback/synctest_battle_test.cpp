// A battle of the sample fighters under the sync test, started through a
// rollback request as the online flow starts one: every frame is run, loaded
// back, run again and its saved state's checksum compared.
#include <gtest/gtest.h>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "rollback/backends/synctest_backend.h"
#include "rollback/btl_state.h"
#include "rollback/net_rollback.h"
#include "rollback/session_api.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFrames = 1800;

int32_t g_loads = 0;
// Whether a load leaves one fighter a point of life short, as a battle whose
// snapshot forgot something would.
bool g_damageLoads = false;

size_t CountedLoad(const uint8_t* in, size_t size) {
    ++g_loads;
    const size_t read = BtlState_Load(true, in, size);
    if (g_damageLoads) BattleHarness::Fighter(0).hp -= 1;
    return read;
}

class SyncTestBattle : public testing::Test {
protected:
    void SetUp() override {
        g_loads = 0;
        g_damageLoads = false;
        NetRollbackBattle battle;
        battle.load = CountedLoad;
        NetRollback_SetBattle(battle);
        NetRollbackReq request;
        NetRollbackReq_Set(request, 1, 0, 0, 0, NetRollbackPeer(), nullptr, 0);
        ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    }
    void TearDown() override {
        NetRollback_Close();
        NetRollback_SetBattle({});
    }
    // As the battle loop runs a frame: a poll, then the step.
    static bool PollAndStep() {
        NetRollback_Poll(true);
        return NetRollback_Step() == 0;
    }
    const SyncTestBackend& Session() const { return *dynamic_cast<SyncTestBackend*>(ggpo_session); }

    BattleHarnessOptions options = [] {
        BattleHarnessOptions o;
        o.chara[1] = 1;
        return o;
    }();
    BattleHarness battle{options};
    NetRollbackStarter starter;
};

TEST_F(SyncTestBattle, EveryFrameOfAFightRunsTwiceToTheSameChecksum) {
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    int32_t ran = 0;
    bool fought = false;
    const int32_t life[2] = {BattleHarness::Fighter(0).hp, BattleHarness::Fighter(1).hp};
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        ran += PollAndStep();
        fought = fought || g_BtlRoundFlow.phase == kFlowFight;
    }
    EXPECT_EQ(Session().Failure(), "");
    EXPECT_EQ(ran, kFrames);
    EXPECT_GE(g_loads, kFrames - 1);
    EXPECT_TRUE(fought);
    EXPECT_TRUE(BattleHarness::Fighter(0).hp != life[0] || BattleHarness::Fighter(1).hp != life[1])
        << "the fighters hit each other";
}

// The game's own load, as an online match runs it: over the save of the
// frame the session last ran, without saving the live state first.
TEST_F(SyncTestBattle, TheGamesOwnLoadOverTheLastSaveRunsEveryFrameTwiceToTheSameChecksum) {
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    NetRollback_SetBattle({});
    int32_t ran = 0;
    for (int32_t frame = 0; frame < kFrames; ++frame) ran += PollAndStep();
    EXPECT_EQ(Session().Failure(), "");
    EXPECT_EQ(ran, kFrames);
    EXPECT_FALSE(NetRollback_StateLost());
}

TEST_F(SyncTestBattle, ALoadThatDoesNotRestoreEverythingIsCaught) {
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    g_damageLoads = true;
    int32_t ran = 0;
    for (int32_t frame = 0; frame < 10; ++frame) ran += PollAndStep();
    EXPECT_NE(Session().Failure(), "");
    EXPECT_LT(ran, 10);
}

}  // namespace
