// The win tally of a lobby session, its banner and the match window. Two
// players of a lobby session may fight several matches in a row; the network
// manager counts each side's wins. Once either side has won two, a banner is
// drawn along the bottom of the battle on both machines. A player who holds
// a button for 45 frames removes it on his own machine and sends the
// opponent a one-time notice (match channel kind 163), whose machine then
// slides in the match window.
//
// The rules here; the drawing lives with the screens (net/screens).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class NetManager;

constexpr int32_t kNetBannerHoldFrames = 45;
constexpr int32_t kNetSessionWinsShown = 2;
constexpr uint8_t kNetMatchWindowNotice = 163;

// The banner's place on the 1280 x 720 screen: a text w pixels wide is
// centred but starts at least 40 from the left; its top sits in the
// 22-pixel band from 685 for a line h high. The frame strip behind it is
// 32 high at 684, with 32-pixel caps on both sides.
constexpr int32_t kNetBannerMinX = 40;
constexpr int32_t kNetBannerStripY = 684;
constexpr int32_t kNetBannerCap = 32;
constexpr int32_t kNetBannerLayer = 800;
int32_t NetWinBanner_TextX(int32_t width);
int32_t NetWinBanner_TextY(int32_t line_height);

// side 0 raises side 0's counter and returns it; a positive side raises
// side 1's; a negative side changes nothing and returns side 0's.
int32_t NetSessionWins_Add(std::array<int32_t, 2>& wins, int32_t side);

// The battle runs, the match is a lobby match, a side has won two and the
// banner has not been dismissed. Under the session mutex.
bool NetWinBanner_Due(const NetManager& manager);
// One battle frame of the hold rule, with whether a dismiss button is held:
// 45 frames in a row dismiss the banner and send the notice once. Locks the
// session.
void NetWinBanner_Hold(NetManager& manager, bool held);

// The session words of the battle-state snapshot for the current manager
// (zeros without one): both session wins and the three match serials, these
// as side 0's, side 0's own and side 1's, so the block reads the same on
// both machines (own and peer would swap). Loading puts the wins back. Both
// return kNetSessionWordsBytes, 0 when the buffer is too short.
size_t NetSessionWords_SaveCurrent(uint8_t* out, size_t room);
size_t NetSessionWords_LoadCurrent(const uint8_t* in, size_t size);

// The match window's slide, kept with the session: position 0 (off screen)
// to 8 (in place), the frames it has shown (capped at 8) and the frames
// past that.
struct NetMatchWindowSlide {
    bool hiding = false;
    int32_t position = 0;
    int32_t shown = 0;
    int32_t overflow = 0;
};
constexpr int32_t kNetMatchWindowSteps = 8;
constexpr int32_t kNetMatchWindowX = 860;
constexpr int32_t kNetMatchWindowTravel = 420;
// The online battle flow is active, the match is a lobby match and a side
// has won two. Under the session mutex.
bool NetMatchWindow_IsDue(const NetManager& manager);
// One drawn frame: whether the window's pictures must be (re)built first
// (it starts sliding in from position 0), then the slide and the counters
// advance.
bool NetMatchWindow_Advance(NetMatchWindowSlide& slide);
// The panel's left edge at a slide position.
int32_t NetMatchWindow_X(int32_t position);
