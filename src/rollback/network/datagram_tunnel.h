// The datagram tunnel: how rollback messages travel inside the game's own
// datagrams. Each message gets a per-peer sequence number and is cut into
// fragments of at most 200 bytes, each sent as one type-160 datagram and
// resent every 10 ticks until the receiver acknowledges it (type 161) or
// reports the whole message consumed. The receiver reassembles messages
// within a window of 20 sequence numbers beyond the next one it expects and
// hands complete ones to the rollback transport (this is its DatagramPort).
// Layouts: tunnel_fragment.h.
//
// Eight peer slots on each side. The send side (peer-slot mutex) is used by
// the game thread (Send, Tick, CloseSlot, ClearAll) and by the receive
// thread (acknowledgements, progress); the receive side (fragment mutex) by
// the receive thread (fragments) and the game thread (Receive, Tick,
// ClearAll). No code holds both mutexes at once.
//
// Only peers the session has named take part: a peer becomes known when the
// session first sends to it, or through AllowPeer. Fragments from any other
// id are dropped without a slot or an acknowledgement, so nobody else can
// take the slots of the real opponent; an acknowledgement never makes a
// slot. Senders are ids the store's endpoint map vouches for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "rollback/network/datagram_port.h"
#include "rollback/network/tunnel_fragment.h"

// Where the tunnel's datagrams leave: the game's datagram sender.
class TunnelLink {
public:
    virtual ~TunnelLink() = default;
    virtual void SendDatagram(uint64_t peer_id, const uint8_t* data, size_t size) = 0;
};

struct TunnelStats {
    uint64_t fragments_sent = 0;
    uint64_t fragments_resent = 0;
    uint64_t messages_refused = 0;  // empty, too long, no slot, closed, or too many unacknowledged
    uint64_t acks_sent = 0;
    uint64_t fragments_stored = 0;
    uint64_t repeats_acked = 0;  // fragments that had arrived before
    uint64_t messages_delivered = 0;
    uint64_t dropped_malformed = 0;
    uint64_t dropped_unknown_peer = 0;
    uint64_t dropped_no_slot = 0;
    uint64_t dropped_out_of_window = 0;
};

class DatagramTunnel : public DatagramPort {
public:
    static constexpr int kSlots = 8;
    static constexpr int kResendTicks = 10;
    static constexpr uint32_t kWindow = 20;
    // Unacknowledged messages one peer may hold before further sends are
    // refused (the rollback endpoint copes with lost messages; a gap in the
    // sequence would stall the receiver, so nothing is dropped once numbered).
    static constexpr size_t kMaxPendingMessages = 512;

    // Both directions of every new peer start at first_sequence.
    explicit DatagramTunnel(TunnelLink& link, uint32_t first_sequence = 0);

    // Queues one message and sends its fragments at once.
    void Send(uint64_t peer_id, const uint8_t* data, size_t size) override;
    // The next complete message not yet handed out: the one nearest the
    // sequence expected next, so messages come in order when they can.
    bool Receive(uint64_t* sender, uint8_t* out, size_t room, size_t* size) override;
    // Once a game frame: resends and releases, then moves every peer's next
    // expected sequence over the messages handed out.
    void Tick();

    void AllowPeer(uint64_t peer_id);
    // The receive thread's handling of a type-160 and a type-161 datagram
    // from sender.
    void OnDataFragment(uint64_t sender, const uint8_t* data, size_t size);
    void OnFragmentAck(uint64_t sender, const uint8_t* data, size_t size);

    // The peer is gone: its send slot drops its messages and sends nothing
    // more; its fragments are still received and acknowledged.
    void CloseSlot(uint64_t peer_id);
    // The session is over: every slot of both sides and every known peer.
    void ClearAll();
    // The next sequence expected from the peer; 0 without a slot.
    uint32_t ReceiveProgress(uint64_t peer_id) const;
    TunnelStats Stats() const;

private:
    struct SendFragment {
        bool active = false;
        uint32_t index = 0;
        uint32_t length = 0;
        uint8_t data[kTunnelFragmentBytes] = {};
        int countdown = 0;
    };
    struct SendMessage {
        bool active = false;
        uint32_t sequence = 0;
        uint32_t length = 0;
        uint32_t live_fragments = 0;
        std::vector<SendFragment> fragments;
    };
    struct SendSlot {
        bool active = false;
        uint64_t peer = 0;
        uint32_t receive_progress = 0;
        uint32_t peer_progress = 0;
        bool closed = false;
        uint32_t next_sequence = 0;
        size_t live_messages = 0;
        std::vector<SendMessage> messages;
        std::vector<size_t> free;
    };
    struct RecvMessage {
        bool active = false;
        bool delivered = false;
        uint32_t sequence = 0;
        uint32_t length = 0;
        uint64_t have = 0;  // a bit per fragment stored
        uint32_t have_count = 0;
        std::vector<uint8_t> bytes;
    };
    struct RecvSlot {
        bool active = false;
        uint64_t peer = 0;
        uint32_t next_expected = 0;
        std::vector<RecvMessage> messages;
    };

    // With slot_lock_ held.
    SendSlot* FindSendSlot(uint64_t peer);
    SendSlot* FindOrAddSendSlot(uint64_t peer);
    void SendFragmentNow(const SendSlot& slot, const SendMessage& message, const SendFragment& fragment);
    void ReleaseMessage(SendSlot& slot, size_t index);
    // With fragment_lock_ held.
    RecvSlot* FindOrAddRecvSlot(uint64_t peer);
    bool StoreFragment(RecvSlot& slot, const TunnelFragment& fragment);

    TunnelLink& link_;
    const uint32_t first_sequence_;

    mutable std::mutex slot_lock_;
    SendSlot send_slots_[kSlots];
    TunnelStats send_stats_;

    mutable std::mutex fragment_lock_;
    RecvSlot recv_slots_[kSlots];
    std::set<uint64_t> known_peers_;
    TunnelStats recv_stats_;
};
