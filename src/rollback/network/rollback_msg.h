// The rollback endpoint's messages, in memory and on the wire. One reader and
// one writer, side by side; every field big-endian.
//
// Header, 5 bytes: magic u16 (the sender's endpoint tag), sequence u16 (one
// more per message, wrapping), type u8. Then by type:
//
// | type | name          | length           | payload                                      |
// |------|---------------|------------------|----------------------------------------------|
// | 1    | SyncRequest   | 12               | random u32, reserved u16, reserved u8        |
// | 2    | SyncReply     | 9                | random u32 (the request's, echoed)           |
// | 3    | Input         | 52 + ceil(n / 8) | 4 x {disconnected u32 (0/1), last frame i32},|
// |      |               |                  | start frame i32, disconnect requested i32    |
// |      |               |                  | (0/-1), ack frame i32, bit count n u16,      |
// |      |               |                  | input size u8, n bits of compressed inputs   |
// | 4    | QualityReport | 10               | frame advantage i8, ping u32 (sender's clock)|
// | 5    | QualityReply  | 9                | pong u32 (the ping, echoed)                  |
// | 6    | KeepAlive     | 5                | none                                         |
// | 7    | InputAck      | 9                | ack frame i32                                |
//
// A flag word counts by bit 0 of its last byte. Messages come from a peer, so
// the reader trusts nothing: a message must be exactly its type's length, an
// Input's bit count must fit the compressed area and its input size a
// GameInput; anything else is refused whole. Other types travel as a bare
// header, which the endpoint does not handle.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rollback/game_input.h"
#include "rollback/session_types.h"

enum class UdpMsgType : uint8_t {
    Invalid = 0,
    SyncRequest = 1,
    SyncReply = 2,
    Input = 3,
    QualityReport = 4,
    QualityReply = 5,
    KeepAlive = 6,
    InputAck = 7,
};

constexpr size_t kUdpMsgHeaderBytes = 5;
constexpr size_t kUdpMsgInputFixedBytes = 52;
constexpr int32_t kUdpMsgMaxCompressedBytes = 4096;
constexpr int32_t kUdpMsgMaxCompressedBits = kUdpMsgMaxCompressedBytes * 8;
// The longest message the transport carries.
constexpr size_t kUdpMsgMaxBytes = 8192;

struct UdpMsg {
    struct Header {
        uint16_t magic = 0;
        uint16_t sequence_number = 0;
        uint8_t type = 0;
    } hdr;
    struct {
        uint32_t random_request = 0;
    } sync_request;
    struct {
        uint32_t random_reply = 0;
    } sync_reply;
    struct {
        int8_t frame_advantage = 0;
        uint32_t ping = 0;
    } quality_report;
    struct {
        uint32_t pong = 0;
    } quality_reply;
    struct {
        ConnectStatus peer_connect_status[kGGPOConnectStatusWords];
        int32_t start_frame = 0;
        bool disconnect_requested = false;
        int32_t ack_frame = 0;
        uint16_t num_bits = 0;
        uint8_t input_size = 0;
        uint8_t bits[kUdpMsgMaxCompressedBytes] = {};
    } input;
    struct {
        int32_t ack_frame = 0;
    } input_ack;

    UdpMsg() = default;
    explicit UdpMsg(UdpMsgType type) { hdr.type = uint8_t(type); }
    UdpMsgType Type() const { return UdpMsgType(hdr.type); }
};

// The bytes a message counts for in the bandwidth statistics: the header and
// the payload packed tight (an Input's four status pairs as four words, its
// disconnect flag and ack frame as one), not the wire form.
int32_t UdpMsg_PacketSize(const UdpMsg& msg);
// The length of the message's wire form.
size_t UdpMsg_WireSize(const UdpMsg& msg);
// Writes the wire form into out; its length, or 0 (nothing usable written)
// when room is too small.
size_t UdpMsg_Write(const UdpMsg& msg, uint8_t* out, size_t room);
// Reads one whole message of size bytes; false for a short, long or
// malformed one (out is then unspecified).
bool UdpMsg_Read(const uint8_t* data, size_t size, UdpMsg* out);
