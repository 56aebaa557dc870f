// Small values in the caller's text style: counts, scores, percents with
// their unit word, clamped integers and character names, measured and drawn
// in exactly the same style so a screen can lay a column out by measuring
// first and drawing later. Every cell applies the holder's style (or, with
// an empty holder, one that only sets the default font's pixel height) and
// puts each field it set back to the font state's default, so cells may
// come in any order within a frame. The holder and its style stay the
// caller's: a cell never clears them.
//
// Caps: a small count shows at most 999, a count at most 999999 (grouped),
// a clamped integer 0..99999999 (grouped); a percent is b of a, both first
// capped at 999999, with the current unit word.
//
// The small family runs a cell in the small style (80 %, font 0); the
// language family in a font chosen by the default font's language.
#pragma once
#include <cstdint>

#include "online/ui/net_font.h"

// --- measuring ---

int32_t NetStyledCell_MeasureCharaName(NetTextStyleRef& holder, int32_t chara);
int32_t NetStyledCell_MeasureSmallCount(NetTextStyleRef& holder, uint32_t value);
int32_t NetStyledCell_MeasureRate(NetTextStyleRef& holder, uint32_t a, uint32_t b);
int32_t NetStyledCell_MeasureValueWithUnit(NetTextStyleRef& holder, uint32_t value);
int32_t NetStyledCell_MeasureCount(NetTextStyleRef& holder, uint32_t value);
int32_t NetStyledCell_MeasureCountWithUnit(NetTextStyleRef& holder, uint32_t value);
int32_t NetStyledCell_MeasureClampedInt(NetTextStyleRef& holder, int32_t value);
int32_t NetStyledCell_MeasureRecordSample(NetTextStyleRef& holder);
int32_t NetStyledCell_MeasureValueSample(NetTextStyleRef& holder);
int32_t NetStyledCell_MeasureCountSample(NetTextStyleRef& holder);

// --- drawing ---

// The name at (x, y - 9); nothing for a character without one.
void NetStyledCell_DrawCharaName(NetTextStyleRef& holder, int32_t x, int32_t y, int32_t chara, int32_t layer);
// The percent and its unit ending at x, centred on y; the wide form puts
// 15 pixels between them.
void NetStyledCell_DrawRateRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b, int32_t layer);
void NetStyledCell_DrawRateRightWide(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b,
                                     int32_t layer);
void NetListCell_DrawRate(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t a, uint32_t b, int32_t layer);
// The small count centred on x.
void NetListCell_DrawCount(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t layer);
// The small count and unit 7, 15 pixels apart, ending at x.
void NetStyledCell_DrawSmallCountWithUnit(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                          int32_t layer);
void NetStyledCell_DrawValueWithUnitRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                          int32_t layer);
// The count and unit 0, `gap` apart, ending at x.
void NetStyledCell_DrawCountWithUnitRight(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t gap,
                                          int32_t layer);
void NetStyledCell_DrawCountWithUnitRightCentred(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value,
                                                 int32_t layer);
// At (230, 551) with a gap of 20.
void NetStyledCell_DrawCountAtFixed(NetTextStyleRef& holder, uint32_t value, int32_t layer);
// The grouped count centred on x; its width.
int32_t NetListCell_DrawUnsigned(NetTextStyleRef& holder, int32_t x, int32_t y, uint32_t value, int32_t layer);
// The clamped integer ending at x.
void NetListCell_DrawInt(NetTextStyleRef& holder, int32_t x, int32_t y, int32_t value, int32_t layer);

// --- the families ---

// Runs cell(holder) with a holder of the small style.
template <typename Cell>
auto NetSmallCell(Cell cell) {
    NetTextStyle small;
    small.SetSmall();
    NetTextStyleRef holder;
    holder.Link(&small);
    return cell(holder);
}

// The language family's fonts: 3 for the shipped languages (0-8), else 0;
// the clamped integers 2 for Japanese and 6 for the other shipped
// languages; the wide count gap's font 2 for Japanese, Chinese and Korean,
// 6 for the Latin-script languages.
int32_t NetLangFontCell_Font();
int32_t NetLangFontCell_IntFont();
int32_t NetLangFontCell_WideCountFont();
// Runs cell(holder) with a holder whose style sets only that font, the
// number channel in system-text mode for the call.
template <typename Cell>
auto NetLangFontCell(int32_t font, Cell cell) {
    NetTextStyle style;
    style.SetFontValue(font);
    NetTextStyleRef holder;
    holder.Link(&style);
    NetFont_SetNumberSystemTextMode(true);
    struct ModeOff {
        ~ModeOff() { NetFont_SetNumberSystemTextMode(false); }
    } modeOff;
    return cell(holder);
}
