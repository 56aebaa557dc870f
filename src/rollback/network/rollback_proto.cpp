#include "rollback/network/rollback_proto.h"

#include <algorithm>
#include <cstdint>

#include "rollback/network/input_codec.h"
#include "rollback/rollback_platform.h"

namespace {

// While syncing: the first request is repeated after 500 ms without an
// answer, later ones after 2 s. A repeat asks the same question, so the
// answer to any copy of it counts, however long the line takes.
constexpr uint32_t kSyncFirstRetryMs = 500;
constexpr uint32_t kSyncRetryMs = 2000;
// While running: inputs are sent again after 200 ms without an input from
// the peer, a keep-alive after 200 ms without sending anything.
constexpr uint32_t kInputResendMs = 200;
constexpr uint32_t kKeepAliveMs = 200;
constexpr uint32_t kQualityReportMs = 1000;
constexpr uint32_t kNetworkStatsMs = 1000;
// A disconnected endpoint keeps sending its disconnect request this long.
constexpr uint32_t kShutdownMs = 5000;
// Datagram overhead the bandwidth figure adds per message.
constexpr int64_t kUdpHeaderBytes = 28;
// Frame numbers are 31-bit numbers in the connect-status words; a start
// frame beyond this is no frame a peer can have reached.
constexpr int32_t kMaxFrameNumber = 1 << 30;
// A pong that claims a longer round trip than this is nonsense (or a clock
// from elsewhere); the estimate stays within it.
constexpr uint32_t kMaxRoundTripMs = 60000;
// The simulated delay a test may ask for, at most.
constexpr int32_t kMaxSendLatencyMs = 60000;

}  // namespace

UdpProtocol::UdpProtocol()
    : send_latency(std::clamp(GetConfigInt("ggpo.network.delay"), 0, kMaxSendLatencyMs)),
      oop_percent(std::clamp(GetConfigInt("ggpo.oop.percent"), 0, 100)) {}

bool UdpProtocol::Init(Udp* transport, Poll& poll, uint64_t peer, const ConnectStatus* local_status,
                       int32_t input_size) {
    if (!poll.RegisterLoop(this)) return false;
    udp = transport;
    peer_id = peer;
    local_connect_status = local_status;
    remote_input_size = input_size;
    do {
        magic_number = uint16_t(Rollback_Random());
    } while (magic_number == 0);
    return true;
}

void UdpProtocol::Synchronize() {
    if (!udp) return;
    current_state = Syncing;
    sync_state.roundtrips_remaining = kSyncRoundTrips;
    SendSyncRequest();
}

bool UdpProtocol::GetPeerConnectStatus(int32_t id, int32_t* frame) const {
    if (id < 0 || id >= kGGPOConnectStatusWords) return false;
    *frame = peer_connect_status[id].last_frame;
    return !peer_connect_status[id].disconnected;
}

void UdpProtocol::SendInput(const GameInput& input) {
    if (!udp) return;
    // A full queue (a peer silent for two seconds of frames) drops the
    // input; the session's prediction barrier keeps a live link far below
    // it.
    QueueInput(input);
    SendPendingOutput();
}

bool UdpProtocol::QueueInput(const GameInput& input) {
    if (!udp || current_state != Running || pending_output.full()) return false;
    timesync.RecordFrame(input.frame, local_frame_advantage, remote_frame_advantage);
    return pending_output.push(input);
}

void UdpProtocol::SendPendingOutput() {
    auto msg = std::make_unique<UdpMsg>(UdpMsgType::Input);
    if (!pending_output.empty()) {
        msg->input.start_frame = pending_output.front().frame;
        msg->input.input_size = uint8_t(pending_output.front().size);
        // Frames that do not fit go out once the peer has acknowledged the
        // ones before them.
        InputEncoder encoder(msg->input.bits, kUdpMsgMaxCompressedBits);
        const GameInput* last = &last_acked_input;
        for (size_t i = 0; i < pending_output.size(); ++i) {
            if (!encoder.AddFrame(*last, pending_output.item(i))) break;
            last = &pending_output.item(i);
        }
        msg->input.num_bits = uint16_t(encoder.BitCount());
    }
    msg->input.ack_frame = last_received_input.frame;
    msg->input.disconnect_requested = current_state == Disconnected;
    if (local_connect_status) {
        std::copy_n(local_connect_status, kGGPOConnectStatusWords, msg->input.peer_connect_status);
    } else {
        std::fill_n(msg->input.peer_connect_status, kGGPOConnectStatusWords, ConnectStatus{false, 0});
    }
    SendMsg(std::move(msg));
}

void UdpProtocol::SendInputAck() {
    auto msg = std::make_unique<UdpMsg>(UdpMsgType::InputAck);
    msg->input_ack.ack_frame = last_received_input.frame;
    SendMsg(std::move(msg));
}

bool UdpProtocol::GetEvent(Event* event) {
    if (event_queue.empty()) return false;
    *event = event_queue.front();
    event_queue.pop();
    return true;
}

bool UdpProtocol::OnLoopPoll() {
    if (!udp) return true;
    const uint32_t now = Rollback_NowMs();
    PumpSendQueue();
    switch (current_state) {
        case Syncing: {
            const uint32_t retry =
                sync_state.roundtrips_remaining == uint32_t(kSyncRoundTrips) ? kSyncFirstRetryMs : kSyncRetryMs;
            // Timed from the request itself: the replies this side sends to
            // the peer's own requests must not put the repeat off.
            if (sync_state.request_time && Rollback_ElapsedMs(now, sync_state.request_time) > retry) {
                RepeatSyncRequest();
            }
            // The timeout runs from the start or the last answer: a peer
            // that answers every round trip over a slow line is kept.
            if (sync_timeout) {
                if (!sync_start_time) sync_start_time = now;
                if (Rollback_ElapsedMs(now, sync_start_time) > sync_timeout && !disconnect_event_sent) {
                    QueueEvent(Event{Event::Disconnected});
                    disconnect_event_sent = true;
                }
            }
            break;
        }
        case Running: {
            if (!running_state.last_input_packet_recv_time ||
                Rollback_ElapsedMs(now, running_state.last_input_packet_recv_time) > kInputResendMs) {
                SendPendingOutput();
                running_state.last_input_packet_recv_time = now;
            }
            if (!running_state.last_quality_report_time ||
                Rollback_ElapsedMs(now, running_state.last_quality_report_time) > kQualityReportMs) {
                SendQualityReport(now);
                running_state.last_quality_report_time = now;
            }
            if (!running_state.last_network_stats_interval ||
                Rollback_ElapsedMs(now, running_state.last_network_stats_interval) > kNetworkStatsMs) {
                UpdateNetworkStats();
                running_state.last_network_stats_interval = now;
            }
            if (last_send_time && Rollback_ElapsedMs(now, last_send_time) > kKeepAliveMs) {
                SendMsg(std::make_unique<UdpMsg>(UdpMsgType::KeepAlive));
            }
            const uint32_t silence = Rollback_ElapsedMs(now, last_recv_time);
            if (disconnect_timeout && disconnect_notify_start && !disconnect_notify_sent &&
                silence > disconnect_notify_start) {
                Event event{Event::NetworkInterrupted};
                event.disconnect_timeout = int32_t(disconnect_timeout - disconnect_notify_start);
                QueueEvent(event);
                disconnect_notify_sent = true;
            }
            if (disconnect_timeout && silence > disconnect_timeout && !disconnect_event_sent) {
                QueueEvent(Event{Event::Disconnected});
                disconnect_event_sent = true;
            }
            break;
        }
        case Disconnected:
            if (Rollback_ElapsedMs(now, shutdown_start) > kShutdownMs) udp = nullptr;
            break;
    }
    return true;
}

void UdpProtocol::Disconnect() {
    current_state = Disconnected;
    shutdown_start = Rollback_NowMs();
}

void UdpProtocol::SendSyncRequest() {
    sync_state.random = Rollback_Random() & 0xFFFF;
    RepeatSyncRequest();
}

void UdpProtocol::RepeatSyncRequest() {
    sync_state.request_time = Rollback_NowMs();
    auto msg = std::make_unique<UdpMsg>(UdpMsgType::SyncRequest);
    msg->sync_request.random_request = sync_state.random;
    SendMsg(std::move(msg));
}

void UdpProtocol::SendQualityReport(uint32_t now) {
    auto msg = std::make_unique<UdpMsg>(UdpMsgType::QualityReport);
    // The advantage travels as a signed byte; beyond its range it is cut.
    msg->quality_report.frame_advantage = int8_t(local_frame_advantage);
    msg->quality_report.ping = now;
    SendMsg(std::move(msg));
}

void UdpProtocol::SendMsg(std::unique_ptr<UdpMsg> msg) {
    if (!udp) return;
    const uint32_t now = Rollback_NowMs();
    packets_sent++;
    last_send_time = now;
    bytes_sent += UdpMsg_PacketSize(*msg);
    msg->hdr.magic = magic_number;
    msg->hdr.sequence_number = next_send_seq++;
    // Only a long simulated delay fills the queue; its oldest message then
    // leaves early rather than be overwritten.
    if (send_queue.full()) {
        udp->SendTo(*send_queue.front().msg, peer_id);
        send_queue.pop();
    }
    send_queue.push(QueueEntry{now, std::move(msg)});
    PumpSendQueue();
}

void UdpProtocol::PumpSendQueue() {
    const uint32_t now = Rollback_NowMs();
    while (!send_queue.empty()) {
        QueueEntry& entry = send_queue.front();
        if (send_latency) {
            const uint32_t jitter = uint32_t(send_latency * 2 / 3) + (Rollback_Random() % uint32_t(send_latency)) / 3;
            if (Rollback_ElapsedMs(now, entry.queue_time) < jitter) break;
        }
        if (oop_percent && !oo_packet.msg && int32_t(Rollback_Random() % 100) < oop_percent) {
            const uint32_t hold = Rollback_Random() % uint32_t(send_latency * 10 + 1000);
            oo_packet.send_time = now + hold;
            oo_packet.msg = std::move(entry.msg);
        } else {
            udp->SendTo(*entry.msg, peer_id);
        }
        send_queue.pop();
    }
    if (oo_packet.msg && int32_t(now - oo_packet.send_time) > 0) {
        udp->SendTo(*oo_packet.msg, peer_id);
        oo_packet.msg.reset();
    }
}

void UdpProtocol::UpdateNetworkStats() {
    const uint32_t now = Rollback_NowMs();
    if (!stats_start_time) stats_start_time = now;
    const int64_t total_bytes = bytes_sent + kUdpHeaderBytes * packets_sent;
    const float seconds = float(Rollback_ElapsedMs(now, stats_start_time)) / 1000.0f;
    kbps_sent = seconds > 0 ? int32_t(float(total_bytes) / seconds / 1024.0f) : 0;
}

bool UdpProtocol::QueueEvent(const Event& event) { return event_queue.push(event); }

void UdpProtocol::OnMsg(const UdpMsg& msg) {
    using Handler = bool (UdpProtocol::*)(const UdpMsg&);
    static constexpr Handler kHandlers[] = {
        &UdpProtocol::OnInvalid,       &UdpProtocol::OnSyncRequest,  &UdpProtocol::OnSyncReply,
        &UdpProtocol::OnInput,         &UdpProtocol::OnQualityReport, &UdpProtocol::OnQualityReply,
        &UdpProtocol::OnKeepAlive,     &UdpProtocol::OnInputAck,
    };
    const UdpMsgType type = msg.Type();
    if (type != UdpMsgType::SyncRequest && type != UdpMsgType::SyncReply) {
        if (msg.hdr.magic != remote_magic_number) return;  // not from the peer we synchronised with
        // Older than the last message (more than half the sequence space
        // behind): a straggler whose news has already arrived.
        const uint16_t skipped = uint16_t(msg.hdr.sequence_number - last_recv_seq);
        if (skipped > 0x8000) return;
    }
    last_recv_seq = msg.hdr.sequence_number;
    const bool handled = msg.hdr.type < std::size(kHandlers) && (this->*kHandlers[msg.hdr.type])(msg);
    if (!handled) return;
    last_recv_time = Rollback_NowMs();
    if (disconnect_notify_sent && current_state == Running) {
        QueueEvent(Event{Event::NetworkResumed});
        disconnect_notify_sent = false;
    }
}

bool UdpProtocol::OnInvalid(const UdpMsg&) { return false; }

bool UdpProtocol::OnSyncRequest(const UdpMsg& msg) {
    if (remote_magic_number != 0 && msg.hdr.magic != remote_magic_number) return false;
    // Answered in every state, so a peer still synchronising is served by
    // one that already runs.
    auto reply = std::make_unique<UdpMsg>(UdpMsgType::SyncReply);
    reply->sync_reply.random_reply = msg.sync_request.random_request;
    SendMsg(std::move(reply));
    return true;
}

bool UdpProtocol::OnSyncReply(const UdpMsg& msg) {
    if (current_state != Syncing) return msg.hdr.magic == remote_magic_number;
    if (msg.sync_reply.random_reply != sync_state.random) return false;  // answers an older request
    if (!connected) {
        QueueEvent(Event{Event::Connected});
        connected = true;
    }
    if (sync_start_time) sync_start_time = Rollback_NowMs();
    if (--sync_state.roundtrips_remaining == 0) {
        QueueEvent(Event{Event::Synchronzied});
        current_state = Running;
        running_state = {};
        last_received_input.frame = GameInput::NullFrame;
        remote_magic_number = msg.hdr.magic;
    } else {
        Event event{Event::Synchronizing};
        event.total = kSyncRoundTrips;
        event.count = kSyncRoundTrips - int32_t(sync_state.roundtrips_remaining);
        QueueEvent(event);
        SendSyncRequest();
    }
    return true;
}

bool UdpProtocol::OnInput(const UdpMsg& msg) {
    const auto& input = msg.input;
    // Everything about the inputs is checked before anything is used: a
    // message with the wrong input size, an impossible frame or a broken
    // stream is refused whole.
    if (input.num_bits) {
        if (input.input_size != remote_input_size || input.start_frame < 0 || input.start_frame > kMaxFrameNumber) {
            return false;
        }
        if (InputCodec_CountFrames(input.bits, input.num_bits, input.input_size) < 0) return false;
    }

    if (input.disconnect_requested) {
        if (current_state != Disconnected && !disconnect_event_sent) {
            QueueEvent(Event{Event::Disconnected});
            disconnect_event_sent = true;
        }
    } else {
        // What the peer knows of each player adds to what we knew.
        for (int32_t i = 0; i < kGGPOConnectStatusWords; ++i) {
            peer_connect_status[i].disconnected |= input.peer_connect_status[i].disconnected;
            peer_connect_status[i].last_frame =
                std::max(peer_connect_status[i].last_frame, input.peer_connect_status[i].last_frame);
        }
    }

    if (input.num_bits) {
        last_received_input.size = input.input_size;
        if (last_received_input.frame < 0) last_received_input.frame = input.start_frame - 1;
        InputDecoder decoder(input.bits, input.num_bits);
        // Frames already received are read past; one beyond the next expected
        // frame cannot be used (the peer repeats it until acknowledged).
        for (int32_t frame = input.start_frame; !decoder.Done(); ++frame) {
            if (frame != last_received_input.frame + 1) {
                decoder.NextFrame(nullptr);
                continue;
            }
            Event event{Event::Input};
            event.input = last_received_input;
            decoder.NextFrame(&event.input);
            event.input.frame = frame;
            // A full event queue takes no more this poll: the frames left
            // come again in the peer's next message.
            if (!QueueEvent(event)) break;
            last_received_input = event.input;
            running_state.last_input_packet_recv_time = Rollback_NowMs();
        }
    }
    DropAcknowledgedInputs(input.ack_frame);
    return true;
}

void UdpProtocol::DropAcknowledgedInputs(int32_t ack_frame) {
    while (!pending_output.empty() && pending_output.front().frame < ack_frame) {
        last_acked_input = pending_output.front();
        pending_output.pop();
    }
}

bool UdpProtocol::OnInputAck(const UdpMsg& msg) {
    DropAcknowledgedInputs(msg.input_ack.ack_frame);
    return true;
}

bool UdpProtocol::OnQualityReport(const UdpMsg& msg) {
    auto reply = std::make_unique<UdpMsg>(UdpMsgType::QualityReply);
    reply->quality_reply.pong = msg.quality_report.ping;
    SendMsg(std::move(reply));
    remote_frame_advantage = msg.quality_report.frame_advantage;
    return true;
}

bool UdpProtocol::OnQualityReply(const UdpMsg& msg) {
    const uint32_t round_trip = Rollback_ElapsedMs(Rollback_NowMs(), msg.quality_reply.pong);
    round_trip_time = int32_t(std::min(round_trip, kMaxRoundTripMs));
    return true;
}

bool UdpProtocol::OnKeepAlive(const UdpMsg&) { return true; }

void UdpProtocol::SetLocalFrameNumber(int32_t local_frame) {
    // Where the peer should be by now: the frame of its last input plus the
    // frames a round trip lasts.
    const int64_t remote_frame = int64_t(last_received_input.frame) + int64_t(round_trip_time) * 60 / 1000;
    local_frame_advantage = int32_t(std::clamp<int64_t>(remote_frame - local_frame, INT32_MIN, INT32_MAX));
}

void UdpProtocol::GetNetworkStats(GGPONetworkStats* stats) const {
    stats->network.ping = round_trip_time;
    stats->network.send_queue_len = int32_t(pending_output.size());
    stats->network.recv_queue_len = 0;
    stats->network.kbps_sent = kbps_sent;
    stats->timesync.remote_frames_behind = remote_frame_advantage;
    stats->timesync.local_frames_behind = local_frame_advantage;
}
