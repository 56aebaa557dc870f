// Signaling: which room members this machine has reached, and how far away
// they are. A member is reached when its greeting or its answer to ours
// arrives (lobby_layer.h), or when its signaling contact arrives on
// channel 10 or 11; each such report runs through the process's one
// signaling callback table into the active manager's callbacks.
//
// A manager is active between Activate and Deactivate. Once the joined
// room's member fetch has ended, ActivateRoom names the room whose members
// are tracked and greets every other member of it; reports for peers of
// that room carry the room's lobby id, others the local user's own id, so
// the session manager can tell the room's members from strangers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/matchmaking/lobby_layer.h"
#include "net/peer_ping_manager.h"

class CGameSessionJoinedRoomManager;

// The id word that stands for "none".
constexpr uint64_t kSignalingNone = 32;
constexpr uint8_t kSignalingRoomRecordKind = 249;
constexpr size_t kSignalingRoomRecordBytes = 38;  // kind byte and 37 bytes of id text
constexpr int32_t kSignalingRoomWrapperFailed = -997;

// The events a signaling manager hands on (the session manager takes them).
class SignalingCallbacks {
public:
    virtual ~SignalingCallbacks() = default;
    virtual void OnSignalingContext() = 0;
    virtual void OnSignalingContextRoom(uint64_t context, uint64_t room) = 0;
    // data begins with the peer's 64-bit id.
    virtual void OnSignalingContextData(uint64_t context, uint64_t room, const void* data) = 0;
    virtual void OnPeerLost(uint64_t context, uint64_t room, uint64_t peer) = 0;
    virtual void OnPeerEstablished(uint64_t context, uint64_t room, uint64_t peer) = 0;
    virtual void OnPeerNamed(uint64_t context, uint64_t room, uint64_t peer) = 0;
};

// The activation record: kind byte 249 and the session id as decimal text.
struct SignalingRoomRecord {
    uint8_t bytes[kSignalingRoomRecordBytes] = {};
};
SignalingRoomRecord SignalingRoomRecord_Make(const std::string& sessionId);

class CSessionSignalingManager final : public ConnectionEventListener {
public:
    CSessionSignalingManager() = default;
    ~CSessionSignalingManager() override;
    CSessionSignalingManager(const CSessionSignalingManager&) = delete;
    CSessionSignalingManager& operator=(const CSessionSignalingManager&) = delete;

    // Becomes the table's active manager and a listener of the greetings; 0.
    int32_t Activate(SignalingCallbacks* callbacks);
    void Deactivate();
    // 0 when this manager's context was the table's active one (now
    // cleared), else -1 with the table left alone.
    int32_t ReleaseContext();
    // 0; the room is named (and its members greeted) only when the record
    // names the current lobby.
    int32_t ActivateRoom(const SignalingRoomRecord& record);
    void ClearRoom() { roomId_ = kSignalingNone; }
    bool IsRoom(uint64_t room) const { return roomId_ != kSignalingNone && roomId_ == room; }
    uint64_t RoomId() const { return roomId_; }
    uint64_t ContextId() const { return contextId_; }
    SignalingCallbacks* Callbacks() const { return callbacks_; }
    uint8_t status = 32;

    void OnConnectionEstablished(uint64_t peer) override;
    void OnConnectionRequested(uint64_t peer) override;

private:
    SignalingCallbacks* callbacks_ = nullptr;
    uint64_t contextId_ = kSignalingNone;
    uint64_t roomId_ = kSignalingNone;
    uint64_t ownId_ = kSignalingNone;
};

// The table's active context (0 none, 1 active) and manager.
int32_t SignalingTable_ActiveContext();
CSessionSignalingManager* SignalingTable_Manager();
// Raises the reports of a peer whose signaling contact arrived, in order:
// context data (the peer id and the word 4), context, peer named, peer
// established; room is the current lobby. Nobody hears them while no
// manager is active.
void Signaling_RaiseContact(uint64_t room, uint64_t peer);

// The room a report for peer carries: the current lobby while the peer has a
// ping location in it, else the local user's own id.
uint64_t Signaling_PeerRoom(uint64_t peer);
// Greets peer on channel 2 and gives the room its reports will carry; 0.
int32_t NpSignaling_ActivateConnection(uint64_t peer, uint64_t* room);

constexpr int32_t kSignalingInfoPeer = -2;
constexpr int32_t kSignalingInfoPing = -1;
struct SignalingConnectionInfo {
    uint64_t peer = 0;
    int32_t kind = 0;
    uint32_t ping_us = 0;
};
// Code -2: the peer and the kind word 5; code -1: the estimated one-way ping
// in microseconds (0 when there is no estimate); other codes leave out
// alone. 0.
int32_t NpSignaling_GetConnectionInfo(uint64_t peer, SignalingConnectionInfo* out, int32_t code);

// The peer ping manager's signaling (net/peer_ping_manager.h), owned by the
// session manager. A peer's address carries its store id in its first 8
// bytes (low byte first). The location a peer answers with is named by the
// peer's own id: its text is what the peer published, read when the
// estimate is asked (NpSignaling_GetConnectionInfo's lookup: the current
// lobby's member data, else the data of a listed lobby the peer owns), and
// the estimate is the store's table's for it (platform/store/
// ping_estimates.h).
//
// As the session manager's secondary listener it hands the manager the
// signaling events of peers outside the joined room: context data adds the
// peer, lost closes it, established connects it, named answers it when it
// has published a location. A room owner met only through a room search
// greets nobody: each address asked for is answered on the next Step by
// the listing itself, as the owner's greeting would be (named, then
// established), once the owner's lobby is listed or the owner is a member
// of the current lobby; one that is found nowhere never answers, and the
// manager gives it up after its frames.
//
// Game thread only; the manager calls in under its own mutex, and the
// events go out with no other lock held.
class CSessionPingSignaling final : public PeerPingSignaling, public SignalingCallbacks {
public:
    explicit CSessionPingSignaling(const CGameSessionJoinedRoomManager& room) : room_(room) {}

    // The manager that hears the events (null: none); the addresses asked
    // for are forgotten.
    void Follow(PeerPingManager* manager);
    PeerPingManager* Following() const { return manager_; }
    // Once a frame: the addresses asked for that can be answered are.
    void Step();

    bool PeerIdOfAddress(const PingPeerAddress& address, uint64_t* id) override;
    bool ConnectionInfo(uint64_t peer, uint64_t* id, int32_t* kind) override;
    bool EstimatePing(uint64_t location, int32_t* ms) override;
    // Every room of this game is peer to peer: true while the room is joined.
    bool RoomIsPeerToPeer() override;

    void OnSignalingContext() override {}
    void OnSignalingContextRoom(uint64_t, uint64_t) override {}
    void OnSignalingContextData(uint64_t context, uint64_t room, const void* data) override;
    void OnPeerLost(uint64_t context, uint64_t room, uint64_t peer) override;
    void OnPeerEstablished(uint64_t context, uint64_t room, uint64_t peer) override;
    void OnPeerNamed(uint64_t context, uint64_t room, uint64_t peer) override;

private:
    struct Asked {
        uint64_t peer = 0;
        int32_t frames = 0;
    };
    const CGameSessionJoinedRoomManager& room_;
    PeerPingManager* manager_ = nullptr;
    std::vector<Asked> asked_;
};

// The address that carries a peer's store id.
PingPeerAddress PingPeerAddress_Of(uint64_t peer);
