// The chosen fighter's large illustration beside the online windows. A new
// illustration is read on a background loader (a scene loader, tag 1111)
// while the old one stays on screen; once it is in, the old one leaves, the
// new one enters, and the switcher waits until it holds.
//
// The pictures live in the online resources' two illustration entries,
// which animate their own entering and leaving; the switcher reaches them
// through NetIllustEntries and decides which entry holds what. An entry's
// poses: 1 hidden, 2 resting, 3 entering, 4 turned, 5 holding, 6 and 7
// leaving.
//
// Threads: the loader reads into the entry it was given, which is free and
// not drawn; the switcher polls it with a zero wait each frame and touches
// that entry only after it has ended, finishing the load (the picture's
// textures) on the game thread.
#pragma once
#include <cstdint>

#include "scene/scene_resource_thread.h"

enum NetIllustPose : int32_t {
    kNetIllustHidden = 1,
    kNetIllustResting = 2,
    kNetIllustEntering = 3,
    kNetIllustTurned = 4,
    kNetIllustHolding = 5,
    kNetIllustLeaving = 6,
    kNetIllustLeft = 7,
};

constexpr int32_t kNetIllustEntries = 2;

class NetIllustEntries {
public:
    virtual ~NetIllustEntries() = default;
    // The entry holds a picture (its state 2), or is free (state 0).
    virtual bool Holding(int32_t entry) const = 0;
    virtual bool Free(int32_t entry) const = 0;
    virtual int32_t Pose(int32_t entry) const = 0;
    // A return request not yet taken up.
    virtual bool ReturnPending(int32_t entry) const = 0;
    // One frame of both entries' animations.
    virtual void Animate() = 0;
    // The requests the entries take up in their own time.
    virtual void RequestEnter(int32_t entry) = 0;
    virtual void RequestLeave(int32_t entry) = 0;
    virtual void RequestReturn(int32_t entry) = 0;
    virtual void RequestHold(int32_t entry) = 0;
    // Straight into a pose, its animation restarted.
    virtual void SetPose(int32_t entry, int32_t pose) = 0;
    // Let go of and reset (no picture, hidden): free.
    virtual void Release(int32_t entry) = 0;
    // Loader thread: illustration id read into the free entry.
    virtual void Read(int32_t entry, int32_t id) = 0;
    // Game thread, after the loader: the read picture made drawable; the
    // entry holds it (hidden).
    virtual void Install(int32_t entry) = 0;
};

// The illustration wanted and the one shown (-1 none), and whether a change
// waits.
struct NetMenuIllustIds {
    int32_t wanted = -1;
    int32_t current = -1;
    bool pending = false;
};
NetMenuIllustIds& NetMenuIllust_Ids();
// Shows id from now on without a change.
void NetMenuIllust_SetNow(int32_t id);
// A change to id when forced or when it is not the one shown.
void NetMenuIllust_Request(int32_t id, bool force);
void NetMenuIllust_ClearIds();

enum NetIllustSwitcherState : int32_t {
    kNetIllustIdle = 1,
    kNetIllustLoading = 2,
    kNetIllustHidingOld = 3,
    kNetIllustShowingNew = 4,
    kNetIllustStopped = 5,
};

class CNetworkMenuSelectIllustPaniThread : public CSceneResourceThread {
public:
    ~CNetworkMenuSelectIllustPaniThread() override { SceneResourceThread_Join(this); }
    void Body() override;

    NetIllustEntries* entries = nullptr;
    int32_t entry = -1;
    int32_t id = -1;
};

class NetMenuIllustSwitcher {
public:
    explicit NetMenuIllustSwitcher(NetIllustEntries* entries = nullptr) : entries_(entries) {}
    void Attach(NetIllustEntries* entries) { entries_ = entries; }

    // Both entries let go of; the wanted illustration, if any, read and
    // installed at once into the first free entry, asked to enter.
    void LoadNow();
    // One frame; false once stopped.
    bool Update();
    // Served one a frame while idle, in this order.
    void RequestHide() { hide = true; }
    // Hides every shown picture instead of stopping.
    void RequestHideAll() { hide = hideAll = true; }
    void RequestTurn() { turn = true; }
    void RequestHold() { hold = true; }
    void RequestReturn() { returnBack = true; }
    // Every holding entry straight into the holding pose.
    void ForceHold();
    // Unless disabled: every holding entry that is neither entering nor
    // resting and has no return pending, back to resting.
    void RestAll(bool disabled = false);

    int32_t state = kNetIllustIdle;
    bool hide = false;
    bool hideAll = false;
    bool turn = false;
    bool returnBack = false;
    bool hold = false;
    int32_t oldEntry = -1;
    int32_t newEntry = -1;
    CNetworkMenuSelectIllustPaniThread loader;

private:
    bool ServeRequest();
    void StartChange();
    int32_t FirstHolding() const;
    int32_t FirstFree() const;
    template <typename Fn>
    void ForEachHolding(Fn fn);

    NetIllustEntries* entries_;
};
