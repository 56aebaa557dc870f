/*
 * Keeps the state of a match against one peer and turns the item datagrams it receives into
 * records in sequence order. HandleItems passes items to TakeItem, which checks them and stores
 * them in the receive window; DeliverLocked then empties the window from its current slot up to
 * the first gap. A gap is asked for at once when a later item shows it, and after a wait by
 * StepPacing. TakeItem, SendStream, RequestItem and the functions ending in Locked take no relay
 * lock themselves, so their callers here hold it; the mutex is not recursive.
 */
#include "net/net_relay.h"

#include <cstring>

#include "files/byte_writer.h"
#include "net/net_line_grade.h"
#include "platform/os/log.h"

namespace {

// A missing item is asked for again after this many 60 Hz frames.
constexpr int64_t kPacingFrames = 10;
constexpr int64_t kFramesPerSecond = 60;

// The position of sequence in the ring's window, or false outside it.
bool WindowSlot(const NetRing& ring, uint32_t sequence, int32_t* slot) {
    // The unsigned difference read as signed keeps working when the sequence wraps: 2 against a
    // current 0xFFFFFFFF gives position 3.
    const int32_t position = int32_t(sequence - ring.sequence);
    if (ring.size <= 0 || position < ring.low || position > ring.high) return false;
    *slot = ((position + ring.base) % ring.size + ring.size) % ring.size;
    return true;
}

}  // namespace

int32_t NetLine_Distance(uint32_t line_value) {
    int64_t b = int64_t(line_value / kNetLineGradeDivisor);
    if (line_value % 1000 != 0) b += 1;
    // A value beyond the last frame class is capped first, so the grade lookup gets a bounded
    // number.
    if (NetLine_FrameClass(b) < 0) b = kNetLineLastFrameThreshold + 1;
    return NetGrade_ToDistance(NetLine_ToGrade(b));
}

int32_t NetPeer_GetLineDistance(const ConnectSessionMember& member) {
    if (member.connection_state != kMemberEstablished || !member.measured) return -1;
    return NetLine_Distance(member.line_value);
}

NetRelay::NetRelay(NetDatagramLink& link) : link_(link) {
    // The slots must exist before Reset, which clears their flags.
    NetRingPair_Init(rings_, kNetRelaySlots, kNetRelaySlotBytes);
    Reset();
}

void NetRelay::Reset() {
    {
        std::lock_guard relay(lock_);
        NetRingPair_ClearFlags(rings_);
        {
            std::lock_guard records(record_lock_);
            records_[0].clear();
            records_[1].clear();
        }
        pacing_ = false;
        pacing_clock_.Restart();
    }
    connected = false;
    local_side = remote_side = -1;
    side0_serial = own_serial = peer_serial = 0;
    battle_running = online_active = false;
    peer_finished = own_acknowledged = false;
    stream_serial = 0;
}

void NetRelay::SetPeer(const ConnectSessionMember& member, int32_t distance) {
    if (distance > kNetRelayMaxDistance) {
        Log_Trace("relay: peer %llu has line distance %d; played with the delay of distance %d",
                  static_cast<unsigned long long>(member.account_id), distance, kNetRelayMaxDistance);
        distance = kNetRelayMaxDistance;
    }
    std::lock_guard relay(lock_);
    peer_ = member;
    // Distance 8 gives 6 frames and 4 gives 2; the -1 of an unmeasured line gives 0.
    delay = uint8_t(distance > 2 ? distance - 2 : 0);
}

void NetRelay::ClearPeer() {
    std::lock_guard relay(lock_);
    peer_ = ConnectSessionMember();
    delay = 0;
}

bool NetRelay::IsPeer(const NetRecvDatagram& datagram, uint64_t named_id) const {
    std::lock_guard relay(lock_);
    // Account id 0 means no peer is set, so after ClearPeer a datagram naming id 0 does not match.
    return peer_.account_id != 0 && named_id == peer_.account_id && datagram.source.id == peer_.peer_address.id;
}

void NetRelay::SetSides(int32_t local, int32_t remote) {
    local_side = local;
    remote_side = remote;
    // Derived from the serials held now, so they must be set before the sides; a later SetSerials
    // overwrites it.
    side0_serial = local < remote ? own_serial : peer_serial;
}

void NetRelay::SetSerials(uint32_t side0, uint32_t own, uint32_t peer) {
    side0_serial = side0;
    own_serial = own;
    peer_serial = peer;
}

void NetRelay::EncodeSerials(uint8_t out[12]) const {
    ByteWriter w(out, 12);
    w.BeU32(side0_serial);
    w.BeU32(own_serial);
    w.BeU32(peer_serial);
}

bool NetRelay::DecodeSerials(ByteReader& reader) {
    const uint32_t side0 = reader.BeU32(), own = reader.BeU32(), peer = reader.BeU32();
    // Checked after all three reads, so a short buffer leaves the old serials untouched.
    if (reader.Failed()) return false;
    SetSerials(side0, own, peer);
    return true;
}

// True also covers items that are skipped, such as duplicates, because the reader already stands
// at the next item.
bool NetRelay::TakeItem(ByteReader& reader, bool resend) {
    const uint8_t* header = reader.Bytes(kNetRelayItemHeaderBytes);
    if (!header) return false;
    ByteReader fields(header, kNetRelayItemHeaderBytes);
    const uint32_t sequence = fields.BeU32();
    fields.U8();
    const uint16_t length = fields.BeU16();
    const uint8_t* body = reader.Bytes(length);
    if (!body || kNetRelayItemHeaderBytes + length > kNetRelaySlotBytes) return false;
    // With 256-byte slots a body has at most 249 bytes, so at most 19 records (1 + 19 x 13 = 248).
    // DeliverLocked relies on this check when it reads the records back.
    if (length < 1 || 1 + kNetRelayRecordBytes * size_t(body[0]) > length) return false;

    NetRing& window = rings_.second;
    const NetRingPlace place = NetRing_Classify(window, sequence);
    if (resend && place == kNetRingBehind) return false;
    if (place != kNetRingAhead && place != kNetRingCurrent) return true;
    int32_t slot = 0;
    // A filled slot keeps its first copy. The header is stored with the body because delivery
    // parses the whole item again.
    if (WindowSlot(window, sequence, &slot) && !window.slots[size_t(slot)].filled) {
        NetRingSlot& target = window.slots[size_t(slot)];
        std::memcpy(target.data, header, kNetRelayItemHeaderBytes);
        std::memcpy(target.data + kNetRelayItemHeaderBytes, body, length);
        target.length = uint16_t(kNetRelayItemHeaderBytes + length);
        target.filled = true;
    }
    // With 10 current and 11 already stored, the arrival of 13 requests 10 and 12. The test is !=
    // rather than < so that the loop also crosses the wrap to 0; the window bounds its length.
    for (uint32_t missing = window.sequence; missing != sequence; ++missing) {
        if (WindowSlot(window, missing, &slot) && !window.slots[size_t(slot)].filled) RequestItem(missing);
    }
    return true;
}

void NetRelay::DeliverLocked() {
    NetRing& window = rings_.second;
    bool delivered = false;
    while (window.slots[size_t(window.base)].filled) {
        NetRingSlot& slot = window.slots[size_t(window.base)];
        ByteReader item(slot.data, slot.length);
        item.Skip(4);
        const uint8_t kind = item.U8();
        item.Skip(2);
        const uint8_t count = item.U8();
        // An item of another kind, or one arriving while no remote side is set, is dropped but
        // still consumed, so it cannot block those behind it.
        if (kind <= 3 && remote_side >= 0 && remote_side <= 1) {
            std::lock_guard records(record_lock_);
            for (uint8_t i = 0; i < count; ++i) {
                NetRelayRecord record;
                record.a = item.BeU32();
                record.b = item.BeU32();
                record.c = item.BeU32();
                record.d = item.U8();
                records_[size_t(remote_side)].push_back(record);
            }
        }
        slot.filled = false;
        window.sequence++;
        window.base = (window.base + 1) % window.size;
        int32_t entering = 0;
        // The slot entering at the high end is the one that just left at the low end; a flag left
        // set there would make a new item look like a duplicate.
        if (WindowSlot(window, window.sequence + uint32_t(window.high), &entering)) window.slots[size_t(entering)].filled = false;
        delivered = true;
    }
    // A wait already running is left alone, so further datagrams that fill no gap cannot keep
    // postponing the request.
    if (!delivered && !pacing_) RestartPacingLocked();
}

void NetRelay::HandleItems(const NetRecvDatagram& datagram, bool resend) {
    ByteReader reader = datagram.Reader();
    reader.Skip(9);
    const uint8_t serial = reader.U8();
    const uint8_t count = reader.U8();
    if (reader.Failed()) return;
    std::lock_guard relay(lock_);
    // Items of a stream with another serial would land at unrelated sequences in this window.
    if (serial != stream_serial) return;
    for (uint8_t i = 0; i < count; ++i) {
        // Items accepted before a bad one stay stored and are still delivered below.
        if (!TakeItem(reader, resend)) break;
    }
    DeliverLocked();
}

void NetRelay::HandleResendRequest(const NetRecvDatagram& datagram) {
    ByteReader reader = datagram.Reader();
    reader.Skip(11);
    const uint32_t sequence = reader.BeU32();
    if (reader.Failed()) return;
    std::lock_guard relay(lock_);
    int32_t slot = 0;
    // Nothing is ever stored to send, so a sequence inside the window is
    // answered with a pause; one outside it is not answered.
    if (WindowSlot(rings_.first, sequence, &slot)) SendStream(kNetRelayPause, sequence);
}

// Starts the wait anew even if one is running, which puts the next paced request off by the full
// ten frames.
void NetRelay::HandlePause(const NetRecvDatagram&) {
    std::lock_guard relay(lock_);
    RestartPacingLocked();
}

void NetRelay::RestartPacingLocked() {
    pacing_ = true;
    pacing_clock_.Start(kPacingFrames, kFramesPerSecond);
}

void NetRelay::SendStream(uint8_t type, uint32_t sequence) {
    uint8_t bytes[kNetRelayStreamHeaderBytes + 4];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(type);
    w.BeU64(link_.LocalId());
    w.U8(stream_serial);
    w.U8(1);
    w.BeU32(sequence);
    // Always 15 bytes: the 11-byte header with a count of 1, then the sequence.
    link_.Send(peer_.peer_address, bytes, sizeof bytes);
}

void NetRelay::RequestItem(uint32_t sequence) {
    if (peer_.account_id != 0) SendStream(kNetRelayResend, sequence);
}

void NetRelay::StepPacing() {
    std::lock_guard relay(lock_);
    if (!pacing_) return;
    // The awaited item has come in the meantime, so the request is dropped.
    if (NetRing_CurrentFilled(rings_.second)) {
        pacing_ = false;
        return;
    }
    if (!pacing_clock_.Tick()) return;
    RequestItem(rings_.second.sequence);
    // One request per wait: another needs a new start, from a datagram that delivers nothing or
    // from a pause.
    pacing_ = false;
}

ConnectSessionMember NetRelay::Peer() const {
    std::lock_guard relay(lock_);
    return peer_;
}

NetPeerAddress NetRelay::PeerAddress() const {
    std::lock_guard relay(lock_);
    return peer_.peer_address;
}

uint64_t NetRelay::PeerId() const {
    std::lock_guard relay(lock_);
    return peer_.account_id;
}

std::vector<NetRelayRecord> NetRelay::Records(int32_t side) const {
    std::lock_guard relay(lock_);
    // Taken in the order DeliverLocked uses, relay lock first; the reverse order could deadlock.
    // The caller gets a copy that later deliveries do not change.
    std::lock_guard records(record_lock_);
    return side == 0 || side == 1 ? records_[size_t(side)] : std::vector<NetRelayRecord>();
}

bool NetRelay::Pacing() const {
    std::lock_guard relay(lock_);
    return pacing_;
}

uint32_t NetRelay::ReceiveBase() const {
    std::lock_guard relay(lock_);
    // The sequence delivery waits for next, not the slot index that the ring calls base.
    return rings_.second.sequence;
}
