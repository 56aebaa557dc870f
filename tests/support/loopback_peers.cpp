/*
 * Runs peer-message layers and a plain datagram socket side by side in one process on the loopback
 * interface. Both constructors throw std::runtime_error when setup fails, so a test never goes on
 * with a half-built object. PeerDatagram_Build makes bytes that RawUdpSocket can send to a layer's
 * endpoint, and WaitUntil gives such traffic time to arrive.
 */
#include "loopback_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

LoopbackPeers::LoopbackPeers(const std::vector<uint64_t>& ids, const PeerFaults& faults, int64_t give_up_ms) {
    for (uint64_t id : ids) {
        PeerMessageConfig config;
        config.local_id = id;
        config.faults = faults;
        config.give_up_ms = give_up_ms;
        auto layer = std::make_unique<PeerMessages>();
        std::string error;
        if (!layer->Open(config, &error)) throw std::runtime_error(error);
        layers_.push_back(std::move(layer));
    }
    // Introductions wait until every layer is open, because each needs the other's endpoint. Three
    // ids make six SetPeer calls, one per direction.
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = 0; j < ids.size(); ++j)
            if (i != j) layers_[i]->SetPeer(ids[j], layers_[j]->LocalEndpoint());
}

RawUdpSocket::RawUdpSocket() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system pick a free one; getsockname then writes the chosen port back into
    // address.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a UDP socket on 127.0.0.1");
    // Endpoints hold host byte order; SendTo converts back to network order.
    endpoint_ = {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

RawUdpSocket::~RawUdpSocket() {
    if (fd_ >= 0) close(fd_);
}

void RawUdpSocket::SendTo(const PeerEndpoint& to, const std::vector<uint8_t>& bytes) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(to.ipv4);
    address.sin_port = htons(to.port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

std::vector<uint8_t> PeerDatagram_Build(const PeerDatagramHeader& header, const std::vector<uint8_t>& message) {
    std::vector<uint8_t> bytes(kPeerDatagramHeaderBytes);
    PeerDatagram_WriteHeader(header, bytes.data(), bytes.size());
    bytes.insert(bytes.end(), message.begin(), message.end());
    return bytes;
}

// The condition is tested before the clock, so one that already holds succeeds even with seconds
// at 0.
bool WaitUntil(const std::function<bool()>& done, int seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
