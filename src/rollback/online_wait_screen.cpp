#include "rollback/online_wait_screen.h"

#include <algorithm>

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "rollback/rollback_platform.h"
#include "scene/now_loading.h"
#include "scene/sys_window.h"

namespace {

constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr uint32_t kBarColour = 0xFF40C040u;
constexpr uint32_t kBarBackColour = 0xFF404040u;
constexpr int32_t kFirstLineY = 300;
constexpr int32_t kLineStep = 48;
constexpr int32_t kBarGap = 30;
constexpr int32_t kBarHeight = 8;

struct WaitScreen {
    CNowLoading cover;
    bool waiting = false;
};
WaitScreen g_wait;

CBMFont* Font() {
    CBMFont* font = BMFont_Get(-1);
    return font && font->loaded ? font : nullptr;
}

void DrawLine(CBMFont& font, int32_t y, const OnlineConnectionLine& line) {
    font.DrawStringCentered(nullptr, kScreenWidth / 2, y, line.text, kTextColour, kOnlineWaitTextLayer);
    if (line.bar < 0) return;
    const int32_t x = (kScreenWidth - kOnlineWaitBarWidth) / 2;
    // Within a layer what is queued first lies on top.
    DrawList_AddSolidRect(nullptr, x, y + kBarGap, line.bar * kOnlineWaitBarWidth / 100, kBarHeight, kBarColour,
                          kOnlineWaitTextLayer, 0);
    DrawList_AddSolidRect(nullptr, x, y + kBarGap, kOnlineWaitBarWidth, kBarHeight, kBarBackColour,
                          kOnlineWaitTextLayer, 0);
}

}  // namespace

OnlineConnectionLine OnlineWait_ConnectionLine(const NetRollbackSlot& slot, uint32_t nowMs) {
    if (slot.kind == kSlotLocal) return {"Local Player", -1};
    switch (slot.status) {
    case kSlotNone: return {"Connecting...", -1};
    case kSlotConnected: return {"Synchronizing...", std::clamp(slot.progress, 0, 100)};
    case kSlotDisconnected: return {"Disconnected", -1};
    case kSlotInterrupted: {
        const int64_t left = int64_t(slot.interruptTimeout) - int64_t(Rollback_ElapsedMs(nowMs, slot.interruptTime));
        const int32_t bar = slot.interruptTimeout > 0 ? int32_t(std::clamp<int64_t>(
                                                            left * 100 / slot.interruptTimeout, 0, 100))
                                                      : 0;
        return {"Waiting for player...", bar};
    }
    default: return {};
    }
}

void OnlineWaitScreen_Reset() {
    g_wait.waiting = false;
    g_wait.cover.counter = 0;
    g_wait.cover.layer = kOnlineWaitLayer;
}

void OnlineWaitScreen_Update(bool waiting) {
    if (waiting && !g_wait.waiting) g_wait.cover.Restart();
    g_wait.waiting = waiting;
    if (waiting) g_wait.cover.Update();
}

int32_t OnlineWaitScreen_Alpha() { return g_wait.waiting ? g_wait.cover.Alpha() : 0; }


int32_t OnlineWaitScreen_Draw() {
    CBMFont* font = Font();
    int32_t lines = 0;
    if (OnlineWaitScreen_Alpha() > 0) {
        g_wait.cover.Draw();
        const uint32_t now = Rollback_NowMs();
        int32_t y = kFirstLineY;
        for (int32_t i = 0; font && i < kNetRollbackSlotCount; ++i) {
            const NetRollbackSlot& slot = NetRollback_Slot(i);
            if (!slot.inUse || slot.kind == kSlotLocal) continue;
            const OnlineConnectionLine line = OnlineWait_ConnectionLine(slot, now);
            if (*line.text == '\0') continue;
            DrawLine(*font, y, line);
            y += kLineStep;
            ++lines;
        }
    }
    return lines;
}
