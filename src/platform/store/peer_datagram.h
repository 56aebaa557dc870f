// The peer-message layer's datagram: every store peer message travels as one
// UDP datagram, a fixed header and then the message bytes. One reader and one
// writer, side by side; every field big-endian.
//
// | offset | size | field                                                        |
// |--------|------|--------------------------------------------------------------|
// | 0      | 2    | magic 0x5456 ("TV")                                          |
// | 2      | 1    | version 1                                                    |
// | 3      | 1    | channel                                                      |
// | 4      | 1    | kind: 0 unreliable message, 1 reliable message, 2 ack        |
// | 5      | 8    | sender id, as the sender names itself                        |
// | 13     | 4    | sequence: a reliable message's number on its (peer, channel) |
// |        |      | stream; for an ack the number acknowledged; else 0           |
// | 17     | 4    | progress: reliable message and ack: the next number the      |
// |        |      | sender expects on the reverse stream of the same channel     |
// | 21     | n    | the message (nothing in an ack), at most 8192 bytes          |
//
// The datagram comes from the network, so the reader trusts nothing: a wrong
// magic, version or kind, an ack with bytes after its header, and anything
// shorter than the header or longer than the largest message are refused.
// The sender id in the header is only checked against the endpoint map; the
// layer names a message's sender from the map, never from these bytes.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kPeerDatagramHeaderBytes = 21;
// The longest message the layer carries (the game's receivers cut what they
// take at 5120 bytes).
constexpr size_t kPeerMessageMaxBytes = 8192;
constexpr size_t kPeerDatagramMaxBytes = kPeerDatagramHeaderBytes + kPeerMessageMaxBytes;

enum class PeerDatagramKind : uint8_t { Unreliable = 0, Reliable = 1, Ack = 2 };

struct PeerDatagramHeader {
    uint8_t channel = 0;
    PeerDatagramKind kind = PeerDatagramKind::Unreliable;
    uint64_t sender = 0;
    uint32_t sequence = 0;
    uint32_t progress = 0;
};

enum class PeerDatagramCheck { Ok, Truncated, Malformed, Oversized };

// Writes the header into out (room bytes); the header's size, or 0 when it
// does not fit.
size_t PeerDatagram_WriteHeader(const PeerDatagramHeader& header, uint8_t* out, size_t room);
// Reads and checks a whole datagram of size bytes; on Ok the message is the
// bytes after the header.
PeerDatagramCheck PeerDatagram_Read(const uint8_t* data, size_t size, PeerDatagramHeader* header);
