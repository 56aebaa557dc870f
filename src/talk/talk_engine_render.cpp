// What a talk shows each frame, queued into the layered draw lists: the
// pictures with the shake's offsets, the companion script's "Render", the
// fades, the message page as far as it is revealed, the choice and the
// notice banner.
#include "gfx/draw_list.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "talk/talk_engine.h"

namespace {
constexpr int32_t kNoticeTop = 20;
constexpr int32_t kNoticeHeight = 100;
constexpr int32_t kNoticeTextY = 60;
constexpr int32_t kNoticeBoxLayer = 785;
constexpr int32_t kNoticeTextLayer = 786;
constexpr uint32_t kNoticeBoxColour = 0xc8000000u;
}  // namespace

void TalkEngine::Render() {
    const int32_t qx = shake.X(), qy = shake.Y();
    for (const CTalkChara& chara : charas) chara.Draw(qx, qy);
    for (const CTalkEventCG& cg : eventCgs) cg.Draw(qx, qy);
    background.Draw(qx, qy);
    if (state != kTalkLoading && companion.loaded) {
        const int32_t offsets[2] = {qx, qy};
        SceneVmLock lock = SceneVm_Lock();
        SceneScript_CallIntWith(companion, kTalkCompanionTable, "Render", offsets, 2, 0);
    }
    speaker.Draw(0, 0);
    sceneFade.Draw();
    for (const TalkScreenFade& fade : extraFades) fade.Draw();
    if (state != kTalkWindowHidden && state != kTalkBackLog && page.sheet) page.RenderLines(revealed / 100);
    if (state == kTalkChoice) choiceDlg.Draw();
    if (noticeState != 0) {
        DrawList_AddSolidRect(nullptr, noticeX, kNoticeTop, noticeWidth, kNoticeHeight, kNoticeBoxColour,
                              kNoticeBoxLayer, 0);
        SysWin_DrawFont3Text(noticeX + noticeWidth / 2, kNoticeTextY, noticeText.c_str(), 0xFFFFFFFFu,
                             kNoticeTextLayer, 1);
    }
}
