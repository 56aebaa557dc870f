// What the online match draws over the battle and the screens around it:
// the session's win banner along the bottom of the battle (with the hold
// that dismisses it), the match window that slides in once the opponent
// dismissed theirs, and the connection grade of the line to the opponent.
// Every function works on the current network manager (NetManager_Current)
// and does nothing without one.
#pragma once
#include <cstdint>

// System words: the match window's text, and the banner's right after it.
constexpr int32_t kNetMatchWindowWord = 186;
constexpr int32_t kNetWinBannerWord = kNetMatchWindowWord + 1;
// The caption of the connection grade.
constexpr int32_t kNetConnectionWord = 188;
constexpr const char* kNetMatchWindowPattern = "grpdat/Network/new/network00.pat";
constexpr int32_t kNetMatchWindowLayer = 1106;

// The pad that operates the online screens (its decide buttons dismiss the
// banner); 0 until set.
void NetOverlays_SetOperatingPad(int32_t pad);

// Every drawn battle frame: the banner while it is due.
void NetWinBanner_Draw();
// Every battle frame: the hold rule with the operating pad's decide
// buttons.
void NetWinBanner_HoldStep();
// Every drawn frame of the battle and the post-match screens: the match
// window while it is due and enabled.
void NetMatchWindow_Draw();
// Frees the match window's pictures.
void NetMatchWindow_Release();

// The opponent's connection grade (0 no line, 1 to 5 best), -1 without a
// current match with an opponent.
int32_t NetOverlays_OpponentGrade();
// Five bars rising to the right on a dark plate, as many lit as the grade,
// their bottom-left at (x, y).
void NetGradeBars_Draw(int32_t x, int32_t y, int32_t grade, int32_t layer);
// The grade where the battle shows it: at the top, between the two
// fighters' gauges. Each machine rates its own line, so two machines' battle
// pictures may differ there: the plate covers this rectangle.
void NetGradeBars_DrawBattle();
struct NetScreenRect {
    int32_t x, y, width, height;
};
NetScreenRect NetGradeBars_BattleRect();
