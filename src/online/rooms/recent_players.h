// The players this machine met in rooms lately: up to 16, in order of
// arrival, each once per account id and flags word. A full table makes room
// by dropping the oldest player who is no longer a connected member; when
// every entry is still in the room, a new player is not added.
//
// Every 5400 frames (90 s) at most, and first on the first frame the table
// is not empty, the table is copied out as one submission; on the frame
// after it, the submitted players leave the table while any added since
// stay. The submission goes to no service: it only keeps the table's turn.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "services/net_peer.h"

constexpr int32_t kRecentPlayers = 16;
constexpr int32_t kRecentSubmitFrames = 5400;

struct NetRecentPlayer {
    uint64_t account_id = 0;
    uint32_t flags = 0;
    NetPeerAddress address;
};

class NetRecentPlayers {
public:
    // Whether a player is a room member in state 0 (connected).
    using ConnectedTest = std::function<bool(uint64_t account_id, uint32_t flags)>;

    void Reset();
    // false when the player is there already or the table is full of
    // connected members.
    bool Add(const NetRecentPlayer& player, const ConnectedTest& connected);
    void Remove(int32_t index);
    // Once a frame, after the players who joined this frame were added.
    void Update();

    int32_t Count() const { return count_; }
    const NetRecentPlayer& At(int32_t index) const { return entries_[size_t(index)]; }
    int32_t SubmittedCount() const { return submittedCount_; }
    bool Submitted() const { return state_ == 1; }

private:
    bool Same(const NetRecentPlayer& a, const NetRecentPlayer& b) const {
        return a.account_id == b.account_id && a.flags == b.flags;
    }

    std::array<NetRecentPlayer, kRecentPlayers> entries_{};
    std::array<NetRecentPlayer, kRecentPlayers> submitted_{};
    int32_t count_ = 0;
    int32_t submittedCount_ = 0;
    int32_t state_ = 0;
    int32_t result_ = 0;
    int32_t timer_ = 0;
};
