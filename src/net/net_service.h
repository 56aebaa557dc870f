// The network service: the frame around all online traffic of one machine.
// It owns the datagram endpoint (the two sockets and the receive thread),
// the reliable channels, the join channel and the network manager, and
// hands the receive thread each datagram type's owner: join request and
// answer and the relay stream to the manager, the join channel's 252 and
// 253 to it, the reliable channels' 254 and 255 to the channel set. Once a
// frame its tick drives the background parts: line measurement while a room
// operation runs (the watch), the player session and the match object, the
// peer ping manager, the channels' resends, the join channel's
// queries, the rollback tunnel's timers and the relay's paced resend. It
// also offers the session resets, the request to leave a running session
// and the availability queries the menus read. While an online match runs
// it sends the match peer one ping a frame; the ping history turns their
// echoes into round-trip, jitter and loss figures.
//
// Everything runs on the game thread except the receive thread. The resets
// take each lock one at a time, never nested.
#pragma once
#include <cstdint>
#include <functional>

#include "net/join_channel.h"
#include "net/net_channel.h"
#include "net/net_manager.h"
#include "net/net_ping.h"
#include "net/peer_ping_manager.h"
#include "net/net_receiver.h"
#include "net/net_send.h"
#include "services/session_members.h"

constexpr uint16_t kNetServiceBasePort = 3658;
constexpr uint16_t kNetServiceFirstPort = kNetServiceOwnPort - 1;

// What the availability queries read of the online status and the joined
// room, which other layers keep. An empty entry reads 0.
struct NetServiceStatus {
    std::function<int32_t()> service_fault;
    std::function<int32_t()> service_fault2;
    std::function<int32_t()> link_status;     // bit 1: the link was online and went down
    std::function<int32_t()> service_status;  // bit 1: the service is down
    std::function<int32_t()> room_operation_status;
    std::function<int32_t()> room_state;
    std::function<int32_t()> room_value_flag;
    std::function<int32_t()> room_value;
};

// Line measurement every 4th frame while a room operation is in progress.
struct NetServiceWatch {
    bool armed = false;
    int32_t counter = 0;
    bool stopped = false;
};

class NetService {
public:
    NetService(PeerMessages& layer, NetRoomState& room, DatagramTunnel* tunnel, ConnectSessionMembers& members);
    ~NetService();
    NetService(const NetService&) = delete;
    NetService& operator=(const NetService&) = delete;

    // The channels' sizes and resend intervals (start-up).
    void InitChannels();
    // Opens both sockets and starts the receive thread unless it runs; 0.
    int32_t StartEndpoint();
    // Closes both sockets, then waits for the receive thread.
    void StopEndpoint();
    bool IsStopped() const;
    // The sessions reset, then the endpoint stopped.
    void Close();

    // Once a frame. While an online match runs, it also sends the match peer
    // one ping (the first frame of the match starts a fresh ping history).
    void Tick();

    // Everything of a session back to rest: the watch, the abort code, the
    // manager's mode, the channels and the join channel.
    void ResetAll();
    // The watch, the session (under its mutex), the channels and the join
    // channel.
    void ResetLinks();
    // Leaves a running session (NetManager::RequestLeave): the match channel
    // closed, the battle no longer running, the match's report started.
    void RequestLeave();

    // One ping to the member, under the send mutex; nothing while the ping
    // history is switched off.
    void SendPing(const ConnectSessionMember& member);
    // The ping history back to rest, under the send mutex. Never called with
    // the session mutex held: the receive thread takes the send mutex first.
    void ResetPingLocked();
    // Switches the ping history off (no answers to pings either).
    void DisablePing();
    const NetPingHistory& Pings() const { return ping_; }
    // The peer ping manager: the service registers the session manager's
    // ping signaling with it when it opens; the tick steps it.
    PeerPingManager& PingManager() { return ping_manager_; }

    // 3 service fault; 1 link down; 2 service down; then the joined room: 7
    // failed, 17 or 6 after a notice value (17 for the value 1), 5 after
    // the operation ended with -1; else 0.
    int32_t GetState() const;
    int32_t GetLinkState() const;
    bool IsServiceFault() const;
    // A lobby join asked through the store waits to be acted on. While an
    // online match runs or a lobby match is set up, the request is dropped.
    bool IsWaitingForJoin();

    void WatchArm(bool keep_when_armed);
    void WatchDisarm(bool full);
    void WatchStep();
    const NetServiceWatch& Watch() const { return watch_; }

    void SetStatus(NetServiceStatus status) { status_ = std::move(status); }
    NetManager& Manager() { return manager_; }
    NetChannelSet& Channels() { return channels_; }
    NetJoinChannel& JoinChannel() { return join_; }
    NetReceiver& Receiver() { return receiver_; }
    NetRoomState& Room() { return room_; }
    ConnectSessionMembers& Members() { return members_; }
    NetDatagramLink& Link() { return link_; }
    // Receive threads started since construction.
    int32_t ThreadStarts() const { return thread_starts_; }

    // The first network failure that takes the current scene back to the
    // title; 0 none.
    int32_t abort_code = 0;

private:
    int32_t Read(const std::function<int32_t()>& entry) const { return entry ? entry() : 0; }
    void ResetChannels();
    void OnPingReply(const NetRecvDatagram& datagram);
    // With the ping history off, any datagram from the match peer counts as
    // its answer.
    void OnSignOfLife(const NetRecvDatagram& datagram);
    // The match peer's ping, once a frame while an online match runs.
    void StepMatchPing();

    NetPeerLink link_;
    DatagramTunnel* tunnel_;
    ConnectSessionMembers& members_;
    NetChannelSet channels_;
    NetJoinChannel join_;
    NetManager manager_;
    NetReceiver receiver_;
    NetRoomState& room_;
    NetPingHistory ping_;
    PeerPingManager ping_manager_;
    // Pings sent to the peer of the running match; 0 outside one.
    int32_t match_pings_ = 0;
    NetPeerSocket first_, second_;
    NetServiceWatch watch_;
    NetServiceStatus status_;
    int32_t thread_starts_ = 0;
};
