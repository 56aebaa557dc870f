/*
 * Runs a timed result screen as one heap object held by this file. Setup copies the fighter and
 * score out of the battle records, then Update moves the state from fade-in to playing to over by
 * a frame counter, and Draw paints whatever state it finds. Update starts no music and stores no
 * score: the owner calls SoundStep and AddScore itself, and both may be called every frame because
 * each acts once per Setup.
 */
#include "flow/single_win_demo.h"

#include <cstdio>

#include "battle/records/player_record.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/flow_input.h"
#include "flow/play_records.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "sound/bgm_player.h"

namespace {
constexpr int32_t kDemoBackLayer = 690;
constexpr int32_t kDemoTextLayer = 760;
constexpr int32_t kDemoFadeLayer = 790;
constexpr int32_t kDemoPanelX = 160;
constexpr int32_t kDemoPanelY = 140;
constexpr int32_t kDemoTextX = 760;
constexpr int32_t kDemoTitleY = 220;
constexpr int32_t kDemoScoreY = 300;
constexpr int32_t kDemoContinuesY = 350;
constexpr int32_t kWinDemoKindCleared = 2;

std::unique_ptr<CWinDemo> g_winDemo;

// Any side other than 0 counts as 1, which keeps the index within the two records; Setup picks the
// opponent with the opposite test.
const BTL_PLAYER_RECORD& DecidingRecord() { return g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0]; }
}  // namespace

void CWinDemo::Setup(int32_t kind) {
    const BTL_PLAYER_RECORD& record = DecidingRecord();
    demo = CSceneWinDemo_St{};
    demo.chara = record.chara;
    demo.color = record.color;
    demo.opponent = g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 0 : 1].chara;
    demo.kind = kind;
    // A snapshot in hundredths of the record's total, so 123,456 shows as 1234. The continue count
    // is not copied: Draw reads it from the record each time.
    demo.score = int64_t(BtlScore_GetTotal(record) / 100);
    state = kWinDemoFadeIn;
    counter = 0;
    soundStarted_ = scoreAdded_ = false;
    panel_.Request(demo.chara, demo.color);
    Log_Trace("win demo: kind %d, score %lld", kind, static_cast<long long>(demo.score));
}

void CWinDemo::Update() {
    // The counter is not restarted after the fade-in, so the limits of 60 and 240 frames count
    // from Setup and include the 20 fade frames.
    ++counter;
    switch (state) {
    case kWinDemoFadeIn:
        if (counter >= kWinDemoFadeFrames) state = kWinDemoPlaying;
        return;
    case kWinDemoPlaying:
        if (counter >= kWinDemoShowFrames || (counter >= kWinDemoSkipAfterFrames && FlowInput_HumanDecide()))
            state = kWinDemoOver;
        return;
    default: return;
    }
}

void CWinDemo::Draw() {
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF283850u, 0xFF283850u, 0xFF080C14u,
                          0xFF080C14u, kDemoBackLayer, 0);
    panel_.Draw(kDemoPanelX, kDemoPanelY, 0);
    const bool cleared = demo.kind == kWinDemoKindCleared;
    SysWin_DrawFont3Text(kDemoTextX, kDemoTitleY, SysString_Get(cleared ? kSysStrCourseClear : kSysStrYouWin),
                         kFlowSideColours[0], kDemoTextLayer, 0);
    char line[128];
    std::snprintf(line, sizeof line, "%s  %lld", SysString_Get(kSysStrScore), static_cast<long long>(demo.score));
    SysWin_DrawFont3Text(kDemoTextX, kDemoScoreY, line, kFlowWhite, kDemoTextLayer, 0);
    std::snprintf(line, sizeof line, "%s  %d", SysString_Get(kSysStrContinues), DecidingRecord().continueCount);
    SysWin_DrawFont3Text(kDemoTextX, kDemoContinuesY, line, kFlowWhite, kDemoTextLayer, 0);
    if (state != kWinDemoFadeIn) return;
    // Black that thins out: counter 0 gives 255, counter 10 gives 128. At 20 Update has already
    // left the fade-in state, so the rectangle is no longer drawn.
    const uint32_t alpha = uint32_t(255 - 255 * counter / kWinDemoFadeFrames);
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, alpha << 24, kDemoFadeLayer, 0);
}

void CWinDemo::SoundStep() {
    if (soundStarted_) return;
    // Set before the load, so a file that fails to load leaves silence and is not tried again each
    // frame.
    soundStarted_ = true;
    Bgm_Stop();
    if (Bgm_Load(kWinDemoBgm)) Bgm_Play();
}

void CWinDemo::AddScore() {
    if (scoreAdded_) return;
    scoreAdded_ = true;
    SinglePlayRecords_Offer(kSingleResultScore, demo.chara, uint32_t(demo.score));
}

void CWinDemo::Release() {
    panel_.Release();
    state = kWinDemoOver;
}

CWinDemo* WinDemo_Get() { return g_winDemo.get(); }

CWinDemo& WinDemo_Create() {
    // An older demo goes first, with its panel released; pointers and references to it are invalid
    // from here on.
    WinDemo_Delete();
    g_winDemo = std::make_unique<CWinDemo>();
    return *g_winDemo;
}

// The object stays alive with Done() true, and WinDemo_Get still returns it until WinDemo_Delete.
void SceneWinDemo_Finalize(bool stopBgm) {
    if (!g_winDemo) return;
    g_winDemo->Release();
    if (stopBgm) Bgm_Stop();
}

void WinDemo_Delete() {
    // Passing false lets the music play on past the object's end.
    SceneWinDemo_Finalize(false);
    g_winDemo.reset();
}
