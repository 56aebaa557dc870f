// The peer ping manager: estimates how far away other players are without
// sending anything. It follows the connection events of the session
// signaling for up to 32 peers and one query target, and asks the relay
// network for the estimate to the ping location a peer published. The
// online menus start a query to show the ping to a room before joining it.
//
// The signaling itself and the joined room belong to the session manager;
// the manager reaches them through PeerPingSignaling (the session manager's
// ping signaling, net/matchmaking/session_signaling.h), which the network
// service registers with SetOwner when it opens. Until one is registered, a
// query fails on its first update and no peer is taken.
//
// Every entry point takes the manager's own mutex; the signaling events
// arrive on the game thread.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

constexpr int32_t kPingPeers = 32;
constexpr int32_t kPingQueryFrames = 300;
constexpr int32_t kPingPeerFrames = 300;
constexpr uint64_t kPingIdNone = 32;

enum PingQueryState : int32_t { kPingQueryIdle = 0, kPingQueryRunning = 1, kPingQueryFinished = 2 };
enum PingQueryStep : int32_t {
    kPingStepIdle = 0,
    kPingStepWaiting = 1,
    kPingStepConnected = 2,
    kPingStepClosed = 3,
    kPingStepFailed = 4,
};
enum PingPeerState : int32_t {
    kPingPeerNone = 0,
    kPingPeerAddressSet = 1,
    kPingPeerAnswered = 2,
    kPingPeerConnected = 3,
    kPingPeerClosed = 4,
    kPingPeerFailed = 5,
};
constexpr int32_t kPingQueryError = -1000;
constexpr int32_t kPingQueryConnectionFailed = -997;
constexpr int32_t kPingStepTimedOut = -999;
constexpr int32_t kPingStepAddressRefused = -1000;

// A signaling address: 16 bytes whose meaning is the signaling's.
using PingPeerAddress = std::array<uint8_t, 16>;

// A peer as the manager follows it.
struct PingPeer {
    int32_t state = kPingPeerNone;
    PingPeerAddress address{};
    uint64_t id = kPingIdNone;
    uint64_t location = kPingIdNone;  // the ping location it published
    // What the signaling reports of the connection once it is made.
    uint64_t connection_id = 0;
    int32_t connection_kind = 0;
    int32_t ping = 0;
    int32_t quality = 0;
};

// What the manager asks of the session signaling and the joined room.
class PeerPingSignaling {
public:
    virtual ~PeerPingSignaling() = default;
    // The peer an address names; false when it names none.
    virtual bool PeerIdOfAddress(const PingPeerAddress& address, uint64_t* id) = 0;
    // A connected peer's connection information (its id and kind word);
    // false when the signaling refuses.
    virtual bool ConnectionInfo(uint64_t peer, uint64_t* id, int32_t* kind) = 0;
    // The estimate to a ping location in ms; false when the relay network
    // cannot give one.
    virtual bool EstimatePing(uint64_t location, int32_t* ms) = 0;
    // The joined room is of kind 1 to 5 and peer to peer.
    virtual bool RoomIsPeerToPeer() = 0;
};

class PeerPingManager {
public:
    // A query of the ping to the peer at address; always true.
    bool StartQuery(const PingPeerAddress& address);
    bool IsQueryDone() const;
    // The ping (ms) and quality of a finished query; 0 and 0 without one.
    void GetQueryResult(int32_t* ping, int32_t* quality) const;
    // Once a frame.
    void Update();
    // Registers the signaling (none: no signaling); earlier objects are
    // cleared away first.
    void SetOwner(PeerPingSignaling* signaling, void* second);
    // The query, its target and every peer back to rest.
    void Reset();
    // Reset, and the registered objects dropped.
    void Clear();

    // Signaling events.
    void OnPeerAdded(const PingPeerAddress& address);
    void OnPeerClosed(uint64_t id);
    void OnPeerConnected(uint64_t id);
    void OnPeerAnswered(uint64_t id, uint64_t location);

    // Readers for the menus and tests (a copy under the mutex).
    struct Query {
        int32_t state = kPingQueryIdle;
        int32_t error = 0;
        bool has_result = false;
        int32_t ping = 0;
        int32_t quality_loss = 0;
        int32_t step = kPingStepIdle;
        int32_t step_code = 0;
        int32_t frames = 0;
    };
    Query QueryState() const;
    PingPeer Peer(int32_t index) const;
    int32_t Starts() const;

private:
    void ResetLocked();
    void FinishFailed();
    bool SetAddress(PingPeer& peer, const PingPeerAddress& address);
    bool OnConnected(PingPeer& peer, uint64_t id);
    void StepPeers();

    mutable std::recursive_mutex mutex_;
    PeerPingSignaling* signaling_ = nullptr;
    void* second_ = nullptr;
    int32_t starts_ = 0;
    Query query_;
    PingPeer target_;
    std::array<PingPeer, kPingPeers> peers_{};
    std::array<int32_t, kPingPeers> timeouts_{};
};
