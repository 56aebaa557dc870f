// The datagram tunnel's two game datagrams, as they travel: one reader and
// one writer each, side by side; every word a big-endian u32.
//
// Data fragment, type 160, always 222 bytes:
// | offset | size | field                                                   |
// |--------|------|---------------------------------------------------------|
// | 0      | 1    | type 160                                                |
// | 1      | 1    | 0                                                       |
// | 2      | 4    | message sequence number                                 |
// | 6      | 4    | fragment index within the message (0, 1, 2 ...)         |
// | 10     | 4    | receive progress: the next sequence the sender expects  |
// |        |      | from the receiver                                       |
// | 14     | 4    | fragment length (1..200)                                |
// | 18     | 4    | message length (sum of all fragment lengths)            |
// | 22     | 200  | fragment bytes, zero-filled after the fragment length   |
//
// Fragment acknowledgement, type 161, 10 bytes: type 161, 0, message
// sequence number, fragment index.
//
// Sequence numbers count per peer and direction from 0 to 647999999 and
// then start again at 0.
//
// A fragment comes from the network, so the reader takes only what the
// tunnel's own writer can produce: the exact size, both leading bytes, a
// message of 1 to 8192 bytes, an index inside it and a length that is
// exactly that fragment's share (every fragment but the last is full).
// Anything else is refused whole, so the reassembly never writes outside its
// message.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t kTunnelDataType = 160;
constexpr uint8_t kTunnelAckType = 161;
constexpr size_t kTunnelFragmentBytes = 200;
constexpr size_t kTunnelDataDatagramBytes = 222;
constexpr size_t kTunnelAckDatagramBytes = 10;
// The longest message the tunnel carries: the rollback transport's.
constexpr uint32_t kTunnelMaxMessageBytes = 8192;
constexpr uint32_t kTunnelMaxFragments = (kTunnelMaxMessageBytes + kTunnelFragmentBytes - 1) / kTunnelFragmentBytes;
constexpr uint32_t kTunnelSequenceModulus = 648000000;

struct TunnelFragment {
    uint32_t sequence = 0;
    uint32_t index = 0;
    uint32_t progress = 0;
    uint32_t length = 0;
    uint32_t message_length = 0;
    uint8_t data[kTunnelFragmentBytes] = {};
};

struct TunnelAck {
    uint32_t sequence = 0;
    uint32_t index = 0;
};

// out holds kTunnelDataDatagramBytes.
void TunnelFragment_Write(const TunnelFragment& fragment, uint8_t* out);
bool TunnelFragment_Read(const uint8_t* data, size_t size, TunnelFragment* out);
// out holds kTunnelAckDatagramBytes.
void TunnelAck_Write(const TunnelAck& ack, uint8_t* out);
bool TunnelAck_Read(const uint8_t* data, size_t size, TunnelAck* out);

// How many fragments a message of length bytes is cut into.
inline uint32_t TunnelFragment_Count(uint32_t length) {
    return (length + uint32_t(kTunnelFragmentBytes) - 1) / uint32_t(kTunnelFragmentBytes);
}

inline uint32_t TunnelSeq_Next(uint32_t sequence) { return sequence + 1 == kTunnelSequenceModulus ? 0 : sequence + 1; }
// How many steps forward from reaches to, around the wrap.
inline uint32_t TunnelSeq_Ahead(uint32_t from, uint32_t to) {
    return (to + kTunnelSequenceModulus - from) % kTunnelSequenceModulus;
}
// a comes before b: b lies less than half the circle ahead of a.
inline bool TunnelSeq_Before(uint32_t a, uint32_t b) {
    const uint32_t ahead = TunnelSeq_Ahead(a, b);
    return ahead != 0 && ahead < kTunnelSequenceModulus / 2;
}
