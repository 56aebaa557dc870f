#include "rollback/online_wait_screen.h"

#include <algorithm>

#include "boot/global_resources.h"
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
// The spinner stands right of the first connection line and its bar,
// centred on the pair: the loading screen's own corner would lie over the
// battle's gauge figures, which the dimmed battle still shows.
constexpr int32_t kSpinnerX = kScreenWidth / 2 + 180;
constexpr int32_t kSpinnerY = kFirstLineY + (kBarGap + kBarHeight) / 2;
// The cover dims the standing battle rather than hiding it.
constexpr uint32_t kDimAlpha = 0xA0;

// The cover is the game's loading screen, loaded at start-up; nothing else
// shows it while a battle runs, so the wait starts it over and steps it.
bool g_waiting = false;

CBMFont* Font() {
    CBMFont* font = BMFont_Get(-1);
    return font && font->loaded ? font : nullptr;
}

// The now-loading indicator beside the connection lines, over the battle
// dimmed.
void DrawCover() {
    CNowLoading& cover = g_NowLoading;
    const int32_t alpha = cover.Alpha();
    if (cover.loaded) {
        for (auto& anime : cover.animations.animations) {
            anime->offsetX = kSpinnerX;
            anime->offsetY = kSpinnerY;
            anime->colour = uint32_t(alpha) << 24 | (anime->colour & 0xFFFFFFu);
            anime->priority = kOnlineWaitLayer;
        }
        cover.animations.Draw();
    }
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, uint32_t(alpha) * kDimAlpha / 255 << 24,
                          kOnlineWaitLayer, 0);
}

void DrawLine(CBMFont& font, int32_t y, const OnlineConnectionLine& line) {
    font.DrawStringCentered(nullptr, kScreenWidth / 2, y, line.text.c_str(), kTextColour, kOnlineWaitTextLayer);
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
        const int64_t left = std::max<int64_t>(
            int64_t(slot.interruptTimeout) - int64_t(Rollback_ElapsedMs(nowMs, slot.interruptTime)), 0);
        const int32_t bar = slot.interruptTimeout > 0 ? int32_t(std::clamp<int64_t>(
                                                            left * 100 / slot.interruptTimeout, 0, 100))
                                                      : 0;
        // Whom: the player of the remote slot (its session handle is its
        // player number), or the host a watcher watches.
        const std::string whom =
            slot.kind == kSlotSpectator ? std::string("the host") : "player " + std::to_string(slot.handle);
        return {"Waiting for " + whom + "... " + std::to_string((left + 999) / 1000) + " s", bar};
    }
    default: return {};
    }
}

void OnlineWaitScreen_Reset() { g_waiting = false; }

void OnlineWaitScreen_Update(bool waiting) {
    if (waiting && !g_waiting) g_NowLoading.Restart();
    g_waiting = waiting;
    if (waiting) g_NowLoading.Update();
}

int32_t OnlineWaitScreen_Alpha() { return g_waiting ? g_NowLoading.Alpha() : 0; }

int32_t OnlineWaitScreen_Draw() {
    CBMFont* font = Font();
    int32_t lines = 0;
    if (OnlineWaitScreen_Alpha() > 0) {
        DrawCover();
        const uint32_t now = Rollback_NowMs();
        int32_t y = kFirstLineY;
        for (int32_t i = 0; font && i < kNetRollbackSlotCount; ++i) {
            const NetRollbackSlot& slot = NetRollback_Slot(i);
            if (!slot.inUse || slot.kind == kSlotLocal) continue;
            const OnlineConnectionLine line = OnlineWait_ConnectionLine(slot, now);
            if (line.text.empty()) continue;
            DrawLine(*font, y, line);
            y += kLineStep;
            ++lines;
        }
    }
    return lines;
}
