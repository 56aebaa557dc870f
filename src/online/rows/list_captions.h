// The board lists' captions: the column titles over the ranking and replay
// boards, the "vs" between a replay's two players and the two side titles,
// read from the ranking text table of the online resources (empty while it
// is not loaded), and the list caption style they are drawn in.
#pragma once
#include <cstdint>

enum NetListCaptionId : int32_t {
    kNetCaptionRank = 0,
    kNetCaptionName,
    kNetCaptionNameB,
    kNetCaptionPage0Value,
    kNetCaptionCount,
    kNetCaptionSecondScore,
    kNetCaptionPercent,
    kNetCaptionPage4Value,
    kNetCaptionTime,
    kNetCaptionDate,
    kNetCaptionSideA,
    kNetCaptionSideB,
    kNetCaptionVersus,
    kNetListCaptionCount
};

// The caption's text; "" while the table is not loaded or for an id outside
// the list.
const char* NetListCaption_Text(int32_t caption);

// The list caption style: the text channel on the list number font at 18
// pixels, layer 105, the font and scale back after. Both return the width.
int32_t NetListCaption_DrawRight(int32_t x, int32_t y, const char* text);
int32_t NetListCaption_DrawCentre(int32_t x, int32_t y, const char* text);
// The versus header at a centre x: side A's title ending 150 before it,
// side B's starting 150 after it, the "vs" centred on it.
void NetListCaption_DrawVersusHeader(int32_t centreX, int32_t y);
