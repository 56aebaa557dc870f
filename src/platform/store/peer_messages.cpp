/*
 * Carries messages between peers over one UDP socket and builds reliable, ordered streams on top
 * of it, one per peer and channel in each direction. A send builds a datagram and passes it
 * through the fault rules to the socket; a reliable one also stays pending until acknowledged. The
 * I/O thread reads the socket, checks each datagram, fills the channel queues that
 * ReceiveMessagesOnChannel empties, answers with acks and runs the resend and delay timers. Both
 * sides share State under its one lock. Open starts the thread last, and Close joins it before the
 * descriptors go.
 */
#include "platform/store/peer_messages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/os/clock.h"
#include "platform/store/store.h"

namespace {

constexpr int64_t kNsPerMs = 1000000;
// The I/O thread looks at its timers at least this often while any
// reliable message waits for its acknowledgement.
constexpr int kIoTimerPollMs = 10;
// The wait when nothing is pending or held. A reliable send does not wake the thread, so the first
// timer check of a stream that has just become busy may come this much later.
constexpr int kIoIdlePollMs = 100;
// Room for a whole burst of the game's traffic, so the kernel drops nothing
// while the I/O thread is busy (the kernel may give less).
constexpr int kSocketBufferBytes = 1 << 20;

// Sequence numbers wrap: a is before b when b - a, as a signed number, is
// positive.
bool SequenceBefore(uint32_t a, uint32_t b) { return int32_t(b - a) > 0; }

// PeerEndpoint keeps host byte order, so both fields are swapped here; Open and RunIo swap back
// what the kernel returns.
sockaddr_in SocketAddress(const PeerEndpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.ipv4);
    address.sin_port = htons(endpoint.port);
    return address;
}

}  // namespace

// Everything the calling threads and the I/O thread share. A StreamKey is a peer id and a channel;
// the same key names the outgoing stream in sends and the incoming one in receives.
struct PeerMessages::State {
    using StreamKey = std::pair<uint64_t, uint8_t>;

    // A moment on the two clocks a held datagram's delay runs on: real time,
    // as a line's is, and the game's. In the game they are one clock. A
    // test's virtual clock moves only when the game sleeps: it stands still
    // while both machines wait for each other's datagrams, where real time
    // lets them go, and runs ahead of real time while frames are not paced,
    // where the game's lets them go after as many frames as the delay spans
    // in the game. So a datagram leaves once its delay has passed on either.
    struct LineTime {
        int64_t real_ns = 0;
        int64_t game_ns = 0;

        static LineTime Now() {
            const auto real = std::chrono::steady_clock::now().time_since_epoch();
            return {std::chrono::duration_cast<std::chrono::nanoseconds>(real).count(), Os_MonotonicNs()};
        }
        LineTime Later(int64_t ns) const { return {real_ns + ns, game_ns + ns}; }
        // The later moment is taken on each clock separately, so the result may mix the two
        // arguments.
        LineTime Latest(const LineTime& other) const {
            return {std::max(real_ns, other.real_ns), std::max(game_ns, other.game_ns)};
        }
        // One clock is enough: due at real 120, game 50 has passed at real 100, game 60.
        bool PassedBy(const LineTime& now) const { return real_ns <= now.real_ns || game_ns <= now.game_ns; }
    };

    // One reliable message with its finished datagram. A resend repeats the same bytes, including
    // the progress known when it was queued; an older progress only releases less at the other
    // end.
    struct Pending {
        uint32_t sequence = 0;
        std::vector<uint8_t> datagram;
        bool sent = false;
        int64_t first_ns = 0;  // when first sent
        int64_t last_ns = 0;   // when last sent
    };

    // pending stays in sequence order, because messages are only appended with the number next had
    // and then removed. Once failed is set, SendMessageToUser refuses the stream until SetPeer
    // clears it.
    struct SendStream {
        uint32_t next = 0;
        std::deque<Pending> pending;
        bool failed = false;
    };

    struct RecvStream {
        // The first number not yet delivered; everything before it has gone to the queue.
        uint32_t next = 0;
        std::map<uint32_t, std::vector<uint8_t>> early;  // arrived ahead of next
    };

    struct Outgoing {
        PeerEndpoint to;
        std::vector<uint8_t> bytes;
        int64_t game_due_ns = 0;  // when it leaves by the game's clock
    };

    mutable std::mutex lock;
    std::condition_variable arrived;  // a channel queue took a message
    int fd = -1;
    int wake_fd = -1;
    std::thread io;
    // Atomic because RunIo tests it without taking the lock.
    std::atomic<bool> running{false};
    uint64_t local_id = 0;
    int64_t give_up_ns = 0;
    PeerEndpoint local;
    // endpoints and ids are inverses of each other and must change together: sends look up the
    // address by id, arrivals look up the id by address.
    std::map<uint64_t, PeerEndpoint> endpoints;
    std::map<PeerEndpoint, uint64_t> ids;
    std::map<StreamKey, SendStream> sends;
    std::map<StreamKey, RecvStream> receives;
    // One queue for each value a uint8_t channel can take, so a channel read from a datagram is a
    // valid index as it stands.
    std::array<std::deque<PeerMessage>, 256> queues;
    // Datagrams the faults hold back, by the time they leave in real time
    // and then by the order they were sent.
    std::map<std::pair<int64_t, uint64_t>, Outgoing> delayed;
    // Part of the key in delayed, so two datagrams due at the same nanosecond both fit and keep
    // their sending order.
    uint64_t next_serial = 0;
    PeerFaults faults;
    uint64_t random = 1;
    // The latest due time given to a datagram so far, not counting the extra hold of reordered
    // ones.
    LineTime last_in_order;
    PeerMessageStats stats;
    std::function<void(uint64_t, uint8_t)> on_failed;

    // Everything below runs with lock held.

    uint32_t Roll(uint32_t range) {
        // SplitMix64, so a seed replays the same faults.
        uint64_t z = (random += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Gives 0 to range - 1. The generator has already stepped by here, even when range is 0.
        return range ? uint32_t(z % range) : 0;
    }
    // Roll(100) gives 0 to 99, so 100 percent is certain. At 0 percent no number is drawn, so
    // switching one fault on or off shifts the numbers the others get.
    bool Chance(uint32_t percent) { return percent && Roll(100) < percent; }

    void SendNow(const PeerEndpoint& to, const std::vector<uint8_t>& bytes) {
        const sockaddr_in address = SocketAddress(to);
        // Must not block, since the lock is held. A full socket buffer therefore counts as a send
        // error; a reliable message is tried again by its timer.
        const ssize_t sent = sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent != ssize_t(bytes.size())) {
            stats.send_errors++;
            return;
        }
        stats.datagrams_sent++;
        stats.bytes_sent += bytes.size();
    }

    // When a datagram sent now leaves under the faults: the delay and
    // jitter never let it pass one sent before, unless it is one of those
    // held back to be reordered.
    LineTime DueTime(const LineTime& now) {
        // The + 1 makes the upper end reachable: a jitter of 5 rolls 0 to 5.
        const uint32_t jitter = faults.jitter_ms ? Roll(faults.jitter_ms + 1) : 0;
        // With delay 20 and jitter 5, a datagram sent at 0 ms that rolls 5 is due at 25. One sent
        // at 2 ms that rolls 0 would be due at 22 and is moved to 25 so that it does not overtake.
        const LineTime due = now.Later(int64_t(faults.delay_ms + jitter) * kNsPerMs).Latest(last_in_order);
        last_in_order = due;
        if (!Chance(faults.reorder_percent)) return due;
        stats.fault_reordered++;
        // The hold is added after last_in_order is stored, so it delays this datagram alone. With
        // a hold of 30 the one due at 25 leaves at 55, and those sent after it may pass.
        return due.Later(int64_t(faults.reorder_hold_ms) * kNsPerMs);
    }

    void Schedule(const PeerEndpoint& to, const std::vector<uint8_t>& bytes, const LineTime& now) {
        const LineTime due = DueTime(now);
        // Without delay or jitter, and with no earlier datagram still due, the due time equals now
        // and the map is skipped.
        if (due.real_ns <= now.real_ns) {
            SendNow(to, bytes);
            return;
        }
        delayed.emplace(std::make_pair(due.real_ns, next_serial++), Outgoing{to, bytes, due.game_ns});
        // The I/O thread may be asleep in poll with a longer wait than this datagram allows; the
        // write ends that poll so that it works out a new one.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t woken = write(wake_fd, &one, sizeof one);
    }

    // The way out for messages, resends and acks alike, so the faults hit all of them. A datagram
    // dropped here raises no send error, and the caller sees it as sent.
    void Transmit(const PeerEndpoint& to, uint8_t channel, const std::vector<uint8_t>& bytes) {
        if (!faults.AppliesTo(channel) || !faults.Any()) {
            SendNow(to, bytes);
            return;
        }
        if (faults.partition) {
            stats.partition_dropped++;
            return;
        }
        if (Chance(faults.loss_percent)) {
            stats.fault_lost++;
            return;
        }
        // Both copies start from the same moment, but the second call draws its own jitter and
        // reorder chance.
        const LineTime now = LineTime::Now();
        Schedule(to, bytes, now);
        if (Chance(faults.duplicate_percent)) {
            stats.fault_duplicated++;
            Schedule(to, bytes, now);
        }
    }

    std::vector<uint8_t> Datagram(const PeerDatagramHeader& header, const void* data, size_t size) const {
        std::vector<uint8_t> bytes(kPeerDatagramHeaderBytes + size);
        PeerDatagram_WriteHeader(header, bytes.data(), bytes.size());
        // Skipped for an empty message, whose data pointer may be null.
        if (size) std::memcpy(bytes.data() + kPeerDatagramHeaderBytes, data, size);
        return bytes;
    }

    // Looks up with find so that asking does not create a stream. 0 is also what a new stream
    // expects first.
    uint32_t ReceiveProgress(const StreamKey& key) const {
        auto in = receives.find(key);
        return in == receives.end() ? 0 : in->second.next;
    }

    // Progress acknowledges everything before it: 5 releases 0 to 4 and keeps 5. One later
    // datagram thus makes up for several lost acks.
    void Release(const StreamKey& key, uint32_t progress) {
        auto out = sends.find(key);
        if (out == sends.end()) return;
        std::erase_if(out->second.pending,
                      [progress](const Pending& pending) { return SequenceBefore(pending.sequence, progress); });
    }

    // Callers check the queue limit first. All waiters are woken because threads waiting on
    // different channels share the one condition variable.
    void Deliver(uint64_t sender, uint8_t channel, std::vector<uint8_t> bytes) {
        queues[channel].push_back(PeerMessage{sender, channel, std::move(bytes)});
        stats.messages_delivered++;
        arrived.notify_all();
    }

    // Acks are neither stored nor acknowledged. If one is lost, the sender's resend brings another
    // through the repeat branch of OnReliable.
    void SendAck(uint64_t peer, uint8_t channel, uint32_t sequence, uint32_t progress) {
        auto endpoint = endpoints.find(peer);
        if (endpoint == endpoints.end()) return;
        PeerDatagramHeader header{channel, PeerDatagramKind::Ack, local_id, sequence, progress};
        Transmit(endpoint->second, channel, Datagram(header, nullptr, 0));
    }

    // Takes one reliable message: what it acknowledges for our own stream is released first, then
    // the message is ignored as a repeat, dropped, or stored and delivered in order.
    void OnReliable(uint64_t sender, const PeerDatagramHeader& header, const uint8_t* data, size_t size) {
        const StreamKey key{sender, header.channel};
        Release(key, header.progress);
        RecvStream& in = receives[key];
        // Already delivered or already held. It is acknowledged again because the first ack may
        // have been lost, and without one the sender would resend until it gives up.
        if (SequenceBefore(header.sequence, in.next) || in.early.count(header.sequence)) {
            stats.repeats_ignored++;
            SendAck(sender, header.channel, header.sequence, in.next);
            return;
        }
        // Unsigned subtraction gives the distance ahead even across the wrap: next 0xFFFFFFFE and
        // sequence 1 are 3 apart. No ack goes out, so the sender keeps the message and sends it
        // again.
        if (header.sequence - in.next >= kReorderWindow) {
            stats.dropped_out_of_window++;
            return;
        }
        std::deque<PeerMessage>& queue = queues[header.channel];
        // Messages this stream holds early count too, as they will join the same queue. The drop
        // is not acknowledged, so a slow reader holds the sender back instead of losing the
        // message here.
        if (queue.size() + in.early.size() >= kMaxQueuedPerChannel) {
            stats.dropped_queue_full++;
            return;
        }
        in.early.emplace(header.sequence, std::vector<uint8_t>(data, data + size));
        // A message in order passes through early as well. With next at 3 and 4 and 5 held, the
        // arrival of 3 delivers 3, 4 and 5 and leaves next at 6.
        for (auto next = in.early.find(in.next); next != in.early.end(); next = in.early.find(in.next)) {
            Deliver(sender, header.channel, std::move(next->second));
            in.early.erase(next);
            in.next++;
        }
        // in.next is read after the loop, so the ack carries the new progress and releases the
        // whole run at once.
        SendAck(sender, header.channel, header.sequence, in.next);
    }

    void OnAck(uint64_t sender, const PeerDatagramHeader& header) {
        const StreamKey key{sender, header.channel};
        auto out = sends.find(key);
        if (out == sends.end()) return;
        // Removes the acknowledged number even when older ones are still missing, so only the gaps
        // are sent again.
        std::erase_if(out->second.pending,
                      [&header](const Pending& pending) { return pending.sequence == header.sequence; });
        Release(key, header.progress);
        // The removals may have moved the window, so messages that were waiting behind it go out
        // now and not at the next timer pass.
        Pump(key, out->second, Os_MonotonicNs());
    }

    // Sorts one received datagram; each refusal has its own counter. The address is looked up
    // before the bytes are parsed, and the later steps use the id from that lookup.
    void OnDatagram(const uint8_t* data, size_t size, const PeerEndpoint& from) {
        stats.datagrams_received++;
        stats.bytes_received += size;
        auto sender = ids.find(from);
        if (sender == ids.end()) {
            stats.dropped_unknown_endpoint++;
            return;
        }
        PeerDatagramHeader header;
        switch (PeerDatagram_Read(data, size, &header)) {
            case PeerDatagramCheck::Ok: break;
            case PeerDatagramCheck::Truncated: stats.dropped_truncated++; return;
            case PeerDatagramCheck::Malformed: stats.dropped_malformed++; return;
            case PeerDatagramCheck::Oversized: stats.dropped_oversized++; return;
        }
        if (header.sender != sender->second) {
            stats.dropped_wrong_sender++;
            return;
        }
        // Comes after parsing because a partition may be limited to one channel, which only the
        // header tells.
        if (faults.partition && faults.AppliesTo(header.channel)) {
            stats.partition_dropped++;
            return;
        }
        const uint8_t* message = data + kPeerDatagramHeaderBytes;
        const size_t length = size - kPeerDatagramHeaderBytes;
        switch (header.kind) {
            case PeerDatagramKind::Unreliable:
                // Nobody resends an unreliable message, so with a full queue the newest one is
                // lost and the older ones stay.
                if (queues[header.channel].size() >= kMaxQueuedPerChannel) {
                    stats.dropped_queue_full++;
                    return;
                }
                Deliver(sender->second, header.channel, std::vector<uint8_t>(message, message + length));
                return;
            case PeerDatagramKind::Reliable: OnReliable(sender->second, header, message, length); return;
            case PeerDatagramKind::Ack: OnAck(sender->second, header); return;
        }
    }

    // Sends, in the order they are due in real time, the held datagrams
    // whose delay has passed on either clock.
    void SendDelayed(const LineTime& now) {
        // Walks the whole map and does not stop at the first one not yet due: the order is by real
        // time, and a later entry may already have passed on the game's clock.
        for (auto held = delayed.begin(); held != delayed.end();) {
            if (!LineTime{held->first.first, held->second.game_due_ns}.PassedBy(now)) {
                ++held;
                continue;
            }
            SendNow(held->second.to, held->second.bytes);
            held = delayed.erase(held);
        }
    }

    // Drops everything pending, including messages never sent. The handler is posted with its own
    // copy and not called here, because the lock is held and a handler calling back into
    // PeerMessages would block on it.
    void GiveUp(const StreamKey& key, SendStream& out) {
        out.pending.clear();
        out.failed = true;
        stats.reliable_give_ups++;
        if (on_failed) Store_PostCallback([handler = on_failed, key] { handler(key.first, key.second); });
    }

    // Sends what the stream's window holds: the oldest kSendWindow messages
    // waiting for their acknowledgement. Those never sent go out now, the
    // others again once kResendMs has passed; the stream is given up when
    // its oldest message has waited give_up_ns.
    void Pump(const StreamKey& key, SendStream& out, int64_t now) {
        auto endpoint = endpoints.find(key.first);
        if (out.pending.empty() || endpoint == endpoints.end()) return;
        // Testing the front is enough, since messages are first sent in order and resends leave
        // first_ns alone. With the default 5000 ms, one first sent at 1000 is given up at 6000.
        if (out.pending.front().sent && now - out.pending.front().first_ns >= give_up_ns) {
            GiveUp(key, out);
            return;
        }
        const size_t window = std::min(out.pending.size(), kSendWindow);
        for (size_t i = 0; i < window; ++i) {
            Pending& pending = out.pending[i];
            // Times here are on the game's clock, as every caller passes it.
            if (pending.sent && now - pending.last_ns < kResendMs * kNsPerMs) continue;
            if (pending.sent)
                stats.resends++;
            else
                pending.first_ns = now;
            // Marked as sent before the outcome is known. A datagram lost to a fault or a send
            // error is simply due again after kResendMs.
            pending.sent = true;
            pending.last_ns = now;
            Transmit(endpoint->second, key.second, pending.datagram);
        }
    }

    void PumpAll(int64_t now) {
        // Pump neither adds nor erases entries of sends, even when it gives a stream up, so the
        // loop stays valid.
        for (auto& [key, out] : sends) Pump(key, out, now);
    }

    // The game's clock may jump at any time: while datagrams are held, the
    // thread looks again at least every kIoTimerPollMs.
    int IoWaitMs(int64_t real_now) const {
        // Rounds up to whole milliseconds: 2.3 ms left waits 3, as waiting 2 would wake the thread
        // too early and make it poll again with nothing due. An overdue datagram gives 0.
        if (!delayed.empty())
            return int(std::clamp<int64_t>((delayed.begin()->first.first - real_now + kNsPerMs - 1) / kNsPerMs, 0,
                                           kIoTimerPollMs));
        for (const auto& [key, out] : sends)
            if (!out.pending.empty()) return kIoTimerPollMs;
        return kIoIdlePollMs;
    }

    // Clears both directions, so a peer set again starts at sequence 0 here. Its messages already
    // in the channel queues stay readable.
    void ForgetStreams(uint64_t id) {
        std::erase_if(sends, [id](const auto& entry) { return entry.first.first == id; });
        std::erase_if(receives, [id](const auto& entry) { return entry.first.first == id; });
    }

    // Leaves the descriptors, ids, stats and failure handler alone: Stats still answers after
    // Close, and the handler lasts through a new Open.
    void Reset() {
        endpoints.clear();
        ids.clear();
        sends.clear();
        receives.clear();
        for (auto& queue : queues) queue.clear();
        delayed.clear();
        faults = PeerFaults();
        random = faults.seed;
        last_in_order = LineTime();
    }
};

PeerMessages::PeerMessages() : state_(std::make_unique<State>()) {}

PeerMessages::~PeerMessages() { Close(); }

// Any earlier session is closed first, and each failure leaves the object closed with the reason
// in error.
bool PeerMessages::Open(const PeerMessageConfig& config, std::string* error) {
    Close();
    State& s = *state_;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    // The results are ignored, since a smaller buffer still works.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    sockaddr_in address = SocketAddress(config.bind);
    socklen_t length = sizeof address;
    // getsockname overwrites address with what was really bound, which is how LocalEndpoint learns
    // the port when the config asked for port 0.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *error = "cannot bind UDP " + PeerEndpoint_Text(config.bind) + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    const int wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0) {
        *error = std::string("cannot make an event descriptor: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    {
        // This scope must end before SetFaults and SetPeer, which take the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> hold(s.lock);
        s.Reset();
        s.fd = fd;
        s.wake_fd = wake_fd;
        s.local_id = config.local_id;
        s.give_up_ns = config.give_up_ms * kNsPerMs;
        s.local = {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
        s.stats = PeerMessageStats();
    }
    SetFaults(config.faults);
    for (const PeerEntry& peer : config.peers) {
        // Depends on local_id being stored above, as SetPeer compares against it.
        if (!SetPeer(peer.id, peer.endpoint)) {
            *error = "peer " + std::to_string(peer.id) + " at " + PeerEndpoint_Text(peer.endpoint) +
                     " clashes with the local id or another peer";
            Close();
            return false;
        }
    }
    s.running = true;
    // Started only now, so that no datagram is judged against a half-filled peer map.
    s.io = std::thread([this] { RunIo(); });
    return true;
}

// May be called repeatedly, but not by two threads at once or from the I/O thread, as io is joined
// without the lock. Holding the lock there would deadlock, because RunIo takes it on every pass.
void PeerMessages::Close() {
    State& s = *state_;
    if (s.io.joinable()) {
        s.running = false;
        const uint64_t one = 1;
        // Ends the current poll, so the join need not wait for its timeout.
        [[maybe_unused]] const ssize_t woken = write(s.wake_fd, &one, sizeof one);
        s.io.join();
    }
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.fd >= 0) close(s.fd);
    if (s.wake_fd >= 0) close(s.wake_fd);
    // A descriptor of -1 is what IsOpen and SendMessageToUser take as closed.
    s.fd = s.wake_fd = -1;
    s.Reset();
}

bool PeerMessages::IsOpen() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->fd >= 0;
}

uint64_t PeerMessages::LocalId() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->local_id;
}

PeerEndpoint PeerMessages::LocalEndpoint() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->local;
}

// Adds a peer or moves a known one to a new endpoint; its streams and their numbers survive the
// move. Refuses id 0, the local id and an endpoint that another id holds.
bool PeerMessages::SetPeer(uint64_t id, const PeerEndpoint& endpoint) {
    State& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    if (id == 0 || id == s.local_id) return false;
    auto owner = s.ids.find(endpoint);
    if (owner != s.ids.end() && owner->second != id) return false;
    auto old = s.endpoints.find(id);
    // Without this the old address would still be accepted as this peer.
    if (old != s.endpoints.end()) s.ids.erase(old->second);
    s.endpoints[id] = endpoint;
    s.ids[endpoint] = id;
    for (auto& [key, out] : s.sends)
        if (key.first == id) out.failed = false;
    return true;
}

void PeerMessages::RemovePeer(uint64_t id) {
    State& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    auto endpoint = s.endpoints.find(id);
    if (endpoint == s.endpoints.end()) return;
    s.ids.erase(endpoint->second);
    s.endpoints.erase(endpoint);
    s.ForgetStreams(id);
}

// Ok for an unreliable message means the socket or the faults took it; for a reliable one it means
// queued, not yet received by the peer.
PeerResult PeerMessages::SendMessageToUser(uint64_t id, int32_t channel, int32_t flags, const void* data,
                                           size_t size) {
    if (channel < 0 || channel > 255 || size > kPeerMessageMaxBytes || (size && !data)) return PeerResult::InvalidParam;
    State& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    auto endpoint = s.endpoints.find(id);
    if (s.fd < 0 || endpoint == s.endpoints.end()) return PeerResult::NoConnection;
    const State::StreamKey key{id, uint8_t(channel)};
    PeerDatagramHeader header{uint8_t(channel), PeerDatagramKind::Unreliable, s.local_id, 0, 0};
    if (!(flags & kPeerSendReliable)) {
        // Transmit returns nothing, so a failed send shows as a change in this counter. The lock
        // keeps other threads from changing it in between.
        const uint64_t errors = s.stats.send_errors;
        s.Transmit(endpoint->second, uint8_t(channel), s.Datagram(header, data, size));
        return s.stats.send_errors == errors ? PeerResult::Ok : PeerResult::Fail;
    }
    State::SendStream& out = s.sends[key];
    if (out.failed) return PeerResult::NoConnection;
    if (out.pending.size() >= kMaxPendingPerStream) return PeerResult::LimitExceeded;
    header.kind = PeerDatagramKind::Reliable;
    // The number is taken only after the checks above. One used up by a refused message would
    // leave a gap the receiver could never get past.
    header.sequence = out.next++;
    header.progress = s.ReceiveProgress(key);
    out.pending.push_back(State::Pending{header.sequence, s.Datagram(header, data, size)});
    // Sends at once if the window has room; otherwise the message waits for acks to move it
    // forward.
    s.Pump(key, out, Os_MonotonicNs());
    return PeerResult::Ok;
}

// Appends to out without clearing it, and returns at once with 0 when the queue is empty.
int32_t PeerMessages::ReceiveMessagesOnChannel(int32_t channel, int32_t max, std::vector<PeerMessage>* out) {
    if (channel < 0 || channel > 255 || max <= 0) return 0;
    std::lock_guard<std::mutex> hold(state_->lock);
    std::deque<PeerMessage>& queue = state_->queues[size_t(channel)];
    const int32_t count = int32_t(std::min(queue.size(), size_t(max)));
    for (int32_t i = 0; i < count; ++i) {
        out->push_back(std::move(queue.front()));
        queue.pop_front();
    }
    return count;
}

// Only waits and takes nothing, so with several readers the message may be gone by the time the
// caller asks for it.
bool PeerMessages::WaitForMessages(int32_t channel, int32_t timeout_ms) {
    if (channel < 0 || channel > 255) return false;
    State& s = *state_;
    std::unique_lock<std::mutex> hold(s.lock);
    return s.arrived.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                              [&s, channel] { return !s.queues[size_t(channel)].empty(); });
}

// Restarts the generator from the seed. Datagrams already held keep the times they were given.
void PeerMessages::SetFaults(const PeerFaults& faults) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->faults = faults;
    state_->random = faults.seed;
}

// Leaves the generator where it is. Datagrams already held still go out, because SendDelayed does
// not pass through Transmit.
void PeerMessages::SetPartition(bool on) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->faults.partition = on;
}

void PeerMessages::SetStreamFailedHandler(std::function<void(uint64_t, uint8_t)> handler) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->on_failed = std::move(handler);
}

PeerMessageStats PeerMessages::Stats() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->stats;
}

// The I/O thread's loop: wait, drain the socket, then run the timers and work out the next wait.
void PeerMessages::RunIo() {
    State& s = *state_;
    // One byte more than the largest datagram, so a longer one shows as
    // oversized rather than cut to fit.
    std::vector<uint8_t> buffer(kPeerDatagramMaxBytes + 1);
    int wait_ms = kIoIdlePollMs;
    while (s.running) {
        // The descriptors are read without the lock, which holds because Open sets them before the
        // thread starts and Close changes them after the join.
        pollfd fds[2] = {{s.fd, POLLIN, 0}, {s.wake_fd, POLLIN, 0}};
        poll(fds, 2, wait_ms);
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            // Reading resets the event counter; otherwise every later poll would return at once.
            [[maybe_unused]] const ssize_t drained = read(s.wake_fd, &count, sizeof count);
        }
        for (;;) {
            sockaddr_in from{};
            socklen_t from_length = sizeof from;
            // MSG_TRUNC returns the datagram's true length, so the size is cut to the buffer
            // below. One of 9000 bytes is passed on as 8214, one over the limit of 8213, and
            // counted as oversized.
            const ssize_t size = recvfrom(s.fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                          reinterpret_cast<sockaddr*>(&from), &from_length);
            if (size < 0) break;
            // Taken for each datagram and not for the whole burst, so callers can get in between.
            std::lock_guard<std::mutex> hold(s.lock);
            s.OnDatagram(buffer.data(), std::min(size_t(size), buffer.size()),
                         {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)});
        }
        std::lock_guard<std::mutex> hold(s.lock);
        const State::LineTime now = State::LineTime::Now();
        s.SendDelayed(now);
        // Resends follow the game's clock, as in SendMessageToUser and OnAck, while the wait below
        // uses real time, which is what poll sleeps in.
        s.PumpAll(now.game_ns);
        wait_ms = s.IoWaitMs(now.real_ns);
    }
}
