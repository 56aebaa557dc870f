/*
 * Runs an online menu in which one row opens two sub-rows. Select hands the row to SelectRow,
 * which sets the bars' show flags and drives the shared header, and then the sub-row to
 * SelectSubRow, which steps the bars and the pointer. A hidden bar therefore starts to slide in
 * the same frame its row is chosen. Each bar then follows its show flag at its own pace, and Draw
 * places bars and pointer from the movers' current values.
 */
#include "online/ui/net_row_set8.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "online/ui/net_header_anim.h"
#include "sprite/pani_anime_build.h"

namespace {

// The slide carries a bar from 356 to 356 + 50 = 406, the pointer's own x, at about 10 pixels a
// step.
constexpr int32_t kBarX = 356, kBarSlide = 50, kBarSteps = 5;
constexpr int32_t kStripW = 256, kStripH = 32, kStripDrop = 15;
constexpr int32_t kPointerX = 406;

bool HeaderInSubMenu() {
    const int32_t state = NetHeaderAnim::Instance().state;
    return state >= 1 && state <= 3;
}

}  // namespace

// Setup calls this at every opening, so the old set has to go first. built_ turns true even if no
// band was created; Draw then leaves the band out.
void NetSubRowBar::Build(CPaniData* pattern) {
    Release();
    if (CPaniData_Anime* band = PaniAnime_CreateNamed(&set_, pattern, "CursorBg", 1))
        PaniAnime_AddNumberedFrames("Rcursor288_na_%03d", band, 0, 1, 1);
    built_ = true;
    show = false;
    slide.Reset();
    alpha.Reset();
    state = kNetBarHidden;
}

// show is tested only in the hidden and shown states, so a change in mid-slide waits: a bar told
// to hide while coming in finishes its five steps and leaves on a later frame. The frame that
// starts a run does not step it.
void NetSubRowBar::Update() {
    switch (state) {
    case kNetBarHidden:
        if (!show) return;
        alpha.StartInt(0, 255, kBarSteps, 1.0f);
        slide.StartInt(0, kBarSlide, kBarSteps, 1.0f);
        state = kNetBarSliding;
        return;
    case kNetBarSliding:
    case kNetBarLeaving:
        set_.Update();
        slide.Update();
        alpha.Update();
        if (slide.AtRest() && alpha.AtRest()) state = state == kNetBarSliding ? kNetBarShown : kNetBarHidden;
        return;
    case kNetBarShown:
        set_.Update();
        if (!show) Close();
        return;
    default: return;
    }
}

// Plays both movers back from their targets, 50 and 255, to 0, so it relies on the run started in
// the hidden state.
void NetSubRowBar::Close() {
    slide.PlayBack();
    alpha.PlayBack();
    state = kNetBarLeaving;
}

void NetSubRowBar::Draw(int32_t menuY, int32_t kind, int32_t layer, DxTexHandle listSheet) {
    if (state < kNetBarSliding || state > kNetBarLeaving) return;
    // The bars stand level with the menu's third and fourth rows: with the menu at y 100, kind 0
    // gives 180 and kind 1 gives 220.
    const int32_t rowY = menuY + 80 + 40 * kind;
    const int32_t barX = kBarX + int32_t(slide.pos);
    // Kept within one byte because it is shifted into the top byte of the colour: 128 gives
    // 0x80FFFFFF.
    const uint32_t a = uint32_t(std::clamp(int32_t(alpha.pos), 0, 255));
    if (CPaniData_Anime* band = set_.GetAnime("CursorBg")) {
        band->offsetX = barX;
        band->offsetY = rowY;
        band->priority = layer;
        band->colour = a << 24 | 0xFFFFFFu;
        band->visible = 1;
        set_.Draw();
    }
    if (listSheet)
        DrawList_AddTexRect(nullptr, listSheet, barX, rowY - kStripDrop, kStripW, kStripH, kStripW, kStripH * kind,
                            kStripW, kStripH, a << 24 | 0xFFFFFFu, 0, layer + 5, 1);
}

void NetSubRowBar::Release() {
    if (built_) set_.Release();
    built_ = false;
    state = kNetBarOff;
}

// The bars are left to Setup, which builds them from the pattern kept here, so the pattern data
// must still exist then.
void NetRowSet8::Build(CPaniData* pattern) {
    pattern_ = pattern;
    for (NetPhaseCursor& row : rows) row.BuildLeft(pattern);
    pointer.BuildRight(pattern);
}

// The row must be 0 to 7, since it indexes both arrays unchecked; SelectRow filters out the rest.
void NetRowSet8::SetEntry(int32_t row, bool on) {
    rows[size_t(row)].SetSelected(on);
    if (selected) (*selected)[size_t(row)] = on;
}

// Holds the flags by pointer, so they must live until Clear; with null, no flags are written.
void NetRowSet8::Setup(int32_t atX, int32_t atY, int32_t firstSubRow, SelectedFlags* flags) {
    x = atX;
    y = atY;
    subRow = firstSubRow;
    selected = flags;
    current = -1;
    layer = kNetPhaseCursorLayer;
    for (int32_t i = 0; i < kNetRowSetRows; ++i) rows[size_t(i)].Place(x, y + 40 * i);
    for (NetSubRowBar& bar : bars) bar.Build(pattern_);
    pointer.Begin();
    pointerY.Reset();
    pointerY.solve = true;
    // Both ends are equal, so the pointer stands at its sub-row at once and later glides have a
    // position to start from.
    pointerY.StartInt(SubRowY(subRow), SubRowY(subRow), kBarSteps, 1.0f);
}

// A row outside -1 to 7 changes nothing, but the row cursors are stepped on every call, changed or
// not.
void NetRowSet8::SelectRow(int32_t row) {
    if (row != current && row >= -1 && row < kNetRowSetRows) {
        if (current != -1) {
            SetEntry(current, false);
            if (current == kNetRowSetSubRow) {
                NetHeaderAnim::Instance().RequestClose();
                for (NetSubRowBar& bar : bars) bar.show = false;
                rows[kNetRowSetSubRow].SetGrey(false);
            }
        }
        current = row;
        if (current != -1) SetEntry(current, true);
        if (current == kNetRowSetSubRow) {
            if (!HeaderInSubMenu()) NetHeaderAnim::Instance().Open(NetHeader::SubMenu);
            for (NetSubRowBar& bar : bars) bar.show = true;
        }
    }
    for (NetPhaseCursor& cursor : rows) cursor.Update();
}

void NetRowSet8::SelectSubRow(int32_t sub) {
    if (sub != subRow) {
        const bool wasNone = subRow == -1;
        // The grey changes only between none and some; going from sub-row 0 to 1 just moves the
        // pointer. On -1 the pointer is given no new target.
        if (sub == -1 || wasNone) {
            subActive = sub != -1;
            if (current != -1) rows[size_t(current)].SetGrey(subActive);
        }
        subRow = sub;
        if (sub != -1) pointerY.StartInt(int32_t(pointerY.pos), SubRowY(sub), kBarSteps, 1.0f);
    }
    pointer.SetSelected(subActive);
    for (NetSubRowBar& bar : bars) bar.Update();
    pointerY.Update();
    pointer.Update();
}

// The row goes first because SelectSubRow greys whichever row is current.
void NetRowSet8::Select(int32_t row, int32_t sub) {
    SelectRow(row);
    SelectSubRow(sub);
}

// A one-step run ends on its first Update, exactly on the target. subRow stays as it was.
void NetRowSet8::SnapPointer() {
    pointerY.StartInt(int32_t(pointerY.pos), SubRowY(0), 1, 1.0f);
    pointerY.Update();
}

void NetRowSet8::Draw(DxTexHandle listSheet) {
    for (NetPhaseCursor& row : rows) row.DrawPlaced();
    for (int32_t i = 0; i < 2; ++i) bars[size_t(i)].Draw(y, i, layer, listSheet);
    // Over the sub-rows' lettered strips (layer + 5), which it would
    // otherwise hide but for a few pixels: its bar is translucent, so the
    // lettering shows through it.
    pointer.Draw(kPointerX, int32_t(pointerY.pos), layer + 6);
}

void NetRowSet8::Clear() {
    for (NetPhaseCursor& row : rows) row.Clear();
    for (NetSubRowBar& bar : bars) bar.Release();
    pointer.Clear();
    pointerY.Reset();
    current = subRow = -1;
    subActive = false;
    selected = nullptr;
}
