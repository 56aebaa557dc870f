/*
 * Runs the timed notices of both battle sides and normally shows them one draw late. The hooks set
 * at the end push lines and start labels in g_BtlNotices, and BtlNotice_UpdateSide moves a side on
 * by one frame. BtlNotice_DrawAll saves the live state through the same visitors as the battle
 * snapshot, then draws the copy saved by the draw before it. A field that affects drawing must
 * therefore be in VisitNotice, or the drawn copy holds its default.
 */
#include "battle/hud/battle_notice.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "battle/hud/combo_display.h"
#include "battle/loop/battle_frame_services.h"
#include "chara/natives/hud_natives.h"
#include "files/snapshot_archive.h"
#include "gfx/debug_text.h"
#include "gfx/draw_list.h"

BtlNotice g_BtlNotices[2];

namespace {

// A fresh item is removed on its 113th update: the first leaves its count at 1, update 101 finds
// 100, above 99, and starts the fade, and update 113 finds the fade count at 12.
constexpr int32_t kItemShowFrames = 99;
constexpr int32_t kItemFadeFrames = 12;
constexpr int32_t kItemReserve = 16;
constexpr int32_t kGlyphAdvance = 18;
constexpr float kGlyphScale = 3.0f;  // the debug font's 6-pixel advance, scaled to 18
constexpr int32_t kLineTop = 371;
constexpr int32_t kLineStep = 30;
constexpr int32_t kLeftStart = 64;
constexpr int32_t kRightEnd = 1198;
constexpr int32_t kSlideIn = 64;
constexpr int32_t kWindowOpen = 0, kWindowClose = 1;
// The hit label: its frames and their lengths, the three animations' cell
// names, and where it stands (the side's screen edge).
struct HitLabelStep {
    int32_t frame, length;
};
// The lengths add up to 88: frames 0 to 14 play cells 0 to 2, 15 to 75 hold cell 100, and 76 to 87
// play 200 to 202.
constexpr HitLabelStep kHitLabelSteps[] = {{0, 5}, {1, 5}, {2, 5}, {100, 60}, {100, 1}, {200, 4}, {201, 4}, {202, 4}};
constexpr const char* kHitLabelCells[3] = {"C_Counter", "C_Punish", "C_TugBreak"};
constexpr int32_t kHitLabelY = 355;
constexpr int32_t kHitLabelLayer = 320;

// The capture the draw shows: the state pushed at the previous draw.
struct NoticeCapture {
    std::array<uint8_t, kNoticeDrawStateBytes> bytes{};
    size_t length = 0;
    bool valid = false;
};
NoticeCapture g_captures[2];  // current, previous

void RestartAnim(BtlHudAnim& anim, int32_t kind) {
    anim.kind = kind;
    anim.frames = 0;
    anim.active = 1;
}

template <typename Ar, typename Anim>
void VisitAnim(Ar& ar, Anim& a) {
    ar.Fields(a.active, a.side, a.kind, a.value, a.frames, a.reserved);
    ar.Ints(a.shown);
}

// One walk serves saving and loading, with Notice deduced const for a save. The order of the calls
// is the byte layout, so adding or moving one changes the snapshot and the room the draw capture
// needs.
template <typename Ar, typename Notice>
void VisitNotice(Ar& ar, Notice& n) {
    ar.Int(n.side);
    size_t items = n.items.size();
    ar.Count(items, 24);
    // Reading must size the vector before the loop below, which visits only the items that exist.
    if constexpr (Ar::kReading) n.items.resize(items);
    ar.Int(n.lastValue);
    ar.Int(n.frameCount);
    ar.Ints(n.extra);
    VisitAnim(ar, n.hitLabel);
    VisitAnim(ar, n.sysWindow);
    for (auto& item : n.items) {
        ar.Fields(item.active, item.reserved, item.fadeState, item.fadeCount);
        ar.Float(item.alpha);
        ar.Text(item.text);
    }
    ar.Int(n.list.active);
    ar.Int(n.list.holdWord);
    for (auto& line : n.list.lines) {
        ar.Fields(line.state, line.counter, line.age, line.colorKind);
        ar.Text(line.text);
    }
}

constexpr auto kVisitNotice = [](auto& ar, auto& notice) { VisitNotice(ar, notice); };
// The notice state: each side's notice, then its combo counter.
constexpr auto kVisitNotices = [](auto& ar, auto& notices, auto& displays) {
    for (size_t side = 0; side < 2; ++side) {
        VisitNotice(ar, notices[side]);
        BtlComboDisp_Visit(ar, displays[side]);
    }
};

uint32_t BarColour(int32_t colorKind) {
    if (colorKind == 1) return 0x8040C8u;
    if (colorKind == 2) return 0x640000u;
    return 0x6E6E6Eu;
}

// A slide or fade set to 6 takes six updates, five counting down to 1 and a sixth changing the
// state, so a line left alone lives 6 + 90 + 6 = 102 updates.
void StepLines(BtlNoticeList& list) {
    if (!list.active) return;
    bool live = false;
    for (BtlNoticeLine& line : list.lines) {
        if (line.state == kNoticeLineFree) continue;
        if (line.counter > 1) {
            --line.counter;
        } else {
            line.counter = 0;
            switch (line.state) {
            case kNoticeLineShown:
                // Age grows only here, so a line gets no older while it is being moved down.
                if (++line.age >= kNoticeLineFrames) {
                    line.state = kNoticeLineClosing;
                    line.counter = kNoticeStepFrames;
                }
                break;
            case kNoticeLineOpening:
            case kNoticeLineMovingDown: line.state = kNoticeLineShown; break;
            default: line.state = kNoticeLineFree; break;
            }
        }
        live = live || line.state != kNoticeLineFree;
    }
    if (!live) list.active = 0;
}

void StepItems(std::vector<BtlNoticeItem>& items) {
    for (BtlNoticeItem& item : items) {
        if (item.fadeState == -1) {
            item.fadeState = 0;
            item.alpha = 1.0f;
        } else if (item.fadeState == 0 && item.fadeCount > kItemShowFrames) {
            item.fadeState = 100;
            item.fadeCount = 0;
        } else if (item.fadeState == 100) {
            item.alpha = 1.0f - float(item.fadeCount) / float(kItemFadeFrames);
            if (item.fadeCount >= kItemFadeFrames) item.active = 0;
        }
        ++item.fadeCount;
    }
    // Erasing waits until the loop is over because it shifts the items behind the removed one.
    std::erase_if(items, [](const BtlNoticeItem& item) { return item.fadeState == 100 && item.active == 0; });
}

// A line's place and alpha by its state.
void DrawLine(const BtlNotice& notice, int32_t k, DxDrawList* list, int32_t layer) {
    const BtlNoticeLine& line = notice.list.lines[k];
    if (line.state == kNoticeLineFree) return;
    const int32_t width = kGlyphAdvance * int32_t(line.text.size());
    // The right side is aligned by its end: five characters are 90 wide, so they start at 1108 and
    // end at 1198.
    int32_t x = notice.side == 0 ? kLeftStart : kRightEnd - width;
    int32_t y = kLineTop + kLineStep * k;
    int32_t alpha = 255;
    // The clamp keeps alpha within 0 to 255 whatever counter a snapshot holds, since alpha is
    // shifted into the top byte of the colours.
    const int32_t c = std::clamp(line.counter, 0, kNoticeStepFrames);
    switch (line.state) {
    case kNoticeLineOpening:
        // On the left, counter 6 puts the text at x 0, counter 3 at 32 with alpha 128, and counter
        // 0 at its resting place, 64.
        x += (notice.side == 0 ? -1 : 1) * kSlideIn * c / kNoticeStepFrames;
        alpha = 255 - 255 * c / kNoticeStepFrames;
        break;
    // Five pixels for each of six counts make the line step of 30, so a moved line starts exactly
    // where it stood in the slot above.
    case kNoticeLineMovingDown: y -= 5 * c; break;
    case kNoticeLinePushedOut:
        y -= 5 * c;
        alpha = 255 * c / kNoticeStepFrames;
        break;
    case kNoticeLineClosing: alpha = 255 * c / kNoticeStepFrames; break;
    default: break;
    }
    const uint32_t a = uint32_t(alpha);
    // The bars run from the screen edge to the end of the text.
    const int32_t barLeft = notice.side == 0 ? 0 : x;
    const int32_t barWidth = notice.side == 0 ? x + width : 1280 - x;
    // Both strips share a top, the dark one 8 tall and the coloured one 6, so the last two rows
    // hold the dark one alone.
    DrawList_AddSolidRect(list, barLeft, y + 22, barWidth, 8, (a * 70 / 100) << 24 | 0x202020u, layer, 1);
    DrawList_AddSolidRect(list, barLeft, y + 22, barWidth, 6, a << 24 | BarColour(line.colorKind), layer, 1);
    char glyph[2] = {0, 0};
    for (size_t i = 0; i < line.text.size(); ++i) {
        glyph[0] = line.text[i];
        DebugText_Draw(list, x + kGlyphAdvance * int32_t(i), y, glyph, kGlyphScale, kGlyphScale, a << 24 | 0xFFFFFFu,
                       layer);
    }
}

void DrawHitLabel(const BtlNotice& notice, DxDrawList* list) {
    const BtlHudAnim& label = notice.hitLabel;
    if (!label.active) return;
    // A label that has played stays active and keeps counting; the -1 is what stops it being
    // drawn.
    const int32_t frame = BtlHitNotice_Frame(label.frames);
    if (frame < 0) return;
    for (int32_t anim = 0; anim < 3; ++anim) {
        if (!label.shown[anim]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "%s_%dp%03d", kHitLabelCells[anim], notice.side + 1, frame);
        BtlComboDisp_DrawCell(BtlComboDisp_FindCell(name), notice.side == 0 ? 0 : 1280, kHitLabelY, 0xFFFFFFFFu, list,
                              kHitLabelLayer);
    }
}

bool CaptureNotices(NoticeCapture& into) {
    into.length =
        Snap_Save(into.bytes.data(), into.bytes.size(), kVisitNotices, g_BtlNotices, g_BtlComboDisplays);
    into.valid = into.length != 0;
    return into.valid;
}

}  // namespace

void BtlNotice_Init(BtlNotice& notice, int32_t side) {
    notice = BtlNotice{};
    notice.side = side;
    notice.hitLabel.side = notice.sysWindow.side = side;
    notice.items.reserve(kItemReserve);
}

// The system window is left as it is, and the side is kept because the new label takes it from the
// notice.
void BtlNotice_Reset(BtlNotice& notice) {
    notice.list = BtlNoticeList{};
    // The hit label as it was made: a label left by the last battle (its
    // kind, value and frame count) must not carry into the next.
    notice.hitLabel = BtlHudAnim{};
    notice.hitLabel.side = notice.side;
    notice.items.clear();
    notice.lastValue = -1;
    notice.frameCount = 0;
    std::fill(std::begin(notice.extra), std::end(notice.extra), 0);
}

void BtlNotice_AddText(BtlNotice& notice, const char* text, int32_t colorKind) {
    if (!text) return;
    BtlNoticeList& list = notice.list;
    if (list.active) {
        // Goes from the bottom up so that each line is copied before the one above overwrites it.
        // The age travels with the copy. The last slot receives its line as pushed out, so at most
        // six lines can rest on screen.
        for (int32_t k = kNoticeLines - 2; k >= 0; --k) {
            const BtlNoticeLine& from = list.lines[k];
            if (from.state == kNoticeLineFree) continue;
            BtlNoticeLine& to = list.lines[k + 1];
            to = from;
            to.counter = kNoticeStepFrames;
            to.state = k + 1 == kNoticeLines - 1 ? kNoticeLinePushedOut : kNoticeLineMovingDown;
        }
    }
    list.active = 1;
    list.holdWord = kNoticeLineFrames;
    list.lines[0] = BtlNoticeLine{text, kNoticeLineOpening, kNoticeStepFrames, 0, colorKind};
}

// A kind other than these three leaves the label active with no animation on, so it runs without
// drawing.
void BtlHitNotice_Start(BtlHudAnim& label, int32_t kind) {
    RestartAnim(label, kind);
    label.shown[0] = kind == kHitNoticeCounter;
    label.shown[1] = kind == kHitNoticePunish;
    label.shown[2] = kind == kHitNoticeTugBreak;
}

void BtlHudAnim_StartWindow(BtlHudAnim& window, int32_t kind) {
    RestartAnim(window, kind);
    window.shown[kWindowOpen] = kind != 2;
    window.shown[kWindowClose] = kind == 2;
}

// The items step before the window check, so the update that removes the last item also starts the
// closing. That restart sets kind 2, which keeps the check from firing again until the window is
// opened with kind 1.
void BtlNotice_Update(BtlNotice& notice) {
    StepLines(notice.list);
    if (notice.hitLabel.active) ++notice.hitLabel.frames;
    StepItems(notice.items);
    if (notice.sysWindow.kind == 1 && notice.items.empty()) BtlHudAnim_StartWindow(notice.sysWindow, 2);
    if (notice.sysWindow.active) ++notice.sysWindow.frames;
    ++notice.frameCount;
}

void BtlNotice_Draw(const BtlNotice& notice, DxDrawList* list, int32_t layer) {
    for (int32_t k = 0; k < kNoticeLines; ++k) DrawLine(notice, k, list, layer);
    DrawHitLabel(notice, list);
}

// Takes off each step's length until the rest falls inside one: 80 loses 5, 5, 5, 60, 1 and 4,
// which leaves 0 and gives 201.
int32_t BtlHitNotice_Frame(int32_t frames) {
    if (frames < 0) return -1;
    for (const HitLabelStep& step : kHitLabelSteps) {
        if (frames < step.length) return step.frame;
        frames -= step.length;
    }
    return -1;
}

size_t BtlNotice_Serialize(const BtlNotice& notice, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitNotice, notice);
}
size_t BtlNotice_Deserialize(BtlNotice& notice, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitNotice, notice);
}

void BtlNotice_UpdateSide(int32_t side) {
    if (side != 0 && side != 1) return;
    BtlComboDisp_Step(side);
    BtlNotice_Update(g_BtlNotices[side]);
}

void BtlNotice_ResetAll() {
    for (int32_t side = 0; side < 2; ++side) {
        // The side goes in first, since BtlNotice_Reset copies it into the hit label.
        g_BtlNotices[side].side = side;
        BtlNotice_Reset(g_BtlNotices[side]);
    }
    BtlComboDisp_ResetAll();
    // Without this the next draw would show the state from before the reset.
    g_captures[0] = g_captures[1] = NoticeCapture{};
}

size_t BtlNotices_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitNotices, g_BtlNotices, g_BtlComboDisplays);
}
// Writes straight into the live state but leaves the captures, so the next draw still shows what
// the last draw captured.
size_t BtlNotices_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitNotices, g_BtlNotices, g_BtlComboDisplays);
}

void BtlNotice_DrawAll(DxDrawList* list, int32_t layer) {
    // The last draw's capture moves to slot 1 and the older buffer is reused. A capture that fails
    // here is missed by the next draw, which then shows the live state.
    std::swap(g_captures[0], g_captures[1]);
    CaptureNotices(g_captures[0]);
    // The previous draw's state, read into copies: the live notices are
    // never touched by drawing. Without it the live state shows.
    BtlNotice notices[2];
    BtlComboDisp_Element displays[2];
    const NoticeCapture& previous = g_captures[1];
    // The load must use up exactly the captured length; if not, both sides fall back to the live
    // state together.
    const bool fromPrevious =
        previous.valid &&
        Snap_Load(previous.bytes.data(), previous.length, kVisitNotices, notices, displays) == previous.length;
    for (int32_t side = 0; side < 2; ++side) {
        BtlComboDisp_DrawCount(fromPrevious ? displays[side] : g_BtlComboDisplays[side], side, list, layer);
        BtlNotice_Draw(fromPrevious ? notices[side] : g_BtlNotices[side], list, layer);
    }
}

bool BtlNotice_LastDrawCaptured() { return g_captures[0].valid; }

void BtlNotice_InstallServices() {
    // The current hooks are read first and only three replaced, so the rest stay as they were set.
    BtlHudNativeServices hud = BtlHudNatives_Services();
    hud.addNotice = [](int32_t side, const char* text) {
        if (side == 0 || side == 1) BtlNotice_AddText(g_BtlNotices[side], text, 0);
    };
    hud.startHitNotice = [](int32_t side, int32_t kind) {
        if (side == 0 || side == 1) BtlHitNotice_Start(g_BtlNotices[side].hitLabel, kind);
    };
    hud.showTugBreakNotice = [](int32_t side) {
        if (side == 0 || side == 1) BtlHitNotice_Start(g_BtlNotices[side].hitLabel, kHitNoticeTugBreak);
    };
    BtlHudNatives_SetServices(hud);
    BtlFrameServices frame = BtlFrame_Services();
    frame.noticeUpdate = BtlNotice_UpdateSide;
    BtlFrame_SetServices(frame);
}
