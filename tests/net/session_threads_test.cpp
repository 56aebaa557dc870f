// The session's two threads at once: a receive thread hands every datagram
// to the two machines' handlers (join request and answer, the relay stream,
// the join channel, the match channel) while the game thread steps their
// managers, channels and relays, asks for the barrier and reads the set-up.
// Built under ThreadSanitizer this shows every user of the session mutex
// and the locks nested inside it; in a plain build it still shows that the
// two threads reach the match together.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "session_nodes.h"

namespace {

constexpr uint64_t kHost = 100, kGuest = 200;

// What the links send, queued under a lock for the receive thread.
class ThreadedBus {
public:
    class Link : public NetDatagramLink {
    public:
        Link(ThreadedBus& bus, uint64_t id) : bus_(bus), id_(id) {}
        uint64_t LocalId() const override { return id_; }
        void Send(const NetPeerAddress& to, const uint8_t* data, size_t size) override {
            std::lock_guard hold(bus_.lock_);
            bus_.queue_.push_back(DatagramBus::Sent{id_, to.id, std::vector<uint8_t>(data, data + size)});
            bus_.changed_.notify_all();
        }

    private:
        ThreadedBus& bus_;
        uint64_t id_;
    };

    // Takes one datagram, waiting at most 1 ms; false when none came.
    bool Take(DatagramBus::Sent* out) {
        std::unique_lock hold(lock_);
        if (!changed_.wait_for(hold, std::chrono::milliseconds(1), [&] { return !queue_.empty(); })) return false;
        *out = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return true;
    }
    // Waits at most 5 ms for the queue to empty: the game thread's frames
    // then keep pace with the receive thread.
    void AwaitDrained() {
        std::unique_lock hold(lock_);
        changed_.wait_for(hold, std::chrono::milliseconds(5), [&] { return queue_.empty(); });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<DatagramBus::Sent> queue_;
};

// A machine of the session nodes on the threaded bus; the game thread's
// frame also steps the relay's pacing.
struct Machine {
    Machine(ThreadedBus& bus, uint64_t id, uint64_t peer) : link(bus, id), node(link) {
        node.Know(peer);
        node.manager.match_kind = kNetRoomMatch;
        node.manager.local_selection.words[kNetSelectionFlags] = id == kHost ? kNetSelectionCarriesSetup : 0;
        node.manager.local_selection.words[kNetSelectionSetupLast] = 1234;
    }
    void Frame() {
        node.Step();
        node.manager.Relay().StepPacing();
    }
    int32_t State() {
        std::lock_guard hold(node.manager.SessionMutex());
        return node.manager.state;
    }

    ThreadedBus::Link link;
    SessionNode node;
    NetManager& manager = node.manager;
};

TEST(SessionThreads, TheReceiveThreadAndTheGameThreadShareTheSession) {
    ThreadedBus bus;
    Machine host(bus, kHost, kGuest), guest(bus, kGuest, kHost);
    std::map<uint64_t, Machine*> machines = {{kHost, &host}, {kGuest, &guest}};
    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        DatagramBus::Sent sent;
        while (!stop) {
            if (!bus.Take(&sent)) continue;
            NetRecvDatagram datagram = DatagramFrom(sent.from, sent.bytes);
            if (NetDatagram_Check(datagram) != NetDatagramCheck::Ok) continue;
            machines.at(sent.to)->node.Hand(datagram);
        }
    });

    host.manager.Start(0, kGuest);
    guest.manager.Start(1, kHost);
    int frames = 0;
    for (; frames < 2000 && (host.State() != kNetInMatch || guest.State() != kNetInMatch); ++frames) {
        host.Frame();
        guest.Frame();
        bus.AwaitDrained();
    }
    EXPECT_EQ(host.State(), kNetInMatch);
    EXPECT_EQ(guest.State(), kNetInMatch);

    // In the match: the barrier and a resend request on the relay stream
    // (answered with a pause that starts the asker's pacing) cross while
    // both threads run.
    std::vector<uint8_t> resend(15);
    ByteWriter w(resend.data(), resend.size());
    w.U8(kNetRelayResend);
    w.BeU64(kHost);
    bool both = false;
    for (int frame = 0; frame < 200 && !both; ++frame) {
        host.link.Send(NetPeerAddress{kGuest}, resend.data(), resend.size());
        const bool at_host = host.manager.StepBarrier(1);
        const bool at_guest = guest.manager.StepBarrier(1);
        both = at_host && at_guest;
        host.Frame();
        guest.Frame();
        bus.AwaitDrained();
    }
    EXPECT_TRUE(both);
    NetMatchSelection at_host, at_guest;
    EXPECT_TRUE(host.manager.SetupRecord(&at_host));
    EXPECT_TRUE(guest.manager.SetupRecord(&at_guest));
    EXPECT_EQ(at_host, at_guest);

    host.manager.RequestLeave();
    guest.manager.Reset();
    stop = true;
    receiver.join();
}

}  // namespace
