#include "replay/list/replay_info_dialog.h"

#include <algorithm>

#include "battle/records/chara_table.h"
#include "gfx/draw_list.h"
#include "replay/replay_slots.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"

namespace {
constexpr int32_t kInfoFadeFrames = 8;
constexpr int32_t kInfoCentreX = 640, kInfoCentreY = 360;
constexpr int32_t kInfoWidth = 720, kInfoHeight = 240;
constexpr int32_t kInfoTop = kInfoCentreY - kInfoHeight / 2;
// The two sides' columns and the size their pictures are drawn at.
constexpr int32_t kInfoSideX[2] = {460, 820};
constexpr int32_t kInfoFaceSize = 96;
constexpr int32_t kInfoFaceY = kInfoTop + 64;
constexpr uint32_t kInfoWhite = 0xFFFFFFFFu;
// The key guide's words: play and back.
constexpr int32_t kInfoWordPlay = 27;
constexpr int32_t kInfoWordBack = 5;

uint32_t WithAlpha(uint32_t argb, float alpha) { return SysWin_FadeColour(argb, std::clamp(alpha, 0.0f, 1.0f)); }
}  // namespace

void CReplayInfoDialog::Clear() {
    open = false;
    result = 0;
    pictures[0] = pictures[1] = nullptr;
    date_.clear();
    for (int32_t side = 0; side < 2; ++side) {
        names_[side].clear();
        players_[side].clear();
    }
    winner_ = 0;
}

void CReplayInfoDialog::Reset() {
    phase_ = kPhaseShut;
    frames_ = 0;
}

void CReplayInfoDialog::SetEntry(const uint8_t* slot) {
    date_ = ReplaySlot_DateText(slot);
    winner_ = ReplaySlot_Winner(slot);
    for (int32_t side = 0; side < 2; ++side) {
        // A number from a slot names a character only when the table has it.
        const char* name = BtlCharaTbl_GetDisplayName(int32_t(ReplaySlot_Chara(slot, side)));
        names_[side] = name ? name : "";
        players_[side] = ReplaySlot_PlayerName(slot, side);
    }
}

void CReplayInfoDialog::Open() {
    open = true;
    result = 0;
    phase_ = kPhaseOpening;
    frames_ = 0;
}

int32_t CReplayInfoDialog::Update(bool decide, bool cancel) {
    switch (phase_) {
    case kPhaseOpening:
        if (++frames_ >= kInfoFadeFrames) phase_ = kPhaseShown;
        break;
    case kPhaseShown:
        if (!decide && !cancel) break;
        result = decide ? 1 : 0;
        phase_ = kPhaseClosing;
        break;
    case kPhaseClosing:
        if (--frames_ <= 0) {
            phase_ = kPhaseShut;
            open = false;
        }
        break;
    default: open = false; break;
    }
    return open ? 1 : 0;
}

void CReplayInfoDialog::Draw(int32_t layer) const {
    if (phase_ == kPhaseShut) return;
    const float ratio = float(frames_) / float(kInfoFadeFrames);
    SysWindowDesc window;
    window.x = kInfoCentreX;
    window.y = kInfoCentreY;
    window.width = kInfoWidth;
    window.height = kInfoHeight;
    window.openRatio = ratio;
    window.colour = WithAlpha(kInfoWhite, ratio);
    window.layer = layer;
    window.title = label ? label : "";
    window.caption = std::string("%OK%") + SysString_Get(kInfoWordPlay) + "  %CANCEL%" + SysString_Get(kInfoWordBack);
    window.DrawCaption();
    // The contents show once the window stands open.
    if (phase_ != kPhaseShown) return;
    const int32_t textLayer = layer + 2;
    SysWin_DrawFont3Text(kInfoCentreX, kInfoTop + 24, date_.c_str(), kInfoWhite, textLayer, 1);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t x = kInfoSideX[side];
        if (pictures[side])
            pictures[side]->Draw(faceSheet, x - kInfoFaceSize / 2, kInfoFaceY, kInfoWhite, layer + 1, kInfoFaceSize);
        if (winner_ == uint32_t(side) && iconSheet) {
            const ReplayListCell& mark = kRepListWinCell;
            DrawList_AddTexRect(nullptr, iconSheet, x - mark.w / 2, kInfoFaceY - mark.h / 2, mark.w, mark.h, mark.x,
                                mark.y, mark.w, mark.h, kInfoWhite, 0, textLayer, 0);
        }
        const int32_t nameY = kInfoFaceY + kInfoFaceSize + 12;
        SysWin_DrawFont3Text(x, nameY, names_[side].c_str(), kInfoWhite, textLayer, 1);
        if (kind != kReplayInfoOffline)
            SysWin_DrawFont3Text(x, nameY + SysWin_Font3LineHeight() + 4, players_[side].c_str(), kInfoWhite,
                                 textLayer, 1);
    }
}
