// The receive thread: takes every game datagram from the store (channel 4),
// holds the send-and-receive mutex while it handles one, checks it against
// the type table (net_datagram.h), hands it to whoever owns its type and
// afterwards counts it as a sign of life of the peer that sent it.
//
// Handled here: echo requests (128, answered with 129), pings (144, answered
// with 145 unless pings are switched off), finish queries (6, answered with
// 7), the tunnel's fragments and acknowledgements (160, 161), and the room
// datagrams of the join answer (65, from the host this machine asked only),
// keep-alives (80) and notices (96, from the room's owner only). Every
// other type belongs to a later part of the match protocol, which registers
// a handler for it; a type without one is ignored.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "net/net_datagram.h"
#include "net/net_room_state.h"
#include "rollback/network/datagram_tunnel.h"

using NetDatagramHandler = std::function<void(NetRecvDatagram&)>;

// What the online room processes and the room member code do for the
// receive thread. An empty entry does nothing; without set_self the join
// answer's own entry cannot be set, so a good answer fails the room.
struct NetRoomServices {
    NetDatagramHandler on_room_datagram;              // type 64 (a join request), whole
    std::function<bool(uint16_t index)> set_self;     // the entry at index becomes this machine's own
    std::function<void(uint16_t index)> set_own_index;
    std::function<void()> send_join_announce;
};

struct NetReceiverStats {
    uint64_t handled = 0;
    uint64_t dropped_unknown_type = 0;
    uint64_t dropped_bad_length = 0;
    uint64_t dropped_wrong_sender = 0;
    uint64_t dropped_refused = 0;  // well formed but not from whom it may come
};

class NetReceiver {
public:
    // Answers ignored while no tunnel is given.
    NetReceiver(PeerMessages& layer, NetRoomState& room, DatagramTunnel* tunnel);
    ~NetReceiver();
    NetReceiver(const NetReceiver&) = delete;
    NetReceiver& operator=(const NetReceiver&) = delete;

    void SetHandler(uint8_t type, NetDatagramHandler handler);
    void SetRoomServices(NetRoomServices services);
    // Whether the ping history is switched off (no answers to pings then).
    void SetPingDisabled(std::function<bool()> query);
    // The answer byte of a finish query from sender; 1 when unset.
    void SetFinishAnswer(std::function<uint8_t(uint64_t sender)> answer);
    // Called after every datagram but a ping answer (the match's silence
    // count is reset from there).
    void SetSignOfLife(NetDatagramHandler handler);

    // Handles one datagram as the thread does, under the send mutex.
    void Handle(NetRecvDatagram& datagram);

    // Starts the thread; it polls until both sockets are closed and, whenever
    // nothing waits, waits 1 ms before it polls again: by default for the
    // store to take a datagram, so that one arriving in that millisecond is
    // handled at once rather than after a full sleep.
    void Start(NetPeerSocket& first, NetPeerSocket& second);
    // Replaces the idle wait (ms is always 1).
    void SetIdleWait(std::function<void(int32_t ms)> wait);
    // Waits for the thread (after both sockets were closed).
    void Join();
    // The thread is in its loop (started and not yet ended).
    bool Running() const { return running_.load(); }
    // The send-and-receive mutex: the thread holds it for each datagram; the
    // game thread around its ping operations.
    std::recursive_mutex& SendMutex() { return send_mutex_; }
    NetReceiverStats Stats() const;

private:
    void Run(NetPeerSocket& first, NetPeerSocket& second);
    void Dispatch(NetRecvDatagram& datagram);
    void Reply(const NetRecvDatagram& datagram, uint8_t type);
    void OnFinishQuery(const NetRecvDatagram& datagram);
    void OnRoomJoinAnswer(const NetRecvDatagram& datagram);
    void OnRoomKeepAlive(const NetRecvDatagram& datagram);
    void OnRoomNotice(const NetRecvDatagram& datagram);
    void RefreshMember(const NetRecvDatagram& datagram, uint8_t type);

    PeerMessages& layer_;
    NetRoomState& room_;
    DatagramTunnel* tunnel_;
    mutable std::recursive_mutex send_mutex_;
    std::array<NetDatagramHandler, 256> handlers_;
    NetRoomServices room_services_;
    std::function<bool()> ping_disabled_;
    std::function<uint8_t(uint64_t)> finish_answer_;
    NetDatagramHandler sign_of_life_;
    std::function<void(int32_t)> idle_wait_;
    NetReceiverStats stats_;
    bool notice_refusal_logged_ = false;
    std::thread thread_;
    std::atomic<bool> running_{false};
    // The thread's record of the datagram in hand (5 KB, off the stack).
    std::unique_ptr<NetRecvDatagram> in_hand_ = std::make_unique<NetRecvDatagram>();
};
