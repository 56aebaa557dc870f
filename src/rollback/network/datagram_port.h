// Where a rollback session's messages leave and arrive: whole messages to and
// from peers named by their 64-bit ids. In the game this is the datagram
// tunnel over the store's peer messages; the session library's tests use an
// in-memory pipe. Messages may be lost, repeated or arrive out of order; the
// endpoint protocol copes with all three.
#pragma once
#include <cstddef>
#include <cstdint>

class DatagramPort {
public:
    virtual ~DatagramPort() = default;

    // Hands one whole message to the peer.
    virtual void Send(uint64_t peer_id, const uint8_t* data, size_t size) = 0;
    // Takes the next whole message that arrived: copies at most room bytes
    // of it into out and gives its full length and its sender. false when
    // nothing waits.
    virtual bool Receive(uint64_t* sender, uint8_t* out, size_t room, size_t* size) = 0;
};
