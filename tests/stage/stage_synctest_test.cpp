// A battle of the sample fighters on the sample stage with animated objects
// (the temple gate by night) under the sync test: every frame is run, loaded
// back, run again and its saved state's checksum compared, so objects that
// stepped outside their snapshot block would show as a desync.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/round_intro.h"
#include "chara/state/battle_flow_state.h"
#include "rollback/backends/synctest_backend.h"
#include "rollback/net_rollback.h"
#include "rollback/session_api.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kAnimatedStage = 3;
constexpr int32_t kFrames = 900;

std::vector<uint8_t> ObjectState() {
    std::vector<uint8_t> bytes(16384);
    bytes.resize(BtlBg_SaveObjectState(bytes.data(), bytes.size()));
    return bytes;
}

class StageSyncTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(battle.Ready()) << battle.Error();
        // The VS screen's part: the battle's stage, loaded before the battle
        // sets itself up (and its objects with it).
        if (!BtlBg_StageExists(kAnimatedStage)) BtlBg_LoadStageList();
        ASSERT_TRUE(BtlBg_LoadStage(kAnimatedStage));
        NetRollbackBattle callbacks;
        NetRollback_SetBattle(callbacks);
        NetRollbackReq request;
        NetRollbackReq_Set(request, 1, 0, 0, 0, NetRollbackPeer(), nullptr, 0);
        ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    }
    void TearDown() override {
        NetRollback_Close();
        NetRollback_SetBattle({});
        BtlBg_ReleaseStage();
    }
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

TEST_F(StageSyncTest, AFightOnTheStageWithAnimatedObjectsRunsEveryFrameTwiceToTheSameChecksum) {
    int32_t ran = 0;
    bool fought = false;
    std::vector<uint8_t> objectsAtStart;
    bool objectsMoved = false;
    const int32_t life[2] = {BattleHarness::Fighter(0).hp, BattleHarness::Fighter(1).hp};
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        ran += PollAndStep();
        fought = fought || g_BtlRoundFlow.phase == kFlowFight;
        if (frame == 0) objectsAtStart = ObjectState();
        objectsMoved = objectsMoved || ObjectState() != objectsAtStart;
    }
    EXPECT_EQ(Session().Failure(), "");
    EXPECT_EQ(ran, kFrames);
    EXPECT_TRUE(fought);
    EXPECT_TRUE(BattleHarness::Fighter(0).hp != life[0] || BattleHarness::Fighter(1).hp != life[1])
        << "the fighters hit each other";
    EXPECT_EQ(BtlBg_GetObjectCount(), 3) << "the stage's objects loaded with the battle";
    EXPECT_TRUE(objectsMoved) << "the objects played";
}

}  // namespace
