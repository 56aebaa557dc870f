// The endpoint a rollback session keeps for each remote party (the other
// player, each spectator, or the host when spectating): the handshake, the
// receive filter, the input exchange, quality reports and the timers. It
// never touches a socket; finished messages go to the session's transport and
// received ones come back from it already read.
//
// States: Syncing (5 answered sync requests make it Running; an unanswered
// request is repeated as it was, and the sync timeout counts the time since
// the last answer), Running, and Disconnected once the session calls
// Disconnect; 5 s later the endpoint lets go of its transport and is dead.
// The endpoint only reports trouble (events Disconnected, NetworkInterrupted,
// NetworkResumed); the session decides.
//
// Inputs: every local input goes into a queue of unacknowledged inputs and
// every Input message repeats all of them, delta-compressed, so a lost message
// is repaired by the next one. The peer acknowledges by the frame of the last
// input it received. Received inputs become one Input event per new frame,
// strictly in order.
//
// Two test settings, read from the environment when the endpoint is built:
// "ggpo.network.delay" (ms) holds every message back 2/3 of it plus a random
// third, and "ggpo.oop.percent" holds that share of messages back for up to
// ten times the delay plus a second, so they arrive out of order.
#pragma once
#include <cstdint>
#include <memory>

#include "rollback/game_input.h"
#include "rollback/network/rollback_msg.h"
#include "rollback/network/rollback_transport.h"
#include "rollback/poll.h"
#include "rollback/ring_buffer.h"
#include "rollback/session_types.h"
#include "rollback/timesync.h"

class UdpProtocol : public IPollSink {
public:
    struct Event {
        enum Type {
            Unknown = -1,
            Connected,
            Synchronizing,
            Synchronzied,
            Input,
            Disconnected,
            NetworkInterrupted,
            NetworkResumed,
        };
        Event() = default;
        explicit Event(Type kind) : type(kind) {}

        Type type = Unknown;
        GameInput input;                 // Input
        int32_t total = 0;               // Synchronizing
        int32_t count = 0;               // Synchronizing
        int32_t disconnect_timeout = 0;  // NetworkInterrupted: ms left
    };
    enum State { Syncing = 0, Running = 2, Disconnected = 3 };

    static constexpr int32_t kSyncRoundTrips = 5;
    // Inputs waiting for the peer's acknowledgement, at most.
    static constexpr size_t kMaxPendingInputs = 127;

    UdpProtocol();
    UdpProtocol(const UdpProtocol&) = delete;
    UdpProtocol& operator=(const UdpProtocol&) = delete;

    // Sets the endpoint up for the peer with that id, sending through udp and
    // taking its turns in poll. local_status: the session's connect-status
    // words, copied into every input message (null: zeros). input_size: the
    // bytes of each input the peer sends; Input messages of another size are
    // refused. false, with the endpoint left uninitialised, when the poll has
    // no place left.
    bool Init(Udp* transport, Poll& poll, uint64_t peer, const ConnectStatus* local_status, int32_t input_size);
    void Synchronize();

    bool IsInitialized() const { return udp != nullptr; }
    bool IsSynchronized() const { return current_state == Running; }
    bool IsRunning() const { return current_state == Running; }
    bool IsDisconnected() const { return current_state == Disconnected; }
    bool HandlesMsg(uint64_t from) const { return udp && from == peer_id; }
    // The peer's view of player queue id: false when it has that player
    // dropped; frame gets the last frame it holds.
    bool GetPeerConnectStatus(int32_t id, int32_t* frame) const;

    void SendInput(const GameInput& input);
    // Queues an input without sending it (FlushInputs or the next message
    // carries it): false, with nothing queued, while the endpoint is not
    // running or its queue of unacknowledged inputs is full.
    bool QueueInput(const GameInput& input);
    void FlushInputs() { SendPendingOutput(); }
    void SendInputAck();
    void OnMsg(const UdpMsg& msg);
    void Disconnect();
    bool GetEvent(Event* event);
    void GetNetworkStats(GGPONetworkStats* stats) const;
    // Estimates how far the peer runs ahead of local_frame.
    void SetLocalFrameNumber(int32_t local_frame);
    int32_t RecommendFrameDelay() const { return timesync.RecommendFrameDelay(); }

    void SetDisconnectTimeout(uint32_t ms) { disconnect_timeout = ms; }
    void SetDisconnectNotifyStart(uint32_t ms) { disconnect_notify_start = ms; }
    void SetSyncTimeout(uint32_t ms) { sync_timeout = ms; }

    bool OnLoopPoll() override;

private:
    struct QueueEntry {
        uint32_t queue_time = 0;
        std::unique_ptr<UdpMsg> msg;
    };
    struct OoPacket {
        uint32_t send_time = 0;
        std::unique_ptr<UdpMsg> msg;
    };

    // A new sync request (a new random to answer) and the same one again.
    void SendSyncRequest();
    void RepeatSyncRequest();
    void SendPendingOutput();
    void SendQualityReport(uint32_t now);
    void SendMsg(std::unique_ptr<UdpMsg> msg);
    void PumpSendQueue();
    void UpdateNetworkStats();
    bool QueueEvent(const Event& event);
    void DropAcknowledgedInputs(int32_t ack_frame);

    bool OnInvalid(const UdpMsg& msg);
    bool OnSyncRequest(const UdpMsg& msg);
    bool OnSyncReply(const UdpMsg& msg);
    bool OnInput(const UdpMsg& msg);
    bool OnQualityReport(const UdpMsg& msg);
    bool OnQualityReply(const UdpMsg& msg);
    bool OnKeepAlive(const UdpMsg& msg);
    bool OnInputAck(const UdpMsg& msg);

    Udp* udp = nullptr;
    uint64_t peer_id = 0;
    uint16_t magic_number = 0;
    uint16_t remote_magic_number = 0;
    int32_t remote_input_size = 0;
    bool connected = false;

    int32_t send_latency = 0;
    int32_t oop_percent = 0;
    OoPacket oo_packet;
    RingBuffer<QueueEntry, 64> send_queue;

    int32_t round_trip_time = 0;
    int64_t packets_sent = 0;
    int64_t bytes_sent = 0;
    int32_t kbps_sent = 0;
    uint32_t stats_start_time = 0;

    const ConnectStatus* local_connect_status = nullptr;
    ConnectStatus peer_connect_status[kGGPOConnectStatusWords];

    State current_state = Syncing;
    struct {
        uint32_t roundtrips_remaining = 0;
        uint32_t random = 0;
        uint32_t request_time = 0;  // when the request was last sent
    } sync_state;
    struct {
        uint32_t last_quality_report_time = 0;
        uint32_t last_network_stats_interval = 0;
        uint32_t last_input_packet_recv_time = 0;
    } running_state;

    int32_t local_frame_advantage = 0;
    int32_t remote_frame_advantage = 0;
    RingBuffer<GameInput, kMaxPendingInputs> pending_output;
    GameInput last_received_input;
    GameInput last_acked_input;

    uint32_t last_send_time = 0;
    uint32_t last_recv_time = 0;
    uint32_t sync_start_time = 0;  // the handshake's first poll, then its last answer
    uint32_t sync_timeout = 0;
    uint32_t shutdown_start = 0;
    bool disconnect_event_sent = false;
    uint32_t disconnect_timeout = 0;
    uint32_t disconnect_notify_start = 0;
    bool disconnect_notify_sent = false;
    uint16_t next_send_seq = 0;
    uint16_t last_recv_seq = 0;

    TimeSync timesync;
    RingBuffer<Event, 64> event_queue;
};
