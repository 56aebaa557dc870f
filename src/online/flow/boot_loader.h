// The online menus' boot loader: the menus' resource record loaded on a
// worker while the scene shows the now-loading screen. Its state word is
// the only thing the game thread reads while it runs; the thread writes it
// last (release order), and the game thread touches the record only after
// it has read "done". A join waits for the worker without a limit.
#pragma once
#include <atomic>
#include <cstdint>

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
};
extern NetMenuBootLoader g_NetMenuBoot;

// false at once while the loader is in use; false and state -2 when the
// worker cannot start.
bool NetMenuBoot_Start(bool keepFlag, bool altItemsFlag);
// Waits for the worker, closes the common dialog and takes over what the
// load made; nothing when idle.
void NetMenuBoot_Join();
// Idle, both flags clear (after a join).
void NetMenuBoot_Reset();
// The game thread's part once the worker is done: the record's textures
// and the steps' hand-overs. Nothing before.
void NetMenuBoot_Finish();

// What the online scene lets go of as it leaves: level 0 everything (the
// player-match part kept with keepBoards), 1 the large part with the
// player-match part, 2 the large part.
void NetMenuRes_ReleaseLevel(int32_t level, bool keepBoards);
