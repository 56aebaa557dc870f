// Script code reaching the battle through the native families: the cost
// every move's callbacks pay each frame. A script loop makes 1000 calls per
// iteration with a fighter as the current object; items are the calls.
// Subtract BM_ScriptLoopAlone to get the cost of one call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chara/moves/battle_data_loader.h"
#include "chara/chara_moves_install.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_pools.h"
#include "script/battle_script_vm.h"
#include "script/move_list.h"
#include "script/squirrel_host.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kCallsPerRun = 1000;

const char* const kScript = R"(
function Loop(n) { local s = 0; for (local i = 0; i < n; i++) s = s + 1; return s; }
function GetMuki(n) { local s = 0; for (local i = 0; i < n; i++) s = s + ::BMvTbl.GetMuki(); return s; }
function LayerMask(n) { local t = { val = 1 }; local s = 0; for (local i = 0; i < n; i++) s = s + ::BMvTbl.SetKdx6LayerMask(t); return s; }
function MyHandle(n) { local s = 0; for (local i = 0; i < n; i++) s = s + ::BMvCore.GetMyCharaData().IsDone; return s; }
function MoveStatus(n) { local s = 0; for (local i = 0; i < n; i++) s = s + ::BMvTbl.GetMvStatus().DataFrame; return s; }
BENCH_MoveTable <- { function KoCheck() { return ::BMvTbl.GetMuki(); } };
)";

// The battle VM with its families and a fighter whose move script, kept in
// a temporary game folder, is the script above.
class BenchBattle {
public:
    BenchBattle() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvorin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        std::filesystem::create_directories(folder_ / "data/bench");
        if (FILE* file = std::fopen((folder_ / "data/bench/bench_mv_0.txt").c_str(), "wb")) {
            std::fputs(kScript, file);
            std::fclose(file);
        }
        Os_SetGameFolder(folder_.string());
        DiskPath_ForgetListings();
        BtlScriptVm_Create();
        CharaMoves_InstallServices();
        BtlScriptVm_Register();
        fighter_.inUse = 1;
        fighter_.ownerPlayer = &fighter_;
        CharaSelect_LoadBattleData(fighter_, "./data/bench", "bench", 0);
    }
    ~BenchBattle() {
        fighter_.Reset(kObjectTypeFighter);
        fighter_.ReleaseOwned();
        BtlScriptVm_Release();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchBattle(const BenchBattle&) = delete;
    BenchBattle& operator=(const BenchBattle&) = delete;

    PLAYER_DATA& Fighter() { return fighter_; }

private:
    std::filesystem::path folder_;
    PLAYER_DATA& fighter_ = g_BtlPlayerPool[0];
};

void RunLoop(benchmark::State& state, const char* name) {
    BenchBattle battle;
    CBtlStatusStack_Auto current(g_BtlStatusStack, {BtlObj_GetHandle(&battle.Fighter()), 0});
    sqbind::Function loop(sqbind::RootTable(g_BtlScriptVm.vm->GetVM()), name);
    int32_t result = 0;
    for (auto _ : state) {
        loop.Evaluate(result, kCallsPerRun);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}

void BM_ScriptLoopAlone(benchmark::State& state) { RunLoop(state, "Loop"); }
BENCHMARK(BM_ScriptLoopAlone);

// A getter without arguments ("GetMuki").
void BM_FamilyNativeCall(benchmark::State& state) { RunLoop(state, "GetMuki"); }
BENCHMARK(BM_FamilyNativeCall);

// A setter that reads one slot of a table argument ("SetKdx6LayerMask").
void BM_FamilyNativeWithTable(benchmark::State& state) { RunLoop(state, "LayerMask"); }
BENCHMARK(BM_FamilyNativeWithTable);

// A native that returns a handle instance ("GetMyCharaData").
void BM_FamilyNativeReturningHandle(benchmark::State& state) { RunLoop(state, "MyHandle"); }
BENCHMARK(BM_FamilyNativeReturningHandle);

// A native that fills and returns the move status ("GetMvStatus").
void BM_FamilyNativeReturningMoveStatus(benchmark::State& state) { RunLoop(state, "MoveStatus"); }
BENCHMARK(BM_FamilyNativeReturningMoveStatus);

// The battle asking a fighter's script for a decision by name: both status
// pushes and the call.
void BM_DecisionByName(benchmark::State& state) {
    BenchBattle battle;
    for (auto _ : state) benchmark::DoNotOptimize(Chara_CallIntByName(battle.Fighter(), "KoCheck"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecisionByName);

}  // namespace
