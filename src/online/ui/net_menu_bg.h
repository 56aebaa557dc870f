// The two backgrounds behind the online screens, and the menu background
// beneath them.
//
// - NetMenuBg chooses between the main background (the network background
//   of net_network_bg.h: twelve pictures, 2880 frames a round) and the room
//   background shown while the player is inside a room ("Room": the picture
//   room_bg00 of the online pattern data, at the screen's centre on layer
//   10). A screen that runs this record steps and draws it instead of the
//   network background itself.
// - The random menu background: one of the nine menu background files
//   ("./grpdat/MenuCommon/menu_bg01.pat" to "menu_bg09.pat"), drawn by
//   generator 5 each time the online resources load, held as the still
//   "Meinmenu_BG" (picture menu_bg100) at the centre on layer 5. It is read
//   and built on the game thread, so its pages become textures there.
#pragma once
#include <cstdint>

class CPaniData;
class CPaniData_AnimeManager;

enum NetMenuBgState : int32_t { kNetMenuBgMain = 0, kNetMenuBgRoom = 1 };

constexpr int32_t kNetRoomBgLayer = 10;
constexpr int32_t kNetRandomMenuBgLayer = 5;
constexpr int32_t kNetRandomMenuBgCount = 9;
constexpr int32_t kNetRandomMenuBgRand = 5;

struct NetMenuBg {
    int32_t state = kNetMenuBgMain;
    uint8_t roomShown = 0;
    uint8_t leaveRequested = 0;

    // Into the room background, marked shown.
    void EnterRoom();
    // Only while the room background was shown: back to the main one on the
    // next update.
    void RequestLeave();
    // Main, both flags clear; with onlyWhenMain, only while already main.
    void Clear(bool onlyWhenMain = false);
};

NetMenuBg& NetMenuBg_Get();
NetMenuBg& NetMenuBg_Reset();

// Game thread, over the online pattern data: builds "Room" (the old one let
// go first); the loaded flag. True.
bool NetMenuBg_Load(CPaniData* pattern);
void NetMenuBg_Release();
bool NetMenuBg_Loaded();
// Nothing while not loaded. Main steps (draws) the network background, room
// the room set; a leave request takes the record back to main.
void NetMenuBg_Update(NetMenuBg& bg);
void NetMenuBg_Draw(const NetMenuBg& bg);
// The room set, for tests.
const CPaniData_AnimeManager& NetMenuBg_RoomSet();

// Game thread: draws the next number of generator 5 (1-9), loads that menu
// background and builds its still (the old one let go first). True; a
// missing file leaves a background that draws nothing.
bool NetRandomMenuBg_Build();
void NetRandomMenuBg_Release();
bool NetRandomMenuBg_Active();
// The number the last build drew; 0 before any.
int32_t NetRandomMenuBg_Number();
void NetRandomMenuBg_Update();
void NetRandomMenuBg_Draw();
