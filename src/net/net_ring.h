// The sequence-window ring of the relay and the reliable channels: a ring of
// slots around a current sequence number, with a window of positions
// relative to it (low..high) inside which messages may be stored. A pair of
// rings shares one element size, each with a buffer of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NetRingSlot {
    bool filled = false;
    uint8_t* data = nullptr;  // into the pair's buffer; none for a bare ring
    uint16_t length = 0;
};

struct NetRing {
    uint32_t sequence = 0;
    int32_t base = 0;  // the slot of the current sequence
    int32_t size = 0;
    int32_t low = -4;
    int32_t high = 3;
    size_t element_size = 0;  // what one slot's buffer holds
    std::vector<NetRingSlot> slots;
};

enum NetRingPlace : int32_t { kNetRingBehind = 0, kNetRingAhead = 1, kNetRingCurrent = 2, kNetRingOutside = 3 };

// Eight bufferless slots, window -4..3, sequence 0.
void NetRing_Init(NetRing& ring);
// Clears every slot of the window and sets the sequence to 0.
void NetRing_ClearFlags(NetRing& ring);
// Clears every slot of the window, keeping the sequence.
void NetRing_ClearWindow(NetRing& ring);
NetRingPlace NetRing_Classify(const NetRing& ring, uint32_t sequence);
// Marks slot filled with length, moves the current sequence (and base) on
// by one and clears the slot that enters the window at its high end. A slot
// outside the ring changes nothing.
void NetRing_PushCurrent(NetRing& ring, int32_t slot, uint16_t length);
// Stores length bytes for sequence. false outside the window, or when the
// bytes do not fit a slot's buffer; true without copying when the slot is
// filled already (the first copy stays).
bool NetRing_StoreAt(NetRing& ring, const uint8_t* data, uint32_t sequence, uint16_t length);
bool NetRing_CurrentFilled(const NetRing& ring);

struct NetRingPair {
    NetRing first;
    NetRing second;
    std::vector<uint8_t> first_buffer;
    std::vector<uint8_t> second_buffer;
};

// Both rings get n slots (at least one) of element_size bytes and the window
// -(n / 2) .. n + low - 1.
void NetRingPair_Init(NetRingPair& pair, int32_t n, size_t element_size);
// The second ring places sequence at or ahead of its current one.
bool NetRingPair_IsCurrentOrAhead(const NetRingPair& pair, uint32_t sequence);
void NetRingPair_ClearFlags(NetRingPair& pair);
void NetRingPair_Free(NetRingPair& pair);
