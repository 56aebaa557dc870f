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

// What the reliable channels and the join channel send through: this
// machine's id, which their datagrams carry as the sender, and a datagram to
// a peer. Tests put an in-memory bus in its place.
class NetDatagramLink {
public:
    virtual ~NetDatagramLink() = default;
    virtual uint64_t LocalId() const = 0;
    virtual void Send(const NetPeerAddress& to, const uint8_t* data, size_t size) = 0;
};

// Through the store's peer messages, with the service's own port as the
// second port.
class NetPeerLink : public NetDatagramLink {
public:
    explicit NetPeerLink(PeerMessages& layer) : layer_(layer) {}
    uint64_t LocalId() const override { return layer_.LocalId(); }
    void Send(const NetPeerAddress& to, const uint8_t* data, size_t size) override;

private:
    PeerMessages& layer_;
};

// The rollback tunnel's datagrams, to the slot's peer id.
class NetTunnelLink : public TunnelLink {
public:
    explicit NetTunnelLink(PeerMessages& layer) : layer_(layer) {}
    void SendDatagram(uint64_t peer_id, const uint8_t* data, size_t size) override;

private:
    PeerMessages& layer_;
};
