// The two fighters of an online match wait for each other before they go on
// together: the guest tells the host it is ready, and once the host has seen
// that and is ready itself it tells the guest to go. Two forms:
//
// | form | ready (guest to host)      | go (host to guest)         |
// |------|----------------------------|----------------------------|
// | room | kind 151 (0x00 0x97), from | kind 152 (0x00 0x98), from |
// |      | the member at fighter      | the member at place 0 to   |
// |      | place 1 to place 0         | place 1                    |
// | peer | type 178 (0xB2 0x00) on    | type 179 (0xB3 0x00) on    |
// |      | the session's peer channel | the session's peer channel |
//
// States: 0 idle, 1 started (the first step announces), 2 waiting for both
// flags, 3 done. The host marks itself ready at once and sends go only once
// the guest's ready came; the guest marks itself ready and sends ready (the
// room form only while it stands at place 1). There is no time-out: the
// callers' own session checks end a handshake whose peer is lost.
//
// The flags are set only through Receive, which takes a ready only from the
// member at place 1 (the peer, in the peer form) and a go only from place 0,
// so that no third member can finish another pair's handshake.
//
// Threads: Receive may run on a receive thread; each flag is one byte
// written once per handshake. Everything else is the game thread's.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

constexpr uint16_t kRoomReadyKind = 151;
constexpr uint16_t kRoomGoKind = 152;
constexpr uint8_t kPeerReadyType = 178;
constexpr uint8_t kPeerGoType = 179;
constexpr uint16_t kReadyNoMember = 0xFFFF;

enum NetReadyForm : int32_t { kReadyFormRoom = 0, kReadyFormPeer = 1 };
enum NetReadyState : int32_t { kReadyIdle = 0, kReadyStarted = 1, kReadyWaiting = 2, kReadyDone = 3 };

// Who this machine is in the handshake: role 0 the host, 1 the guest,
// negative none; for the room form its own member id and the ids at the
// two fighter places (a list of length 1 is searched as two places).
struct NetReadyPlaces {
    int32_t role = -1;
    uint16_t own = kReadyNoMember;
    uint16_t fighters[2] = {kReadyNoMember, kReadyNoMember};
    uint16_t count = 0;

    // 0 or 1 where the id stands, -1 when it does not (or the list is empty).
    int32_t PlaceOf(uint16_t id) const;
};

// Sends the form's ready (go false) or go message to the member at the
// given fighter place (the room form) or the session's peer (place ignored).
using NetReadySend = std::function<void(int32_t toPlace, bool go)>;

class NetReadyHandshakeSync {
public:
    explicit NetReadyHandshakeSync(NetReadyForm form) : form_(form) {}

    void Start();    // state 1, both flags cleared
    void Reset();    // state 0, both flags cleared
    void Restart();  // state 1, the flags kept
    void MarkDone() { state_ = kReadyDone; }

    // A handshake message arrived from the member at fromPlace (the room
    // form) or from the session's peer (fromPeer, the peer form). Only a
    // ready from place 1 (or the peer) sets guestReady, only a go from place
    // 0 (or the peer) sets hostReady; anything else changes nothing and
    // answers false.
    bool Receive(uint16_t kind, int32_t fromPlace, bool fromPeer);

    // State 1's step: the local side marks itself ready and tells the other.
    void AnnounceReady(const NetReadyPlaces& places, const NetReadySend& send);
    // Announces in state 1 (a machine without a role is done at once), then
    // waits; true while waiting, false once done (or idle).
    bool Step(const NetReadyPlaces& places, const NetReadySend& send);

    int32_t State() const { return state_; }
    bool HostReady() const { return hostReady_.load() != 0; }
    bool GuestReady() const { return guestReady_.load() != 0; }

private:
    NetReadyForm form_;
    int32_t state_ = kReadyIdle;
    std::atomic<uint8_t> hostReady_{0};
    std::atomic<uint8_t> guestReady_{0};
};
