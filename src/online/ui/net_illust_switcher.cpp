/*
 * Swaps one large picture for another across two entries, so the old one stays on screen while the
 * new one is read. Callers leave the wanted id in one shared record; Update, called once a frame,
 * picks it up when idle and goes through loading, hiding the old and showing the new before it is
 * idle again. Only the read runs on the loader thread. Hide, turn, hold and return are flags that
 * wait until the idle state serves them.
 */
#include "online/ui/net_illust_switcher.h"

NetMenuIllustIds& NetMenuIllust_Ids() {
    static NetMenuIllustIds ids;
    return ids;
}

void NetMenuIllust_SetNow(int32_t id) { NetMenuIllust_Ids() = NetMenuIllustIds{id, id, false}; }

// A request made while a change is under way sets pending again; only the idle state looks at the
// flag, so that second change starts once the first has ended.
void NetMenuIllust_Request(int32_t id, bool force) {
    NetMenuIllustIds& ids = NetMenuIllust_Ids();
    if (!force && id == ids.current) return;
    ids.wanted = id;
    ids.pending = true;
}

void NetMenuIllust_ClearIds() { NetMenuIllust_Ids() = NetMenuIllustIds{}; }

void CNetworkMenuSelectIllustPaniThread::Body() {
    if (entries && entry >= 0) entries->Read(entry, id);
}

int32_t NetMenuIllustSwitcher::FirstHolding() const {
    for (int32_t e = 0; e < kNetIllustEntries; ++e)
        if (entries_->Holding(e)) return e;
    return -1;
}

int32_t NetMenuIllustSwitcher::FirstFree() const {
    for (int32_t e = 0; e < kNetIllustEntries; ++e)
        if (entries_->Free(e)) return e;
    return -1;
}

template <typename Fn>
void NetMenuIllustSwitcher::ForEachHolding(Fn fn) {
    for (int32_t e = 0; e < kNetIllustEntries; ++e)
        if (entries_->Holding(e)) fn(e);
}

void NetMenuIllustSwitcher::LoadNow() {
    if (!entries_) return;
    // The loader must have ended first, as it may still be reading into an entry released just
    // below.
    SceneResourceThread_Join(&loader);
    for (int32_t e = 0; e < kNetIllustEntries; ++e) entries_->Release(e);
    const int32_t id = NetMenuIllust_Ids().wanted;
    if (id == -1) return;
    const int32_t entry = FirstFree();
    if (entry < 0) return;
    entries_->Read(entry, id);
    entries_->Install(entry);
    entries_->RequestEnter(entry);
}

void NetMenuIllustSwitcher::ForceHold() {
    if (entries_) ForEachHolding([this](int32_t e) { entries_->SetPose(e, kNetIllustHolding); });
}

void NetMenuIllustSwitcher::RestAll(bool disabled) {
    if (disabled || !entries_) return;
    ForEachHolding([this](int32_t e) {
        const int32_t pose = entries_->Pose(e);
        // SetPose restarts the animation, so an entry coming in, already at rest or about to
        // return by itself is left alone.
        if (pose != kNetIllustEntering && pose != kNetIllustResting && !entries_->ReturnPending(e))
            entries_->SetPose(e, kNetIllustResting);
    });
}

// One request a frame, in the order hide, turn, hold, return; true when one
// was served.
bool NetMenuIllustSwitcher::ServeRequest() {
    if (hide) {
        hide = false;
        if (!hideAll) {
            // This call still returns true; the next Update finds the stopped state and returns
            // false.
            state = kNetIllustStopped;
            return true;
        }
        hideAll = false;
        ForEachHolding([this](int32_t e) {
            if (entries_->Pose(e) != kNetIllustHidden) entries_->RequestLeave(e);
        });
        return true;
    }
    if (turn) {
        turn = false;
        ForEachHolding([this](int32_t e) { entries_->SetPose(e, kNetIllustTurned); });
        return true;
    }
    if (hold) {
        hold = false;
        ForEachHolding([this](int32_t e) { entries_->RequestHold(e); });
        return true;
    }
    if (returnBack) {
        returnBack = false;
        ForEachHolding([this](int32_t e) { entries_->RequestReturn(e); });
        return true;
    }
    return false;
}

// With entry 0 holding the old picture and entry 1 free, oldEntry becomes 0 and newEntry 1. Entry
// 0 is released later in the change, which leaves it free for the next one.
void NetMenuIllustSwitcher::StartChange() {
    NetMenuIllustIds& ids = NetMenuIllust_Ids();
    ids.current = ids.wanted;
    ids.pending = false;
    oldEntry = FirstHolding();
    newEntry = FirstFree();
    // With both entries busy the loader runs with no entry and reads
    // nothing; the change then ends with nothing new shown.
    // The entry's old content goes here, on the game thread that owns its
    // textures; the loader only reads.
    if (newEntry >= 0) entries_->Release(newEntry);
    // Body reads these fields on the loader thread, so they are set before it starts.
    loader.entries = entries_;
    loader.entry = newEntry;
    loader.id = ids.current;
    SceneResourceThread_Start(&loader);
    state = kNetIllustLoading;
}

bool NetMenuIllustSwitcher::Update() {
    // Without entries no request is served and nothing loads; the state alone gives the answer,
    // true for 1 to 4.
    if (!entries_) return state >= kNetIllustIdle && state <= kNetIllustShowingNew;
    switch (state) {
    case kNetIllustIdle:
        if (ServeRequest()) return true;
        entries_->Animate();
        // A served request returns above, so a change starts only on a frame that had none
        // waiting.
        if (NetMenuIllust_Ids().pending) StartChange();
        return true;
    case kNetIllustLoading:
        entries_->Animate();
        if (SceneResourceThread_IsRunning(&loader)) return true;
        SceneResourceThread_Join(&loader);
        if (newEntry >= 0) entries_->Install(newEntry);
        if (oldEntry >= 0 && entries_->Pose(oldEntry) != kNetIllustHidden) entries_->RequestLeave(oldEntry);
        state = kNetIllustHidingOld;
        return true;
    case kNetIllustHidingOld:
        entries_->Animate();
        if (oldEntry >= 0) {
            // Releasing the entry before it is hidden would cut off its leaving animation.
            if (entries_->Pose(oldEntry) != kNetIllustHidden) return true;
            entries_->Release(oldEntry);
            oldEntry = -1;
        }
        if (newEntry >= 0) entries_->RequestEnter(newEntry);
        state = kNetIllustShowingNew;
        return true;
    case kNetIllustShowingNew:
        entries_->Animate();
        if (newEntry < 0 || entries_->Holding(newEntry)) {
            newEntry = -1;
            state = kNetIllustIdle;
        }
        return true;
    default: return false;
    }
}
