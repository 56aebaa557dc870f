// The texts of the activity sheet's thirty rows as one painting of the
// sheet makes them, over a full battle log: the date in local time, the
// character's name, the ten result marks and the numbers put into their
// templates. The goal is all thirty within 50 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "net/net_battle_log.h"
#include "online/screens/profile/activity_texts.h"

namespace {

void BM_ActivitySheetTexts(benchmark::State& state) {
    auto log = std::make_unique<NetBattleLog>();
    for (int32_t entry = 0; entry < kNetLogEntries; ++entry) {
        uint16_t column[kNetLogRows] = {};
        column[0] = 2026;
        column[1] = 12;
        column[2] = uint16_t(1 + entry % 28);
        column[3] = uint16_t(entry % 24);
        column[4] = uint16_t(entry % 60);
        column[kNetLogRowResult] = uint16_t(entry % 3);
        for (int32_t row = 11; row < kNetLogRows; ++row) column[row] = uint16_t(row * 7 + entry);
        NetBattleLog_PushColumn(*log, column);
    }
    NetBattleActivityTable table{};
    NetBattleActivity_Clear(table);
    for (int32_t row = 0; row < kNetActivitySheetRows; ++row)
        NetBattleActivity_Set(table, row, "Label", row % 2 ? "%NUM% battles" : "%NUM%%%", "", 0);
    NetActivityTextSource texts;
    texts.table = &table;
    texts.marks[0] = "W";
    texts.marks[1] = "L";
    texts.marks[2] = "-";
    const NetActivityValues values(log.get());
    const NetActivityValueText maker(values, texts);
    char out[kNetActivityTextBytes];
    for (auto _ : state) {
        for (int32_t row = 0; row < kNetActivitySheetRows; ++row) {
            benchmark::DoNotOptimize(maker.MakeText(out, row));
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_ActivitySheetTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
