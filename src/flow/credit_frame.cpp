/*
 * Runs the card reader and the credit's input at one point of the frame, and queues and flushes
 * the overlay at another. The two halves share no call, only global state:
 * g_CardNoticeState.blockFlag holds back part of the reader's tick and all card notices.
 * Everything the overlay shows is collected in g_OverlayList first and reaches the screen target
 * in one flush.
 */
#include "flow/credit_frame.h"

#include <cstdio>

#include "boot/global_resources.h"
#include "flow/app_credit.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/render_target.h"
#include "gfx/screen_target.h"
#include "scene/sys_window.h"
#include "shell/app_options.h"
#include "shell/scene_state.h"
#include "systext/tagged_text.h"

CardNoticeState g_CardNoticeState;
CardReaderEmu g_CardReaderEmu;

namespace {
constexpr int32_t kNoticeLongMinutes = 120;
constexpr int32_t kNoticeBarLayer = 1;
constexpr int32_t kNoticeTextLayer = 2;
constexpr uint32_t kNoticeBar = 0x80000000u;
constexpr uint32_t kNoticeText = 0xFFFFFFFFu;
constexpr int32_t kNoticeLineY = 580;
constexpr int32_t kClosingLineY = 616;
// Each bar starts two pixels above its line and is 28 pixels high.
constexpr int32_t kNoticeBarAbove = 2;
constexpr int32_t kNoticeBarHeight = 28;

void NoticeLine(int32_t y, const char* text) {
    DrawList_AddColorRect(&g_OverlayList, 0, y - kNoticeBarAbove, kScreenTargetWidth, kNoticeBarHeight, kNoticeBar,
                          kNoticeBar, kNoticeBar, kNoticeBar, kNoticeBarLayer, 0);
    SysWin_DrawFont3Text(kScreenTargetWidth / 2, y, text, kNoticeText, kNoticeTextLayer, 1);
}

void DrawCardNotices() {
    const CardNoticeState& n = g_CardNoticeState;
    if (n.blockFlag || !g_SceneState.demoPlay || AppOptions_ArcadeFlag() || !n.noticeSwitch) return;
    // NoticeLine's text call takes no list, so the text is pointed at the overlay here and set
    // back to null at the end. A return in between would leave later text going to the overlay.
    SysText_SetDrawList(&g_OverlayList);
    // 121 minutes pick the long notice (6), 120 still the ordinary one (5).
    if (const char* line = CardNotice_Text(n.minutes > kNoticeLongMinutes ? 6 : 5)) NoticeLine(kNoticeLineY, line);
    if (n.closingTime < 0) {
        NoticeLine(kClosingLineY, "Closing time has come. Cards cannot be used in later plays.");
    } else if (n.closingTime > 0) {
        char text[256];
        std::snprintf(text, sizeof text, "Closing time is near. Cards are taken for %d more minutes.", n.closingTime);
        NoticeLine(kClosingLineY, text);
    }
    SysText_SetDrawList(nullptr);
}

// The overlay list into the screen target, as the default list goes there.
void FlushOverlay() {
    DxDevice_Set2DDepthStates();
    CDxTargetArray saved;
    // The bound targets are saved before the screen target replaces them, then restored, so
    // drawing after the overlay finds its own targets again.
    DxRenderTargets_Save(3, &saved, 0);
    ScreenTarget_Bind();
    DrawList_Flush(&g_OverlayList);
    DxRenderTargets_Restore(&saved, 0);
    saved.ReleaseAll();
}
}  // namespace

const char* CardNotice_Text(int32_t n) {
    switch (n) {
    case 5: return "Cards can be used. Insert your card before you play.";
    case 6: return "Cards can be used for more than two hours yet.";
    default: return nullptr;
    }
}

void CardReader_Tick() {
    CardReaderEmu& r = g_CardReaderEmu;
    // While blocked, busy keeps its last value and the frame counters stand still, but the
    // countdown and the tick counter below go on.
    if (!g_CardNoticeState.blockFlag) {
        r.busy = r.requests[0] != 0 || r.requests[1] != 0 ? 1 : 0;
        for (int32_t& counter : r.frameCounters) ++counter;
    }
    // 450 becomes 299 in one tick, 300 falls to 299 the ordinary way, and 0 stays 0.
    if (r.countdown > kCardReaderCountdownStart) r.countdown = kCardReaderCountdownStart - 1;
    else if (r.countdown != 0) --r.countdown;
    ++r.ticks;
}

void CreditFrame_Input(bool stepped) {
    if (stepped) CardReader_Tick();
    AppCredit().InputStep(stepped);
}

void CreditOverlay_Draw() {
    if (!g_OverlayList.layers) return;
    DrawList_Reset(&g_OverlayList);
    CAppCredit& credit = AppCredit();
    // Set before Update and Draw, so whatever the credit queues lands in the list just reset.
    credit.drawList = &g_OverlayList;
    credit.Update();
    credit.Draw();
    DrawCardNotices();
    // An empty list skips the switch of render targets altogether.
    if (g_OverlayList.nextFree > 0) FlushOverlay();
}

void CreditFrame_Reset() {
    g_CardNoticeState = CardNoticeState{};
    g_CardReaderEmu = CardReaderEmu{};
}
