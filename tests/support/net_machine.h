// The receiving side of one machine in an online battle, for tests and
// benchmarks that put two of them in one process: its room state, the
// rollback tunnel sending through the peer-message layer, and the receive
// thread, running from construction to destruction.
#pragma once
#include "net/net_receiver.h"
#include "net/net_send.h"

struct NetMachine {
    explicit NetMachine(PeerMessages& layer) : link(layer), tunnel(link), receiver(layer, room, &tunnel) {
        NetPeerSocket_Open(first, 1122, 1123);
        NetPeerSocket_Open(second, 1123, 1123);
        receiver.Start(first, second);
    }
    ~NetMachine() {
        NetPeerSocket_Close(first);
        NetPeerSocket_Close(second);
        receiver.Join();
    }
    NetRoomState room;
    NetTunnelLink link;
    DatagramTunnel tunnel;
    NetReceiver receiver;
    NetPeerSocket first, second;
};
