#include "online/screens/profile/activity_panel.h"

#include <algorithm>

#include "net/net_battle_log.h"
#include "online/res/frame_drawers.h"
#include "online/screens/profile/draw_target.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr uint32_t kGlyphWhite = 0xFFFFFFFFu;

}  // namespace

void NetActivityPanel::Open(const NetBattleLog* log, const int32_t* modeValue, const NetActivityTextSource& source) {
    scroll = kNetProfileScrollTop;
    painted = false;
    stats = log;
    mode = modeValue;
    texts = source;
    sheet.ReleaseAndClear();
    sheet.Create(kSheetWidth, kSheetHeight);
}

void NetActivityPanel::ReadScrollInput() { NetProfileScroll_Update(scroll); }

void NetActivityPanel::ScrollTo(int32_t offset) {
    scroll = std::clamp(offset, kNetProfileScrollBottom, kNetProfileScrollTop);
}

bool NetActivityPanel::HasNoData() const { return stats && stats->rows[kNetLogRowDate].values[0] == 0; }

void NetActivityPanel::Draw(int32_t x, int32_t y, int32_t barY, int32_t layer) {
    if (!stats) return;
    if (HasNoData()) {
        DrawNoData(layer);
        return;
    }
    if (!painted) Paint();
    sheet.QueueCopyRect(nullptr, x, y, kWindowWidth, kWindowHeight, 0, -scroll, kWindowWidth, kWindowHeight, layer,
                        0xFF);
    DrawScrollHints(barY, layer);
}

void NetActivityPanel::Paint() {
    DxDrawList* list = sheet.BeginDraw();
    if (!list) return;
    PaintRows(list);
    sheet.EndDraw();
    painted = true;
}

void NetActivityPanel::PaintRows(DxDrawList* list) const {
    if (!texts.table) return;
    NetProfileDrawTarget target(list);
    NetTextStyle small;
    small.SetSmall();
    small.Apply();
    const NetActivityValues values(stats);
    const NetActivityValueText maker(values, texts);
    for (int32_t row = 0; row < kNetActivitySheetRows; ++row) {
        const NetBattleActivityEntry& entry = (*texts.table)[size_t(row)];
        if (!entry.used) break;
        const int32_t y = kRowTop + kRowPitch * row;
        const bool marks = row == kMarksRow;
        const char* label = marks && mode && *mode == kAltLabelMode ? entry.altText : entry.name;
        if (*label) NetFont_DrawTaggedText(kLabelX, y, label, 0);
        char value[kNetActivityTextBytes];
        if (maker.MakeText(value, row)) NetNum_DrawTextAtFixedRight(marks ? y - kMarksRise : y, value);
        if (row + 1 < kNetActivitySheetRows) NetMenu_DrawRule(list, y + kRuleOffset);
    }
}

void NetActivityPanel::DrawNoData(int32_t layer) const {
    NetTextStyle style;
    style.SetDefaultHeight();
    style.Apply();
    const char* message = NetProfile_Text(kNetProfileNoData);
    NetFont_DrawTextCentred(kNoDataX, kNoDataY, message ? message : "", layer);
}

void NetActivityPanel::DrawScrollHints(int32_t barY, int32_t layer) const {
    NetMenu_DrawScrollBar(kBarX, barY + kBarTop, kBarLength, kNetProfileScrollTop - scroll, kWindowHeight, kBarTotal,
                          0xFF, layer);
    NetMenu_DrawGlyphR1(kGlyphX, barY + kTopGlyphY, kGlyphWhite, layer + 1);
    NetMenu_DrawGlyphR2Column(barY + kBottomGlyphY, layer + 1);
}

void NetActivityPanel::Release() {
    sheet.ReleaseAndClear();
    painted = false;
    stats = nullptr;
}
