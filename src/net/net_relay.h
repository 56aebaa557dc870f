// The match relay: who the one peer of the current match is and where to
// send to it, which side (0 or 1) each machine plays, the match serials, the
// input delay taken from the peer's line, and the flags the battle and the
// online scenes read to know that an online battle runs.
//
// It also receives an ordered item stream (datagram types 2 to 5) with its
// own receive window, resend requests and a paced resend clock. Nothing in
// the game sends items, so the send window only answers a resend request
// with a pause (type 5); the receiving side is kept and bounded: an item
// larger than a slot, a record count that does not fit its length or an
// item that runs past the datagram's end drops the rest of the datagram.
//
// Stream datagram (after the type byte, big-endian): sender id u64, stream
// serial u8, item count u8, then the items (types 2 and 3) or one sequence
// u32 (types 4 and 5). Item: sequence u32, record kind u8, length L u16,
// then L bytes: record count n u8 and n records of u32, u32, u32, u8.
//
// Locks: the relay lock guards the rings, the peer and the pacing clock; the
// record lock the delivered records and is taken only inside the relay lock.
// Callers that hold the session mutex take it before the relay lock.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/net_datagram.h"
#include "net/net_ring.h"
#include "net/net_send.h"
#include "net/net_time.h"
#include "services/session_members.h"

constexpr int32_t kNetRelaySlots = 48;
constexpr size_t kNetRelaySlotBytes = 256;
constexpr size_t kNetRelayItemHeaderBytes = 7;
constexpr size_t kNetRelayRecordBytes = 13;
constexpr size_t kNetRelayStreamHeaderBytes = 11;  // type, sender, serial, count
// The largest line distance a real grade gives (grade 2); worse lines are
// played with the delay this distance gives.
constexpr int32_t kNetRelayMaxDistance = 8;

struct NetRelayRecord {
    uint32_t a = 0, b = 0, c = 0;
    uint8_t d = 0;
};

class NetRelay {
public:
    explicit NetRelay(NetDatagramLink& link);
    NetRelay(const NetRelay&) = delete;
    NetRelay& operator=(const NetRelay&) = delete;

    // Not connected, rings emptied, sides -1, serials 0, records 0, flags
    // 0, stream serial 0, pacing stopped. The peer stays.
    void Reset();
    // The peer and delay = max(distance - 2, 0), the distance first clamped
    // to the largest real one (a line without a grade would otherwise wait
    // 253 frames).
    void SetPeer(const ConnectSessionMember& member, int32_t distance);
    void ClearPeer();
    // The datagram's sender id (as the store vouches for it) and the id it
    // names are the peer's.
    bool IsPeer(const NetRecvDatagram& datagram, uint64_t named_id) const;
    // Both sides; the side-0 serial becomes the own serial when local <
    // remote, else the peer's.
    void SetSides(int32_t local, int32_t remote);
    void SetSerials(uint32_t side0, uint32_t own, uint32_t peer);
    // side-0, own, peer: 12 big-endian bytes.
    void EncodeSerials(uint8_t out[12]) const;
    bool DecodeSerials(ByteReader& reader);

    // Receive-thread handlers of types 2 and 3 (resend), 4 and 5.
    void HandleItems(const NetRecvDatagram& datagram, bool resend);
    void HandleResendRequest(const NetRecvDatagram& datagram);
    void HandlePause(const NetRecvDatagram& datagram);
    // Sends a resend request (type 4) for one sequence to the peer.
    void RequestItem(uint32_t sequence);
    // Once a frame while an online match runs: the paced resend.
    void StepPacing();

    ConnectSessionMember Peer() const;
    NetPeerAddress PeerAddress() const;
    uint64_t PeerId() const;
    std::vector<NetRelayRecord> Records(int32_t side) const;
    bool Pacing() const;
    uint32_t ReceiveBase() const;

    // Read by the session, the battle and the online scenes; written on the
    // game thread or under the session mutex.
    bool connected = false;
    int32_t local_side = -1;
    int32_t remote_side = -1;
    uint8_t delay = 0;
    uint32_t side0_serial = 0;
    uint32_t own_serial = 0;
    uint32_t peer_serial = 0;
    bool battle_running = false;
    bool online_active = false;
    bool peer_finished = false;
    bool own_acknowledged = false;
    uint8_t stream_serial = 0;

private:
    void SendStream(uint8_t type, uint32_t sequence);
    void RestartPacingLocked();
    // One item at the reader; false when the rest of the datagram must go.
    bool TakeItem(ByteReader& reader, bool resend);
    void DeliverLocked();

    NetDatagramLink& link_;
    mutable std::mutex lock_;
    mutable std::mutex record_lock_;
    NetRingPair rings_;  // first: the send window; second: the receive window
    ConnectSessionMember peer_;
    std::array<std::vector<NetRelayRecord>, 2> records_;
    bool pacing_ = false;
    CNetworkWaitCounter pacing_clock_;
};

// The line distance of a line value (microseconds): b = value / 20, plus 1
// when the value is not a multiple of 1000, capped at 15796; then the
// grade's distance: 5 gives 2, 4 gives 4, 3 gives 6, 2 gives 8, 1 and 0 the
// largest int.
int32_t NetLine_Distance(uint32_t line_value);
// -1 unless the member is established and measured.
int32_t NetPeer_GetLineDistance(const ConnectSessionMember& member);
