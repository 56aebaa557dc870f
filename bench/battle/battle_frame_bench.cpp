// The battle frame's own cost: one full pass (update, draw, present) of an
// empty battle with every step hook filled, and the draw order of 2000
// objects. One iteration is one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/battle_frame.h"
#include "battle/battle_frame_services.h"
#include "battle/draw_order.h"
#include "chara/battle_flow_state.h"
#include "chara/battle_object.h"
#include "chara/stop_time.h"

namespace {

// Every entry filled with a step that does nothing, so the frame pays for
// each call it makes.
BtlFrameServices EveryHookFilled() {
    BtlFrameServices s;
    s.isRoundIntroOver = [] { return true; };
    s.pausePreStep = [] {};
    s.roundFlowStep = [](bool, bool) {};
    s.roundUpdate = [](bool) {};
    s.refreshPlayerRecords = [] {};
    s.hitInterruptAll = [](int32_t) {};
    s.attackImpact = [] {};
    s.effectUpdate = [] {};
    s.effectUpdateSecond = [] {};
    s.dropStaleHitRecords = [] {};
    s.collisionBookkeeping = [] {};
    s.hitInterrupt = [](CHARA_DATA&, int32_t) {};
    s.attackCatch = [](CHARA_DATA&) {};
    s.clashCheck = [](CHARA_DATA&) {};
    s.detectHitsMulti = [](CHARA_DATA&) {};
    s.detectHitsSingle = [](CHARA_DATA&) {};
    s.drawPrelude = [] {};
    s.frameEffects = [] {};
    s.effectPostUpdate = [] {};
    s.cameraUpdate = [] {};
    s.stageUpdate = [] {};
    s.setStageVariant = [](int32_t) {};
    s.isCutInOrTalkShowing = [] { return false; };
    s.boundEffect = [](CHARA_DATA&) {};
    s.objectDrawStep = [](CHARA_DATA&, bool, bool) {};
    s.tutorialUpdate = [] {};
    s.tutorialDraw = [] {};
    s.comboStatistics = [] {};
    s.comboTrackerStep = [](int32_t) {};
    s.noticeUpdate = [](int32_t) {};
    s.cockpitFeed = [] {};
    s.trainingOverlays = [](bool) {};
    s.replayOverlays = [](bool) {};
    s.hudDraw = [] {};
    s.effectsAndPostEffects = [] {};
    s.networkStatusDraw = [] {};
    s.battleExitStep = [] {};
    s.roomInputDisplay = [](bool, bool) {};
    s.networkOverlaysDraw = [] {};
    s.mustReturnToTitle = [] { return false; };
    s.returnToTitle = [] {};
    s.tailDraw = [] {};
    return s;
}

void BM_EmptyBattleFrame(benchmark::State& state) {
    BtlFlowState_Reset();
    BtlHolds_Reset();
    g_BtlRoundFlow.phase = 2;
    BtlFrame_SetServices(EveryHookFilled());
    const BtlFrameRequest request{1, 1, 1};
    for (auto _ : state) benchmark::DoNotOptimize(BtlProc_Frame(request));
    BtlFrame_SetServices(BtlFrameServices{});
}
BENCHMARK(BM_EmptyBattleFrame);

void BM_DrawOrder2000(benchmark::State& state) {
    std::vector<PL_EFFECT> objects(2000);
    std::vector<CHARA_DATA*> list;
    uint32_t seed = 12345;
    for (PL_EFFECT& object : objects) {
        seed = seed * 1103515245u + 12345u;
        object.drawPrio = int16_t(int32_t(seed >> 16) % 2200 - 100);  // some outside 0-1999
        list.push_back(&object);
    }
    for (auto _ : state) {
        BtlDrawOrder_AssignList(list.data(), int32_t(list.size()));
        benchmark::DoNotOptimize(objects[0].drawOrder);
    }
}
BENCHMARK(BM_DrawOrder2000);

}  // namespace

BENCHMARK_MAIN();
