// Where the rows and columns of the ranking and replay boards stand on the
// 1280 x 720 screen. Rows come from the shared row layout (60 pixels apart,
// online/res/list_row_layout.h); column widths are measured from sample
// texts, never from the values shown, so a page keeps its layout whatever
// its entries hold. Every page row is centred on x 640.
//
// Page kinds 0-6 are the ranking board's pages; any other kind has no layout
// yet, and its rows and headers draw nothing.
#pragma once
#include <climits>
#include <cstdint>
#include <vector>

class CNetworkListMenuVisual;

// The own row: the player's own entry, shown under the list.
constexpr int32_t kNetOwnRow = INT_MAX;
constexpr int32_t kNetOwnRowMiddle = 648;
constexpr int32_t kNetMinRowHeight = 18;
constexpr int32_t kNetHeaderY = 128;
constexpr int32_t kNetListTextSize = 18;
constexpr int32_t kNetListTextLayer = 109;
constexpr int32_t kNetCaptionLayer = 105;
constexpr int32_t kNetNameColumn = 254;
constexpr int32_t kNetNameLead = 4;
// The picture's place at the front of the name area, and the face drawn
// in it.
constexpr int32_t kNetPictureColumn = 48;
constexpr int32_t kNetFacePicture = 32;
constexpr int32_t kNetWideGap = 100;
constexpr int32_t kNetNarrowGap = 30;
constexpr int32_t kNetVersusSideSpacing = 35;
constexpr int32_t kNetPageKinds = 7;
constexpr int32_t kNetVersusColumns = 5;
constexpr uint32_t kNetListDigitsColour = 0xFFFFE860u;

// --- rows ---

int32_t NetListLayout_GetRowPitch();
// The pitch, never less than 18.
int32_t NetListLayout_GetRowHeight();
// Row N's middle, top, text line and cell top; the own row sits at middle
// 648 and text y 639 whatever the pitch.
int32_t NetListLayout_GetRowMiddle(int32_t row);
int32_t NetListLayout_GetRowTopOf(int32_t row);
int32_t NetListLayout_GetTextY(int32_t row);
int32_t NetListLayout_GetCellTop(int32_t row);

// --- the online font's number and list fonts ---

// Font 4 while the default bitmap font is one of the shipped languages
// (0-8), else font 0.
int32_t NetList_NumberFont();

// --- sample widths (each measurement puts the font state back) ---

// The width of "%d" of n as a number text at 18 pixels.
int32_t NetListLayout_NumberSampleWidth(int32_t n);
// 16 W's with the literal switches on.
int32_t NetListLayout_MeasureNameSample();
// 254 for every font.
int32_t NetListLayout_NameColumnWidth();
// Added wherever the picture column or the name area is summed: 0, so the
// picture takes no width of its own.
int32_t NetListLayout_NameGap();
int32_t NetListLayout_NameColumnWithGap(bool withGap);
int32_t NetListLayout_DateSampleWidth();
int32_t NetListLayout_TimeSampleWidth();
int32_t NetListLayout_BigNumberSampleWidth();
// The extra word as a number, 8 pixels, unit 3.
int32_t NetListLayout_RecordSampleWidth();
int32_t NetListLayout_CaptionWidth();
int32_t NetListLayout_WiderOfTwoTexts();

// --- pages ---

bool NetListLayout_IsPageKind(int32_t kind);
// The row width and left x of a page kind (0 for kinds outside 0-6).
int32_t NetListLayout_PageWidth(int32_t kind);
int32_t NetListLayout_PageLeft(int32_t kind);
// The gap between rank and name: 30 on pages 1 and 2, else 100.
int32_t NetListLayout_PageGap(int32_t kind);
// The versus (replay board) row: both name areas, the caption, the date.
int32_t NetListLayout_WidthWithDate();
int32_t NetListLayout_VersusLeft();
int32_t NetListLayout_VersusNameAreaWidth();

// Header columns 0-13 (captions and widths); the page headers' column
// lists end with -1.
constexpr int32_t kNetHeaderColumns = 14;
enum NetHeaderColumn : int32_t {
    kNetColumnRank = 0,
    kNetColumnNameSample = 1,
    kNetColumnName = 2,
    kNetColumnNameArea = 3,
    kNetColumnPage0Value = 4,
    kNetColumnScore = 5,
    kNetColumnSecondScore = 6,
    kNetColumnPercent = 7,
    kNetColumnPage3Count = 8,
    kNetColumnPage4Value = 9,
    kNetColumnTime = 10,
    kNetColumnPage6Count = 11,
    kNetColumnDate = 12,
    kNetColumnSide = 13,
};
int32_t NetListLayout_ColumnWidth(int32_t column);
// The page's value columns after the name area, ending with -1 (only -1 for
// a kind outside 0-6).
const int32_t* NetListLayout_PageValueColumns(int32_t kind);

// The widths of the seven ranking pages (entry 0 is 0) or of the five
// versus columns.
void NetListLayout_FillPageWidths(std::vector<int32_t>& widths);
void NetListLayout_FillVersusWidths(std::vector<int32_t>& widths);
// The largest width, 0 for none.
int32_t NetListLayout_MaxWidth(const std::vector<int32_t>& widths);

enum NetRankingLayoutMode : int32_t {
    kNetRankingLayoutNone = 0,
    kNetRankingLayoutPages = 1,
    kNetRankingLayoutVersus = 2,
};

// The widths a board's plate is sized by.
class CNetworkMenuRankingLayout {
public:
    CNetworkMenuRankingLayout() = default;
    virtual ~CNetworkMenuRankingLayout() = default;

    // Mode 1 the seven pages, mode 2 the versus columns, any other mode
    // none; the widths before are dropped.
    void SetLayout(int32_t mode, CNetworkListMenuVisual* visual);
    // Widths freed, mode 0, no visual.
    void Reset();
    // The same keeping the vector's storage.
    void Clear();

    std::vector<int32_t> widths;
    int32_t mode = kNetRankingLayoutNone;
    CNetworkListMenuVisual* visual = nullptr;
};
