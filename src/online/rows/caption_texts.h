// Fixed captions around the online lists and panels, and the header values
// of a player entry. A caption is drawn in one of a handful of looks, each a
// text style applied for the draw and put back after (colour white, scale
// 100 %, font 0); header values stand at fixed heights on layer 110. Texts
// that are not loaded draw as empty texts and measure 0.
#pragma once
#include <cstdint>

struct NetPlayerRef;
struct NetTimeRecord;

enum NetCaptionLook : int32_t {
    kNetLookNone = 0,
    kNetLookSmallYellow,    // 80 %, yellow, font 0
    kNetLookDefaultYellow,  // the default font's height, yellow
    kNetLookDefault,        // the default font's height
    kNetLookDefaultFont3,   // the same on font 3
    kNetLookHeight18,
    kNetLookLanguageFont3,  // font 3 for the shipped languages, else 0
    kNetLookGrey,           // 0xFF969696 only
    kNetLookOrange,         // 0xFFFFE800 only
};
constexpr uint32_t kNetCaptionGrey = 0xFF969696u;
constexpr uint32_t kNetCaptionOrange = 0xFFFFE800u;
constexpr int32_t kNetHeaderCellLayer = 110;

// The caption in the look, left at x or centred on x; its width.
int32_t NetCaption_DrawLeft(int32_t look, int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetCaption_DrawCentred(int32_t look, int32_t x, int32_t y, const char* text, int32_t layer);
int32_t NetCaption_Measure(int32_t look, const char* text);

// A player entry's platform mark at (x, 178) and id at (x + 34, 182) in
// white; nothing unless the player is present.
void NetHeaderCell_DrawPlatformAndId(int32_t x, const NetPlayerRef& player);
// "YYYY/MM/DD hh:mm:ss" at (x, 206) in light blue on the list number font,
// or, without a record, the replacement text in white.
void NetHeaderCell_DrawDate(int32_t x, const NetTimeRecord* record, const char* replacement);
