/*
 * Turns a row index into y positions, and a page kind or column into measured widths. The row
 * functions build on one another, from the pitch through the height and top to the middle and text
 * line. The page functions add up sample widths and centre the sum on x 640, so the sums and the
 * single column widths have to agree. Apart from the widths a CNetworkMenuRankingLayout stores,
 * each call measures again through the shared font state, so the result follows the font selected
 * at that moment.
 */
#include "online/rows/list_geometry.h"

#include <algorithm>
#include <cstdio>

#include "gfx/bm_font.h"
#include "online/res/layout_tables.h"
#include "online/res/list_row_layout.h"
#include "online/rows/list_captions.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr int32_t kOwnTextY = 639;
constexpr int32_t kTextRise = 9;
constexpr int32_t kNumberListFont = 4;
constexpr const char* kNameSample = "WWWWWWWWWWWWWWWW";
constexpr int64_t kBigNumberSample = 99999999999;
constexpr int32_t kVersusDateLead = 324;

// A range test, so it relies on the layout modes being numbered without a break from Add to
// Divide.
bool KnownMode(int32_t mode) { return mode >= kNetListLayoutAdd && mode <= kNetListLayoutDivide; }

// Measures at the list's 18 pixels on both channels and puts the scales
// back to 100 % after.
template <typename Measure>
int32_t AtListSize(Measure measure) {
    NetFont_SetNumberSize(kNetListTextSize);
    NetFont_SetDrawSize(kNetListTextSize);
    const int32_t width = measure();
    // The scales go to 100 %, not to what they were before. A caller that has set its own draw
    // size must set it again after measuring.
    NetFont_SetNumberScale(100, 100);
    NetFont_SetScale(100, 100);
    return width;
}

// The width of a page's value columns with the gaps between them. Pages 1 and 2 have three columns
// and so two gaps, 2 * 30 = 60 pixels, which must match the gaps the rows and DrawPageHeader step.
int32_t PageValuesWidth(int32_t kind) {
    switch (kind) {
    case 0: return NetListLayout_NumberSampleWidth(kNetCap8);
    case 1:
    case 2:
        return 2 * NetListLayout_NumberSampleWidth(int32_t(kNetCap6)) + NetListLayout_RecordSampleWidth() +
               2 * kNetNarrowGap;
    case 3:
    case 6: return NetListLayout_NumberSampleWidth(int32_t(kNetCap3));
    case 4: return NetListLayout_BigNumberSampleWidth();
    case 5: return NetListLayout_TimeSampleWidth();
    default: return 0;
    }
}

}  // namespace

int32_t NetListLayout_GetRowPitch() { return NetListLayout_Combine(kNetListLayout); }

int32_t NetListLayout_GetRowHeight() {
    // An unknown mode gives 18 without asking for the pitch. In a known mode a pitch of 60 gives
    // 60, and a pitch of 10 gives 18.
    if (!KnownMode(kNetListLayout.mode)) return kNetMinRowHeight;
    return std::max(NetListLayout_GetRowPitch(), kNetMinRowHeight);
}

int32_t NetListLayout_GetRowMiddle(int32_t row) {
    if (row == kNetOwnRow) return kNetOwnRowMiddle;
    return NetListLayout_GetRowTopOf(row) + NetListLayout_GetRowHeight() / 2;
}

int32_t NetListLayout_GetRowTopOf(int32_t row) {
    // The own row is a marker (INT_MAX), not a position, so it is answered before the shared row
    // layout sees it. At a height of 60 its top is 648 - 30 = 618.
    if (row == kNetOwnRow) return kNetOwnRowMiddle - NetListLayout_GetRowHeight() / 2;
    return NetListLayout_GetRowTop(row);
}

int32_t NetListLayout_GetTextY(int32_t row) {
    if (row == kNetOwnRow) return kOwnTextY;
    // The line starts 9 above the middle, half of the 18 pixel text: at a height of 60 that is 21
    // below the row's top. The own row's 639 is likewise 648 - 9.
    return NetListLayout_GetRowTopOf(row) + NetListLayout_GetRowHeight() / 2 - kTextRise;
}

int32_t NetListLayout_GetCellTop(int32_t row) { return NetListLayout_GetRowTopOf(row); }

int32_t NetList_NumberFont() {
    const CBMFont* font = BMFont_Get(0);
    return font && NetLayout_IsShippedLanguage(font->kind) ? kNumberListFont : 0;
}

int32_t NetListLayout_NumberSampleWidth(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return AtListSize([&] { return NetFont_MeasureNumberText(text); });
}

// Measured at whatever scale the text channel has at the call, unlike the samples that go through
// AtListSize. The switches are put back as found, so a caller already in literal mode stays in it.
int32_t NetListLayout_MeasureNameSample() {
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    const int32_t width = NetFont_MeasureText(kNameSample);
    NetFont_SetLiteralSwitches(before);
    return width;
}

int32_t NetListLayout_NameColumnWidth() { return kNetNameColumn; }
int32_t NetListLayout_NameGap() { return 0; }

int32_t NetListLayout_NameColumnWithGap(bool withGap) {
    return kNetNameColumn + kNetNameLead + (withGap ? NetListLayout_NameGap() : 0);
}

int32_t NetListLayout_DateSampleWidth() {
    return AtListSize([] { return NetTime_MeasureDateTimeWidest(); });
}

int32_t NetListLayout_TimeSampleWidth() {
    return AtListSize([] { return NetTime_MeasureFramesWidest(); });
}

int32_t NetListLayout_BigNumberSampleWidth() {
    char text[24];
    // Eleven digits do not fit 32 bits, hence the 64-bit sample and the wider buffer.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(kBigNumberSample));
    return AtListSize([&] { return NetFont_MeasureNumberText(text); });
}

int32_t NetListLayout_RecordSampleWidth() {
    return AtListSize([] { return NetUnit_MeasureWordUnit3(); });
}

int32_t NetListLayout_CaptionWidth() { return NetFont_MeasureText(NetListCaption_Text(kNetCaptionVersus)); }

int32_t NetListLayout_WiderOfTwoTexts() {
    return std::max(NetFont_MeasureText(NetListCaption_Text(kNetCaptionSideA)),
                    NetFont_MeasureText(NetListCaption_Text(kNetCaptionSideB)));
}

bool NetListLayout_IsPageKind(int32_t kind) { return kind >= 0 && kind < kNetPageKinds; }

int32_t NetListLayout_PageGap(int32_t kind) { return kind == 1 || kind == 2 ? kNetNarrowGap : kNetWideGap; }

// Must equal the steps a row takes: rank, gap, 4 + 254 for the name, gap, values. Page 0 comes to
// the rank and value widths plus 254 + 200 + 4 = 458.
int32_t NetListLayout_PageWidth(int32_t kind) {
    if (!NetListLayout_IsPageKind(kind)) return 0;
    // The rank column, the two gaps and the 4 pixels before the name.
    const int32_t lead = NetListLayout_NumberSampleWidth(99999) + kNetNameColumn + NetListLayout_NameGap();
    return lead + PageValuesWidth(kind) + 2 * NetListLayout_PageGap(kind) + kNetNameLead;
}

int32_t NetListLayout_PageLeft(int32_t kind) {
    if (!NetListLayout_IsPageKind(kind)) return 0;
    // A 600 pixel row starts at 640 - 300 = 340.
    return 640 - NetListLayout_PageWidth(kind) / 2;
}

int32_t NetListLayout_WidthWithDate() {
    // The 8 is the 4 pixel lead before each of the two names. VersusNameAreaWidth repeats this sum
    // without the date, so the date column starts where that area ends; change both together.
    return 2 * (kNetNameColumn + NetListLayout_NameGap()) + NetListLayout_CaptionWidth() + 8 +
           NetListLayout_DateSampleWidth();
}

int32_t NetListLayout_VersusLeft() { return 640 - NetListLayout_WidthWithDate() / 2; }

int32_t NetListLayout_VersusNameAreaWidth() {
    return NetListLayout_CaptionWidth() + 2 * (kNetNameColumn + NetListLayout_NameGap()) + 8;
}

// The single widths behind PageWidth's sum. A change here without the same change in
// PageValuesWidth would leave the row off centre. An unknown column takes no width.
int32_t NetListLayout_ColumnWidth(int32_t column) {
    switch (column) {
    case kNetColumnRank: return NetListLayout_NumberSampleWidth(99999);
    case kNetColumnNameSample: return NetListLayout_MeasureNameSample();
    case kNetColumnName: return kNetNameColumn;
    case kNetColumnNameArea: return NetListLayout_NameColumnWithGap(true);
    case kNetColumnPage0Value: return NetListLayout_NumberSampleWidth(kNetCap8);
    case kNetColumnScore:
    case kNetColumnSecondScore: return NetListLayout_NumberSampleWidth(int32_t(kNetCap6));
    case kNetColumnPercent: return NetListLayout_RecordSampleWidth();
    case kNetColumnPage3Count:
    case kNetColumnPage6Count: return NetListLayout_NumberSampleWidth(int32_t(kNetCap3));
    case kNetColumnPage4Value: return NetListLayout_BigNumberSampleWidth();
    case kNetColumnTime: return NetListLayout_TimeSampleWidth();
    case kNetColumnDate: return NetListLayout_DateSampleWidth();
    case kNetColumnSide:
        return NetListLayout_WiderOfTwoTexts() + NetListLayout_MeasureNameSample() + kNetVersusSideSpacing;
    default: return 0;
    }
}

// The arrays are static, so the pointer stays valid after the call. Column 0 is a real column,
// which is why the list ends with -1 rather than 0.
const int32_t* NetListLayout_PageValueColumns(int32_t kind) {
    static const int32_t kPage0[] = {kNetColumnPage0Value, -1};
    static const int32_t kPage12[] = {kNetColumnScore, kNetColumnSecondScore, kNetColumnPercent, -1};
    static const int32_t kPage3[] = {kNetColumnPage3Count, -1};
    static const int32_t kPage4[] = {kNetColumnPage4Value, -1};
    static const int32_t kPage5[] = {kNetColumnTime, -1};
    static const int32_t kPage6[] = {kNetColumnPage6Count, -1};
    static const int32_t kNone[] = {-1};
    switch (kind) {
    case 0: return kPage0;
    case 1:
    case 2: return kPage12;
    case 3: return kPage3;
    case 4: return kPage4;
    case 5: return kPage5;
    case 6: return kPage6;
    default: return kNone;
    }
}

void NetListLayout_FillPageWidths(std::vector<int32_t>& widths) {
    // Entry 0 stays 0, so the plate never takes page 0's width.
    widths.push_back(0);
    for (int32_t kind = 1; kind < kNetPageKinds; ++kind) widths.push_back(NetListLayout_PageWidth(kind));
}

// Appends five entries without clearing first. With a date of 180, a name of 300 and titles of 80
// they are 504, 504, 515, 515 and 630, and MaxWidth picks 630.
void NetListLayout_FillVersusWidths(std::vector<int32_t>& widths) {
    const int32_t date = NetListLayout_DateSampleWidth();
    const int32_t name = NetListLayout_MeasureNameSample();
    widths.push_back(date + kVersusDateLead);
    widths.push_back(date + kVersusDateLead);
    widths.push_back(name + date + kNetVersusSideSpacing);
    widths.push_back(name + date + kNetVersusSideSpacing);
    widths.push_back(date + NetListLayout_WiderOfTwoTexts() + name + 2 * kNetVersusSideSpacing);
}

int32_t NetListLayout_MaxWidth(const std::vector<int32_t>& widths) {
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

// The swap gives the old storage back as well as emptying the list. The visual is only stored, not
// owned. An unknown mode is kept as given, with no widths.
void CNetworkMenuRankingLayout::SetLayout(int32_t newMode, CNetworkListMenuVisual* newVisual) {
    std::vector<int32_t>().swap(widths);
    mode = newMode;
    visual = newVisual;
    if (mode == kNetRankingLayoutPages) NetListLayout_FillPageWidths(widths);
    else if (mode == kNetRankingLayoutVersus) NetListLayout_FillVersusWidths(widths);
}

void CNetworkMenuRankingLayout::Reset() {
    std::vector<int32_t>().swap(widths);
    mode = kNetRankingLayoutNone;
    visual = nullptr;
}

// The storage kept here lasts until the next SetLayout or Reset, which swap it away.
void CNetworkMenuRankingLayout::Clear() {
    widths.clear();
    mode = kNetRankingLayoutNone;
    visual = nullptr;
}
