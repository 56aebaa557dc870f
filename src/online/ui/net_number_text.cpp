/*
 * Turns numbers, percentages, times and dates into text and measures or draws them, with an
 * optional unit word behind. A number is first made into a Shape, which carries its text, unit,
 * gap and font switches; Measure and Draw then work on the shape alone, so a width and the
 * matching drawing come from the same text. Unit words and the current unit live in
 * g_NetUnitTexts, while grouping, alignment and edges are shared font state that calls here change
 * and leave at fixed values. Dates and the record line's unit words go to the font functions
 * directly.
 */
#include "online/ui/net_number_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "battle/hud/rank_text.h"
#include "systext/tagged_text.h"

NetUnitTexts g_NetUnitTexts;

namespace {
// 100 minutes at 60 frames a second.
constexpr int32_t kLongestFrames = 100 * 60 * 60;

// Where a shape is put relative to x.
enum Placement { kAtX, kEndingAtX, kCentredOnX };

// A number and an optional unit word after it: what every form here draws.
struct Shape {
    char number[kNetTextBuffer] = {};
    const char* unit = nullptr;  // null: the number alone
    int32_t gap = 0;
    bool groupForCall = false;
    bool fontSlotZeroForCall = false;
};

// The switches a shape holds for the call. Grouping goes off afterwards
// rather than back to what it was: that is what every caller of a grouped
// form expects to find.
class CallSwitches {
public:
    // The shape is kept by reference and read again in the destructor, so it must outlive this
    // object.
    explicit CallSwitches(const Shape& shape) : m_shape(shape) { Set(true); }
    ~CallSwitches() { Set(false); }
    CallSwitches(const CallSwitches&) = delete;
    CallSwitches& operator=(const CallSwitches&) = delete;

private:
    void Set(bool on) {
        if (m_shape.groupForCall) NetFont_SetGrouping(on);
        if (m_shape.fontSlotZeroForCall) NetFont_SetFont(0);
    }
    const Shape& m_shape;
};

// Expects the switches to be held already. Draw needs this version: calling Measure there would
// end with grouping turned off, and the number would then be drawn without its separators.
int32_t MeasureUnswitched(const Shape& shape) {
    int32_t width = NetFont_MeasureNumberText(shape.number);
    if (shape.unit) width += shape.gap + NetFont_MeasureText(shape.unit);
    return width;
}

int32_t Measure(const Shape& shape) {
    const CallSwitches switches(shape);
    return MeasureUnswitched(shape);
}

// The number goes first, then the unit at the number's width plus the gap: a number 40 wide with
// gap 8 puts the unit at x + 48, and a unit 30 wide makes the result 78. The result is the width
// alone, whatever the placement.
int32_t Draw(int32_t x, int32_t y, const Shape& shape, int32_t layer, Placement placement = kAtX) {
    const CallSwitches switches(shape);
    if (placement != kAtX) {
        const int32_t whole = MeasureUnswitched(shape);
        // A width of 101 moves a centred shape left by 50, as the integer division drops the half.
        x -= placement == kEndingAtX ? whole : whole / 2;
    }
    NetFont_DrawNumberText(x, y, shape.number, layer);
    int32_t width = NetFont_MeasureNumberText(shape.number);
    if (shape.unit) width += shape.gap + NetFont_DrawTaggedText(x + width + shape.gap, y, shape.unit, layer);
    return width;
}

Shape Of3(uint32_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%u", NetNum_Clamp3(value));
    return shape;
}

Shape Of6(uint32_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%u", NetNum_Clamp6(value));
    shape.groupForCall = true;
    return shape;
}

// Clamping at 0 as well means a negative value prints "0".
Shape Of8(int32_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%d", NetNum_Clamp8(value));
    shape.groupForCall = true;
    shape.fontSlotZeroForCall = true;
    return shape;
}

// No switch is set, so the style in force decides about grouping here.
Shape Of11(int64_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%" PRId64, NetNum_Clamp11(value));
    return shape;
}

Shape OfUnsigned(uint32_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%u", value);
    return shape;
}

Shape OfSigned(int32_t value) {
    Shape shape;
    std::snprintf(shape.number, sizeof shape.number, "%d", value);
    return shape;
}

Shape OfText(const char* text) {
    Shape shape;
    NetFont_CopyText(shape.number, text);
    return shape;
}

// Only the pointer is stored, so the word must live until the shape is drawn; the words from
// NetUnit_Text do, as they sit in g_NetUnitTexts or in a literal. Any non-null unit also adds the
// gap, however short the word.
Shape WithUnit(Shape shape, const char* unit, int32_t gap) {
    shape.unit = unit;
    shape.gap = gap;
    return shape;
}

Shape Count3(uint32_t value) { return WithUnit(Of3(value), NetUnit_Text(7), kNetCountUnitGap); }
Shape Value0(uint32_t value, int32_t gap) { return WithUnit(Of6(value), NetUnit_Text(0), gap); }
Shape Value1(uint32_t value) { return WithUnit(Of6(value), NetUnit_Text(1), kNetUnitGap); }
Shape Value2(uint32_t value) { return WithUnit(Of6(value), NetUnit_Text(2), kNetUnitGap); }

// Both counts are capped before the division, so two counts at or above 999999 give 100. A part
// larger than the total is not held back: 100 in 50 gives 200.
Shape Percent(uint32_t total, uint32_t part) {
    Shape shape;
    NetText_FormatPercent(shape.number, sizeof shape.number, NetNum_Clamp6(total), NetNum_Clamp6(part));
    return shape;
}

// The unit is looked up at each call, so NetUnit_SetCurrentUnit takes effect on the next percent
// drawn or measured.
Shape PercentUnit(uint32_t total, uint32_t part, int32_t gap) {
    return WithUnit(Percent(total, part), NetUnit_Text(g_NetUnitTexts.currentUnit), gap);
}

// Temporarily sets a number alignment for one draw; left again after.
template <typename F>
int32_t WithNumberAlign(int32_t align, F draw) {
    // The alignment does the shifting here, so draw should use kAtX; a placement on top would move
    // the number a second time. The old alignment is not kept.
    NetFont_SetNumberAlign(align);
    const int32_t width = draw();
    NetFont_SetNumberAlign(kNetAlignLeft);
    return width;
}
}  // namespace

void NetUnit_ResetTexts() { g_NetUnitTexts = NetUnitTexts{}; }

// Never null, so callers can pass the result straight on. The word is read in place, and a later
// NetUnit_SetUnitText changes what the pointer shows.
const char* NetUnit_Text(int32_t n) {
    if (n < 0 || n >= kNetUnitCount) return "";
    return g_NetUnitTexts.unit[n];
}

// Only an upper limit is needed for an unsigned value. A negative number passed in wraps to a
// large one and so shows the cap: -1 becomes 4294967295 and then 999.
uint32_t NetNum_Clamp3(uint32_t value) { return std::min(value, kNetCap3); }
uint32_t NetNum_Clamp6(uint32_t value) { return std::min(value, kNetCap6); }
int32_t NetNum_Clamp8(int32_t value) { return std::clamp(value, 0, kNetCap8); }
int64_t NetNum_Clamp11(int64_t value) { return std::clamp<int64_t>(value, 0, kNetCap11); }
// 2147483647 minus -1 gives 2147483648, which 32 bits signed cannot hold; both sides are widened
// before subtracting.
int64_t NetNum_Difference(int32_t a, int32_t b) { return int64_t(a) - int64_t(b); }

int32_t NetNum_Measure3(uint32_t value) { return Measure(Of3(value)); }
int32_t NetNum_Draw3(int32_t x, int32_t y, uint32_t value, int32_t layer) { return Draw(x, y, Of3(value), layer); }
// The whole shape is measured and x moved back by it: 36 pixels wide at x 500 starts at 464.
int32_t NetNum_Draw3Right(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Of3(value), layer, kEndingAtX);
}
int32_t NetNum_Draw3Centred(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Of3(value), layer, kCentredOnX);
}

int32_t NetNum_Measure6(uint32_t value) { return Measure(Of6(value)); }
int32_t NetNum_Draw6(int32_t x, int32_t y, uint32_t value, int32_t layer) { return Draw(x, y, Of6(value), layer); }
int32_t NetNum_Draw6Centred(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Of6(value), layer, kCentredOnX);
}

int32_t NetNum_Measure8(int32_t value) { return Measure(Of8(value)); }
int32_t NetNum_Draw8(int32_t x, int32_t y, int32_t value, int32_t layer) { return Draw(x, y, Of8(value), layer); }
int32_t NetNum_Draw8Right(int32_t x, int32_t y, int32_t value, int32_t layer) {
    return Draw(x, y, Of8(value), layer, kEndingAtX);
}

int32_t NetNum_Measure11(int64_t value) { return Measure(Of11(value)); }
int32_t NetNum_Draw11(int32_t x, int32_t y, int64_t value, int32_t layer) { return Draw(x, y, Of11(value), layer); }
int32_t NetNum_Draw11Right(int32_t x, int32_t y, int64_t value, int32_t layer) {
    return Draw(x, y, Of11(value), layer, kEndingAtX);
}

int32_t NetNum_MeasureUnsigned(uint32_t value) { return Measure(OfUnsigned(value)); }
int32_t NetNum_DrawUnsigned(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, OfUnsigned(value), layer);
}
int32_t NetNum_MeasureSigned(int32_t value) { return Measure(OfSigned(value)); }
int32_t NetNum_DrawSigned(int32_t x, int32_t y, int32_t value, int32_t layer) {
    return Draw(x, y, OfSigned(value), layer);
}
// Unlike the other right-aligned forms this moves nothing itself, but lets the number channel
// align at x.
int32_t NetNum_DrawSignedRight(int32_t x, int32_t y, int32_t value, int32_t layer) {
    return WithNumberAlign(kNetAlignRight, [&] { return Draw(x, y, OfSigned(value), layer); });
}
int32_t NetNum_MeasureText(const char* text) { return Measure(OfText(text)); }
int32_t NetNum_DrawText(int32_t x, int32_t y, const char* text, int32_t layer) {
    return Draw(x, y, OfText(text), layer);
}
int32_t NetNum_DrawTextCentred(int32_t x, int32_t y, const char* text, int32_t layer) {
    return WithNumberAlign(kNetAlignCentre, [&] { return Draw(x, y, OfText(text), layer); });
}
int32_t NetNum_DrawTextAtFixedRight(int32_t y, const char* text) {
    return Draw(kNetFixedTextRight, y, OfText(text), 0, kEndingAtX);
}

// The result is rounded down: 2 of 3 is 20000 / 3 = 6666, then 66. A total of 0 is handled apart
// to avoid a division by zero.
void NetText_FormatPercent(char* out, size_t size, uint32_t total, uint32_t part) {
    if (!out || size == 0) return;
    // 64 bits: a part of 999999 times 10000 does not fit in 32.
    const uint64_t percent = total == 0 ? 0 : uint64_t(part) * 10000 / total / 100;
    std::snprintf(out, size, "%" PRIu64, percent);
}

int32_t NetUnit_MeasureCount3(uint32_t value) { return Measure(Count3(value)); }
int32_t NetUnit_DrawCount3(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Count3(value), layer);
}
int32_t NetUnit_DrawCount3Right(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Count3(value), layer, kEndingAtX);
}

int32_t NetUnit_MeasureValue0(uint32_t value, int32_t gap) { return Measure(Value0(value, gap)); }
int32_t NetUnit_DrawValue0(int32_t x, int32_t y, uint32_t value, int32_t layer, int32_t gap) {
    return Draw(x, y, Value0(value, gap), layer);
}
int32_t NetUnit_DrawValue0Right(int32_t x, int32_t y, uint32_t value, int32_t layer, int32_t gap) {
    return Draw(x, y, Value0(value, gap), layer, kEndingAtX);
}
int32_t NetUnit_DrawValue0AtFixed(uint32_t value, int32_t layer) {
    return Draw(kNetFixedValueX, kNetFixedValueY, Value0(value, kNetFixedValueGap), layer);
}

int32_t NetUnit_MeasureValue1(uint32_t value) { return Measure(Value1(value)); }
int32_t NetUnit_MeasureValue1Widest() { return NetUnit_MeasureValue1(kNetCap6); }
int32_t NetUnit_DrawValue1(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Value1(value), layer);
}
int32_t NetUnit_DrawValue1Right(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Value1(value), layer, kEndingAtX);
}
int32_t NetUnit_MeasureValue2(uint32_t value) { return Measure(Value2(value)); }
int32_t NetUnit_MeasureValue2Widest() { return NetUnit_MeasureValue2(kNetCap6); }
int32_t NetUnit_DrawValue2(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Value2(value), layer);
}
int32_t NetUnit_DrawValue2Right(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    return Draw(x, y, Value2(value), layer, kEndingAtX);
}

int32_t NetUnit_MeasurePercent(uint32_t total, uint32_t part) { return Measure(Percent(total, part)); }
int32_t NetUnit_DrawPercent(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer) {
    return Draw(x, y, Percent(total, part), layer);
}
int32_t NetUnit_MeasurePercentUnit(uint32_t total, uint32_t part, int32_t gap) {
    return Measure(PercentUnit(total, part, gap));
}
int32_t NetUnit_DrawPercentUnit(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer, int32_t gap) {
    return Draw(x, y, PercentUnit(total, part, gap), layer);
}
int32_t NetUnit_DrawPercentUnitRight(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer, int32_t gap) {
    return Draw(x, y, PercentUnit(total, part, gap), layer, kEndingAtX);
}
int32_t NetUnit_DrawPercentUnitCentred(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer,
                                       int32_t gap) {
    return Draw(x, y, PercentUnit(total, part, gap), layer, kCentredOnX);
}

int32_t NetUnit_MeasureRecord(uint32_t total, uint32_t part) {
    int32_t width = Measure(Percent(total, part)) + kNetUnitGap;
    width += NetFont_MeasureText(NetUnit_Text(g_NetUnitTexts.currentUnit)) + NetFont_MeasureText(NetUnit_Text(9));
    width += Measure(Of6(part)) + NetFont_MeasureText(NetUnit_Text(8));
    width += Measure(Of6(total)) + NetFont_MeasureText(NetUnit_Text(10));
    return width;
}

int32_t NetUnit_DrawRecord(int32_t x, int32_t y, uint32_t total, uint32_t part, int32_t layer, int32_t gap) {
    int32_t pen = x;
    pen += Draw(pen, y, Percent(total, part), layer) + gap;
    pen += NetFont_DrawTaggedText(pen, y, NetUnit_Text(3), layer) + gap;
    pen += NetFont_DrawTaggedText(pen, y, NetUnit_Text(9), layer);
    pen += Draw(pen, y, OfUnsigned(part), layer);
    pen += NetFont_DrawTaggedText(pen, y, NetUnit_Text(8), layer);
    pen += Draw(pen, y, OfUnsigned(total), layer);
    pen += NetFont_DrawTaggedText(pen, y, NetUnit_Text(10), layer);
    // Pieces totalling 200 with gap 8 leave pen at x + 216, and the result is 208.
    return pen - x - gap;
}

int32_t NetUnit_DrawValuePairRight(int32_t x, int32_t y, uint32_t first, uint32_t second, int32_t layer) {
    // Pair mode goes on before the measuring too, so widths and drawing use the same font state.
    NetUnit_BeginPairMode();
    const int32_t secondWidth = Draw(x, y, Value2(second), layer, kEndingAtX);
    const int32_t referenceWidth = Measure(Value2(g_NetUnitTexts.pairReference2));
    const int32_t firstWidth = Measure(Value1(first));
    // With a reference pair 120 wide and a first pair 90 wide the reach is 120 + 8 + 90 = 218, so
    // the first runs from x - 218 to x - 128 whatever second is.
    const int32_t firstReach = referenceWidth + kNetUnitGap + firstWidth;
    Draw(x - firstReach, y, Value1(first), layer);
    NetUnit_EndPairMode();
    // A second pair wider than the reach decides the result: 240 against 218 returns 240.
    return std::max(firstReach, secondWidth);
}

// Has to be called before NetUnit_DrawValuePairRight for its spacing to count; until then the
// reference is 0 and the space kept is that of a 0 with unit 2.
void NetUnit_SetPairReference(uint32_t reference1, uint32_t reference2, const char* word) {
    g_NetUnitTexts.pairReference1 = reference1;
    g_NetUnitTexts.pairReference2 = reference2;
    NetFont_CopyText(g_NetUnitTexts.referenceWord, word);
}

void NetUnit_BeginPairMode() {
    NetFont_SetEdge(false);
    NetFont_SetNumberEdge(false);
    SysText_SetLineOffset(1, 0);
}

// Edges are turned on rather than returned to an earlier setting, so a caller that had them off
// loses that, and pair modes cannot be nested.
void NetUnit_EndPairMode() {
    SysText_SetLineOffset(0, 0);
    NetFont_SetEdge(true);
    NetFont_SetNumberEdge(true);
}

int32_t NetUnit_MeasureWordUnit3() {
    // The gap lives in the shared font state, so a value set earlier through NetUnit_SetLabelGap
    // is lost here.
    NetUnit_SetLabelGap(kNetUnitGap);
    const int32_t width = NetUnit_MeasureNumberAndLabel(g_NetUnitTexts.word, NetUnit_Text(3));
    NetUnit_SetLabelGap(0);
    return width;
}

// n is stored unchecked; one outside 0-10 becomes an empty word only when NetUnit_Text looks it
// up.
void NetUnit_SetCurrentUnit(int32_t n) { g_NetUnitTexts.currentUnit = n; }

int32_t NetUnit_MeasureNumberAndLabel(const char* numberText, const char* label) {
    return NetFont_MeasureNumberText(numberText) + g_NetFontState.numberLabelGap + NetFont_MeasureText(label);
}

void NetUnit_SetLabelGap(int32_t pixels) { g_NetFontState.numberLabelGap = pixels; }

void NetUnit_SetUnitText(int32_t n, const char* text) {
    if (n < 0 || n >= kNetUnitCount) return;
    NetFont_CopyText(g_NetUnitTexts.unit[n], text);
}

void NetUnit_SetWord(const char* text) { NetFont_CopyText(g_NetUnitTexts.word, text); }

void NetTime_FormatFrames(char* out, size_t size, int32_t frames) {
    if (!out || size == 0) return;
    // A time of 0 is a time never set: it shows as the longest. So do 100
    // minutes and more, which two digits of minutes cannot hold.
    const bool longest = frames == 0 || frames >= kLongestFrames;
    // 360000 frames and up are caught before the split, which keeps the minutes at two digits.
    // Negative counts are not taken as longest and go through the split.
    const BtlTimeParts parts = longest ? BtlTimeParts{99, 59, 99} : BtlTime_SplitFrames(frames);
    std::snprintf(out, size, "%02d:%02d:%02d", parts.minutes, parts.seconds, parts.hundredths);
}

namespace {
Shape Frames(int32_t frames) {
    Shape shape;
    NetTime_FormatFrames(shape.number, sizeof shape.number, frames);
    return shape;
}

struct DateTimeTexts {
    char date[kNetTextBuffer];
    char time[kNetTextBuffer];
};

// The widths in the formats are minimums: a month of 3 becomes "03", while a year of 12345 keeps
// its five digits.
DateTimeTexts FormatDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    DateTimeTexts texts;
    std::snprintf(texts.date, sizeof texts.date, "%04d/%02d/%02d", year, month, day);
    std::snprintf(texts.time, sizeof texts.time, "%02d:%02d", hour, minute);
    return texts;
}
}  // namespace

// A time is a number shape, so it follows the number channel's style, while the dates below use
// the text channel.
int32_t NetTime_MeasureFrames(int32_t frames) { return Measure(Frames(frames)); }
// A count of 0 shows the longest text, 99:59:99.
int32_t NetTime_MeasureFramesWidest() { return NetTime_MeasureFrames(0); }
int32_t NetTime_DrawFrames(int32_t x, int32_t y, int32_t frames) { return Draw(x, y, Frames(frames), kNetNumberLayer); }
int32_t NetTime_DrawFramesRight(int32_t x, int32_t y, int32_t frames) {
    return Draw(x, y, Frames(frames), kNetNumberLayer, kEndingAtX);
}

int32_t NetTime_MeasureDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    const DateTimeTexts texts = FormatDateTime(year, month, day, hour, minute);
    return NetFont_MeasureText(texts.date) + kNetDateTimeGap + NetFont_MeasureText(texts.time);
}

// Nothing checks the ranges, so 99 as month or hour simply fills its two digits.
int32_t NetTime_MeasureDateTimeWidest() { return NetTime_MeasureDateTime(9999, 99, 99, 99, 99); }

int32_t NetTime_DrawDateTime(int32_t x, int32_t y, int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute) {
    const DateTimeTexts texts = FormatDateTime(year, month, day, hour, minute);
    // Drawing the date returns its width, which places the time: 80 wide at x 100 puts it at 188.
    const int32_t dateWidth = NetFont_DrawTaggedText(x, y, texts.date, kNetNumberLayer);
    const int32_t timeX = x + dateWidth + kNetDateTimeGap;
    return dateWidth + kNetDateTimeGap + NetFont_DrawTaggedText(timeX, y, texts.time, kNetNumberLayer);
}

void NetTime_FormatStamp(char* out, size_t size, const NetTimeRecord& record) {
    if (!out || size == 0) return;
    // The 16-bit fields are promoted to int when passed, which is what %d expects.
    std::snprintf(out, size, "%04d/%02d/%02d %02d:%02d:%02d", record.year, record.month, record.day, record.hour,
                  record.minute, record.second);
}

int32_t NetTime_DrawStamp(int32_t x, const NetTimeRecord& record) {
    char text[kNetTextBuffer];
    NetTime_FormatStamp(text, sizeof text, record);
    return NetFont_DrawTaggedText(x, kNetStampY, text, kNetStampLayer);
}
