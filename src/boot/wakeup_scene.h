// The wake-up scene (scene 2): the boot sequence's loader runs the wake-up
// load on its own thread while the now-loading screen shows, then the game
// moves on to scene 10, or to the language reload (41, then 10) when the
// settings' language is not the store client's and the texts must be read
// again.
#pragma once
#include <cstdint>

#include "scene/scene_resource_thread.h"

// The wake-up loader: the wake-up load, the battle rules, the command-list
// definitions; status 1 when done.
class CWakeupResourceThread : public CSceneResourceThread {
public:
    ~CWakeupResourceThread() override { SceneResourceThread_Join(this); }
    void Body() override;
};

struct WakeupScene {
    int32_t finished = 0;
    // A return the game was started for (such as the online menus after an
    // invitation): handed to the title's pending start request once the
    // loader has finished, unless the store session is in a lobby already.
    uint8_t lobbyReturn = 0;
    // The loader's work is joined and finished; the system save may still load.
    int32_t loaded = 0;
    CWakeupResourceThread loader;
};
extern WakeupScene g_WakeupScene;

// One frame of the scene (the wake-up step, then the lobby-return hand-over).
int32_t SceneProc_WakeUp();
// The hand-over alone: the lobby-return byte copied into the pending start
// request when the loader has finished, the byte is set and no lobby is
// held. True when it copied.
bool WakeupScene_HandLobbyReturn();
// A quit while the scene runs: waits for the loader and marks it finished.
void WakeupScene_JoinLoader();
// The play-time clocks as the boot leaves them: the total-time clock
// restarted from the play-time record's total, the counters reset.
void WakeupData_Reset();
