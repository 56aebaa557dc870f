// Motion and frames of a battle frame: the sample fighter's patterns played
// by 2 fighters and 256 effect objects through the character loop (one
// iteration is one frame), and loading the sample hit-reaction vector table.
#include <benchmark/benchmark.h>

#include <string>

#include "chara/chara_moves_install.h"
#include "chara/loop/character_loop.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/motion/vector_table.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara_description.h"
#include "files/disk_path.h"
#include "platform/os/folders.h"

namespace {

// Times two things: the character loop over slots claimed in the global fighter and effect pools,
// and the loading of a vector table. For the loop, services are installed first, then each slot is
// marked in use, linked and given a pattern from one shared sample list. The slots are reset
// afterwards, because the pools outlive the benchmark.
constexpr int32_t kFighters = 2;
constexpr int32_t kEffects = 256;
constexpr int32_t kWalkPattern = 1;
constexpr int32_t kJumpPattern = 2;

const Kdx6PatternList* SamplePatterns() {
    // Built on the first call and kept until the process ends, so the raw list pointer stored in
    // each object's motionList stays valid.
    static CharaBuild build = [] {
        CharaBuild b;
        std::string error;
        CharaDescription_BuildFile(TALVORIN_CHARA_SOURCES "/sample.txt", &b, &error);
        return b;
    }();
    return build.patterns.get();
}

void Play(CHARA_DATA& object, int32_t pattern) {
    object.motionList = SamplePatterns();
    Chara_SetActionFrame(object, pattern, 0);
}

// Fighters walking and effects jumping over and over (each landing restarts
// the jump).
void BM_MotionThroughTheLoop(benchmark::State& state) {
    CharaMoves_InstallServices();
    CharaMotion_InstallServices();
    for (int32_t i = 0; i < kFighters; ++i) {
        PLAYER_DATA& fighter = g_BtlPlayerPool[i];
        fighter.inUse = 1;
        fighter.ownerPlayer = &fighter;
        fighter.playerNo = fighter.side = uint8_t(i);
        Play(fighter, kWalkPattern);
    }
    for (int32_t i = 0; i < kEffects; ++i) {
        PL_EFFECT& effect = g_BtlEffectPool[i];
        effect.Reset(254);
        effect.inUse = 1;
        // Owners alternate: even effects link to fighter 0 and odd ones to fighter 1, 128 each.
        effect.playerLink = effect.parentLink = &g_BtlPlayerPool[i % kFighters];
        Play(effect, kJumpPattern);
    }
    for (auto _ : state) {
        // This scan and its restarts run inside the timed loop, so their cost is part of the
        // figure.
        for (int32_t i = 0; i < kEffects; ++i)
            if (g_BtlEffectPool[i].anim.action != kJumpPattern) Play(g_BtlEffectPool[i], kJumpPattern);
        benchmark::DoNotOptimize(BtlCharaUpdate_Loop());
    }
    // Items are objects, not frames: 2 + 256 = 258 per iteration.
    state.SetItemsProcessed(state.iterations() * (kFighters + kEffects));
    for (int32_t i = 0; i < kEffects; ++i) g_BtlEffectPool[i].Reset(kObjectTypeFreed);
    for (int32_t i = 0; i < kFighters; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
}
BENCHMARK(BM_MotionThroughTheLoop)->Unit(benchmark::kMicrosecond);

void BM_LoadSampleVectorTable(benchmark::State& state) {
    Os_SetGameFolder(TALVORIN_SAMPLE_GAME);
    DiskPath_ForgetListings();
    // The table is freed once, after the last iteration, so the freeing is not timed.
    for (auto _ : state) benchmark::DoNotOptimize(BtlVector_LoadTable());
    BtlVector_FreeTable();
}
BENCHMARK(BM_LoadSampleVectorTable)->Unit(benchmark::kMicrosecond);

}  // namespace
