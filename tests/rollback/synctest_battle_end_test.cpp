// The end of an online battle under the sync test: the frames the battle
// stands still in while its exit waits (until the frame that asked for it is
// confirmed on both machines) save the same state whatever the machine did
// in between. A shown frame's draw pass clears the object numbers' frame
// lists, a frame run again after a load does not, and the two machines draw
// and run again different frames; the state the battle ends in, the last of
// these frames', must not depend on which. The sync test runs every frame
// twice, once as it first comes (after the draw of the frame before) and
// once straight after a load, and compares the checksums. Every frame the
// battle runs here leaves a record in those lists, as a frame that numbers
// or releases an object does, the frame that asks for the exit too.
#include <gtest/gtest.h>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_loop.h"
#include "chara/objects/object_numbers.h"
#include "shell/hook_call.h"
#include "rollback/backends/synctest_backend.h"
#include "rollback/net_rollback.h"
#include "rollback/session_api.h"
#include "shell/scene_state.h"
#include "support/battle_harness.h"

namespace {

// Frames enough for a knock-out of a fighter one hit from it, the winner's
// call and the exit.
constexpr int32_t kFrameLimit = 4000;

BtlFrameServices g_gameFrameServices;

void RefreshAndRecord() {
    Hook_Call(g_gameFrameServices.refreshPlayerRecords);
    g_BtlObjNumManager.AddFrameRecord(1);
}

TEST(SyncTestBattleEnd, TheFramesHeldForTheExitSaveTheSameStateDrawnOrRunAgain) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    NetRollback_SetBattle({});
    NetRollbackReq request;
    NetRollbackReq_Set(request, 1, 0, 0, 0, NetRollbackPeer(), nullptr, 0);
    NetRollbackStarter starter;
    ASSERT_EQ(NetRollbackStarter_Run(starter, &request), GGPO_OK);
    const auto& session = *dynamic_cast<SyncTestBackend*>(ggpo_session);
    g_gameFrameServices = BtlFrame_Services();
    BtlFrameServices recording = g_gameFrameServices;
    recording.refreshPlayerRecords = RefreshAndRecord;
    BtlFrame_SetServices(recording);

    int32_t frame = 0;
    int32_t heldFrames = 0;
    for (; frame < kFrameLimit && g_SceneState.scene == kSceneBattle && session.Failure().empty(); ++frame) {
        // As the online battle runs a shown frame: the session's poll, its
        // frame, the draw pass.
        NetRollback_Poll(true);
        NetRollback_Step();
        if (g_SceneState.scene != kSceneBattle) break;
        BtlProc_Step(0, 1, 0);
        heldFrames += NetRollback_ExitFrame() >= 0;
    }
    EXPECT_EQ(session.Failure(), "");
    EXPECT_NE(g_SceneState.scene, kSceneBattle) << "the battle was not left in " << frame << " frames";
    EXPECT_GT(heldFrames, 0) << "no exit was held";
    BtlFrame_SetServices(g_gameFrameServices);
    NetRollback_Close();
}

}  // namespace
