// The player-match part of the online menus on screen: one holder that runs
// exactly one of its four sub-screens at a time, the music loader (kind 0),
// the player-match root menu (1), the list of rooms a search found (2) and
// the room screen (3), hands them the online menus' caption and
// character-pair panel, forwards update and draw, and marks when the running
// sub-screen has ended (kind 4, the done flag).
//
// The online screens' host drives it: Open with the sub-screen it wants,
// Update and Draw once a frame, then reads the done flag and the running
// sub-screen's result (the root menu's outcome, the result list's result,
// the room screen's state and result) and opens the next one. The room
// screen's services (its view of the room, its music) are the room flow's
// and are set on `room` by whoever runs the room.
//
// Threads: the music loader runs on its loader thread; it is joined before
// the root menu opens, on Clear and on destruction. Everything else runs on
// the game thread.
#pragma once
#include <cstdint>

#include "online/flow/menu_bgm_loader.h"
#include "online/screens/player_match/root_menu.h"
#include "online/screens/player_match/search_result_list.h"
#include "online/screens/room/process/room_screen_process.h"

enum PmMenuScreenKind : int32_t {
    kPmScreenMusic = 0,
    kPmScreenRootMenu = 1,
    kPmScreenResults = 2,
    kPmScreenRoom = 3,
    kPmScreenEnded = 4,
};

// What Open is asked for.
enum PmMenuScreenOpen : int32_t {
    kPmOpenMenu = 0,
    kPmOpenResults = 1,
    kPmOpenRoom = 2,
    kPmOpenRoomSettled = 3,
};

// What IsShowing is asked about: the online menu's three player-match items.
enum PmMenuScreenItem : int32_t {
    kPmItemRootMenu = 0,
    kPmItemResults = 1,
    kPmItemRoom = 2,
};

class NetPlayerMatchMenuScreen {
public:
    // The value stored when the room screen opens.
    static constexpr int32_t kRoomValue = 3;

    NetPlayerMatchMenuScreen() { Clear(); }
    ~NetPlayerMatchMenuScreen() { music.Release(); }
    NetPlayerMatchMenuScreen(const NetPlayerMatchMenuScreen&) = delete;
    NetPlayerMatchMenuScreen& operator=(const NetPlayerMatchMenuScreen&) = delete;

    // Kind 1 with nothing running: the music loader joined and forgotten,
    // the root menu, the result list and the room screen reset, no caption
    // nor panel.
    void Clear();
    // Clear, the caption and panel kept (not owned), then by `what`
    // (PmMenuScreenOpen): the root menu (after the music when musicTrack is
    // not 0), the result list, the room screen, the room screen settled
    // (input taken at once).
    void Open(int32_t what, NetCaption* withCaption, NetCharaPairPanel* withPairPanel);
    void Update();
    void Draw();
    // Done flag set, kind 4.
    void Finish();
    // Item 0: the root menu runs; 1: the result list; any other: the room
    // screen.
    bool IsShowing(int32_t item) const;

    int32_t kind = kPmScreenRootMenu;
    int32_t value = 0;
    bool done = false;
    // The online menu's music track number: not 0 runs the music loader
    // before the root menu opens. Set by the host; Clear keeps it.
    int32_t musicTrack = 0;
    // The session's room flag byte, which the room screen opens with (1: the
    // room shows under the cover that is already up, and only fades in). Set
    // by whoever runs the room; Clear keeps it.
    uint8_t roomFlag = 0;
    NetMenuBgmLoader music;
    NetPlayerMatchRootMenu rootMenu;
    CPlayerMatchSearchResultProcess results;
    NetRoomScreenProcess room;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* pairPanel = nullptr;

private:
    void ResetMusic();
    void ResetRootMenu();
    void StartMenu();
    void OpenMenu();
    void OpenSearchResults();
    void OpenRoomScreen(int32_t withValue, uint8_t variant);
    void DrawResults();
};
