/*
 * Draws the overlays of an online match from the current manager's state. The banner and the match
 * window decide under the session lock whether they are due, then draw after releasing it. The
 * window's pictures are built when its slide begins and kept in file-wide state until released.
 * The grade functions turn the opponent's measured line into a number, and one shared plate
 * calculation serves both the drawn bars and the rectangle reported for the battle.
 */
#include "net/screens/match_overlays.h"

#include <mutex>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/net_line_grade.h"
#include "net/net_manager.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kWindowTextX = 24;
constexpr int32_t kWindowTextY = 512;
constexpr int32_t kWindowY = 496;

constexpr int32_t kBars = 5;
constexpr int32_t kBarWidth = 6;
constexpr int32_t kBarGap = 3;
constexpr int32_t kBarStep = 4;  // each bar this much taller than the last
constexpr int32_t kBarLowest = 6;
// Indexed by the grade, not by the bar, so the lit bars share one colour. Entry 0 goes unread
// because grade 0 lights no bar.
constexpr uint32_t kBarLit[kBars + 1] = {0, 0xFFE04030u, 0xFFE08030u, 0xFFE0D040u, 0xFF90E050u, 0xFF40E070u};
constexpr uint32_t kBarDark = 0xA0303038u;
constexpr uint32_t kBarBack = 0x90000000u;
// Centres the bars around x 640: 5 * (6 + 3) / 2 is 22 in integers, so they start at 618.
constexpr int32_t kBattleGradeX = 640 - (kBars * (kBarWidth + kBarGap)) / 2;
constexpr int32_t kBattleGradeY = 140;
constexpr int32_t kBattleGradeLayer = 1100;

// The two pointers stay null until the first build and are null again after a release, so drawing
// has to test them.
struct MatchWindowPictures {
    CPaniData patterns;
    CPaniData_AnimeManager animations;
    CPaniData_Anime* frame = nullptr;
    CPaniData_Anime* panel = nullptr;
};

struct Overlays {
    int32_t operatingPad = 0;
    MatchWindowPictures window;
};
Overlays g_overlays;

// The window's pictures, built again each time it starts sliding in.
void BuildWindow(MatchWindowPictures& w) {
    w.patterns.Reset();
    w.patterns.Load(kNetMatchWindowPattern);
    w.animations.Release();
    w.frame = PaniAnime_CreateNamed(&w.animations, &w.patterns, "Window", 1);
    PaniAnime_AddNumberedFrames("network_matchwin%03d", w.frame, 0, 1, 1);
    w.panel = PaniAnime_CreateNamed(&w.animations, &w.patterns, "Window", 1);
    PaniAnime_AddNumberedFrames("network_matchwin%03d", w.panel, 1, 1, 1);
}

}  // namespace

void NetOverlays_SetOperatingPad(int32_t pad) { g_overlays.operatingPad = pad; }

void NetWinBanner_Draw() {
    NetManager* manager = NetManager_Current();
    if (!manager) return;
    {
        // The lock covers the due check and ends with this block, before the text is measured and
        // drawn.
        std::lock_guard lock(manager->SessionMutex());
        if (!NetWinBanner_Due(*manager)) return;
    }
    const char* text = SysString_Get(kNetWinBannerWord);
    const int32_t width = SysWin_MeasureFont3Text(text);
    const int32_t x = NetWinBanner_TextX(width);
    // The strip reaches one cap beyond the text on either side, hence the start moved left by one
    // cap and the width grown by two.
    SysWin_DrawBar(x - kNetBannerCap, kNetBannerStripY, width + 2 * kNetBannerCap, kWhite, kNetBannerLayer);
    // The text goes on the strip: a layer above it, as the glyphs of one
    // layer may come before its pictures.
    SysWin_DrawFont3Text(x, NetWinBanner_TextY(SysWin_Font3LineHeight()), text, kWhite, kNetBannerLayer + 1);
}

void NetWinBanner_HoldStep() {
    NetManager* manager = NetManager_Current();
    if (!manager) return;
    PadState pad;
    PadState_GetPad(pad, g_overlays.operatingPad, 0);
    // The source is tested first because the decide mask is read through it; a pad without one
    // counts as not held.
    const bool held = pad.source && PadState_AnyInMask(pad, PadState_DecideMask(*pad.source), kPadTestHeld);
    // Called with false as well, so the hold rule also learns of frames where the button is up.
    NetWinBanner_Hold(*manager, held);
}

void NetMatchWindow_Draw() {
    NetManager* manager = NetManager_Current();
    if (!manager) return;
    int32_t position = 0;
    {
        std::lock_guard lock(manager->SessionMutex());
        if (!NetMatchWindow_IsDue(*manager) || !manager->match_window_enabled) return;
        // The advance step reports when a slide-in starts, and the pictures are rebuilt then. The
        // position is copied out under the same lock, so the text and the panel below use one
        // value.
        if (NetMatchWindow_Advance(manager->match_window)) BuildWindow(g_overlays.window);
        position = manager->match_window.position;
    }
    MatchWindowPictures& w = g_overlays.window;
    const int32_t x = NetMatchWindow_X(position);
    SysWin_DrawFont3Text(x + kWindowTextX, kWindowTextY, SysString_Get(kNetMatchWindowWord), kWhite,
                         kNetMatchWindowLayer);
    // The frame animation is kept hidden; the panel is what shows, moved to the current slide
    // position.
    if (w.frame) w.frame->visible = 0;
    if (w.panel) {
        w.panel->offsetX = x;
        w.panel->offsetY = kWindowY;
        w.panel->priority = kNetMatchWindowLayer;
        w.panel->visible = 1;
    }
    w.animations.Update();
    w.animations.Draw();
}

void NetMatchWindow_Release() {
    MatchWindowPictures& w = g_overlays.window;
    w.animations.Release();
    w.patterns.Free();
    // Clearing both pointers makes a later draw skip them until the window is built again.
    w.frame = w.panel = nullptr;
}

int32_t NetOverlays_OpponentGrade() {
    NetManager* manager = NetManager_Current();
    if (!manager) return -1;
    std::lock_guard lock(manager->SessionMutex());
    if (!manager->Relay().connected) return -1;
    const ConnectSessionMembers& members = manager->Members();
    const int32_t slot = members.FindById(manager->Relay().PeerId());
    // A connected opponent who is not among the members, or whose line has not been measured,
    // yields kNetGradeNone rather than -1, which callers take as a reason to draw nothing.
    if (slot < 0) return kNetGradeNone;
    const ConnectSessionMember& peer = members.Member(slot);
    return peer.measured ? NetLine_GradeOf(peer.line_value) : kNetGradeNone;
}

namespace {
// The dark plate behind bars whose bottom-left is at (x, y).
NetScreenRect BarPlate(int32_t x, int32_t y) {
    // The gap after the last bar is dropped: 5 * 9 - 3 is 42 wide, and the tallest bar is 6 + 4 *
    // 4 = 22. With a margin of 4 on each side the plate is 50 by 30.
    const int32_t width = kBars * (kBarWidth + kBarGap) - kBarGap;
    const int32_t tallest = kBarLowest + (kBars - 1) * kBarStep;
    return {x - 4, y - tallest - 4, width + 8, tallest + 8};
}
}  // namespace

// The grade must not exceed 5, since it indexes the colour table. Bars are 6, 10, 14, 18 and 22
// tall; grade 3 lights the first three in the colour of entry 3. Two layers are used, the plate on
// the given one and the bars just above it.
void NetGradeBars_Draw(int32_t x, int32_t y, int32_t grade, int32_t layer) {
    const NetScreenRect plate = BarPlate(x, y);
    DrawList_AddSolidRect(nullptr, plate.x, plate.y, plate.width, plate.height, kBarBack, layer, 0);
    for (int32_t bar = 0; bar < kBars; ++bar) {
        const int32_t height = kBarLowest + bar * kBarStep;
        const bool lit = grade > bar;
        DrawList_AddSolidRect(nullptr, x + bar * (kBarWidth + kBarGap), y - height, kBarWidth, height,
                              lit ? kBarLit[grade] : kBarDark, layer + 1, 0);
    }
}

// Uses the same anchor as the battle drawing, so the rectangle follows the plate if the position
// constants change: at present x 614, y 114.
NetScreenRect NetGradeBars_BattleRect() { return BarPlate(kBattleGradeX, kBattleGradeY); }

void NetGradeBars_DrawBattle() {
    const int32_t grade = NetOverlays_OpponentGrade();
    if (grade >= 0) NetGradeBars_Draw(kBattleGradeX, kBattleGradeY, grade, kBattleGradeLayer);
}
