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

#include "net/matchmaking/lobby_layer.h"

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
