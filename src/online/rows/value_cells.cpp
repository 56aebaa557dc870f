/*
 * Measures and draws one value at a time, be it a count, percent, clamped integer or character
 * name, under a text style handed in by the caller. Measuring and drawing cells both go through
 * one wrapper that applies the style, runs the text call and restores the style on the way out, so
 * a width is taken under the same style as the drawing that follows. Right-aligned cells either
 * measure inside that wrapper to turn their right edge into a left start, or leave it to a text
 * call that takes the right edge. The last functions only choose font numbers from the default
 * font's language and touch no style.
 */
#include "online/rows/value_cells.h"

#include "gfx/bm_font.h"
#include "online/res/layout_tables.h"
#include "online/rows/fighter_rows.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr int32_t kNameRise = 9;
constexpr int32_t kSmallCountUnit = 7;
constexpr int32_t kCountUnit = 0;
constexpr int32_t kWideRateGap = 15;
constexpr int32_t kLanguageJapanese = 0;
constexpr int32_t kLangFont = 3, kIntFontJapanese = 2, kIntFontLatin = 6;

// Applies the holder's style, or the default-height one when the holder is
// empty, runs the cell with the style's line height and puts every field
// the style set back to its default. The holder's style is not cleared: a
// measurement and the draw after it see the same style.
template <typename Cell>
auto InCellStyle(NetTextStyleRef& holder, Cell cell) {
    // Lives in this frame because style may point at it. The restore object is declared later and
    // so destroyed first, while local still exists.
    NetTextStyle local;
    NetTextStyle* style = holder.Get();
    if (!style) {
        local.SetDefaultHeight();
        style = &local;
    }
    style->Apply();
    // An empty holder has no caller's style to ask, so the default font's pixel height stands in.
    // Cells that centre on y subtract half of this value.
    const int32_t lineHeight = holder.Get() ? style->GetLineHeight() : NetFont_DefaultPixelHeight();
    struct Restore {
        NetTextStyle* style;
        ~Restore() { style->Restore(); }
    } restore{style};
    // The result is computed before the destructor of restore runs, so the cell still measures or
    // draws under the applied style.
    return cell(lineHeight);
}

// The language is the kind of font 0. A missing font and an unshipped language both give -1, which
// the font choosers below turn into font 0.
int32_t ShippedLanguage() {
    const CBMFont* font = BMFont_Get(0);
    const int32_t language = font ? font->kind : -1;
    return NetLayout_IsShippedLanguage(language) ? language : -1;
}

}  // namespace

// A missing or empty name returns 0 before the style is applied, in step with the draw, which puts
// out nothing for it.
int32_t NetStyledCell_MeasureCharaName(NetTextStyleRef& holder, int32_t chara) {
    const char* name = NetMenu_GetCharaName(chara);
    if (!name || !*name) return 0;
    return InCellStyle(holder, [&](int32_t) { return NetFont_MeasureText(name); });
}

int32_t NetStyledCell_MeasureSmallCount(NetTextStyleRef& holder, uint32_t value) {
    return InCellStyle(holder, [&](int32_t) { return NetNum_Measure3(value); });
}

// Measures with kNetUnitGap; the wide form does not rely on this width and measures itself with
// kWideRateGap.
int32_t NetStyledCell_MeasureRate(NetTextStyleRef& holder, uint32_t a, uint32_t b) {
    return InCellStyle(holder, [&](int32_t) { return NetUnit_MeasurePercentUnit(a, b, kNetUnitGap); });
}

int32_t NetStyledCell_MeasureValueWithUnit(NetTextStyleRef& holder, uint32_t value) {
    return InCellStyle(holder, [&](int32_t) { return NetUnit_MeasureValue1(value); });
}

int32_t NetStyledCell_MeasureCount(NetTextStyleRef& holder, uint32_t value) {
    return InCellStyle(holder, [&](int32_t) { return NetNum_Measure6(value); });
}

int32_t NetStyledCell_MeasureCountWithUnit(NetTextStyleRef& holder, uint32_t value) {
    return InCellStyle(holder, [&](int32_t) { return NetUnit_MeasureValue0(value); });
}

int32_t NetStyledCell_MeasureClampedInt(NetTextStyleRef& holder, int32_t value) {
    return InCellStyle(holder, [&](int32_t) { return NetNum_Measure8(value); });
}

int32_t NetStyledCell_MeasureRecordSample(NetTextStyleRef& holder) {
    return InCellStyle(holder, [](int32_t) { return NetUnit_MeasureWordUnit3(); });
}

int32_t NetStyledCell_MeasureValueSample(NetTextStyleRef& holder) {
    return InCellStyle(holder, [](int32_t) { return NetUnit_MeasureValue1Widest(); });
}

// Measured at the cap kNetCap6 instead of a real value, so a column can be sized before its
// contents are known.
int32_t NetStyledCell_MeasureCountSample(NetTextStyleRef& holder) {
    return InCellStyle(holder, [](int32_t) { return NetUnit_MeasureValue0(kNetCap6); });
}

void NetStyledCell_DrawCharaName(NetTextStyleRef& holder, int32_t x, int32_t y, int32_t chara, int32_t layer) {
    const char* name = NetMenu_GetCharaName(chara);
    if (!name || !*name) return;
    InCellStyle(holder, [&](int32_t) { return NetFont_DrawTaggedText(x, y - kNameRise, name, layer); });
}

void NetStyledCell_DrawRateRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b,
                                 int32_t layer) {
    // y is the middle of the line: with a line height of 18 and y 100 the text call gets 91.
    InCellStyle(holder, [&](int32_t lineHeight) {
        return NetUnit_DrawPercentUnitRight(x, y - lineHeight / 2, a, b, layer);
    });
}

void NetStyledCell_DrawRateRightWide(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b,
                                     int32_t layer) {
    InCellStyle(holder, [&](int32_t) {
        // Measuring and drawing must use the same gap, or the right edge leaves x. With x 600 and
        // a width of 80 the text starts at 520. y is passed on unchanged, without the half line
        // height.
        const int32_t width = NetUnit_MeasurePercentUnit(a, b, kWideRateGap);
        return NetUnit_DrawPercentUnit(x - width, y, a, b, layer, kWideRateGap);
    });
}

void NetListCell_DrawRate(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b, int32_t layer) {
    InCellStyle(holder, [&](int32_t) { return NetUnit_DrawPercentUnitCentred(x, y, a, b, layer); });
}

void NetListCell_DrawCount(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t layer) {
    InCellStyle(holder, [&](int32_t) { return NetNum_Draw3Centred(x, y, value, layer); });
}

void NetStyledCell_DrawSmallCountWithUnit(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                          int32_t layer) {
    InCellStyle(holder, [&](int32_t) {
        // The unit word has to be measured under the cell's style too, since its width is part of
        // the start. With x 500, a unit of 30, a count of 40 and the gap of 15 the count starts at
        // 415.
        const int32_t unit = NetFont_MeasureText(NetUnit_Text(kSmallCountUnit));
        return NetUnit_DrawCount3(x - unit - NetNum_Measure3(value) - kNetCountUnitGap, y, value, layer);
    });
}

void NetStyledCell_DrawValueWithUnitRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                          int32_t layer) {
    InCellStyle(holder, [&](int32_t lineHeight) {
        return NetUnit_DrawValue1(x - NetUnit_MeasureValue1(value), y - lineHeight / 2, value, layer);
    });
}

void NetStyledCell_DrawCountWithUnitRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t gap,
                                          int32_t layer) {
    InCellStyle(holder, [&](int32_t) {
        const int32_t unit = NetFont_MeasureText(NetUnit_Text(kCountUnit));
        const int32_t count = NetNum_Measure6(value);
        // The caller's gap is both subtracted here and handed to the draw, which keeps the unit's
        // end at x: x 500, count 60, unit 20 and gap 10 start at 410.
        return NetUnit_DrawValue0(x - count - unit - gap, y, value, layer, gap);
    });
}

void NetStyledCell_DrawCountWithUnitRightCentred(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                                 int32_t layer) {
    InCellStyle(holder, [&](int32_t lineHeight) {
        return NetUnit_DrawValue0Right(x, y - lineHeight / 2, value, layer);
    });
}

void NetStyledCell_DrawCountAtFixed(NetTextStyleRef& holder, uint32_t value, int32_t layer) {
    InCellStyle(holder, [&](int32_t) { return NetUnit_DrawValue0AtFixed(value, layer); });
}

int32_t NetListCell_DrawUnsigned(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return InCellStyle(holder, [&](int32_t) { return NetNum_Draw6Centred(x, y, value, layer); });
}

void NetListCell_DrawInt(NetTextStyleRef& holder, int32_t x, int32_t y, int32_t value, int32_t layer) {
    InCellStyle(holder, [&](int32_t) { return NetNum_Draw8Right(x, y, value, layer); });
}

int32_t NetLangFontCell_Font() { return ShippedLanguage() >= 0 ? kLangFont : 0; }

int32_t NetLangFontCell_IntFont() {
    const int32_t language = ShippedLanguage();
    if (language < 0) return 0;
    return language == kLanguageJapanese ? kIntFontJapanese : kIntFontLatin;
}

int32_t NetLangFontCell_WideCountFont() {
    // The two groups are not ranges, since language 1 belongs with 5 to 8, so each one is listed.
    // The -1 of an unknown language falls to the default.
    switch (ShippedLanguage()) {
    case 0:
    case 2:
    case 3:
    case 4: return kIntFontJapanese;
    case 1:
    case 5:
    case 6:
    case 7:
    case 8: return kIntFontLatin;
    default: return 0;
    }
}
