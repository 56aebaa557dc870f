// The pages of the board view's list tabs and its help tab, stacked line by
// line with the player boards' stack items (online/ui/profile_stack): yellow
// headings and rules across the page, and the character lists with their
// scroll bars.
//
//   fighters played  (tab 1)  the player's totals under three headings,
//                             then the record rows under four headings;
//   opponents        (tab 2)  the fighter chooser under its heading, then
//                             that fighter's results against each opponent;
//   counter lists    (tabs 3 and 4)  a heading, the player's count, then
//                             the characters with their counts;
//   battle activity  (tab 5)  a heading over the player's activity sheet,
//                             scrolled by the view.
//
// Every page starts 140 pixels below the page's y; texts are small (80 %).
// A list taller than its window gets a scroll bar. Game thread only.
#pragma once
#include <cstdint>

#include "online/dialogs/stat_lists.h"
#include "online/screens/profile/activity_panel.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/screens/profile/chara_list_rows.h"

// Where the view puts its pages.
constexpr int32_t kBoardPageX = 0, kBoardPageY = 20, kBoardPageWidth = 700;
constexpr int32_t kBoardPageTop = 140;
constexpr int32_t kBoardRecordBarX = 1000;
constexpr int32_t kBoardBarTop = 270;

// Whether a list of `entries` rows in a window `visible` pixels high needs a
// scroll bar.
bool BoardPage_NeedsBar(int32_t entries, int32_t visible);

// The pages; `layer` is the page layer (the window's base + 5).
// Tab 1: list 1's kept counter 1, the totals' matches and wins, then its
// rows.
void BoardPage_DrawFightersPlayed(NetPlayerList32& rows, const NetStatListEx& list, int32_t layer);
// Tab 2: the chooser on the chosen row of the selector, then the rows.
void BoardPage_DrawOpponents(NetPlayerRow& chooser, int32_t chosen, NetPlayerList32& rows, int32_t layer);
// Tabs 3 and 4: the list's kept header counter, then its rows.
void BoardPage_DrawCounters(NetPlayerList32& rows, const NetStatList& list, int32_t layer);
// Tab 5: the heading, then the sheet's window at the page's scroll offset
// (-760 to 10), its scroll bar and jump glyphs beside it.
void BoardPage_DrawActivity(NetActivityPanel& sheet, int32_t scroll, int32_t layer);
