/*
 * Carries whole messages over datagrams that may be lost, by numbering, cutting up, resending and
 * reassembling them for each peer. Send queues a message and sends its fragments; on the other
 * machine OnDataFragment stores and acknowledges them and Receive hands out what is complete,
 * while OnFragmentAck retires them on the sending side. Tick does the timed work: it resends, and
 * it moves next_expected, which lets the window advance. The two directions meet in
 * OnDataFragment, which copies the receive progress into the send slot so that outgoing fragments
 * carry it. A slot stays taken until ClearAll.
 */
#include "rollback/network/datagram_tunnel.h"

#include <algorithm>
#include <cstring>

namespace {

// The active slot of the peer in either side's table.
template <typename Slot, size_t N>
Slot* FindSlot(Slot (&slots)[N], uint64_t peer) {
    for (Slot& slot : slots)
        if (slot.active && slot.peer == peer) return &slot;
    return nullptr;
}

// The first free slot, made fresh for the peer; none when all are taken.
template <typename Slot, size_t N>
Slot* AddSlot(Slot (&slots)[N], uint64_t peer) {
    // Callers look with FindSlot first: a second slot for the same peer would stay hidden behind
    // the earlier one.
    for (Slot& slot : slots) {
        if (slot.active) continue;
        slot = Slot();
        slot.active = true;
        slot.peer = peer;
        return &slot;
    }
    return nullptr;
}

}  // namespace

// The modulo keeps the first number within the range of the sequence arithmetic. Both machines
// need the same start, since each uses it for what it sends and for what it expects.
DatagramTunnel::DatagramTunnel(TunnelLink& link, uint32_t first_sequence)
    : link_(link), first_sequence_(first_sequence % kTunnelSequenceModulus) {}

DatagramTunnel::SendSlot* DatagramTunnel::FindSendSlot(uint64_t peer) { return FindSlot(send_slots_, peer); }

// Null when the peer has no slot and all are taken. A closed slot is returned like an open one, so
// a caller that queues messages must test closed itself.
DatagramTunnel::SendSlot* DatagramTunnel::FindOrAddSendSlot(uint64_t peer) {
    SendSlot* slot = FindSlot(send_slots_, peer);
    if (slot) return slot;
    slot = AddSlot(send_slots_, peer);
    if (slot) slot->next_sequence = first_sequence_;
    return slot;
}

// Progress is read at each sending, so a resent fragment reports the newest value known, not the
// one from when it was queued. The link is called with slot_lock_ held and must not call back into
// a method that takes that lock.
void DatagramTunnel::SendFragmentNow(const SendSlot& slot, const SendMessage& message, const SendFragment& fragment) {
    TunnelFragment wire;
    wire.sequence = message.sequence;
    wire.index = fragment.index;
    wire.progress = slot.receive_progress;
    wire.length = fragment.length;
    wire.message_length = message.length;
    std::memcpy(wire.data, fragment.data, fragment.length);
    uint8_t datagram[kTunnelDataDatagramBytes];
    TunnelFragment_Write(wire, datagram);
    link_.SendDatagram(slot.peer, datagram, sizeof datagram);
}

// The record stays in the vector, so the indices of the others hold, and its index goes to the
// free list for Send to reuse. Call it only for an active message: a second release would list the
// index twice and let two messages share one record.
void DatagramTunnel::ReleaseMessage(SendSlot& slot, size_t index) {
    SendMessage& message = slot.messages[index];
    for (SendFragment& fragment : message.fragments) fragment.active = false;
    message.active = false;
    message.live_fragments = 0;
    slot.live_messages--;
    slot.free.push_back(index);
}

void DatagramTunnel::Send(uint64_t peer_id, const uint8_t* data, size_t size) {
    {
        // Done before any fragment leaves, so the peer's own fragments are accepted by the time it
        // can answer. The peer becomes known even if the message is refused below.
        std::lock_guard<std::mutex> hold(fragment_lock_);
        known_peers_.insert(peer_id);
    }
    std::lock_guard<std::mutex> hold(slot_lock_);
    SendSlot* slot = FindOrAddSendSlot(peer_id);
    // An empty message would take a sequence number that no fragment ever
    // fills, and the receiver would wait for it for ever.
    if (!slot || slot->closed || size == 0 || size > kTunnelMaxMessageBytes ||
        slot->live_messages >= kMaxPendingMessages) {
        send_stats_.messages_refused++;
        return;
    }
    size_t index = slot->messages.size();
    if (!slot->free.empty()) {
        index = slot->free.back();
        slot->free.pop_back();
    } else {
        slot->messages.emplace_back();
    }
    // Taken only after the vector has grown, because emplace_back may move the records. A reused
    // record still holds old values, so every field is set again.
    SendMessage& message = slot->messages[index];
    message.active = true;
    message.sequence = slot->next_sequence;
    message.length = uint32_t(size);
    message.live_fragments = TunnelFragment_Count(message.length);
    message.fragments.resize(message.live_fragments);
    slot->live_messages++;
    for (uint32_t i = 0; i < message.live_fragments; ++i) {
        SendFragment& fragment = message.fragments[i];
        const size_t offset = size_t(i) * kTunnelFragmentBytes;
        fragment.active = true;
        fragment.index = i;
        // The last fragment takes what is left: with 200-byte fragments, a 450-byte message has 50
        // bytes at offset 400 for index 2.
        fragment.length = uint32_t(std::min(kTunnelFragmentBytes, size - offset));
        std::memcpy(fragment.data, data + offset, fragment.length);
        fragment.countdown = kResendTicks;
        SendFragmentNow(*slot, message, fragment);
        send_stats_.fragments_sent++;
    }
    // Moves on only for a message that was queued; the refusals above return first and leave no
    // hole in the numbering.
    slot->next_sequence = TunnelSeq_Next(slot->next_sequence);
}

DatagramTunnel::RecvSlot* DatagramTunnel::FindOrAddRecvSlot(uint64_t peer) {
    RecvSlot* slot = FindSlot(recv_slots_, peer);
    if (slot) return slot;
    slot = AddSlot(recv_slots_, peer);
    if (slot) slot->next_expected = first_sequence_;
    return slot;
}

// False means the fragment disagrees with the length its message was first seen with; true means
// it may be acknowledged, new or repeated. The index must be below 64, the width of have, and the
// fragment's bytes must lie within message_length, since the shift and the copy use them as they
// are.
bool DatagramTunnel::StoreFragment(RecvSlot& slot, const TunnelFragment& fragment) {
    RecvMessage* record = nullptr;
    for (RecvMessage& message : slot.messages)
        if (message.active && message.sequence == fragment.sequence) record = &message;
    if (record && record->length != fragment.message_length) return false;
    if (!record) {
        auto unused = std::find_if(slot.messages.begin(), slot.messages.end(),
                                   [](const RecvMessage& message) { return !message.active; });
        record = unused != slot.messages.end() ? &*unused : &slot.messages.emplace_back();
        record->active = true;
        record->delivered = false;
        record->sequence = fragment.sequence;
        record->length = fragment.message_length;
        record->have = 0;
        record->have_count = 0;
        record->bytes.resize(fragment.message_length);
    }
    const uint64_t bit = uint64_t(1) << fragment.index;
    // A repeat must not raise have_count, or the message would look complete with a fragment still
    // absent.
    if (record->have & bit) {
        recv_stats_.repeats_acked++;
        return true;
    }
    std::memcpy(record->bytes.data() + size_t(fragment.index) * kTunnelFragmentBytes, fragment.data, fragment.length);
    record->have |= bit;
    record->have_count++;
    recv_stats_.fragments_stored++;
    return true;
}

void DatagramTunnel::OnDataFragment(uint64_t sender, const uint8_t* data, size_t size) {
    TunnelFragment fragment;
    bool acknowledge = false;
    uint32_t next_expected = 0;
    {
        std::lock_guard<std::mutex> hold(fragment_lock_);
        if (!TunnelFragment_Read(data, size, &fragment)) {
            recv_stats_.dropped_malformed++;
            return;
        }
        if (!known_peers_.count(sender)) {
            recv_stats_.dropped_unknown_peer++;
            return;
        }
        RecvSlot* slot = FindOrAddRecvSlot(sender);
        if (!slot) {
            recv_stats_.dropped_no_slot++;
            return;
        }
        // The distance is counted forward around the modulus, so a number behind shows up as a
        // very large one. With 5 expected, 3 lies in the upper half and is acknowledged again, 25
        // is 20 ahead and stored, and 26 is dropped without an acknowledgement, so its sender
        // tries again.
        const uint32_t ahead = TunnelSeq_Ahead(slot->next_expected, fragment.sequence);
        if (ahead >= kTunnelSequenceModulus / 2) {
            // Delivered and released already: the acknowledgement was lost.
            recv_stats_.repeats_acked++;
            acknowledge = true;
        } else if (ahead > kWindow) {
            recv_stats_.dropped_out_of_window++;
        } else if (StoreFragment(*slot, fragment)) {
            acknowledge = true;
        } else {
            recv_stats_.dropped_malformed++;
        }
        // Copied out so that it can be passed to the send side after this lock is released.
        next_expected = slot->next_expected;
        if (acknowledge) recv_stats_.acks_sent++;
    }
    {
        std::lock_guard<std::mutex> hold(slot_lock_);
        // Runs for dropped fragments too, since their progress field is still news. It may create
        // the send slot for a peer this machine has not sent to yet.
        if (SendSlot* slot = FindOrAddSendSlot(sender)) {
            slot->receive_progress = next_expected;
            slot->peer_progress = fragment.progress;
        }
    }
    if (!acknowledge) return;
    uint8_t ack[kTunnelAckDatagramBytes];
    TunnelAck_Write(TunnelAck{fragment.sequence, fragment.index}, ack);
    // Sent with no lock held, from the thread that handles the fragment, so the link can be called
    // while another thread is sending through it.
    link_.SendDatagram(sender, ack, sizeof ack);
}

void DatagramTunnel::OnFragmentAck(uint64_t sender, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> hold(slot_lock_);
    TunnelAck ack;
    if (!TunnelAck_Read(data, size, &ack)) {
        send_stats_.dropped_malformed++;
        return;
    }
    SendSlot* slot = FindSendSlot(sender);
    if (!slot || slot->closed) return;
    for (size_t m = 0; m < slot->messages.size(); ++m) {
        SendMessage& message = slot->messages[m];
        if (!message.active || message.sequence != ack.sequence || ack.index >= message.fragments.size()) continue;
        SendFragment& fragment = message.fragments[ack.index];
        // A repeated acknowledgement must not count twice. With three fragments, acknowledgements
        // for 0, 2, 0 and 1 take live_fragments from 3 to 2, 1, 1 and 0, and the last releases the
        // message.
        if (!fragment.active) continue;
        fragment.active = false;
        if (--message.live_fragments == 0) ReleaseMessage(*slot, m);
        return;
    }
}

bool DatagramTunnel::Receive(uint64_t* sender, uint8_t* out, size_t room, size_t* size) {
    std::lock_guard<std::mutex> hold(fragment_lock_);
    // The first slot with a complete message wins, so the order between peers is slot order, not
    // arrival order. A gap does not hold back later messages: 7 is handed out while 5 is still
    // incomplete.
    for (RecvSlot& slot : recv_slots_) {
        if (!slot.active) continue;
        RecvMessage* nearest = nullptr;
        for (RecvMessage& message : slot.messages) {
            if (!message.active || message.delivered || message.have_count != TunnelFragment_Count(message.length))
                continue;
            if (!nearest || TunnelSeq_Ahead(slot.next_expected, message.sequence) <
                                TunnelSeq_Ahead(slot.next_expected, nearest->sequence))
                nearest = &message;
        }
        if (!nearest) continue;
        // The record stays active until Tick passes it, so late repeats still find it and are not
        // stored as a new message.
        nearest->delivered = true;
        *sender = slot.peer;
        *size = nearest->length;
        // A message longer than room is cut short and its rest cannot be fetched later; the caller
        // sees this by size being larger than room.
        std::memcpy(out, nearest->bytes.data(), std::min(room, size_t(nearest->length)));
        recv_stats_.messages_delivered++;
        return true;
    }
    return false;
}

void DatagramTunnel::Tick() {
    {
        std::lock_guard<std::mutex> hold(slot_lock_);
        for (SendSlot& slot : send_slots_) {
            if (!slot.active || slot.closed) continue;
            for (size_t m = 0; m < slot.messages.size(); ++m) {
                SendMessage& message = slot.messages[m];
                if (!message.active) continue;
                for (SendFragment& fragment : message.fragments) {
                    // Set to 10, the countdown reaches 0 on the tenth tick after the last sending.
                    if (!fragment.active || --fragment.countdown > 0) continue;
                    SendFragmentNow(slot, message, fragment);
                    send_stats_.fragments_resent++;
                    fragment.countdown = kResendTicks;
                }
                // Covers lost acknowledgements: once the peer reports 8 as its next expected
                // number, message 7 is released whatever its fragments still wait for.
                if (TunnelSeq_Before(message.sequence, slot.peer_progress)) ReleaseMessage(slot, m);
            }
        }
    }
    std::lock_guard<std::mutex> hold(fragment_lock_);
    for (RecvSlot& slot : recv_slots_) {
        if (!slot.active) continue;
        // Stops at the first number not yet handed out: with 5 expected, 5 and 6 delivered and 7
        // only complete, it ends at 7. Nothing else moves next_expected, so without Tick a peer
        // gets no further than 21 messages, the expected one and the 20 after it.
        for (;;) {
            auto next = std::find_if(slot.messages.begin(), slot.messages.end(), [&slot](const RecvMessage& message) {
                return message.active && message.sequence == slot.next_expected;
            });
            if (next == slot.messages.end() || !next->delivered) break;
            next->active = false;
            slot.next_expected = TunnelSeq_Next(slot.next_expected);
        }
    }
}

// Needed for a peer that may send before this machine has sent it anything.
void DatagramTunnel::AllowPeer(uint64_t peer_id) {
    std::lock_guard<std::mutex> hold(fragment_lock_);
    known_peers_.insert(peer_id);
}

void DatagramTunnel::CloseSlot(uint64_t peer_id) {
    std::lock_guard<std::mutex> hold(slot_lock_);
    SendSlot* slot = FindSendSlot(peer_id);
    if (!slot) return;
    // The slot stays active on purpose of the lookup: later sends find it closed and are refused
    // instead of opening a new one. Without a slot nothing is recorded, and a later Send opens one
    // as usual.
    slot->closed = true;
    slot->messages.clear();
    // The free list holds indices into messages, so the two must be emptied together.
    slot->free.clear();
    slot->live_messages = 0;
}

// Numbering starts again at first_sequence_ for the slots made afterwards, so the other machine
// has to start afresh as well. The statistics are kept.
void DatagramTunnel::ClearAll() {
    {
        std::lock_guard<std::mutex> hold(slot_lock_);
        for (SendSlot& slot : send_slots_) slot = SendSlot();
    }
    std::lock_guard<std::mutex> hold(fragment_lock_);
    for (RecvSlot& slot : recv_slots_) slot = RecvSlot();
    known_peers_.clear();
}

// Zero can also be a real sequence number, so it does not prove that the peer has no slot.
uint32_t DatagramTunnel::ReceiveProgress(uint64_t peer_id) const {
    std::lock_guard<std::mutex> hold(fragment_lock_);
    const RecvSlot* slot = FindSlot(recv_slots_, peer_id);
    return slot ? slot->next_expected : 0;
}

// Each half is read under its own lock, so the totals may come from slightly different moments.
TunnelStats DatagramTunnel::Stats() const {
    TunnelStats stats;
    {
        std::lock_guard<std::mutex> hold(slot_lock_);
        stats = send_stats_;
    }
    std::lock_guard<std::mutex> hold(fragment_lock_);
    stats.acks_sent = recv_stats_.acks_sent;
    stats.fragments_stored = recv_stats_.fragments_stored;
    stats.repeats_acked = recv_stats_.repeats_acked;
    stats.messages_delivered = recv_stats_.messages_delivered;
    // Added, not assigned, because both sides count malformed datagrams; each other counter is
    // kept by one side alone.
    stats.dropped_malformed += recv_stats_.dropped_malformed;
    stats.dropped_unknown_peer = recv_stats_.dropped_unknown_peer;
    stats.dropped_no_slot = recv_stats_.dropped_no_slot;
    stats.dropped_out_of_window = recv_stats_.dropped_out_of_window;
    return stats;
}
