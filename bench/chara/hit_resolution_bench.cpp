// Hit resolution over 2 fighters and 64 effect objects that all carry boxes:
// the per-frame arming and timers, the push-apart over the update list, the
// fighters' multi- and single-target passes, and each effect's attack boxes
// against the fighters. One iteration is one frame's collision work.
#include <benchmark/benchmark.h>

#include "chara/hits/attack_catch.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_state.h"
#include "chara/objects/object_pools.h"
#include "chara/hits/push_apart.h"
#include "chara/pattern_fixture.h"
#include "chara/objects/update_list.h"

namespace {

// Sets up fighters and effects in the global pools and the update list, then times a frame's
// collision passes over them. Every iteration first puts positions, contacts and serials back, so
// each frame resolves the same situation. The passes share each fighter's contactCount, which
// decides whether its single-target pass runs and is cleared between the effects' passes.
constexpr int32_t kFighterCount = 2;
constexpr int32_t kEffectCount = 64;

// Both patterns get the same boxes and differ only in the attack flags. Y grows downwards, so a
// body spans -100 to 0.
Kdx6Frame& BoxedFrame(TestPatterns& patterns, int32_t pattern, uint8_t flags) {
    Kdx6Frame& frame = patterns.AddFrame(pattern, 10);
    TestPatterns::AddBox(frame.hurtBoxes, 0, {-20, -100, 20, 0, 0});
    TestPatterns::AddBox(frame.hurtBoxes, 1, {-20, -100, 20, -50, 0});
    TestPatterns::AddBox(frame.hurtBoxes, 2, {-15, -50, 15, 0, 0});
    TestPatterns::AddBox(frame.attackBoxes, 0, {10, -80, 60, -60, 0});
    TestPatterns::AddBox(frame.attackBoxes, 1, {20, -40, 50, -20, 0});
    frame.at = std::make_unique<Kdx6AtRecord>();
    frame.at->kk = flags;
    frame.at->ht = 255;
    return frame;
}

// Sets the pattern, frame record and frame data directly, so all three must agree. The pattern
// needs a frame from BoxedFrame beforehand, since the record is dereferenced unchecked.
void Place(CHARA_DATA& object, const TestPatterns& patterns, int32_t pattern, uint8_t side, int32_t x) {
    object.motionList = patterns.List();
    object.anim.action = pattern;
    object.frameRecord = Kdx6PatternList_GetFrame(patterns.List(), pattern, 0);
    object.frameData = object.frameRecord->as.get();
    object.side = side;
    // Positions are held in 1/128 pixel: x = -30 becomes -3840.
    object.posX = x * 128;
    object.muki = side;
}

// Owns the patterns that the pooled objects point into, so it must outlive every pass run on them.
struct HitBattle {
    TestPatterns patterns;
    CHARA_DATA* fighters[kFighterCount] = {};

    HitBattle() {
        // Fighter 0 and all effects use pattern 0; fighter 1 uses pattern 1, the single-target
        // one.
        BoxedFrame(patterns, 0, 0);
        BoxedFrame(patterns, 1, kAttackSingleTarget);
        BtlCharaUpdateList_Reset();
        for (int32_t i = 0; i < kFighterCount; ++i) {
            PLAYER_DATA& f = g_BtlPlayerPool[i];
            // Reset comes before the fields are set, so that it cannot undo them.
            f.Reset(kObjectTypeFighter);
            f.inUse = 1;
            f.ownerPlayer = &f;
            f.moveAllowed = 1;
            fighters[i] = &f;
            BtlCharaUpdateList_Append(f);
        }
        for (int32_t i = 0; i < kEffectCount; ++i) {
            PL_EFFECT& e = g_BtlEffectPool[i];
            e.Reset(254);
            e.inUse = 1;
            e.playerLink = e.parentLink = &g_BtlPlayerPool[i % kFighterCount];
            e.moveAllowed = 1;
            // Projectiles are not pushed; only the fighters' bodies are.
            e.existFlags = 0x100;
            BtlCharaUpdateList_Append(e);
        }
        Reposition();
    }
    // This body runs before the patterns member is destroyed, so the slots are reset while their
    // frames still exist.
    ~HitBattle() {
        for (int32_t i = 0; i < kEffectCount; ++i) g_BtlEffectPool[i].Reset(kObjectTypeFreed);
        for (int32_t i = 0; i < kFighterCount; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
        BtlCharaUpdateList_Reset();
    }

    // Fighters face each other 60 pixels apart; the effects spread between
    // and around them, half of each side.
    void Reposition() {
        for (int32_t i = 0; i < kFighterCount; ++i) {
            // At 60 pixels apart the attacks reach: fighter 0's first attack box covers -30 + 10 =
            // -20 to -30 + 60 = 30, and fighter 1's widest hurt box covers 10 to 50.
            Place(*fighters[i], patterns, i, uint8_t(i), i == 0 ? -30 : 30);
            fighters[i]->contactCount = 0;
            fighters[i]->hitThisFrame = 0;
            fighters[i]->mutekiTimers[0] = fighters[i]->mutekiTimers[1] = 0;
            // The two serials are made to differ again, so each iteration starts from the same
            // arming state instead of the one the last frame left.
            fighters[i]->attackSerial = 1;
            fighters[i]->armedSerial = 0;
        }
        for (int32_t i = 0; i < kEffectCount; ++i) {
            PL_EFFECT& e = g_BtlEffectPool[i];
            // Effects stand 8 pixels apart, from -256 for i = 0 to 248 for i = 63, with neighbours
            // on opposite sides.
            Place(e, patterns, 0, uint8_t(i % kFighterCount), (i - kEffectCount / 2) * 8);
            e.attackSerial = 1;
            e.armedSerial = 0;
        }
    }
};

void BM_HitResolution(benchmark::State& state) {
    HitBattle battle;
    int64_t records = 0;
    for (auto _ : state) {
        battle.Reposition();
        BtlHitState_StepAll();
        BtlPush_StepAll();
        for (CHARA_DATA* fighter : battle.fighters) BtlCatch_Check(*fighter);
        for (CHARA_DATA* fighter : battle.fighters) BtlHit_DetectMulti(*fighter, battle.fighters, kFighterCount);
        // A separate loop, so both multi-target passes are finished before any fighter's
        // contactCount is tested.
        for (CHARA_DATA* fighter : battle.fighters)
            if (fighter->contactCount == 0) BtlHit_DetectSingle(*fighter, battle.fighters, kFighterCount);
        for (int32_t i = 0; i < kEffectCount; ++i) {
            for (CHARA_DATA* fighter : battle.fighters) {
                // Contacts are added up and cleared before each effect's pass, so no effect starts
                // with an earlier one's contacts. For effect 0 they are those left by the
                // fighters' own passes.
                records += fighter->contactCount;
                fighter->contactCount = 0;
            }
            BtlHit_DetectMulti(g_BtlEffectPool[i], battle.fighters, kFighterCount);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kFighterCount + kEffectCount));
    // Hit records made per frame: shows that the attacks really land.
    state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HitResolution)->Unit(benchmark::kMicrosecond);

}  // namespace
