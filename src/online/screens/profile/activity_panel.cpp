/*
 * Paints a player's battle figures into a tall texture once and then shows a scrolled part of it
 * each frame. Open sets the sources and a fresh sheet, the first Draw with data paints it, and
 * later draws just copy the window. Changes in the log's figures therefore do not appear on a
 * painted sheet until Open is called again.
 */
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
// The result marks in the colour of their result: won, lost, no result.
constexpr uint32_t kMarkColours[kNetActivityMarkKinds] = {0xFFFFC840u, 0xFFFF7070u, 0xFFA0A0A0u};

}  // namespace

// The log and the mode are kept as pointers, not copied or owned. The log must outlive the
// drawing, because each Draw reads its date, and the mode must last until the sheet is painted.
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
    // Scrolling down lowers the offset, so the bottom is the lower bound. Draw negates it: an
    // offset of -80 copies the sheet from y 80.
    scroll = std::clamp(offset, kNetProfileScrollBottom, kNetProfileScrollTop);
}

// False for a missing log as well, so Draw tests for null first.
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
    // painted stays false when drawing cannot begin, so the next Draw tries again.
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
        // The first unused entry ends the sheet; entries after it are not looked at.
        if (!entry.used) break;
        // Row 2 starts at 5 + 2 * 40 = 85, and its marks are drawn 8 higher, at 77.
        const int32_t y = kRowTop + kRowPitch * row;
        const bool marks = row == kMarksRow;
        const char* label = marks && mode && *mode == kAltLabelMode ? entry.altText : entry.name;
        if (*label) NetFont_DrawTaggedText(kLabelX, y, label, 0);
        char value[kNetActivityTextBytes];
        if (marks)
            PaintMarks(values, y - kMarksRise);
        else if (maker.MakeText(value, row))
            NetNum_DrawTextAtFixedRight(y, value);
        if (row + 1 < kNetActivitySheetRows) NetMenu_DrawRule(list, y + kRuleOffset);
    }
}

// Measures the marks first and then draws them from left to right, so three marks of 20 pixels
// start 60 left of the values' edge.
void NetActivityPanel::PaintMarks(const NetActivityValues& values, int32_t y) const {
    int32_t kinds[kNetActivityHistory];
    const int32_t count = NetActivity_ResultKinds(values, kinds);
    int32_t width = 0;
    for (int32_t i = 0; i < count; ++i) width += NetNum_MeasureText(NetActivity_MarkText(texts, kinds[i]));
    // The marks together end where every other value ends.
    int32_t x = kNetFixedTextRight - width;
    // The number colour is shared font state; if it were not put back, the values of later rows
    // would take the last mark's colour.
    const uint32_t colour = g_NetFontState.numberColour;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = kinds[i];
        if (kind < 0 || kind >= kNetActivityMarkKinds) continue;
        NetFont_SetNumberColour(kMarkColours[kind]);
        x += NetNum_DrawText(x, y, NetActivity_MarkText(texts, kind), 0);
    }
    NetFont_SetNumberColour(colour);
}

void NetActivityPanel::DrawNoData(int32_t layer) const {
    NetTextStyle style;
    style.SetDefaultHeight();
    style.Apply();
    const char* message = NetProfile_Text(kNetProfileNoData);
    NetFont_DrawTextCentred(kNoDataX, kNoDataY, message ? message : "", layer);
}

void NetActivityPanel::DrawScrollHints(int32_t barY, int32_t layer) const {
    // Top minus scroll turns the falling offset into a distance from the top, 0 at the start.
    NetMenu_DrawScrollBar(kBarX, barY + kBarTop, kBarLength, kNetProfileScrollTop - scroll, kWindowHeight, kBarTotal,
                          0xFF, layer);
    NetMenu_DrawGlyphR1(kGlyphX, barY + kTopGlyphY, kGlyphWhite, layer + 1);
    NetMenu_DrawGlyphR2Column(barY + kBottomGlyphY, layer + 1);
}

void NetActivityPanel::Release() {
    sheet.ReleaseAndClear();
    painted = false;
    // Without a log, Draw does nothing until the next Open.
    stats = nullptr;
}
