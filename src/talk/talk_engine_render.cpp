// What a talk shows each frame, queued into the layered draw lists in a fixed
// order: the pictures with the shake's offsets (under "TecTalkMono" while the
// script asks for it), the companion script's "Render", the name plate and
// the easy message, the speaker portrait, the pattern animations (window,
// marks, bars, title, stage board), the fades, the message page as far as it
// is revealed, the arcade dim, the choice, the notice banner and the skip
// indicator. The layers decide what stands in front; the order matters for
// the effect tag only.
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/hook_call.h"
#include "talk/talk_engine.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kNoticeTop = 20;
constexpr int32_t kNoticeHeight = 100;
constexpr int32_t kNoticeTextY = 60;
constexpr int32_t kNoticeBoxLayer = 785;
constexpr int32_t kNoticeTextLayer = 786;
constexpr uint32_t kNoticeBoxColour = 0xc8000000u;
constexpr uint32_t kArcadeDimColour = 0xc8000000u;
constexpr uint8_t kTalkLinearFilter = 2;
constexpr int32_t kSkipIndicatorY = 690;
constexpr int32_t kTalkScreenWidth = 1280;
constexpr int32_t kTalkScreenHeight = 720;
// Battle positions count 128 to the pixel.
constexpr int32_t kTalkCameraUnit = 128;
constexpr const char* kTalkMonoWeight = "g_GrayScale";
constexpr float kTalkMonoFull = 1.0f;
}  // namespace

void TalkEngine::Render() {
    const uint8_t filter = Dx_SetCurrentFilterMode(kTalkLinearFilter);
    // The swinging shakes change direction every drawn frame; the battle's
    // view behind the talk moves against the shake, so both shake alike.
    shake.FlipShakeDirection();
    const int32_t qx = shake.X(), qy = shake.Y();
    Hook_Call(Talk_Services().setCameraOffset, -qx * kTalkCameraUnit, -qy * kTalkCameraUnit);
    staffRoll.Draw();
    lastPictures.Draw(EndingCg_Current());
    CDxEffTag* mono = monoRequest == 1 ? DxEffTag_NewByName(kTalkMonoEffect) : nullptr;
    // The effect blends towards grey by its weight: all the way.
    if (mono) mono->SetFloatArray(kTalkMonoWeight, &kTalkMonoFull, 1);
    for (const CTalkChara& chara : charas) chara.Draw(qx, qy);
    for (const CTalkEventCG& cg : eventCgs) cg.Draw(qx, qy);
    background.Draw(qx, qy);
    if (state != kTalkLoading && companion.loaded) {
        const int32_t offsets[2] = {qx, qy};
        SceneVmLock lock = SceneVm_Lock();
        SceneScript_CallIntWith(companion, kTalkCompanionTable, "Render", offsets, 2, 0);
    }
    if (mono) DxEffTag_Push(nullptr);
    const bool textShown = state != kTalkWindowHidden && state != kTalkBackLog;
    if (textShown) {
        namePlate.RenderText();
        easyMessage.RenderText();
    }
    speaker.Draw(0, 0);
    if (!loading) animes.Draw();
    sceneFade.Draw();
    for (const CDrawScreenFade& fade : extraFades) fade.Draw();
    if (textShown && page.sheet) page.RenderLines(revealed / 100);
    if (arcadeLayout)
        DrawList_AddSolidRect(nullptr, 0, 0, kTalkScreenWidth, kTalkScreenHeight, kArcadeDimColour, kTalkArcadeDimLayer,
                              0);
    if (state == kTalkChoice) choiceDlg.Draw();
    RenderPauseScreens();
    if (noticeState != 0) {
        DrawList_AddSolidRect(nullptr, noticeX, kNoticeTop, noticeWidth, kNoticeHeight, kNoticeBoxColour,
                              kNoticeBoxLayer, 0);
        SysWin_DrawFont3Text(noticeX + noticeWidth / 2, kNoticeTextY, noticeText.c_str(), 0xFFFFFFFFu,
                             kNoticeTextLayer, 1);
    }
    RenderSkipIndicator();
    Dx_SetCurrentFilterMode(filter);
}

void TalkEngine::RenderSkipIndicator() {
    // The BackLog rows are the loader's until it is joined.
    if (!skipIndicator || loading) return;
    DxDrawList* list = DrawList_Default();
    const int32_t first = list->nextFree;
    SysWin_DrawCaptionBar(kSkipIndicatorY, tables.BackLogRow(kTalkBackLogSkipRow), 0xFFFFFFFFu,
                          kTalkSkipIndicatorLayer);
    // The bar, queued across the screen, slides in from the right: every
    // quad it queued (band and letters) moves right by the slide.
    for (int32_t i = first; i < list->nextFree; ++i) {
        DxDrawCommand* command = list->pool[size_t(i)];
        if (command->kind != kDrawCmdQuad) continue;
        for (DxScreenVertex& v : command->quad.v) v.x += float(skipSlide);
    }
}
