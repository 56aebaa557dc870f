// The room messages members send each other over their member channels: a
// big-endian u16 kind, then the kind's fields. One table gives every kind's
// layout; the builder writes a message from the table and the reader reads
// one back, checking it against the same table, since room messages come
// from other machines.
//
// Field codes of the layouts:
//   b  a byte                 h  u16            w  u32         q  u64
//   z  a byte that must be 0  t  three bytes of text and a zero byte
//   d  a 64-byte data block
//   e  a match entry in the match-entry codec's extended form
//   s  u16 length n, then n bytes               l  u32 length n, then n bytes
//   *  the caller's own fields up to the message's end (the begin-only kinds)
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "net/net_profile.h"

constexpr size_t kRoomTextBytes = 4;
constexpr size_t kRoomDataBlockBytes = 64;

struct RoomMessageLayout {
    uint16_t kind = 0;
    const char* fields = "";
    bool local = false;  // the builder may deliver it to this machine's own queue
};

// The layout of a kind; null for a kind that is not a room message.
const RoomMessageLayout* RoomMessage_Layout(uint16_t kind);

// A message's fields in layout order: numbers (b, h, w, q) in values, byte
// fields (t, n, d, s, l and the rest of a begin-only kind) in bytes, the
// match entry (e, at most one a kind) in entry. Zero bytes (z) are not
// listed.
struct RoomMessage {
    RoomMessage() = default;
    RoomMessage(uint16_t kind, std::vector<uint64_t> values = {}, std::vector<std::vector<uint8_t>> bytes = {})
        : kind(kind), values(std::move(values)), bytes(std::move(bytes)) {}

    uint16_t kind = 0;
    std::vector<uint64_t> values;
    std::vector<std::vector<uint8_t>> bytes;
    NetMatchEntry entry;
};

// Writes the message; false, with out cleared, for an unknown kind, fields
// that do not match the layout (count, a number too wide for its field, a
// fixed field of the wrong size) or a text without its zero.
bool RoomMessage_Build(const RoomMessage& message, std::vector<uint8_t>* out);
// Reads one message: false for an unknown kind, a short or overlong message,
// a length beyond the message, a non-zero zero byte or a text without its
// zero.
bool RoomMessage_Read(const uint8_t* data, size_t size, RoomMessage* out);
