#include "online/rows/list_captions.h"

#include "online/res/resource_record.h"
#include "online/rows/list_geometry.h"
#include "online/ui/net_font.h"

namespace {

constexpr int32_t kVersusSideOffset = 150;

// The ranking text rows the captions read, by caption id.
constexpr int32_t kCaptionRows[kNetListCaptionCount] = {
    19,  // rank: "Place"
    22,  // name: "Player"
    22,  // the name sample's column
    8,   // page 0's value: "Battle points"
    25,  // counts: "Wins"
    26,  // the second score: "Losses"
    27,  // the percent: "Rate"
    23,  // page 4's value: "Points"
    32,  // the time: "Length"
    28,  // the date
    29,  // side A: "Player 1"
    30,  // side B: "Player 2"
    20,  // between the two players: "vs"
};

// Draws in the list caption style and puts the font back.
template <typename Draw>
int32_t InCaptionStyle(Draw draw) {
    NetFont_SetFont(NetList_NumberFont());
    NetFont_SetDrawSize(kNetListTextSize);
    const int32_t width = draw();
    NetFont_SetScale(100, 100);
    NetFont_SetFont(0);
    return width;
}

}  // namespace

const char* NetListCaption_Text(int32_t caption) {
    if (caption < 0 || caption >= kNetListCaptionCount) return "";
    const char* text = g_NetMenuRes.Text(kNetRankingText, kCaptionRows[caption]);
    return text ? text : "";
}

int32_t NetListCaption_DrawRight(int32_t x, int32_t y, const char* text) {
    return InCaptionStyle([&] { return NetFont_DrawTextRight(x, y, text, kNetCaptionLayer); });
}

int32_t NetListCaption_DrawCentre(int32_t x, int32_t y, const char* text) {
    return InCaptionStyle([&] { return NetFont_DrawTextCentred(x, y, text, kNetCaptionLayer); });
}

void NetListCaption_DrawVersusHeader(int32_t centreX, int32_t y) {
    NetListCaption_DrawRight(centreX - kVersusSideOffset, y, NetListCaption_Text(kNetCaptionSideA));
    InCaptionStyle([&] {
        return NetFont_DrawTaggedText(centreX + kVersusSideOffset, y, NetListCaption_Text(kNetCaptionSideB),
                                      kNetCaptionLayer);
    });
    NetListCaption_DrawCentre(centreX, y, NetListCaption_Text(kNetCaptionVersus));
}
