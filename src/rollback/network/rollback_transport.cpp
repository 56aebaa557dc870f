/*
 * Encodes outgoing messages into one buffer and, on its poll turn, drains the port and passes the
 * decoded ones on.
 */
#include "rollback/network/rollback_transport.h"

void Udp::Init(DatagramPort* datagram_port, Poll& poll, Callbacks* receiver) {
    port = datagram_port;
    callbacks = receiver;
    poll.RegisterLoop(this);
}

void Udp::SendTo(const UdpMsg& msg, uint64_t peer_id) {
    if (!port) return;
    const size_t length = UdpMsg_Write(msg, send_buffer, sizeof send_buffer);
    if (length) port->Send(peer_id, send_buffer, length);
}

bool Udp::OnLoopPoll() {
    if (!port) return true;
    uint64_t sender = 0;
    size_t length = 0;
    while (port->Receive(&sender, recv_buffer, sizeof recv_buffer, &length)) {
        if (length > sizeof recv_buffer || !UdpMsg_Read(recv_buffer, length, recv_msg.get())) {
            ++dropped;
            continue;
        }
        // The reference holds only during this call: the next datagram is read into the same
        // object.
        callbacks->OnMsg(sender, *recv_msg);
    }
    return true;
}
