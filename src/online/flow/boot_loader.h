// The online menus' boot loader: the menus' resource record loaded on a
// worker while the scene shows the now-loading screen. Its state word is
// the only thing the game thread reads while it runs; the thread writes it
// last (release order), and the game thread touches the record only after
// it has read "done". A join waits for the worker without a limit.
#pragma once
#include <atomic>
#include <cstdint>

#include "online/ui/net_menu_bg_switcher.h"
#include "scene/scene_resource_thread.h"

enum NetMenuBootState : int32_t {
    kNetBootIdle = 0,
    kNetBootRunning = 1,
    kNetBootDone = 2,
    kNetBootCannotStart = -2,
};

class NetMenuBootLoader : public CSceneResourceThread {
public:
    ~NetMenuBootLoader() override { SceneResourceThread_Join(this); }
    // The record loaded with the full step list: the other entry's step
    // (23) in place of the normal one (22) when altItemsFlag is set.
    void Body() override;

    std::atomic<int32_t> state{kNetBootIdle};
    bool keepFlag = false;
    bool altItemsFlag = false;
    // The menu background that follows the player's stage, cross-faded
    // through black; run once the load is done.
    NetMenuBgSwitcher bgSwitcher;
};
extern NetMenuBootLoader g_NetMenuBoot;

// false at once while the loader is in use; false and state -2 when the
// worker cannot start. A start sets the background switcher waiting.
bool NetMenuBoot_Start(bool keepFlag, bool altItemsFlag);
// Waits for the worker (and the background switcher's loader), closes the
// common dialog and takes over what the load made; nothing when idle.
void NetMenuBoot_Join();
// Idle, both flags clear (after a join).
void NetMenuBoot_Reset();
// The game thread's part once the worker is done: the record's textures
// and the steps' hand-overs. Nothing before.
void NetMenuBoot_Finish();

// The online screens' backgrounds, once the load is done (nothing before):
// the menu background record (the network background, or the room
// background while the player is in a room) and the background switcher.
void NetMenuBoot_UpdateBackground();
void NetMenuBoot_DrawBackground();
// The leave's wait for the background switcher: the first call stops it, a
// switch under way finishes first. True while it still runs.
bool NetMenuBoot_StopBackground();

// What the online scene lets go of as it leaves: level 0 everything (the
// player-match part kept with keepBoards), 1 the large part with the
// player-match part, 2 the large part; levels 1 and 2 keep the menu pattern
// with keepMenuPattern (CNetworkMenuResourceData::Release).
void NetMenuRes_ReleaseLevel(int32_t level, bool keepBoards, bool keepMenuPattern = false);
