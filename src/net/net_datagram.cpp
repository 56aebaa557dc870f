/*
 * Turns store messages into received-datagram records and filters them by a per-type table.
 * NetDatagram_Load fills the record, then NetDatagram_Check compares its length and sender with
 * the table row for byte 0. NetDatagram_ReadChannelHeader unpacks the fields that types 254 and
 * 255 share.
 */
#include "net/net_datagram.h"

#include <algorithm>
#include <cstring>

namespace {

// In a row with a sender, min_length must be at least sender_at + 8, because the check reads a u64
// there: the room keep-alive has its sender at 2, so 10 is the least.
struct NetDatagramRule {
    uint8_t type;
    uint16_t min_length;
    uint16_t max_length;
    uint8_t sender_at;  // 0: the type carries no sender
};

// The same size NetDatagram_Load cuts messages to, so this limit never rejects a loaded datagram.
constexpr uint16_t kAny = kNetPeerRecvBytes;

constexpr NetDatagramRule kRules[] = {
    {kNetJoinRequest, 11, kAny, 1},
    {kNetJoinAnswer, 14, 14, 1},
    {kNetRelayStream, 11, kAny, 1},
    {kNetRelayStreamSecond, 11, kAny, 1},
    {kNetRelayResend, 15, 15, 1},
    {kNetRelayPause, 9, kAny, 1},
    {kNetFinishQuery, 9, 9, 1},
    {kNetFinishAnswer, 10, 10, 1},
    {kNetRoomDatagram, 21, 21, 1},
    {kNetRoomJoinAnswer, 14, 14, 2},
    {kNetRoomKeepAlive, 10, kAny, 2},
    {kNetRoomNotice, 9, 9, 1},
    {kNetEcho, 18, 18, 0},
    {kNetEchoReply, 18, 18, 0},
    {kNetPing, 6, 6, 0},
    {kNetPingReply, 6, 6, 0},
    {kNetTunnelData, 222, 222, 0},
    {kNetTunnelAck, 10, 10, 0},
    {kNetJoinChannelAnswer, 17, 21, 1},
    {kNetJoinChannelRequest, 15, kAny, 1},
    {kNetChannelAck, 15, 15, 1},
    {kNetChannelMessage, 15, kAny, 1},
};

}  // namespace

void NetDatagram_Load(NetRecvDatagram* datagram, const PeerMessage& message) {
    const size_t length = std::min(message.bytes.size(), sizeof datagram->data);
    if (length) std::memcpy(datagram->data, message.bytes.data(), length);
    datagram->length = int32_t(length);
    datagram->source = NetPeerAddress{message.sender};
}

NetDatagramCheck NetDatagram_Check(const NetRecvDatagram& datagram) {
    if (datagram.length < 1) return NetDatagramCheck::BadLength;
    const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                   [&datagram](const NetDatagramRule& r) { return r.type == datagram.data[0]; });
    if (rule == std::end(kRules)) return NetDatagramCheck::UnknownType;
    if (datagram.length < rule->min_length || datagram.length > rule->max_length) return NetDatagramCheck::BadLength;
    if (rule->sender_at) {
        ByteReader reader = datagram.Reader();
        reader.Skip(rule->sender_at);
        if (reader.BeU64() != datagram.source.id) return NetDatagramCheck::WrongSender;
    }
    return NetDatagramCheck::Ok;
}

// The reader must already be past the type byte. It takes 8 + 2 + 4 = 14 bytes and tests for
// failure once at the end, so out is written to even when the result is false.
bool NetDatagram_ReadChannelHeader(ByteReader& reader, NetChannelHeader* out) {
    out->sender = reader.BeU64();
    out->scope = reader.BeU16();
    out->sequence = reader.BeU32();
    return !reader.Failed();
}
