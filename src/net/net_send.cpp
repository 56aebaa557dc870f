/*
 * Each send here ends in NetPeer_SendTo with kNetServiceOwnPort as the last port; they differ in
 * how the target is built: from a datagram's source, a member record, a bare peer id or a ready
 * address.
 */
#include "net/net_send.h"

int32_t NetSend_ToSource(PeerMessages& layer, const NetRecvDatagram& datagram, const uint8_t* bytes, int32_t length) {
    if (!bytes) return -1;
    return NetPeer_SendTo(layer, bytes, length, NetPeerAddress_WithPort2(datagram.source, kNetServiceOwnPort));
}

int32_t NetSend_ToMember(PeerMessages& layer, const NetRoomMember& member, const uint8_t* bytes, int32_t length) {
    if (!bytes) return -1;
    return NetPeer_SendTo(layer, bytes, length,
                          NetPeerAddress_FromRecord(member.id, member.word, member.port, kNetServiceOwnPort));
}

// The tunnel knows a peer by id alone, so the first port goes in as 0.
void NetTunnelLink::SendDatagram(uint64_t peer_id, const uint8_t* data, size_t size) {
    NetPeer_SendTo(layer_, data, int32_t(size), NetPeerAddress_FromPorts(peer_id, 0, kNetServiceOwnPort));
}

void NetPeerLink::Send(const NetPeerAddress& to, const uint8_t* data, size_t size) {
    NetPeer_SendTo(layer_, data, int32_t(size), NetPeerAddress_WithPort2(to, kNetServiceOwnPort));
}
