// The per-object frame steps of a battle frame with the sample fighter's
// scripts: 2 fighters and 64 effect objects, each running its move's
// "Update" and "FrameUpdate" every frame. One iteration is one frame.
#include <benchmark/benchmark.h>

#include "chara/battle_data_loader.h"
#include "chara/character_loop.h"
#include "chara/chara_moves_install.h"
#include "chara/move_change.h"
#include "chara/object_frame_steps.h"
#include "chara/object_pools.h"
#include "chara/object_pushes.h"
#include "chara/update_list.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"
#include "script/battle_script_vm.h"

namespace {

constexpr int32_t kFighters = 2;
constexpr int32_t kEffects = 64;

// Two sample fighters 200 pixels apart, each with 32 effects walking in
// their move "Mv_Walk".
class SampleBattle {
public:
    SampleBattle() {
        Os_SetGameFolder(TALVORIN_SAMPLE_GAME);
        DiskPath_ForgetListings();
        BtlScriptVm_Create();
        CharaMoves_InstallServices();
        BtlScriptVm_Register();
        for (int32_t i = 0; i < kFighters; ++i) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[i];
            fighter.inUse = 1;
            fighter.ownerPlayer = &fighter;
            fighter.playerNo = fighter.side = uint8_t(i);
            fighter.posX = (i ? 1 : -1) * 100 * 128;
            CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0);
            CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0);
            Chara_RequestMove(fighter, "Mv_Neutral", 0);
        }
        for (int32_t i = 0; i < kEffects; ++i) {
            PL_EFFECT& effect = g_BtlEffectPool[i];
            PLAYER_DATA& owner = g_BtlPlayerPool[i % kFighters];
            effect.Reset(254);
            effect.inUse = 1;
            effect.playerLink = effect.parentLink = &owner;
            effect.side = owner.side;
            Chara_RequestMove(effect, "Mv_Walk", 0);
        }
        BtlCharaUpdateList_Rebuild();
    }
    ~SampleBattle() {
        for (PL_EFFECT& effect : g_BtlEffectPool) effect.Reset(kObjectTypeFreed);
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
            fighter.Reset(kObjectTypeFighter);
            fighter.ReleaseOwned();
        }
        BtlScriptVm_Release();
    }
    SampleBattle(const SampleBattle&) = delete;
    SampleBattle& operator=(const SampleBattle&) = delete;
};

// The steps alone, as the loop runs them for every listed object: the
// pre-update (with the move changes and "Update"), the pre-motion, the
// fighters' frame step, one "FrameUpdate" each, and both push passes.
void BM_PerObjectSteps(benchmark::State& state) {
    SampleBattle battle;
    for (auto _ : state) {
        for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
            CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
            if (object) Chara_PreUpdate(*object);
        }
        for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
            CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
            if (!object) continue;
            Chara_PreMotion(*object);
            if (object->objectType == kObjectTypeFighter) BtlPlayer_FrameStep(*object, false);
            bool stop = false;
            CharaAnimEvents events;
            Chara_CallFrameUpdate(*object, events, stop);
        }
        BtlCharaUpdate_ApplyPushes(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kFighters + kEffects));
}
BENCHMARK(BM_PerObjectSteps)->Unit(benchmark::kMicrosecond);

// The whole character loop over the same objects.
void BM_CharacterLoop(benchmark::State& state) {
    SampleBattle battle;
    for (auto _ : state) benchmark::DoNotOptimize(BtlCharaUpdate_Loop());
    state.SetItemsProcessed(state.iterations() * (kFighters + kEffects));
}
BENCHMARK(BM_CharacterLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
