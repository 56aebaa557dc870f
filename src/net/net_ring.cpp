/*
 * Keeps a window of slots around a current sequence number, so that messages can be stored out of
 * order and found by their distance from it. Sequence and base move together in
 * NetRing_PushCurrent, which keeps base on the current sequence's slot. Slots point into the
 * pair's buffers and own nothing, so those buffers must not be resized while the rings are in use.
 */
#include "net/net_ring.h"

#include <cstring>

namespace {

int32_t SlotOf(const NetRing& ring, int32_t position) {
    // % keeps the sign of a negative position, hence the added size: size 8, base 1, position -4
    // gives -3, then slot 5.
    return ((position + ring.base) % ring.size + ring.size) % ring.size;
}

void ClearWindowSlots(NetRing& ring) {
    if (ring.size <= 0) return;
    for (int32_t position = ring.low; position <= ring.high; ++position) ring.slots[size_t(SlotOf(ring, position))].filled = false;
}

void InitRing(NetRing& ring, int32_t n, uint8_t* buffer, size_t element_size) {
    ring = NetRing();
    ring.size = n;
    ring.low = -(n / 2);
    // The window has exactly n positions, so each slot stands for one: 48 gives -24..23, 5 gives
    // -2..2.
    ring.high = n + ring.low - 1;
    ring.element_size = element_size;
    ring.slots.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) ring.slots[size_t(i)].data = buffer + size_t(i) * element_size;
}

}  // namespace

void NetRing_Init(NetRing& ring) {
    ring = NetRing();
    ring.size = 8;
    ring.slots.resize(8);
}

void NetRing_ClearFlags(NetRing& ring) {
    ClearWindowSlots(ring);
    // Base stays where it is; slots are found relative to it, so sequence 0 may start at any slot.
    ring.sequence = 0;
}

void NetRing_ClearWindow(NetRing& ring) { ClearWindowSlots(ring); }

NetRingPlace NetRing_Classify(const NetRing& ring, uint32_t s) {
    const uint32_t c = ring.sequence;
    const uint32_t lo = c + uint32_t(ring.low);
    const uint32_t hi = c + uint32_t(ring.high);
    auto compare = [c, s] { return s > c ? kNetRingAhead : s < c ? kNetRingBehind : kNetRingCurrent; };
    if (lo < hi) return s < lo || s > hi ? kNetRingOutside : compare();
    // Here the window's bounds wrap past 0. Numbers on the same side of the wrap compare directly:
    // with 48 slots and current 10 the window runs from 0xFFFFFFF2 to 33, and 5 is behind.
    if ((c >= lo && s >= lo) || (c <= hi && s <= hi)) return compare();
    // On opposite sides the plain comparison would be reversed: 3 is ahead of a current
    // 0xFFFFFFF5.
    if (c >= lo && s <= hi) return kNetRingAhead;
    if (c <= hi && s >= lo) return kNetRingBehind;
    return kNetRingOutside;
}

void NetRing_PushCurrent(NetRing& ring, int32_t slot, uint16_t length) {
    if (slot < 0 || slot >= ring.size) return;
    ring.slots[size_t(slot)].filled = true;
    ring.slots[size_t(slot)].length = length;
    ring.sequence++;
    ring.base = (ring.base + 1) % ring.size;
    // With 8 slots and base 0, the push moves base to 1 and clears slot 4, which held position -4
    // until now.
    ring.slots[size_t(SlotOf(ring, ring.high))].filled = false;
}

bool NetRing_StoreAt(NetRing& ring, const uint8_t* data, uint32_t sequence, uint16_t length) {
    const int32_t position = int32_t(sequence - ring.sequence);
    if (ring.size <= 0 || position < ring.low || position > ring.high) return false;
    NetRingSlot& slot = ring.slots[size_t(SlotOf(ring, position))];
    if (slot.filled) return true;
    if (!slot.data || length > ring.element_size) return false;
    // With length 0 the data pointer is not touched.
    if (length) std::memcpy(slot.data, data, length);
    slot.length = length;
    slot.filled = true;
    return true;
}

bool NetRing_CurrentFilled(const NetRing& ring) {
    if (ring.size <= 0 || ring.low > 0 || ring.high < 0) return false;
    return ring.slots[size_t(ring.base)].filled;
}

void NetRingPair_Init(NetRingPair& pair, int32_t n, size_t element_size) {
    // A size of 0 would make the slot arithmetic divide by zero.
    if (n < 1) n = 1;
    pair.first_buffer.assign(size_t(n) * element_size, 0);
    pair.second_buffer.assign(size_t(n) * element_size, 0);
    InitRing(pair.first, n, pair.first_buffer.data(), element_size);
    InitRing(pair.second, n, pair.second_buffer.data(), element_size);
}

bool NetRingPair_IsCurrentOrAhead(const NetRingPair& pair, uint32_t sequence) {
    const NetRingPlace place = NetRing_Classify(pair.second, sequence);
    return place == kNetRingAhead || place == kNetRingCurrent;
}

void NetRingPair_ClearFlags(NetRingPair& pair) {
    NetRing_ClearFlags(pair.first);
    NetRing_ClearFlags(pair.second);
}

void NetRingPair_Free(NetRingPair& pair) { pair = NetRingPair(); }
