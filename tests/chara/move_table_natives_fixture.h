// The move-table natives called from script snippets, with the answers the
// battle flow, the HUD and hit resolution give replaced by test records.
#pragma once
#include <span>
#include <string>

#include "battle_natives_fixture.h"
#include "chara/hits/combo_record.h"
#include "chara/natives/move_table_services.h"

// What the test stands in for: the round, one combo record per side, four
// script values per side and the last standard call.
struct MoveTableFakes {
    BtlRoundFacts round;
    BtlComboView combo[2];
    int32_t sideValues[2][4] = {};
    int32_t stdCall[11] = {};
    int32_t stdCalls = 0;
    uint16_t stoppedId = 0;  // the stop-time id that is stopped; 0 none
};
inline MoveTableFakes g_fakes;

inline MoveTableServices FakeMoveTableServices() {
    MoveTableServices services;
    services.roundFacts = [] { return g_fakes.round; };
    services.comboView = [](int32_t side) { return &g_fakes.combo[side & 1]; };
    services.sideValues = [](int32_t side) { return std::span<int32_t>(g_fakes.sideValues[side & 1]); };
    services.stdCall = [](CHARA_DATA&, std::span<const int32_t, 11> record) {
        ++g_fakes.stdCalls;
        for (size_t i = 0; i < record.size(); ++i) g_fakes.stdCall[i] = record[i];
    };
    return services;
}

class MoveTableNativesTest : public BattleNativesTest {
protected:
    void SetUp() override {
        BattleNativesTest::SetUp();
        g_fakes = MoveTableFakes{};
        MoveTable_SetServices(FakeMoveTableServices());
        g_BtlLoopServices.isStopped = [](uint16_t id) { return g_fakes.stoppedId != 0 && id == g_fakes.stoppedId; };
    }
    void TearDown() override {
        MoveTable_SetServices({});
        BattleNativesTest::TearDown();
    }

    // Runs "result <- ::BMvTbl.<call>;" as `object`.
    int32_t Call(CHARA_DATA& object, const std::string& call) {
        return RunAs(object, "result <- ::BMvTbl." + call + ";");
    }
};
