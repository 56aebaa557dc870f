// Clean battle state around each test: the object pools, the service tables
// of the loop, the frame steps, the pattern data and the script queries, the
// update list, the battle flow records and holds, the status stack, the hit
// check's parameter object and the move serial.
#pragma once
#include <gtest/gtest.h>

#include "battle_object_fixture.h"
#include "chara/loop/loop_services.h"
#include "chara/moves/move_change.h"
#include "chara/moves/move_step_services.h"
#include "chara/moves/pattern_services.h"
#include "chara/natives/core_natives.h"
#include "chara/natives/script_query_services.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "script/status_stack.h"

inline void ResetBattleState() {
    ResetBattleObjects();
    g_BtlLoopServices = BtlLoopServices{};
    CharaMoveSteps_SetServices({});
    CharaPattern_SetServices({});
    BtlScriptQueries_SetServices({});
    BtlCore_SetParamObject(nullptr);
    BtlCharaUpdateList_Reset();
    BtlFlowState_Reset();
    BtlHolds_Reset();
    g_BtlStatusStack.Clear();
    g_BtlMoveSerial = 0;
}

class BattleStepTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBattleState(); }
    void TearDown() override { ResetBattleState(); }

    // Side 0 at x = 0 and side 1 at `enemyX`, both on the update list and
    // on the first animation step of their frame; answers side 0's.
    static PLAYER_DATA& FacingFighters(int32_t enemyX) {
        PLAYER_DATA& me = TestFighter(0, 0);
        PLAYER_DATA& enemy = TestFighter(1, 1);
        enemy.posX = enemyX;
        me.animStepCount = enemy.animStepCount = 1;
        BtlCharaUpdateList_Rebuild();
        return me;
    }
};
