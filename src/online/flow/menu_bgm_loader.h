// The online menus' music on entering a screen: the music for the player's
// setting (the online theme on the first visit, a fixed piece, random or
// none) is chosen and opened on a loader thread while the screen keeps
// animating with the now-loading cover; the screen steps and draws the
// loader each frame, and playback starts on the game thread once the thread
// has ended.
//
// The thread works on its own record only: the game thread hands it the
// saved setting, the shared choice's random marks and a copy of the
// generator a random piece is drawn from (the list's, or one its owner keeps
// for itself) at the start, and copies what it decided into the shared
// music choice, the saved setting and that generator after the join, so no
// screen reads what the thread writes.
#pragma once
#include <cstdint>

#include "files/rand_gen.h"
#include "scene/scene_resource_thread.h"

struct NetCaption;
class NetCharaPairPanel;

// What the thread reads and what it decides.
struct NetMenuBgmPick {
    // In: the saved setting (saved form) and whether it was initialised, the
    // random marks of the shared choice, and the list's generator.
    int32_t setting = 0;
    bool settingSet = false;
    bool randomChosen = false;
    int32_t randomSlot = -1;
    SyncRand random;
    // Out: the choice (list form), whether it was drawn at random (drawn), whether
    // the shared record takes the choice, whether a change was made (the
    // setting and the marks follow), and whether a piece was opened.
    int32_t choice = 0;
    bool drawn = false;
    bool choiceWritten = false;
    bool changed = false;
    bool loaded = false;
};

// The BGM number the pick chooses for the slot (the first three steps of
// the thread's work), with the choice and the random mark filled in.
int32_t NetMenuBgm_ChooseId(NetMenuBgmPick& pick, int32_t slot);

class CNetworkMenuBgmLoadThread : public CSceneResourceThread {
public:
    ~CNetworkMenuBgmLoadThread() override;
    void Body() override;

    int32_t slot = 0;
    NetMenuBgmPick pick;
};

enum NetMenuBgmLoaderState : int32_t { kNetBgmLoaderIdle = 0, kNetBgmLoaderLoading = 1, kNetBgmLoaderFinished = 2 };

class NetMenuBgmLoader {
public:
    // Begins a load for slot 0; the caption and the panel (either may be
    // null) are stepped with the loader. A random piece is drawn with the
    // list's generator, or with `random`, which the owner keeps until the
    // load has ended or the loader was cleared.
    void Start(NetCaption* withCaption, NetCharaPairPanel* withPanel);
    void Start(NetCaption* withCaption, NetCharaPairPanel* withPanel, SyncRand& random);
    // True while loading (also in the frame the load ends).
    bool Update();
    void Draw();
    // Waits for the thread; the state stays.
    void Release();
    // Released, then idle with no caption nor panel: what a load that did
    // not end decided is dropped.
    void Clear();

    int32_t state = kNetBgmLoaderIdle;
    int32_t playingAtStart = -1;
    CNetworkMenuBgmLoadThread thread;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* panel = nullptr;

private:
    void Finish();

    // The generator the thread's draw is copied back into.
    SyncRand* random_ = nullptr;
};
extern NetMenuBgmLoader g_NetMenuBgmLoader;
