/*
 * Feeds a watching game from a queue of input records sent by one host. DoPoll pumps the transport
 * and drains the endpoint's events; an input event appends to the queue, and SyncInput takes one
 * record off its front for each frame run. The next frame number plus the queue's length gives the
 * one frame that may be appended, so the queue has no gaps. SyncInput refuses until the
 * synchronized event has been drained, so polling has to come first.
 */
#include "rollback/backends/spectator_backend.h"

#include <algorithm>
#include <cstring>

SpectatorBackend::SpectatorBackend(const GGPOSessionCallbacks& session_callbacks, const char* game_name,
                                   DatagramPort* port, int32_t bytes_per_input, uint64_t host_peer_id)
    : callbacks(session_callbacks), input_size(bytes_per_input) {
    udp.Init(port, poll, this);
    // The host forwards both players' inputs in one record.
    host.Init(&udp, poll, host_peer_id, nullptr, input_size * kGGPOMaxPlayers);
    host.Synchronize();
    if (callbacks.begin_game) callbacks.begin_game(callbacks.context, game_name);
}

GGPOErrorCode SpectatorBackend::DoPoll(int32_t /*timeout*/, int32_t /*cause*/) {
    poll.Pump();
    PollUdpProtocolEvents();
    return GGPO_OK;
}

GGPOErrorCode SpectatorBackend::SyncInput(void* values, int32_t size, int32_t* disconnect_flags) {
    if (synchronizing) return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    if (size < 0) return GGPO_ERRORCODE_INVALID_REQUEST;
    // A lost frame is reported only once the queue has run dry, so the frames held from before the
    // gap still play.
    if (inputs.empty()) {
        return frame_lost ? GGPO_ERRORCODE_GENERAL_FAILURE            // the next frame found no room
                          : GGPO_ERRORCODE_PREDICTION_THRESHOLD;      // not here yet
    }
    // Bytes past the record stay zero: with two players of 4 bytes each and a size of 12, 8 bytes
    // are copied and the last 4 read as 0.
    std::memset(values, 0, size_t(size));
    std::memcpy(values, inputs.front().bits, size_t(std::min(size, input_size * kGGPOMaxPlayers)));
    if (disconnect_flags) *disconnect_flags = 0;
    inputs.pop_front();
    // Popping and counting go together to keep the sum that OnUdpProtocolEvent tests: next frame
    // 10 with 3 queued expects 13, and afterwards 11 with 2 still does.
    next_input_to_send++;
    return GGPO_OK;
}

int32_t SpectatorBackend::FramesReady() const { return synchronizing ? 0 : int32_t(inputs.size()); }

GGPOErrorCode SpectatorBackend::IncrementFrame() { return DoPoll(0, GGPO_ROLLBACK_FRAME_END); }

GGPOErrorCode SpectatorBackend::SetDisconnectTimeout(int32_t ms) {
    if (host.IsInitialized()) host.SetDisconnectTimeout(uint32_t(ms));
    return GGPO_OK;
}

GGPOErrorCode SpectatorBackend::SetSyncTimeout(int32_t ms) {
    if (host.IsInitialized()) host.SetSyncTimeout(uint32_t(ms));
    return GGPO_OK;
}

void SpectatorBackend::PollUdpProtocolEvents() {
    UdpProtocol::Event event;
    while (host.GetEvent(&event)) OnUdpProtocolEvent(event);
}

void SpectatorBackend::RaiseEvent(const GGPOEvent& event) {
    if (callbacks.on_event) callbacks.on_event(callbacks.context, event);
}

void SpectatorBackend::OnUdpProtocolEvent(const UdpProtocol::Event& event) {
    GGPOEvent info;
    info.player = 0;
    switch (event.type) {
        case UdpProtocol::Event::Connected:
            info.code = GGPO_EVENTCODE_CONNECTED_TO_PEER;
            RaiseEvent(info);
            break;
        case UdpProtocol::Event::Synchronizing:
            info.code = GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER;
            info.count = event.count;
            info.total = event.total;
            RaiseEvent(info);
            break;
        case UdpProtocol::Event::Synchronzied:
            // RUNNING is raised once, as nothing sets synchronizing again.
            if (!synchronizing) break;
            info.code = GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER;
            RaiseEvent(info);
            info.code = GGPO_EVENTCODE_RUNNING;
            RaiseEvent(info);
            // Cleared after both callbacks, so a SyncInput made from inside on_event is still
            // refused.
            synchronizing = false;
            break;
        case UdpProtocol::Event::NetworkInterrupted:
            info.code = GGPO_EVENTCODE_CONNECTION_INTERRUPTED;
            info.disconnect_timeout = event.disconnect_timeout;
            RaiseEvent(info);
            break;
        case UdpProtocol::Event::NetworkResumed:
            info.code = GGPO_EVENTCODE_CONNECTION_RESUMED;
            RaiseEvent(info);
            break;
        case UdpProtocol::Event::Disconnected:
            info.code = GGPO_EVENTCODE_DISCONNECTED_FROM_PEER;
            RaiseEvent(info);
            break;
        case UdpProtocol::Event::Input:
            // Acknowledged ahead of the checks, so a record dropped below is acknowledged as well.
            host.SetLocalFrameNumber(event.input.frame);
            host.SendInputAck();
            // The endpoint hands each frame once and in order; what comes
            // after a frame lost would leave a gap.
            if (frame_lost || event.input.frame != next_input_to_send + int32_t(inputs.size())) break;
            // A full queue holds 32768 frames. The flag is never reset: later records are dropped
            // even after SyncInput has made room, since they would follow a gap.
            if (int32_t(inputs.size()) == kFrameBufferSize) {
                frame_lost = true;
                break;
            }
            inputs.push_back(event.input);
            break;
        default:
            break;
    }
}

void SpectatorBackend::OnMsg(uint64_t from, const UdpMsg& msg) {
    if (host.HandlesMsg(from)) host.OnMsg(msg);
}
