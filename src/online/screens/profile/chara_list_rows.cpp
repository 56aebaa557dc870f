/*
 * Measures and draws three kinds of character row: one with two counts and their rate, one with a
 * name and a count, and one showing a single list entry between L1 and R1 glyphs. Columns are
 * spaced by the widest text they may hold, not by the current one, so they line up from row to
 * row. In the name row and the single-entry row a negative layer means measure only, which lets a
 * caller learn the width before placing the row.
 */
#include "online/screens/profile/chara_list_rows.h"

#include <algorithm>

#include "battle/records/chara_table.h"
#include "online/res/frame_drawers.h"
#include "online/rows/fighter_rows.h"
#include "online/screens/profile/draw_target.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"
#include "systext/tagged_text.h"

namespace {

constexpr uint32_t kRowWhite = 0xFFFFFFFFu;
constexpr uint32_t kWidestCount = 999999;
constexpr int32_t kNameRise = 9;
// The picture kinds of the two rows.
constexpr int32_t kCountPicture = 1;
constexpr int32_t kNamePicture = 0;

int32_t FirstColumn() { return NetUnit_MeasureValue0(kWidestCount); }
int32_t SecondColumn() { return NetUnit_MeasureValue1(kWidestCount); }
int32_t RateColumn() { return NetUnit_MeasurePercentUnit(1, 1); }  // "100" and the unit
int32_t NameCountColumn() { return NetUnit_MeasureValue0(kWidestCount); }

// The top of a text whose line is centred on y.
int32_t CentredTop(int32_t y) { return y - NetFont_GetLineHeight() / 2; }

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

constexpr int32_t kGlyphFont = 0;

int32_t GlyphWidth(const char* glyph) { return SysText_MeasureTagged(glyph, 100, 100, kGlyphFont); }

}  // namespace

// Clamps the count just as NetCharaCountRow::Draw does, so the measured width is that of the
// figure drawn. A caller takes the largest over its rows and passes it to Draw as the column's
// width.
int32_t NetCharaList_MeasureFirstCount(uint32_t count) { return NetUnit_MeasureValue0(NetNum_Clamp6(count)); }
int32_t NetCharaList_MeasureSecondCount(uint32_t count) { return NetUnit_MeasureValue1(NetNum_Clamp6(count)); }
int32_t NetCharaList_MeasureRate(uint32_t first, uint32_t second) {
    return NetUnit_MeasurePercentUnit(NetNum_Clamp6(first), NetNum_Clamp6(second));
}

int32_t NetCharaCountRow::Width() { return kPicture + kGap + FirstColumn() + kGap + SecondColumn() + kGap + RateColumn(); }

void NetCharaCountRow::Draw(DxDrawList* list, int32_t y, int32_t chara, const NetMemberSlotParam* setting,
                            uint32_t first, int32_t widthA, uint32_t second, int32_t widthB, int32_t widthC) {
    NetProfileDrawTarget target(list);
    // Width() does not depend on the figures, so every row starts at the same x.
    int32_t x = kCentreX - Width() / 2;
    // Without a setting no picture is drawn, but its space is still stepped over and the counts
    // keep their columns.
    if (setting) {
        picture.Load(chara, *setting);
        picture.DrawWithPalette(x, y, kCountPicture, kRowWhite, 0, list);
    }
    const int32_t textY = CentredTop(y + kHeight / 2);
    x += kPicture + kGap;
    // The figure ends at widthA, the widest one in the list, while the step to the next column
    // below uses the full column width.
    NetUnit_DrawValue0Right(x + widthA, textY, NetNum_Clamp6(first), 0);
    x += FirstColumn() + kGap;
    NetUnit_DrawValue1Right(x + widthB, textY, NetNum_Clamp6(second), 0);
    x += SecondColumn() + kGap;
    NetUnit_DrawPercentUnitRight(x + widthC, textY, NetNum_Clamp6(first), NetNum_Clamp6(second), 0);
}

int32_t NetCharaNameRow::Measure() { return kPicture + kGap + kNameWidth + NameCountColumn(); }

int32_t NetCharaNameRow::Draw(DxDrawList* list, int32_t x, int32_t y, int32_t chara,
                              const NetMemberSlotParam* setting, uint32_t count, int32_t layer) {
    // The width is the same for every character and count, so measuring returns before anything is
    // loaded or drawn.
    if (layer < 0) return Measure();
    NetProfileDrawTarget target(list);
    if (setting) {
        picture.Load(chara, *setting);
        // Here y is the middle of the row, whereas the count row takes its top.
        picture.DrawWithPalette(x, y - kPicture / 2, kNamePicture, kRowWhite, layer, list);
    }
    const int32_t nameX = x + kPicture + kGap;
    NetFont_DrawSegment(nameX, y - kNameRise, TextOrEmpty(NetMenu_GetCharaName(chara)), layer);
    // The count stands centred under the count heading.
    const int32_t cellX = nameX + kNameWidth;
    const int32_t heading = NetFont_MeasureText(TextOrEmpty(NetProfile_Text(kNetProfileCountHeader)));
    const uint32_t shown = NetNum_Clamp6(count);
    // With a heading 80 wide and a count 30 wide, the count starts 40 - 15 = 25 past the cell's
    // left edge.
    NetUnit_DrawValue0(cellX + heading / 2 - NetUnit_MeasureValue0(shown) / 2, CentredTop(y), shown, layer);
    return Measure();
}

void NetCharaNameRow::DrawHeader(int32_t y, int32_t layer) {
    NetTextStyle style;
    style.SetSmallYellow();
    style.Apply();
    // The same centring as the name rows use, so the captions stand over their columns.
    const int32_t x = kCentreX - Measure() / 2;
    NetFont_DrawSegment(x, y, TextOrEmpty(NetProfile_Text(kNetProfileNameCaption)), layer);
    NetFont_DrawSegment(x + kPicture + kGap + kNameWidth, y, TextOrEmpty(NetProfile_Text(kNetProfileCountHeader)),
                        layer);
}

int32_t NetPlayerRow::MeasureNames() {
    NetTextStyle small;
    small.SetSmall();
    small.Apply();
    int32_t widest = 0;
    // Goes through the whole character table on each call. Taking the widest name keeps the row's
    // width, and with it the R1 glyph, in place when the character changes.
    for (size_t chara = 0; chara < g_BtlCharaTable.entries.size(); ++chara)
        widest = std::max(widest, NetFont_MeasureText(TextOrEmpty(NetMenu_GetCharaName(int32_t(chara)))));
    return widest;
}

int32_t NetPlayerRow::Draw(int32_t x, int32_t y, int32_t chara, const NetMemberSlotParam* setting, int32_t layer) {
    // With fewer than two entries the glyphs are left out and the row is narrower by their widths.
    const bool glyphs = list && list->count >= 2;
    const bool drawing = layer >= 0;
    const int32_t start = x;
    if (glyphs) {
        if (drawing) NetMenu_DrawGlyphL1(x, y + kGlyphDrop, kRowWhite, layer);
        // The step is taken whether or not the glyph is drawn, here and at each later part, so a
        // measuring call returns the same width as a drawing one.
        x += GlyphWidth("%L1%");
    }
    x += kGlyphGap;
    if (drawing && setting) {
        picture.Load(chara, *setting);
        picture.DrawWithPalette(x, y, kNamePicture, kRowWhite, layer);
    }
    x += kPicture + kNameGap;
    const int32_t names = MeasureNames();
    if (drawing) {
        NetTextStyle small;
        small.SetSmall();
        small.Apply();
        NetFont_DrawSegment(x, y + kHeight / 2 - kNameRise, TextOrEmpty(NetMenu_GetCharaName(chara)), layer);
    }
    // Steps by the widest name, not the one just drawn.
    x += names + kGlyphGap;
    if (glyphs) {
        if (drawing) NetMenu_DrawGlyphR1(x, y + kGlyphDrop, kRowWhite, layer);
        x += GlyphWidth("%R1%");
    }
    return x - start;
}

void NetPlayerRow_DrawIcons(NetPlayerRow& row, int32_t centreX, int32_t y, int32_t index, int32_t layer) {
    if (!row.list) return;
    // The count is held to the array's capacity, so the index test below also keeps the access
    // inside the array.
    const int32_t entries = std::clamp(row.list->count, 0, kNetStatListCapacity);
    // An empty list shows its text at a fixed place on the screen, whatever centreX and y are.
    if (entries == 0) {
        if (layer < 0) return;
        NetTextStyle style;
        style.SetDefaultHeight();
        style.Apply();
        const char* text = NetProfile_Text(kNetProfileEmptyList);
        NetFont_DrawTextCentred(NetPlayerRow::kEmptyX, NetPlayerRow::kEmptyY, TextOrEmpty(text), layer);
        return;
    }
    if (index < 0 || index >= entries) return;
    const NetParamEntry& entry = row.list->entries[size_t(index)];
    // The first call, on layer -1, only measures, and the second draws the row half that width
    // left of the centre: 300 wide around 640 starts at 490.
    const int32_t width = row.Draw(0, y, entry.index1, &entry.param, -1);
    row.Draw(centreX - width / 2, y, entry.index1, &entry.param, layer);
}
