// Watching a match: the session connects to one host (a player's
// peer-to-peer session, which takes it as a spectator) and hands the game the
// confirmed inputs of both players that the host forwards, frame by frame. It
// never predicts and never rolls back; when the next frame has not arrived
// SyncInput says so (PREDICTION_THRESHOLD) and the game waits. Frames that
// have come and not yet run are kept, up to kFrameBufferSize of them (about
// nine minutes), so a watcher whose battle began later than its host's, one
// that joined a match already running (the host sends it the match from its
// first frame), or one whose frames are slow, can catch up (FramesReady);
// one that falls further behind has lost a frame for good (GENERAL_FAILURE)
// once it has run the frames it holds.
#pragma once
#include <cstdint>
#include <deque>

#include "rollback/network/datagram_port.h"
#include "rollback/network/rollback_proto.h"
#include "rollback/network/rollback_transport.h"
#include "rollback/poll.h"
#include "rollback/session.h"

class SpectatorBackend : public GGPOSession, public Udp::Callbacks {
public:
    static constexpr int32_t kFrameBufferSize = 1 << 15;

    // input_size: bytes per player, as the host's session has it.
    SpectatorBackend(const GGPOSessionCallbacks& callbacks, const char* game_name, DatagramPort* port,
                     int32_t input_size, uint64_t host_peer_id);

    GGPOErrorCode DoPoll(int32_t timeout, int32_t cause) override;
    GGPOErrorCode AddPlayer(const GGPOPlayer&, int32_t*) override { return GGPO_ERRORCODE_UNSUPPORTED; }
    GGPOErrorCode AddLocalInput(int32_t, const void*, int32_t) override { return GGPO_OK; }
    GGPOErrorCode SyncInput(void* values, int32_t size, int32_t* disconnect_flags) override;
    GGPOErrorCode IncrementFrame() override;
    GGPOErrorCode DisconnectPlayer(int32_t) override { return GGPO_ERRORCODE_UNSUPPORTED; }
    GGPOErrorCode GetNetworkStats(GGPONetworkStats*, int32_t) override { return GGPO_ERRORCODE_UNSUPPORTED; }
    GGPOErrorCode SetFrameDelay(int32_t, int32_t) override { return GGPO_ERRORCODE_UNSUPPORTED; }
    GGPOErrorCode SetDisconnectNotifyStart(int32_t) override { return GGPO_ERRORCODE_UNSUPPORTED; }
    GGPOErrorCode SetDisconnectTimeout(int32_t ms) override;
    GGPOErrorCode SetSyncTimeout(int32_t ms) override;
    bool IsSynchronizing() override { return synchronizing; }
    // Frames whose inputs have come, in a row from the next one to run: how
    // far this machine is behind its host.
    int32_t FramesReady() const;

    void OnMsg(uint64_t from, const UdpMsg& msg) override;

private:
    void PollUdpProtocolEvents();
    void OnUdpProtocolEvent(const UdpProtocol::Event& event);
    void RaiseEvent(const GGPOEvent& event);

    GGPOSessionCallbacks callbacks;
    Poll poll;
    Udp udp;
    UdpProtocol host;
    bool synchronizing = true;
    int32_t input_size;
    int32_t next_input_to_send = 0;
    // The frames from next_input_to_send on that have come, in order.
    std::deque<GameInput> inputs;
    bool frame_lost = false;
};
