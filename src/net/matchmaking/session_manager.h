// The one object through which the online menus and the network layer use
// the game-session service: it owns the joined room, the room's connection
// member table and the signaling manager, and takes their events.
//
// - The joined room's events fill the member table: its member limit, its
//   owner, members added (this machine's own entry becomes the table's self
//   member) and removed. Once the room is joined, signaling is pointed at
//   the room and greets its members.
// - Signaling events of the joined room move the member table's members on
//   (signaling id, established, lost); events of any other room go to the
//   secondary listener, or nowhere without one. The wiring (SetOwner) makes
//   the secondary listener the manager's own ping signaling, through which
//   the network service's peer ping manager follows those peers and
//   measures the line to a listed room's owner.
// - The player session and the match object are stepped and reset through
//   SessionManagerPart, which their own module implements; without them
//   those steps are skipped.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "net/matchmaking/joined_room.h"
#include "net/matchmaking/session_signaling.h"
#include "services/session_members.h"

// A state machine of the session layer the manager steps once a frame and
// resets with itself (the player session, the match object).
class SessionManagerPart {
public:
    virtual ~SessionManagerPart() = default;
    virtual void Tick() = 0;
    virtual void Reset() = 0;
    virtual void SetOwner(uintptr_t owner) = 0;
};

// The local player as a room member.
struct SessionLocalMember {
    int32_t index = -1;
    NpAccountIdRecord account;
    std::array<uint8_t, 16> address[2]{};
    uint64_t words[2] = {};
};

constexpr size_t kJoinTargetBytes = 37;

class CSessionManager final : public JoinedRoomObserver, public SignalingCallbacks {
public:
    CSessionManager();
    ~CSessionManager() override;
    CSessionManager(const CSessionManager&) = delete;
    CSessionManager& operator=(const CSessionManager&) = delete;

    // Wiring at network start-up: the owner every request starts with and
    // the ping signaling as the secondary listener; the parts.
    void SetOwner(uintptr_t owner);
    void SetParts(SessionManagerPart* playerSession, SessionManagerPart* match);
    // The listener of other rooms' signaling events (the peer ping
    // manager); it never hears the bare context event.
    void SetSecondaryListener(SignalingCallbacks* listener) { secondary_ = listener; }
    // Back to rest at network shutdown; stays usable.
    void Reset();
    // Once a frame: the player session, the joined room's touch and notices,
    // the match, the ping signaling's answers.
    void Tick();
    // Signaling forgets the room first, so the room's later events go to
    // the secondary listener; then the room is left.
    void LeaveRoom();
    void ClearLocal();
    void SetLocalMember(const SessionLocalMember& member, int32_t index);
    // The member table emptied and the member-data word cleared, then the
    // room's start.
    bool StartCreate();
    bool StartJoin();
    // Signaling for the joined room; 0, or -997.
    int32_t ActivateSignalingRoom();

    void SetPlayerSessionCallback(std::function<void(const void* record, void* user)> callback, void* user);
    void OnPlayerSessionRead(const void* record);
    void SetJoinTarget(const std::string& sessionId);
    std::string JoinTarget() const { return joinTarget_.data(); }

    CGameSessionJoinedRoomManager& JoinedRoom() { return joinedRoom_; }
    ConnectSessionMembers& Members() { return members_; }
    CSessionSignalingManager& Signaling() { return signaling_; }
    // What the network service's peer ping manager registers as its
    // signaling.
    CSessionPingSignaling& PingSignaling() { return pingSignaling_; }
    const SessionLocalMember& LocalMember() const { return local_; }
    int32_t MemberDataWord() const { return memberDataWord_; }
    uint64_t RoomOwnerId() const { return roomOwnerId_; }
    const char* ModuleName() const { return "sessionManager"; }

    void OnRoomJoined() override;
    void OnRoomMemberLimit(int32_t limit) override;
    void OnRoomOwner(const NpAccountIdRecord& owner) override;
    void OnRoomMemberAdded(const JoinedRoomEntry& entry, const char* onlineId) override;
    void OnRoomMemberRemoved(const JoinedRoomEntry& entry) override;

    void OnSignalingContext() override {}
    void OnSignalingContextRoom(uint64_t context, uint64_t room) override;
    void OnSignalingContextData(uint64_t context, uint64_t room, const void* data) override;
    void OnPeerLost(uint64_t context, uint64_t room, uint64_t peer) override;
    void OnPeerEstablished(uint64_t context, uint64_t room, uint64_t peer) override;
    void OnPeerNamed(uint64_t context, uint64_t room, uint64_t peer) override;

private:
    SessionLocalMember local_;
    SessionManagerPart* playerSession_ = nullptr;
    SessionManagerPart* match_ = nullptr;
    CGameSessionJoinedRoomManager joinedRoom_;
    CSessionPingSignaling pingSignaling_{joinedRoom_};
    int32_t memberDataWord_ = 0;
    ConnectSessionMembers members_;
    uint64_t roomOwnerId_ = 0;
    SignalingCallbacks* secondary_ = nullptr;
    CSessionSignalingManager signaling_;
    std::function<void(const void*, void*)> playerSessionCallback_;
    void* playerSessionUser_ = nullptr;
    std::array<char, kJoinTargetBytes> joinTarget_{};
};
