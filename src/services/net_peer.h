// Game datagrams to and from peers over the store's peer messages. A peer's
// address is its 64-bit store id; every game datagram travels as one
// unreliable store message on channel 4. All game traffic of the rollback
// tunnel and the match protocol passes through NetPeer_SendTo and
// NetPeer_RecvFrom.
//
// The address keeps the shape of the socket address the match protocol was
// written against (family word, two ports, an extra word), but only the id
// reaches the store: the ports are labels that travel inside addresses, and a
// received address carries the id alone, as the store's endpoint map gave it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/store/peer_messages.h"

constexpr int32_t kNetPeerChannel = 4;
// What a receiver takes of one message; the rest is lost.
constexpr int32_t kNetPeerRecvBytes = 5120;
constexpr int32_t kNetPeerMessagesPerPoll = 32;
// The family word every built address carries: the record's length 24, then
// the IPv4 family 2.
constexpr uint16_t kNetPeerFamily = 536;

struct NetPeerAddress {
    uint64_t id = 0;
    uint16_t family = 0;
    uint16_t port = 0;
    uint32_t extra = 0;
    uint16_t port2 = 0;
};

NetPeerAddress NetPeerAddress_FromPorts(uint64_t id, uint16_t port, uint16_t port2);
// Id, port and extra word of from, with another second port.
NetPeerAddress NetPeerAddress_WithPort2(const NetPeerAddress& from, uint16_t port2);
// From a peer record (id, address word, port).
NetPeerAddress NetPeerAddress_FromRecord(uint64_t id, uint32_t word, uint16_t port, uint16_t port2);
// The same peer: ids, ports and extra words equal.
bool NetPeerAddress_SamePeer(const NetPeerAddress& a, const NetPeerAddress& b);

// The socket-like handle the network service keeps while it runs: 0 open,
// -1 closed. The receive thread reads it while the game thread closes it.
struct NetPeerSocket {
    std::atomic<int32_t> handle{-1};
    uint16_t port = 0;
    uint16_t port2 = 0;
};

// Always succeeds: 0.
int32_t NetPeerSocket_Open(NetPeerSocket& socket, uint16_t port, uint16_t port2);
void NetPeerSocket_Close(NetPeerSocket& socket);
bool NetPeerSocket_IsOpen(const NetPeerSocket& socket);

// Sends length bytes to the peer as one unreliable message on channel 4:
// length on success, -1 on failure.
int32_t NetPeer_SendTo(PeerMessages& layer, const void* data, int32_t length, const NetPeerAddress& to);
// Takes at most one message of channel 4. 0 when none waits (source left as
// it was); otherwise copies its first 5120 bytes at most into buffer (which
// must hold 5120), sets source to the sender's id alone and source_length to
// 8, and answers the bytes copied.
int32_t NetPeer_RecvFrom(PeerMessages& layer, uint8_t* buffer, NetPeerAddress* source, int32_t* source_length);
// The receive thread's poll: moves up to 32 waiting messages of channel 4 to
// the end of list, in arrival order; how many.
int32_t NetPeer_RecvFrom(PeerMessages& layer, std::vector<PeerMessage>* list);
