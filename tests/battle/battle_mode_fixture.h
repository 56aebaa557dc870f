// A battle about to start: the game-mode record, the rule's sources and
// settings, the offline session, the side records and the round timer at
// their start values before and after each test.
#pragma once
#include <gtest/gtest.h>

#include "battle/loop/round_timer.h"
#include "battle/records/battle_rule.h"
#include "battle/records/game_settings.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"

class BattleModeTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        BtlFlowState_Reset();
        BtlModeInfo_Reset();
        g_BtlRuleSources = BtlRuleSources{};
        GameSettings_Reset();
        NetSession_ResetOffline();
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
        g_BtlRoundTimer = BtlRoundTimer{};
    }
};
