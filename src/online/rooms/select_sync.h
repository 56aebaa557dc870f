// The exchange of a room battle's two fighters before its start: the first
// player tells the host it is ready for them, the host sends both players'
// match entries as the battle's pages, and every other member waits until
// the page of the battle is complete. Stepped once a frame until it is
// done; the battle start gives up on its own time limit.
#pragma once
#include <cstdint>

#include "net/net_profile.h"

class NetLobbyState;

enum NetSelectSyncState : int32_t {
    kSelectSyncIdle = 0,
    kSelectSyncNotify = 1,
    kSelectSyncAwaitAsk = 2,  // the host waits for the first player's note
    kSelectSyncSend = 3,      // the host waits for both entries and sends them
    kSelectSyncAwaitPage = 4,
    kSelectSyncDone = 5,
};

class NetSelectSync {
public:
    // Begins the exchange; only the first player has a note to send.
    void Start(const NetLobbyState& lobby);
    // One frame; true while the exchange runs.
    bool Step(NetLobbyState& lobby, uint32_t battleId);
    // Back to idle; the lobby's pages stay.
    void Reset() { *this = NetSelectSync(); }

    int32_t State() const { return state_; }
    // The battle's two entries: queue positions 0 and 1.
    const NetMatchEntry& Current(int32_t side) const { return current_[side & 1]; }

private:
    int32_t state_ = kSelectSyncIdle;
    bool notify_ = false;
    int32_t slots_[2] = {-1, -1};
    NetMatchEntry current_[2];
};
