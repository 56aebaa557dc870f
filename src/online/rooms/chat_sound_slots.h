// The room members' chat sounds: nine request slots, one per member place,
// that load a requested chat sound on the one shared chat-sound loader and
// play it as soon as it is loaded. Sounds are not loaded in advance: a
// request names the chat-sound set and the sound's id, and the loaded sound
// stays in the slot's own player until the slot's next request replaces it.
//
// A slot steps 1 waiting for a request, 2 waiting for the loader, 3 loading,
// 4 played, and back to 1 (0: disabled). Two tables (the room chat window's
// and the room visuals') share the loader, so a slot that finds it busy
// waits in state 2 and asks again the next frame; every request is loaded
// and played in turn. At most one sound starts a frame per table, and after
// a played sound the table's next visit starts behind the slot that played.
//
// The loader thread fills the slot's player while it runs; the game thread
// touches that player again only after the thread has ended (its "ended"
// flag). A table's owner joins the loader when the room screen closes; the
// shell joins it at exit.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/chat_sounds.h"

constexpr int32_t kNetChatSoundPlaces = 9;

enum NetChatSoundSlotState : int32_t {
    kChatSoundDisabled = 0,
    kChatSoundWaitRequest = 1,
    kChatSoundWaitLoader = 2,
    kChatSoundLoading = 3,
    kChatSoundPlayed = 4,
};

// 1 while the loader's thread runs, 0 once it has ended, -256 without a
// thread.
int32_t NetChatSound_LoaderState(CNetworkSeLoadThread& loader);

class NetChatSoundSlot {
public:
    // State 0 (or 1 when enabled), both requests cleared; the player keeps
    // its sound.
    void Reset(bool enabled);
    // Replaces a request not yet taken.
    void Request(int32_t set, int32_t sound);
    // One frame; true when a load finished this frame.
    bool Update(CNetworkSeLoadThread& loader);

    int32_t state = kChatSoundDisabled;
    // The request posted and not yet taken (-1 none).
    bool pending = false;
    int32_t pendingSet = -1, pendingSound = -1;
    // The request being served.
    bool active = false;
    int32_t activeSet = -1, activeSound = -1;
    // Receives the loaded sound.
    NetChatSePlayer holder;
};

class NetRoomMemberTable {
public:
    // The shared loader by default; tests hand in their own.
    explicit NetRoomMemberTable(CNetworkSeLoadThread* loader = &NetChatSe_Loader());
    // Joins the loader while it fills one of the players.
    ~NetRoomMemberTable();
    NetRoomMemberTable(const NetRoomMemberTable&) = delete;
    NetRoomMemberTable& operator=(const NetRoomMemberTable&) = delete;

    // Every slot disabled with no request (the players keep their sounds);
    // ResetAll also starts the next visit at place 0.
    void Reset();
    void ResetAll();
    // Every slot waiting for a request, requests posted while disabled
    // dropped; the visit starts at place 0.
    void Enable();
    // For places 0-8 only.
    void Request(int32_t place, int32_t set, int32_t sound);
    // One frame of the nine slots from startIndex round, ending at the first
    // finished load.
    void Update();
    // Waits for the loader while it fills one of this table's players.
    void JoinLoader();

    const NetChatSoundSlot& Slot(int32_t place) const { return slots_[size_t(place)]; }
    int32_t StartIndex() const { return startIndex_; }

private:
    CNetworkSeLoadThread* loader_;
    int32_t startIndex_ = 0;
    std::array<NetChatSoundSlot, kNetChatSoundPlaces> slots_{};
};
