// Clean battle state around each test: the object pools, the loop's and the
// frame steps' service tables, the update list, the battle flow records, the
// status stack and the move serial.
#pragma once
#include <gtest/gtest.h>

#include "battle_object_fixture.h"
#include "chara/battle_flow_state.h"
#include "chara/loop_services.h"
#include "chara/move_change.h"
#include "chara/move_step_services.h"
#include "chara/update_list.h"
#include "script/status_stack.h"

inline void ResetBattleState() {
    ResetBattleObjects();
    g_BtlLoopServices = BtlLoopServices{};
    CharaMoveSteps_SetServices({});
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
