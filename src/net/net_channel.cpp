/*
 * Carries messages over a datagram link so that they arrive complete and in order. SendReliable
 * numbers a message, keeps it in the first ring and lists it as pending; ResendDue repeats it
 * until OnAck removes the entry. OnMessage acknowledges what the peer sent and stores it in the
 * second ring, from which Receive reads in sequence, slipping in messages queued locally by Post.
 * NetChannelSet sorts incoming datagrams to its channels by scope. A channel needs Init for its
 * rings and then Reset with a peer, without which it neither sends nor accepts anything. Each
 * channel guards its state with its own lock.
 */
#include "net/net_channel.h"

#include <algorithm>
#include <utility>

#include "files/byte_writer.h"
#include "net/net_receiver.h"

namespace {

constexpr uint16_t kMatchSlotBytes = 128;
constexpr uint16_t kRoomSlotBytes = 512;
constexpr uint16_t kSecondLinkSlotBytes = 48;
constexpr uint16_t kMatchResendFrames = 10;
constexpr uint16_t kMemberResendFrames = 6;
constexpr uint16_t kMaxResendCount = 255;

// Writes 1 + 8 + 2 + 4 = 15 bytes, with the numbers big-endian. The payload follows directly, so
// the size must agree with kNetChannelHeaderBytes, by which OnMessage finds it.
void WriteChannelHeader(ByteWriter& writer, uint8_t type, uint64_t sender, uint16_t scope, uint32_t sequence) {
    writer.U8(type);
    writer.BeU64(sender);
    writer.BeU16(scope);
    writer.BeU32(sequence);
}

template <size_t... I>
std::array<NetChannel, sizeof...(I)> MakeChannels(NetDatagramLink& link, std::index_sequence<I...>) {
    // Each element has to be built with the link; the index only drives the expansion, so three
    // indices give three channels on the same link.
    return {{((void)I, NetChannel(link))...}};
}

}  // namespace

NetChannel::NetChannel(NetDatagramLink& link) : link_(link) {}

void NetChannel::Init(uint16_t scope, size_t slot_bytes, uint16_t resend_interval) {
    std::lock_guard guard(lock_);
    // A slot is never smaller than the header, so a tiny slot size leaves room for empty messages
    // only. The peer is not touched here; Reset sets it.
    NetRingPair_Init(rings_, kNetChannelSlots, std::max(slot_bytes, kNetChannelHeaderBytes));
    scope_ = scope;
    resend_interval_ = resend_interval;
    pending_.clear();
    pending_.reserve(kNetChannelMaxPending);
    local_.clear();
    ready_ = false;
}

void NetChannel::ClearLocked() {
    ready_ = false;
    NetRingPair_ClearFlags(rings_);
    pending_.clear();
    local_.clear();
}

// A post is due once the next sequence number to read is the one it was queued before. Looking at
// the front is enough, as posts are kept in the order they were made.
bool NetChannel::LocalDueLocked() const { return !local_.empty() && local_.front().before == rings_.second.sequence; }

void NetChannel::UpdateReadyLocked() { ready_ = LocalDueLocked() || NetRing_CurrentFilled(rings_.second); }

void NetChannel::Reset() {
    std::lock_guard guard(lock_);
    ClearLocked();
    peer_ = NetPeerAddress();
}

void NetChannel::Reset(const NetPeerAddress& peer) {
    std::lock_guard guard(lock_);
    ClearLocked();
    peer_ = peer;
}

size_t NetChannel::MaxMessageBytesLocked() const {
    return rings_.first.element_size > kNetChannelHeaderBytes ? rings_.first.element_size - kNetChannelHeaderBytes : 0;
}

size_t NetChannel::MaxMessageBytes() const {
    std::lock_guard guard(lock_);
    return MaxMessageBytesLocked();
}

bool NetChannel::SendReliable(const uint8_t* bytes, size_t length) {
    std::vector<uint8_t> datagram;
    NetPeerAddress to;
    {
        std::lock_guard guard(lock_);
        NetRing& ring = rings_.first;
        // A refusal comes before the ring or the pending list changes, so the caller can try the
        // same message again later.
        if (pending_.size() >= size_t(kNetChannelMaxPending) || peer_.id == 0 || ring.size <= 0 ||
            length > MaxMessageBytesLocked() || (length && !bytes))
            return false;
        const int32_t slot = ring.base;
        ByteWriter writer(ring.slots[size_t(slot)].data, ring.element_size);
        WriteChannelHeader(writer, kNetChannelMessage, link_.LocalId(), scope_, ring.sequence);
        writer.Bytes(bytes, length);
        const auto total = uint16_t(writer.Position());
        // Recorded before the ring moves on, so that the entry names the slot and sequence number
        // just written.
        pending_.push_back(Pending{slot, ring.sequence, resend_interval_, 0});
        NetRing_PushCurrent(ring, slot, total);
        // Copied while the lock is held, because the sending happens after it is released and
        // another thread may use the ring by then.
        datagram.assign(ring.slots[size_t(slot)].data, ring.slots[size_t(slot)].data + total);
        to = peer_;
    }
    link_.Send(to, datagram.data(), datagram.size());
    return true;
}

int32_t NetChannel::Receive(std::vector<uint8_t>* out) {
    std::lock_guard guard(lock_);
    NetRing& ring = rings_.second;
    // A due post goes first, since it belongs before the ring message that carries the current
    // sequence number.
    if (LocalDueLocked()) {
        *out = std::move(local_.front().bytes);
        local_.pop_front();
    } else if (NetRing_CurrentFilled(ring)) {
        const NetRingSlot& slot = ring.slots[size_t(ring.base)];
        out->assign(slot.data, slot.data + slot.length);
        NetRing_PushCurrent(ring, ring.base, slot.length);
    } else {
        return -1;
    }
    UpdateReadyLocked();
    // An empty message returns 0, so a caller must take only -1 to mean that nothing was due.
    return int32_t(out->size());
}

// The post is read before the first received sequence number that has not
// arrived in order yet. Reading never moves past a waiting post, so a later
// post never lands before an earlier one.
bool NetChannel::Post(const uint8_t* bytes, size_t length) {
    std::lock_guard guard(lock_);
    const NetRing& ring = rings_.second;
    if (ring.size <= 0 || length > MaxMessageBytesLocked() || (length && !bytes) ||
        local_.size() >= kNetChannelMaxLocal)
        return false;
    // Counts the messages that can already be read without a gap. If 7 is next and 7, 8 and 10
    // have arrived, the count is 2 and the post is placed before 9: it is read after 8 and does
    // not wait for the missing message.
    int32_t in_order = 0;
    while (in_order <= ring.high && ring.slots[size_t((ring.base + in_order) % ring.size)].filled) ++in_order;
    local_.push_back(Local{ring.sequence + uint32_t(in_order), std::vector<uint8_t>(bytes, bytes + length)});
    UpdateReadyLocked();
    return true;
}

bool NetChannel::IsPeerLocked(const NetRecvDatagram& datagram, const NetChannelHeader& header) const {
    // Both the sender id in the header and the source address must match. An id of 0 means no peer
    // is set, and nothing matches.
    return peer_.id != 0 && header.sender == peer_.id && datagram.source.extra == peer_.extra &&
           datagram.source.port == peer_.port;
}

bool NetChannel::IsPeer(const NetRecvDatagram& datagram, const NetChannelHeader& header) const {
    std::lock_guard guard(lock_);
    return IsPeerLocked(datagram, header);
}

// Call with lock_ held, since it reads peer_ and scope_.
void NetChannel::SendAck(uint32_t sequence) {
    uint8_t ack[kNetChannelHeaderBytes];
    ByteWriter writer(ack, sizeof ack);
    WriteChannelHeader(writer, kNetChannelAck, link_.LocalId(), scope_, sequence);
    link_.Send(peer_, ack, sizeof ack);
}

// True means the datagram belonged to this channel, even when it was dropped; false lets the
// caller offer it to another channel.
bool NetChannel::OnMessage(const NetRecvDatagram& datagram, const NetChannelHeader& header) {
    std::lock_guard guard(lock_);
    if (header.scope != scope_ || !IsPeerLocked(datagram, header)) return false;
    NetRing& ring = rings_.second;
    const size_t length = datagram.length > int32_t(kNetChannelHeaderBytes) ? size_t(datagram.length) - kNetChannelHeaderBytes : 0;
    // A message that no slot can hold is not acknowledged: the sender's
    // resends change nothing, and nothing is written past the slot.
    if (ring.size <= 0 || length > MaxMessageBytesLocked()) return true;
    const NetRingPlace place = NetRing_Classify(ring, header.sequence);
    // Left unacknowledged, so the sender keeps the message pending and repeats it.
    if (place == kNetRingOutside) return true;
    // A message behind the window is acknowledged again but not stored: its first acknowledgement
    // may have been lost, and without another the sender would go on resending.
    SendAck(header.sequence);
    if (place != kNetRingBehind) {
        NetRing_StoreAt(ring, datagram.data + kNetChannelHeaderBytes, header.sequence, uint16_t(length));
        UpdateReadyLocked();
    }
    return true;
}

bool NetChannel::OnAck(const NetRecvDatagram& datagram, const NetChannelHeader& header) {
    std::lock_guard guard(lock_);
    if (header.scope != scope_ || !IsPeerLocked(datagram, header)) return false;
    // An acknowledgement settles exactly one sequence number, not those before it. A repeated one
    // finds no entry and changes nothing.
    const auto entry = std::find_if(pending_.begin(), pending_.end(),
                                    [&header](const Pending& p) { return p.sequence == header.sequence; });
    if (entry != pending_.end()) pending_.erase(entry);
    return true;
}

void NetChannel::ResendDue() {
    std::lock_guard guard(lock_);
    for (Pending& entry : pending_) {
        // The countdown is in calls of this method: from 10, nine calls pass and the tenth sends.
        // At 0 the message goes out on every call.
        if (entry.countdown > 0 && --entry.countdown > 0) continue;
        const NetRingSlot& slot = rings_.first.slots[size_t(entry.slot)];
        link_.Send(peer_, slot.data, slot.length);
        entry.countdown = resend_interval_;
        // The counter stops at 255, but the resending does not.
        if (entry.resends < kMaxResendCount) ++entry.resends;
    }
}

bool NetChannel::Ready() const {
    std::lock_guard guard(lock_);
    return ready_;
}

int32_t NetChannel::PendingCount() const {
    std::lock_guard guard(lock_);
    return int32_t(pending_.size());
}

NetChannelSet::NetChannelSet(NetDatagramLink& link, NetRoomState& room_state)
    : room(room_state),
      match(link),
      members(MakeChannels(link, std::make_index_sequence<kNetRoomMembers>())),
      second_receive(link),
      second_send(link) {}

void NetChannelSet::Init() {
    match.Init(kNetScopeMatch, kMatchSlotBytes, kMatchResendFrames);
    for (NetChannel& member : members) member.Init(kNetScopeRoom, kRoomSlotBytes, kMemberResendFrames);
    second_receive.Init(kNetScopeSecondLink, kSecondLinkSlotBytes, kMemberResendFrames);
    second_send.Init(kNetScopeSecondLink, kSecondLinkSlotBytes, kMemberResendFrames);
}

void NetChannelSet::OnDatagram(const NetRecvDatagram& datagram) {
    ByteReader reader = datagram.Reader();
    const uint8_t type = reader.U8();
    NetChannelHeader header;
    if (!NetDatagram_ReadChannelHeader(reader, &header)) return;
    const bool message = type == kNetChannelMessage;
    auto hand = [&](NetChannel& channel) {
        return message ? channel.OnMessage(datagram, header) : channel.OnAck(datagram, header);
    };
    switch (header.scope) {
        case kNetScopeMatch: hand(match); break;
        case kNetScopeRoom: {
            // The room lock is taken before a member channel's own lock. Code holding a channel's
            // lock must not then wait for the room's, or the two could block each other.
            std::lock_guard guard(room.lock);
            for (NetChannel& member : members)
                if (hand(member)) break;
            break;
        }
        // The second link has one channel per direction, so acknowledgements go to the sending
        // one, which holds the pending entries they settle.
        case kNetScopeSecondLink: hand(message ? second_receive : second_send); break;
        default: break;
    }
}

void NetChannelSet::Register(NetReceiver& receiver) {
    // The handlers capture this, so the set must outlive their use by the receiver.
    for (const uint8_t type : {kNetChannelMessage, kNetChannelAck})
        receiver.SetHandler(type, [this](NetRecvDatagram& datagram) { OnDatagram(datagram); });
}

void NetChannelSet::ResendDue() {
    match.ResendDue();
    second_receive.ResendDue();
    second_send.ResendDue();
}
