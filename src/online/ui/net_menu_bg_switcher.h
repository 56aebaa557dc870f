// The menu background that follows the local player's stage: when the stage
// to show changes, the new background is read on the background loader
// thread (a scene loader, tag 1111), the screen fades to black over 12
// frames, the pictures are swapped and the screen fades back over 12.
//
// The pictures live in the online resources' two background slots, which
// the switcher reaches through the operations the resources register
// (NetMenuBgSwitcher_SetSlots); without them it still runs its states and
// fades but shows nothing. The stage numbers are the online menus' request
// record (g_NetMenuBgRequest: the shown stage, the requested one and
// whether a switch is wanted).
//
// Threads: the loader only reads the file's bytes; the game thread polls it
// with a zero wait every frame, joins it once it has ended and builds the
// picture into the free slot there (its pages become textures). Only one
// switch runs at a time: a request made meanwhile waits and is served once
// the switcher is idle again; a request for the stage shown is ignored.
#pragma once
#include <cstdint>
#include <vector>

#include "online/ui/pos_movers.h"
#include "scene/scene_resource_thread.h"

struct NetMenuBgSlotOps {
    void (*updateAll)() = nullptr;
    void (*drawAll)() = nullptr;
    // -1 for none.
    int32_t (*firstReady)() = nullptr;
    int32_t (*firstFree)() = nullptr;
    // Let go of, hidden, no number: free.
    void (*reset)(int32_t slot) = nullptr;
    void (*show)(int32_t slot) = nullptr;
    // Any thread: the bytes of background n's file, empty without one.
    std::vector<uint8_t> (*readFile)(int32_t number) = nullptr;
    // Game thread: background n built into the slot from its bytes, ready
    // and hidden.
    void (*install)(int32_t slot, int32_t number, const std::vector<uint8_t>& bytes) = nullptr;
};
void NetMenuBgSwitcher_SetSlots(const NetMenuBgSlotOps& ops);

enum NetMenuBgSwitcherState : int32_t {
    kNetBgSwitchIdle = 0,
    kNetBgSwitchWaiting = 1,
    kNetBgSwitchLoading = 2,
    kNetBgSwitchFadingOut = 3,
    kNetBgSwitchFadingIn = 4,
    kNetBgSwitchStopped = 5,
};

constexpr int32_t kNetBgSwitchFadeFrames = 12;
constexpr int32_t kNetBgSwitchFadeLayer = 9;

// The background loader: reads background `number`'s bytes for `slot`.
class CNetworkMenuSelectStageBGThread : public CSceneResourceThread {
public:
    ~CNetworkMenuSelectStageBGThread() override { SceneResourceThread_Join(this); }
    void Body() override;

    int32_t slot = -1;
    int32_t number = 0;
    std::vector<uint8_t> bytes;
};

class NetMenuBgSwitcher {
public:
    // Waiting for a request, the fade at its start (transparent).
    void Init();
    // True in states 1-4.
    bool Update();
    // The shown slots; while fading, the black veil over them.
    void Draw() const;
    // The next update while waiting stops the switcher.
    void Stop() { stop = true; }
    // The veil's alpha (0-255).
    int32_t FadeAlpha() const;

    int32_t state = kNetBgSwitchIdle;
    bool stop = false;
    CPosMover fade;
    int32_t incoming = -1;
    int32_t outgoing = -1;
    CNetworkMenuSelectStageBGThread loader;

private:
    void StartSwitch();
    void FinishLoad();
    void Swap();
};

// Shows stage n without a switch.
void NetStageBg_SetCurrent(int32_t n);
// Asks for stage n when it is not the one shown.
void NetStageBg_Request(int32_t n);
// Game thread: both slots freed, the shown stage built into the first free
// slot at once and shown.
void NetStageBg_LoadNow();
