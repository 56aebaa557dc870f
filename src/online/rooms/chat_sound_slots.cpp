/*
 * Moves each posted chat sound from a slot's pending pair to its active pair, then through the
 * shared loader into the slot's own player, one state at most per frame. A table visits its slots
 * round from a start index and ends the visit as soon as one of them plays. Enable has to run
 * before requests are served, since Reset leaves the slots disabled, and a disabled slot's Update
 * does nothing.
 */
#include "online/rooms/chat_sound_slots.h"

int32_t NetChatSound_LoaderState(CNetworkSeLoadThread& loader) { return NetLoaderThread_Poll(&loader); }

void NetChatSoundSlot::Reset(bool enabled) {
    state = enabled ? kChatSoundWaitRequest : kChatSoundDisabled;
    pending = active = false;
    pendingSet = pendingSound = activeSet = activeSound = -1;
}

void NetChatSoundSlot::Request(int32_t set, int32_t sound) {
    pending = true;
    pendingSet = set;
    pendingSound = sound;
}

bool NetChatSoundSlot::Update(CNetworkSeLoadThread& loader) {
    switch (state) {
        case kChatSoundWaitRequest:
            if (!pending) return false;
            active = true;
            activeSet = pendingSet;
            activeSound = pendingSound;
            // Emptying the pending pair here lets a new request be posted while this one loads; it
            // waits until the slot is back in state 1.
            pending = false;
            pendingSet = pendingSound = -1;
            state = kChatSoundWaitLoader;
            return false;
        case kChatSoundWaitLoader:
            // A loader busy with another request (this table's or the other
            // table's) is asked again the next frame.
            if (NetChatSound_LoaderState(loader) != 1 &&
                NetChatSe_StartLoad(loader, NetChatSeRequest{1, activeSet, activeSound, &holder}))
                state = kChatSoundLoading;
            return false;
        case kChatSoundLoading:
            if (NetChatSound_LoaderState(loader) == 1) return false;
            active = false;
            activeSet = activeSound = -1;
            holder.Play();
            state = kChatSoundPlayed;
            return true;
        case kChatSoundPlayed: state = kChatSoundWaitRequest; return false;
        default: return false;
    }
}

NetRoomMemberTable::NetRoomMemberTable(CNetworkSeLoadThread* loader) : loader_(loader) {}

// The players die with the table, so a thread still filling one has to end first.
NetRoomMemberTable::~NetRoomMemberTable() { JoinLoader(); }

void NetRoomMemberTable::Reset() {
    for (NetChatSoundSlot& slot : slots_) slot.Reset(false);
}

void NetRoomMemberTable::ResetAll() {
    Reset();
    startIndex_ = 0;
}

void NetRoomMemberTable::Enable() {
    for (NetChatSoundSlot& slot : slots_) slot.Reset(true);
    startIndex_ = 0;
}

void NetRoomMemberTable::Request(int32_t place, int32_t set, int32_t sound) {
    if (place < 0 || place >= kNetChatSoundPlaces) return;
    slots_[size_t(place)].Request(set, sound);
}

void NetRoomMemberTable::Update() {
    for (int32_t i = 0; i < kNetChatSoundPlaces; ++i) {
        const int32_t place = (startIndex_ + i) % kNetChatSoundPlaces;
        if (slots_[size_t(place)].Update(*loader_)) {
            // After place 3 plays, the next visit runs 4 to 8 and then 0 to 3; places not reached
            // this frame keep their state.
            startIndex_ = (place + 1) % kNetChatSoundPlaces;
            return;
        }
    }
    startIndex_ = 0;
}

void NetRoomMemberTable::JoinLoader() {
    const NetChatSePlayer* target = loader_->request.player;
    // A load for another table's player matches no slot here and is not waited for.
    for (const NetChatSoundSlot& slot : slots_)
        if (target == &slot.holder) {
            SceneResourceThread_Join(loader_);
            return;
        }
}
