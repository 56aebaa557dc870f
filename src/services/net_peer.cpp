/*
 * Carries game datagrams over the store's peer messages, using only the id of an address to send.
 * The address builders fill in the family word and the port labels, while a received address holds
 * the sender's id and zeros. The socket is just a flag with two ports: opening or closing it does
 * not touch the message layer, and the send and receive calls do not check it.
 */
#include "services/net_peer.h"

#include <algorithm>
#include <cstring>

NetPeerAddress NetPeerAddress_FromPorts(uint64_t id, uint16_t port, uint16_t port2) {
    return NetPeerAddress{id, kNetPeerFamily, port, 0, port2};
}

NetPeerAddress NetPeerAddress_WithPort2(const NetPeerAddress& from, uint16_t port2) {
    return NetPeerAddress{from.id, kNetPeerFamily, from.port, from.extra, port2};
}

NetPeerAddress NetPeerAddress_FromRecord(uint64_t id, uint32_t word, uint16_t port, uint16_t port2) {
    return NetPeerAddress{id, kNetPeerFamily, port, word, port2};
}

bool NetPeerAddress_SamePeer(const NetPeerAddress& a, const NetPeerAddress& b) {
    // family and port2 do not count. A received address has port and extra 0, so it matches only
    // an address where both are 0 too.
    return a.id == b.id && a.port == b.port && a.extra == b.extra;
}

int32_t NetPeerSocket_Open(NetPeerSocket& socket, uint16_t port, uint16_t port2) {
    socket.port = port;
    socket.port2 = port2;
    socket.handle = 0;
    return 0;
}

void NetPeerSocket_Close(NetPeerSocket& socket) { socket.handle = -1; }

bool NetPeerSocket_IsOpen(const NetPeerSocket& socket) { return socket.handle == 0; }

int32_t NetPeer_SendTo(PeerMessages& layer, const void* data, int32_t length, const NetPeerAddress& to) {
    // Must come before the cast to size_t, which would turn -1 into a huge size.
    if (length < 0) return -1;
    const PeerResult result = layer.SendMessageToUser(to.id, kNetPeerChannel, kPeerSendUnreliable, data, size_t(length));
    return result == PeerResult::Ok ? length : -1;
}

int32_t NetPeer_RecvFrom(PeerMessages& layer, uint8_t* buffer, NetPeerAddress* source, int32_t* source_length) {
    std::vector<PeerMessage> taken;
    // An empty message also answers 0, but it sets source and source_length, which this early
    // return leaves alone.
    if (layer.ReceiveMessagesOnChannel(kNetPeerChannel, 1, &taken) == 0) return 0;
    const PeerMessage& message = taken.front();
    const size_t copied = std::min(message.bytes.size(), size_t(kNetPeerRecvBytes));
    if (copied) std::memcpy(buffer, message.bytes.data(), copied);
    *source = NetPeerAddress{message.sender};
    *source_length = 8;
    return int32_t(copied);
}

int32_t NetPeer_RecvFrom(PeerMessages& layer, std::vector<PeerMessage>* list) {
    return layer.ReceiveMessagesOnChannel(kNetPeerChannel, kNetPeerMessagesPerPoll, list);
}
