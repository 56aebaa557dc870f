// Reliable channels: messages that must arrive once and in order, to one
// peer member, over the unreliable game datagrams. A channel numbers what it
// sends (type 255), keeps each message until the peer acknowledges it (type
// 254), sends it again every resend interval of frames, and hands out what
// it receives strictly in order through a 128-slot sequence window.
//
// Datagrams (big-endian, after the type byte): sender id u64, scope u16,
// sequence u32, then for type 255 the message. The scope tells the receiver
// which channel a datagram is for:
//
// | scope | channel                        | slot bytes | resend every |
// |-------|--------------------------------|------------|--------------|
// | 0     | match channel                  | 128        | 10 frames    |
// | 1     | the nine room member channels  | 512        | 6 frames     |
// | 2     | the second link's two halves   | 48         | 6 frames     |
//
// A slot holds the whole datagram on the sending side, so a message holds at
// most the slot bytes less the 15-byte header. A longer message is refused
// when sent and dropped unacknowledged when received: a peer cannot write
// past a slot. At most 62 messages wait for their acknowledgement; a
// message more than 63 ahead of the one expected is dropped unacknowledged
// (its resend brings it again).
//
// A channel can also hand this machine messages of its own (local posts),
// read in order with the received ones: each local post is read after every
// message that had arrived in order before it, and before the peer's next
// one. Local posts take no sequence number, so the peer's messages keep
// theirs: a post never stands in for a message still on its way.
//
// Senders run on the game thread, the datagram handlers on the receive
// thread; every operation takes the channel's own lock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "net/net_datagram.h"
#include "net/net_ring.h"
#include "net/net_room_state.h"
#include "net/net_send.h"

constexpr int32_t kNetChannelSlots = 128;
constexpr int32_t kNetChannelMaxPending = 62;
constexpr size_t kNetChannelHeaderBytes = 15;
// Local posts that may wait unread at once.
constexpr size_t kNetChannelMaxLocal = 64;

enum NetChannelScope : uint16_t { kNetScopeMatch = 0, kNetScopeRoom = 1, kNetScopeSecondLink = 2 };

class NetChannel {
public:
    explicit NetChannel(NetDatagramLink& link);
    NetChannel(const NetChannel&) = delete;
    NetChannel& operator=(const NetChannel&) = delete;

    // Both rings get 128 slots of slot_bytes (at least a header's worth).
    void Init(uint16_t scope, size_t slot_bytes, uint16_t resend_interval);
    // Empties both rings and the pending list; the peer is cleared, or set.
    void Reset();
    void Reset(const NetPeerAddress& peer);

    // false, with nothing sent, while 62 messages are unacknowledged, with
    // no peer, or for a message longer than MaxMessageBytes.
    bool SendReliable(const uint8_t* bytes, size_t length);
    // Moves the next in-order message (received or posted) into out; its
    // length, or -1 when the next one has not arrived.
    int32_t Receive(std::vector<uint8_t>* out);
    // Queues a message for local delivery, without any traffic, behind the
    // messages that have arrived in order. false for a message longer than
    // MaxMessageBytes or while kNetChannelMaxLocal posts wait unread.
    bool Post(const uint8_t* bytes, size_t length);

    // A type-255 or type-254 datagram: true when it is this channel's (its
    // peer and scope), whatever became of it.
    bool OnMessage(const NetRecvDatagram& datagram, const NetChannelHeader& header);
    bool OnAck(const NetRecvDatagram& datagram, const NetChannelHeader& header);
    // Once a frame: sends again what is due.
    void ResendDue();

    bool IsPeer(const NetRecvDatagram& datagram, const NetChannelHeader& header) const;
    bool Ready() const;
    int32_t PendingCount() const;
    size_t MaxMessageBytes() const;
    uint16_t Scope() const { return scope_; }

private:
    struct Pending {
        int32_t slot = 0;
        uint32_t sequence = 0;
        uint16_t countdown = 0;
        uint16_t resends = 0;
    };
    // A local post and the received sequence number it is read before.
    struct Local {
        uint32_t before = 0;
        std::vector<uint8_t> bytes;
    };
    bool IsPeerLocked(const NetRecvDatagram& datagram, const NetChannelHeader& header) const;
    bool LocalDueLocked() const;
    void UpdateReadyLocked();
    size_t MaxMessageBytesLocked() const;
    void SendAck(uint32_t sequence);
    void ClearLocked();

    NetDatagramLink& link_;
    mutable std::mutex lock_;
    bool ready_ = false;
    NetRingPair rings_;  // first: sent messages; second: received ones
    uint16_t scope_ = 0;
    uint16_t resend_interval_ = 0;
    std::vector<Pending> pending_;
    std::deque<Local> local_;
    NetPeerAddress peer_;
};

// The process's channels and the receive thread's dispatch of types 255 and
// 254 by scope: 0 the match channel; 1 each room member channel in turn,
// under the room's lock, until one takes it; 2 the second link's receive
// half for messages and its send half for acknowledgements. Other scopes
// are ignored.
struct NetChannelSet {
    NetChannelSet(NetDatagramLink& link, NetRoomState& room);
    // The sizes and intervals of the table above.
    void Init();
    void OnDatagram(const NetRecvDatagram& datagram);
    // Hands types 254 and 255 of the receive thread to OnDatagram.
    void Register(class NetReceiver& receiver);
    // Once a frame: the match channel and both second-link halves (the room
    // member channels are stepped with their members).
    void ResendDue();

    NetRoomState& room;
    NetChannel match;
    std::array<NetChannel, kNetRoomMembers> members;
    NetChannel second_receive;
    NetChannel second_send;
};
