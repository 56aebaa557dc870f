// The move-table natives called from script snippets, with the answers the
// battle flow, the HUD and hit resolution give replaced by test records.
#pragma once
#include <span>
#include <string>

#include "battle_natives_fixture.h"
#include "chara/hits/combo_record.h"
#include "chara/natives/move_table_services.h"
#include "chara/timing/stop_time.h"

// What the test stands in for: the round, one combo record per side, four
// script values per side and the last standard call.
struct MoveTableFakes {
    BtlRoundFacts round;
    BtlComboView combo[2];
    int32_t sideValues[2][4] = {};
    int32_t stdCall[11] = {};
    int32_t stdCalls = 0;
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
    }
    void TearDown() override {
        MoveTable_SetServices({});
        BattleNativesTest::TearDown();
    }

    // A live stop time that stops the objects of stop-time id `id` (owned by
    // the next id); 0 leaves nothing stopped.
    static void StopId(uint16_t id) {
        BtlStopTimeList_Init(g_BtlStopTimeList);
        if (id == 0) return;
        BtlStopTimeEntry stop;
        stop.pending = 0;
        stop.ownerId = int16_t(id + 1);
        stop.timer = 100;
        BtlStopTimeList_Put(stop);
    }

    // Runs "result <- ::BMvTbl.<call>;" as `object`.
    int32_t Call(CHARA_DATA& object, const std::string& call) {
        return RunAs(object, "result <- ::BMvTbl." + call + ";");
    }
};
