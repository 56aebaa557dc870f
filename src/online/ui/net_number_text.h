// Numbers, percentages, times and dates as the online screens show them:
// each kind of number has a cap, a decimal shape and optional digit grouping,
// and many carry a unit word drawn a fixed number of pixels after them.
//
// Number parts are measured and drawn with the number channel of the online
// font state, unit words and dates with its text channel, so the styles in
// force decide font, colour, scale and alignment. Widths are pixels; every
// draw returns the width it covered.
//
// Caps: a 3-digit value shows at most 999, a 6-digit one 999999 (grouped:
// "999,999"), an 8-digit one is clamped to 0..99999999 (grouped), an 11-digit
// one to 0..99999999999. Grouping "for the call" is switched on just before
// the number and off after it, whatever the style had; the 8-digit forms
// also put the text channel on font slot 0 before and after.
//
// The unit words come from the online text table when the online menus load;
// until then they are empty and a number shows alone.
#pragma once
#include <cstddef>
#include <cstdint>

#include "online/ui/net_font.h"

constexpr int32_t kNetUnitCount = 11;
// The unit word the percent forms use at start.
constexpr int32_t kNetPercentUnit = 3;
// What sits between a number and its unit word unless a form says otherwise.
constexpr int32_t kNetUnitGap = 8;
constexpr int32_t kNetCountUnitGap = 15;
// Between a date and its time of day.
constexpr int32_t kNetDateTimeGap = 8;
// The layer of the forms fixed to one.
constexpr int32_t kNetNumberLayer = 109;
constexpr int32_t kNetStampLayer = 110;
constexpr int32_t kNetStampY = 206;
// Where the fixed-place forms draw.
constexpr int32_t kNetFixedTextRight = 595;
constexpr int32_t kNetFixedValueX = 230;
constexpr int32_t kNetFixedValueY = 551;
constexpr int32_t kNetFixedValueGap = 20;

constexpr uint32_t kNetCap3 = 999;
constexpr uint32_t kNetCap6 = 999999;
constexpr int32_t kNetCap8 = 99999999;
constexpr int64_t kNetCap11 = 99999999999;

// Unit words 0-10, the extra word before unit 3, the pair reference and the
// unit the percent forms use.
struct NetUnitTexts {
    char unit[kNetUnitCount][kNetTextBuffer] = {};
    char word[kNetTextBuffer] = {};
    char referenceWord[kNetTextBuffer] = {};
    int32_t currentUnit = kNetPercentUnit;
    uint32_t pairReference1 = 0;
    uint32_t pairReference2 = 0;
};
extern NetUnitTexts g_NetUnitTexts;

// Every word empty, the current unit 3, the references 0 (process start,
// language reload, tests).
void NetUnit_ResetTexts();
// Unit word n (0-10); any other n is an empty word.
const char* NetUnit_Text(int32_t n);

// --- caps ---

uint32_t NetNum_Clamp3(uint32_t value);
uint32_t NetNum_Clamp6(uint32_t value);
int32_t NetNum_Clamp8(int32_t value);
int64_t NetNum_Clamp11(int64_t value);
// a - b, worked out wide enough that it never overflows.
int64_t NetNum_Difference(int32_t a, int32_t b);

// --- plain numbers (number channel) ---

int32_t NetNum_Measure3(uint32_t value);
int32_t NetNum_Draw3(int32_t x, int32_t y, uint32_t value, int32_t layer = kNetNumberLayer);
int32_t NetNum_Draw3Right(int32_t x, int32_t y, uint32_t value, int32_t layer);
// Centred on x (half the width towards zero).
int32_t NetNum_Draw3Centred(int32_t x, int32_t y, uint32_t value, int32_t layer = kNetNumberLayer);

int32_t NetNum_Measure6(uint32_t value);
int32_t NetNum_Draw6(int32_t x, int32_t y, uint32_t value, int32_t layer = kNetNumberLayer);
int32_t NetNum_Draw6Centred(int32_t x, int32_t y, uint32_t value, int32_t layer = kNetNumberLayer);

int32_t NetNum_Measure8(int32_t value);
int32_t NetNum_Draw8(int32_t x, int32_t y, int32_t value, int32_t layer);
int32_t NetNum_Draw8Right(int32_t x, int32_t y, int32_t value, int32_t layer);

int32_t NetNum_Measure11(int64_t value);
int32_t NetNum_Draw11(int32_t x, int32_t y, int64_t value, int32_t layer = kNetNumberLayer);
int32_t NetNum_Draw11Right(int32_t x, int32_t y, int64_t value, int32_t layer);

// Uncapped: "%u", "%d" and a given text. The signed draw is right-aligned at
// x by the number alignment (right for the call, left after); the centred
// text by the number alignment too (centre for the call, left after).
int32_t NetNum_MeasureUnsigned(uint32_t value);
int32_t NetNum_DrawUnsigned(int32_t x, int32_t y, uint32_t value, int32_t layer);
int32_t NetNum_MeasureSigned(int32_t value);
int32_t NetNum_DrawSigned(int32_t x, int32_t y, int32_t value, int32_t layer);
int32_t NetNum_DrawSignedRight(int32_t x, int32_t y, int32_t value, int32_t layer);
int32_t NetNum_MeasureText(const char* text);
int32_t NetNum_DrawText(int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetNum_DrawTextCentred(int32_t x, int32_t y, const char* text, int32_t layer);
// The text ending at x 595 on layer 0.
int32_t NetNum_DrawTextAtFixedRight(int32_t y, const char* text);

// --- percent ---

// The whole percent of part in total ("%" of part x 10000 / total / 100,
// worked out in 64 bits); "0" for a total of 0. size is at least 1.
void NetText_FormatPercent(char* out, size_t size, uint32_t total, uint32_t part);

// --- numbers with unit words ---

// A 3-digit count, 15 pixels, unit 7.
int32_t NetUnit_MeasureCount3(uint32_t value);
int32_t NetUnit_DrawCount3(int32_t x, int32_t y, uint32_t value, int32_t layer);
int32_t NetUnit_DrawCount3Right(int32_t x, int32_t y, uint32_t value, int32_t layer);
// A grouped 6-digit value, the gap, unit 0.
int32_t NetUnit_MeasureValue0(uint32_t value, int32_t gap = kNetUnitGap);
int32_t NetUnit_DrawValue0(int32_t x, int32_t y, uint32_t value, int32_t layer, int32_t gap = kNetUnitGap);
int32_t NetUnit_DrawValue0Right(int32_t x, int32_t y, uint32_t value, int32_t layer, int32_t gap = kNetUnitGap);
// At (230, 551) with a gap of 20.
int32_t NetUnit_DrawValue0AtFixed(uint32_t value, int32_t layer);
// A grouped 6-digit value, 8 pixels, unit 1 (unit 2); the widest forms
// measure 999999.
int32_t NetUnit_MeasureValue1(uint32_t value);
int32_t NetUnit_MeasureValue1Widest();
int32_t NetUnit_DrawValue1(int32_t x, int32_t y, uint32_t value, int32_t layer);
int32_t NetUnit_DrawValue1Right(int32_t x, int32_t y, uint32_t value, int32_t layer);
int32_t NetUnit_MeasureValue2(uint32_t value);
int32_t NetUnit_MeasureValue2Widest();
int32_t NetUnit_DrawValue2(int32_t x, int32_t y, uint32_t value, int32_t layer);
int32_t NetUnit_DrawValue2Right(int32_t x, int32_t y, uint32_t value, int32_t layer);
// The percent of part in total, both first capped at 999999.
int32_t NetUnit_MeasurePercent(uint32_t total, uint32_t part);
int32_t NetUnit_DrawPercent(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer);
// The percent, the gap, the current unit word.
int32_t NetUnit_MeasurePercentUnit(uint32_t total, uint32_t part, int32_t gap = kNetUnitGap);
int32_t NetUnit_DrawPercentUnit(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer,
                                int32_t gap = kNetUnitGap);
int32_t NetUnit_DrawPercentUnitRight(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer,
                                     int32_t gap = kNetUnitGap);
int32_t NetUnit_DrawPercentUnitCentred(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer,
                                       int32_t gap = kNetUnitGap);
// The record line: percent, gap, unit 3, gap, unit 9, part, unit 8, total,
// unit 10, the counts printed as they are. Both the draw's result and the
// measure count one gap only; the measure takes the current unit instead of
// unit 3 and the two counts capped at 999999 and grouped. Nothing lays the
// line out by either yet; a caller that right-aligns it adds the second gap.
int32_t NetUnit_MeasureRecord(uint32_t total, uint32_t part);
int32_t NetUnit_DrawRecord(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer,
                           int32_t gap = kNetUnitGap);

// Two value-and-unit pairs ending at x: second (unit 2) right-aligned at x,
// first (unit 1) ending 8 pixels before where a second pair showing
// pairReference2 would begin, so the first stays still while the second
// changes. Drawn in pair mode, which is off again after.
int32_t NetUnit_DrawValuePairRight(int32_t x, int32_t y, uint32_t first, uint32_t second, int32_t layer);
void NetUnit_SetPairReference(uint32_t reference1, uint32_t reference2, const char* word);
// Pair mode: both channels' edges off and the system text's glyphs at a
// fixed offset of 0 from the line top; its end puts both back.
void NetUnit_BeginPairMode();
void NetUnit_EndPairMode();

// The extra word measured with the number channel, 8 pixels, unit 3; the
// number-label gap is 8 for the call and 0 after.
int32_t NetUnit_MeasureWordUnit3();
void NetUnit_SetCurrentUnit(int32_t n);
// Width of the number text + the number-label gap + width of the label.
int32_t NetUnit_MeasureNumberAndLabel(const char* numberText, const char* label);
void NetUnit_SetLabelGap(int32_t pixels);
void NetUnit_SetUnitText(int32_t n, const char* text);
void NetUnit_SetWord(const char* text);

// --- times and dates ---

// "MM:SS:HH" of a frame count at 60 a second (hundredths); 0 frames and
// counts of 100 minutes or more show 99:59:99, negative counts 00:00:00. size is
// at least 1.
void NetTime_FormatFrames(char* out, size_t size, int32_t frames);
int32_t NetTime_MeasureFrames(int32_t frames);
int32_t NetTime_MeasureFramesWidest();
int32_t NetTime_DrawFrames(int32_t x, int32_t y, int32_t frames);
int32_t NetTime_DrawFramesRight(int32_t x, int32_t y, int32_t frames);

// "YYYY/MM/DD", 8 pixels, "hh:mm" with the text channel; the draw is on
// layer 109. The values are shown as given.
int32_t NetTime_MeasureDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
int32_t NetTime_MeasureDateTimeWidest();
int32_t NetTime_DrawDateTime(int32_t x, int32_t y, int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute);

// A broken-down time; the leading field is not read.
struct NetTimeRecord {
    uint16_t reserved = 0;
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
};
// "YYYY/MM/DD hh:mm:ss". size is at least 1.
void NetTime_FormatStamp(char* out, size_t size, const NetTimeRecord& record);
// The stamp at (x, 206) on layer 110 with the text channel.
int32_t NetTime_DrawStamp(int32_t x, const NetTimeRecord& record);
