// Sending game datagrams: replies to where a datagram came from, datagrams
// to a room member, and the link the rollback tunnel sends through. All of
// them go out through NetPeer_SendTo; only the id of an address reaches the
// store, the ports are labels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/net_datagram.h"
#include "net/net_room_state.h"
#include "rollback/network/datagram_tunnel.h"

// The network service's own port, carried as the second port of every reply.
constexpr uint16_t kNetServiceOwnPort = 1123;

// Sends bytes back to the datagram's source; -1 without bytes.
int32_t NetSend_ToSource(PeerMessages& layer, const NetRecvDatagram& datagram, const uint8_t* bytes, int32_t length);
int32_t NetSend_ToMember(PeerMessages& layer, const NetRoomMember& member, const uint8_t* bytes, int32_t length);

// The rollback tunnel's datagrams, to the slot's peer id.
class NetTunnelLink : public TunnelLink {
public:
    explicit NetTunnelLink(PeerMessages& layer) : layer_(layer) {}
    void SendDatagram(uint64_t peer_id, const uint8_t* data, size_t size) override;

private:
    PeerMessages& layer_;
};
