// Clean battle state around each test: the object pools, the service tables
// of the loop, the frame steps, the pattern data and the script queries, the
// update list, the battle flow records, the status stack, the hit check's
// parameter object and the move serial.
#pragma once
#include <gtest/gtest.h>

#include "battle_object_fixture.h"
#include "chara/battle_flow_state.h"
#include "chara/core_natives.h"
#include "chara/loop_services.h"
#include "chara/move_change.h"
#include "chara/move_step_services.h"
#include "chara/pattern_services.h"
#include "chara/script_query_services.h"
#include "chara/update_list.h"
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
    g_BtlStatusStack.Clear();
    g_BtlMoveSerial = 0;
}

class BattleStepTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBattleState(); }
    void TearDown() override { ResetBattleState(); }
};
