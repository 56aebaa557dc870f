// The player's own online data over the online top menu: the board button
// (pad button 0 of the menu pad), pressed while the top menu's list takes
// input, opens the local record as it stands in the board view under a
// shade; the same button or cancel closes it and the list takes input
// again. The view offers the replay the player keeps in their cloud slot;
// a replay taken to play there leaves the menus for its playback, and the
// playback's way back opens the data again (KeepPlace). The top menu's
// controller steps and draws it while it runs, and drops it when the menus
// have to be left.
//
// Game thread only.
#pragma once
#include <cstdint>

class NetPlayerDataView;

// The board button on the menu pad.
constexpr uint32_t kNetOwnDataButton = 1u << 0;
// The shade's layer, as over the ranking; the view stands above it.
constexpr int32_t kNetOwnDataLayer = 600;

// The board button's press this frame.
bool NetOwnData_ButtonPressed();
// The decide cue, then the view opened over the top menu.
void NetOwnData_Open();
// One frame; false once the player has closed it (or it never opened).
bool NetOwnData_Update();
void NetOwnData_Draw();
// Gone at once.
void NetOwnData_Close();
const NetPlayerDataView& NetOwnData_View();
// The data was left for its replay's playback: the menus' next visit after
// the playback opens it again over the top menu. Kept across the visits
// until taken or dropped.
void NetOwnData_KeepPlace(bool keep);
bool NetOwnData_PlaceKept();
