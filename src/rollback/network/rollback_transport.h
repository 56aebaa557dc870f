// The one transport of a rollback session. Towards the endpoints it looks like
// a datagram socket: SendTo takes a message and the peer's id, and its turn in
// the session's poll hands every message that arrived, with its sender, to
// the session. Underneath it writes and reads the wire form of
// rollback_msg.h and moves whole messages through a DatagramPort.
//
// Whatever arrives is read with the bounds-checked reader: a message that is
// short, too long or malformed is dropped and counted, never read past its
// end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rollback/network/datagram_port.h"
#include "rollback/network/rollback_msg.h"
#include "rollback/poll.h"

class Udp : public IPollSink {
public:
    class Callbacks {
    public:
        virtual ~Callbacks() = default;
        virtual void OnMsg(uint64_t from, const UdpMsg& msg) = 0;
    };

    // Sends and receives through port, takes its turn in poll (register the
    // transport before the endpoints) and hands messages to callbacks.
    void Init(DatagramPort* port, Poll& poll, Callbacks* callbacks);
    void SendTo(const UdpMsg& msg, uint64_t peer_id);
    bool OnLoopPoll() override;

    // Messages received and dropped because they were short, too long or
    // malformed.
    uint32_t DroppedMessages() const { return dropped; }

private:
    DatagramPort* port = nullptr;
    Callbacks* callbacks = nullptr;
    uint32_t dropped = 0;
    uint8_t send_buffer[kUdpMsgMaxBytes] = {};
    uint8_t recv_buffer[kUdpMsgMaxBytes] = {};
    // Reused for every message, so a poll allocates nothing.
    std::unique_ptr<UdpMsg> recv_msg = std::make_unique<UdpMsg>();
};
