// Machines' datagram links in memory, for channel tests that must repeat
// exactly: what a link sends waits on the bus until the test delivers it,
// and a delivery can lose and reorder datagrams by a seeded generator.
// Delivered datagrams pass the receive thread's type table first, as on
// the real path.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "net/net_datagram.h"
#include "net/net_send.h"

class DatagramBus {
public:
    struct Sent {
        uint64_t from = 0;
        uint64_t to = 0;
        std::vector<uint8_t> bytes;
    };

    class Link : public NetDatagramLink {
    public:
        Link(DatagramBus& bus, uint64_t id) : bus_(bus), id_(id) {}
        uint64_t LocalId() const override { return id_; }
        void Send(const NetPeerAddress& to, const uint8_t* data, size_t size) override {
            bus_.in_flight.push_back(Sent{id_, to.id, std::vector<uint8_t>(data, data + size)});
        }

    private:
        DatagramBus& bus_;
        uint64_t id_;
    };

    explicit DatagramBus(uint32_t seed = 1) : draw_(seed) {}
    Link& Add(uint64_t id) { return *links_.emplace_back(std::make_unique<Link>(*this, id)); }

    // Hands every datagram in flight to handle(to, datagram): loss_percent
    // of them are dropped, and reorder_percent held back until after the
    // next delivery's, so that later ones overtake them. Returns how many
    // were handed over.
    using Handler = std::function<void(uint64_t to, NetRecvDatagram& datagram)>;
    int Deliver(const Handler& handle, uint32_t loss_percent = 0, uint32_t reorder_percent = 0) {
        std::deque<Sent> batch, overtaken;
        batch.swap(in_flight);
        overtaken.swap(held_);
        int handed = 0;
        for (Sent& sent : batch) {
            if (draw_() % 100 < reorder_percent) {
                held_.push_back(std::move(sent));
                ++reordered;
            } else {
                handed += Hand(sent, handle, loss_percent);
            }
        }
        for (const Sent& sent : overtaken) handed += Hand(sent, handle, loss_percent);
        return handed;
    }

    std::deque<Sent> in_flight;
    int lost = 0;
    int reordered = 0;

private:
    int Hand(const Sent& sent, const Handler& handle, uint32_t loss_percent) {
        if (draw_() % 100 < loss_percent) {
            ++lost;
            return 0;
        }
        NetRecvDatagram datagram;
        NetDatagram_Load(&datagram, PeerMessage{sent.from, uint8_t(kNetPeerChannel), sent.bytes});
        if (NetDatagram_Check(datagram) != NetDatagramCheck::Ok) return 0;
        handle(sent.to, datagram);
        return 1;
    }

    std::deque<Sent> held_;
    std::mt19937 draw_;
    std::vector<std::unique_ptr<Link>> links_;
};
