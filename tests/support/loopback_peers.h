// Peer-message layers of one process talking over UDP on 127.0.0.1, each on a
// port the system picks and each knowing every other by id, as two game
// processes on one machine would; and a bare UDP socket for datagrams the
// layer itself never writes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/store/peer_messages.h"

class LoopbackPeers {
public:
    // One layer per id, each playing faults on what it sends and giving up
    // a reliable stream after give_up_ms.
    explicit LoopbackPeers(const std::vector<uint64_t>& ids, const PeerFaults& faults = PeerFaults(),
                           int64_t give_up_ms = PeerMessageConfig().give_up_ms);
    PeerMessages& operator[](size_t index) { return *layers_[index]; }
    PeerEndpoint Endpoint(size_t index) const { return layers_[index]->LocalEndpoint(); }

private:
    std::vector<std::unique_ptr<PeerMessages>> layers_;
};

class RawUdpSocket {
public:
    RawUdpSocket();
    ~RawUdpSocket();
    RawUdpSocket(const RawUdpSocket&) = delete;
    RawUdpSocket& operator=(const RawUdpSocket&) = delete;
    PeerEndpoint Endpoint() const { return endpoint_; }
    void SendTo(const PeerEndpoint& to, const std::vector<uint8_t>& bytes);

private:
    int fd_ = -1;
    PeerEndpoint endpoint_;
};

// A datagram as the layer writes it: header, then message.
std::vector<uint8_t> PeerDatagram_Build(const PeerDatagramHeader& header, const std::vector<uint8_t>& message = {});

// Polls done every millisecond until it holds; false when it has not after
// seconds (the traffic of these tests takes milliseconds; the limit only
// ends a run that went wrong).
bool WaitUntil(const std::function<bool()>& done, int seconds = 30);
