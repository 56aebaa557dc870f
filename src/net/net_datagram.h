// The game datagrams: one store peer message each on channel 4, the type in
// byte 0, every field after it big-endian. This file holds the type table
// (which lengths each type may have and where it names its sender) and the
// received-datagram record the receive thread hands to the handlers.
//
// | type     | what                                 | length  | sender at |
// |----------|--------------------------------------|---------|-----------|
// | 0        | join request                         | >= 11   | 1         |
// | 1        | join answer                          | 14      | 1         |
// | 2, 3     | relay stream                         | >= 11   | 1         |
// | 4        | relay resend request                 | 15      | 1         |
// | 5        | relay pause                          | >= 9    | 1         |
// | 6        | finish query                         | 9       | 1         |
// | 7        | finish answer                        | 10      | 1         |
// | 64       | room join request                    | 21      | 1         |
// | 65       | room join answer                     | 14      | 2         |
// | 80       | room keep-alive                      | >= 10   | 2         |
// | 96       | room notice (the host is ready)      | 9       | 1         |
// | 128, 129 | echo request and its answer          | 18      |           |
// | 144, 145 | ping and its answer                  | 6       |           |
// | 160, 161 | tunnel fragment and acknowledgement  | 222, 10 |           |
// | 252      | join-channel answer                  | 17..21  | 1         |
// | 253      | join-channel request                 | >= 15   | 1         |
// | 254      | reliable channel acknowledgement     | 15      | 1         |
// | 255      | reliable channel message             | >= 15   | 1         |
//
// A datagram of a type not in the table, of a length its type does not
// allow, or whose sender field names anyone but the id the store vouches
// for, is dropped before any handler sees it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/byte_reader.h"
#include "services/net_peer.h"

enum NetDatagramType : uint8_t {
    kNetJoinRequest = 0,
    kNetJoinAnswer = 1,
    kNetRelayStream = 2,
    kNetRelayStreamSecond = 3,
    kNetRelayResend = 4,
    kNetRelayPause = 5,
    kNetFinishQuery = 6,
    kNetFinishAnswer = 7,
    kNetRoomDatagram = 64,
    kNetRoomJoinAnswer = 65,
    kNetRoomKeepAlive = 80,
    kNetRoomNotice = 96,
    kNetEcho = 128,
    kNetEchoReply = 129,
    kNetPing = 144,
    kNetPingReply = 145,
    kNetTunnelData = 160,
    kNetTunnelAck = 161,
    kNetJoinChannelAnswer = 252,
    kNetJoinChannelRequest = 253,
    kNetChannelAck = 254,
    kNetChannelMessage = 255,
};

struct NetRecvDatagram {
    NetPeerAddress source;  // the id alone, as the store names the sender
    uint8_t data[kNetPeerRecvBytes] = {};
    int32_t length = 0;

    ByteReader Reader() const { return ByteReader(data, size_t(length)); }
};

enum class NetDatagramCheck { Ok, UnknownType, BadLength, WrongSender };

// Turns a store message into the record: its first 5120 bytes and its sender.
void NetDatagram_Load(NetRecvDatagram* datagram, const PeerMessage& message);
// Whether the type table lets the datagram through.
NetDatagramCheck NetDatagram_Check(const NetRecvDatagram& datagram);

// The header of a reliable channel message or acknowledgement (types 255 and
// 254) after the type byte.
struct NetChannelHeader {
    uint64_t sender = 0;
    uint16_t scope = 0;
    uint32_t sequence = 0;
};
bool NetDatagram_ReadChannelHeader(ByteReader& reader, NetChannelHeader* out);
