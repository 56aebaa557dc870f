// The peer-to-peer session between the two players, with up to 32
// spectators. It is created synchronizing: each remote party added starts its
// handshake, and the session reports RUNNING (and takes local input) once
// every one of them has finished or been dropped.
//
// A spectator may also join once the session runs (a watcher who comes in
// late): its handshake holds nobody up, and once it has finished the session
// sends it every confirmed frame from the first, so the watcher runs the
// match from its start and catches up. For that the session keeps the
// confirmed inputs of its first kLateSpectatorFrames frames; past them no
// spectator joins any more, and only the frames a spectator still waits for
// are kept. A party already in the session never joins it a second time.
//
// Each poll it receives, runs the endpoints' timers, turns their events into
// inputs and session events, rolls back when a late input showed a
// prediction wrong, works out the last frame whose inputs every player has
// confirmed, forwards confirmed frames to the spectators and, every 240
// frames, hands the frame-stall schedule a recommendation when this side runs
// ahead.
//
// A player whose peer falls silent (disconnect_timeout), asks to leave, or is
// reported dropped by the other side is dropped: the game is rolled back to
// that player's last confirmed frame and goes on with zero input for it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "rollback/network/datagram_port.h"
#include "rollback/network/rollback_proto.h"
#include "rollback/network/rollback_transport.h"
#include "rollback/poll.h"
#include "rollback/session.h"
#include "rollback/sync.h"
#include "rollback/timesync.h"

class Peer2PeerBackend : public GGPOSession, public Udp::Callbacks {
public:
    // input_size: bytes of input per player, 1 to 17 (a spectator gets both
    // players' inputs in one record). Messages go through port; time-sync
    // recommendations go to schedule.
    // Frames from the start during which a spectator may still join.
    static constexpr int32_t kLateSpectatorFrames = 1 << 15;

    Peer2PeerBackend(const GGPOSessionCallbacks& callbacks, const char* game_name, DatagramPort* port,
                     int32_t input_size, FrameStallSchedule& schedule = TimeSync_DefaultSchedule());
    ~Peer2PeerBackend() override;

    GGPOErrorCode DoPoll(int32_t timeout, int32_t cause) override;
    GGPOErrorCode AddPlayer(const GGPOPlayer& player, int32_t* handle) override;
    GGPOErrorCode AddLocalInput(int32_t player, const void* values, int32_t size) override;
    GGPOErrorCode SyncInput(void* values, int32_t size, int32_t* disconnect_flags) override;
    GGPOErrorCode IncrementFrame() override;
    GGPOErrorCode DisconnectPlayer(int32_t handle) override;
    GGPOErrorCode GetNetworkStats(GGPONetworkStats* stats, int32_t handle) override;
    GGPOErrorCode SetFrameDelay(int32_t player, int32_t delay) override;
    GGPOErrorCode SetDisconnectTimeout(int32_t ms) override;
    GGPOErrorCode SetDisconnectNotifyStart(int32_t ms) override;
    GGPOErrorCode SetSyncTimeout(int32_t ms) override;
    bool IsSynchronizing() override { return synchronizing; }

    void OnMsg(uint64_t from, const UdpMsg& msg) override;

    // The last frame whose inputs every connected player has confirmed.
    int32_t LastConfirmedFrame() const { return sync.GetLastConfirmedFrame(); }
    // Messages the transport dropped as short, too long or malformed.
    uint32_t DroppedMessages() const { return udp.DroppedMessages(); }

private:
    GGPOErrorCode PlayerHandleToQueue(int32_t player, int32_t* queue) const;
    GGPOErrorCode AddRemotePlayer(int32_t queue, uint64_t peer_id);
    GGPOErrorCode AddSpectator(uint64_t peer_id, int32_t* handle);
    bool KnowsPeer(uint64_t peer_id) const;
    void KeepConfirmedFrames(int32_t last_confirmed);
    void PollUdpProtocolEvents();
    int32_t Poll2Players();
    void ForwardToSpectators(int32_t last_confirmed);
    void RecommendFrameStalls(int32_t current_frame);
    void DisconnectPlayerQueue(int32_t queue, int32_t syncto);
    void DropEveryPeer();
    void CheckInitialSync();
    void RaiseEvent(GGPOEventCode code, int32_t player);
    void OnUdpProtocolEvent(const UdpProtocol::Event& event, int32_t player);
    void OnUdpProtocolPeerEvent(const UdpProtocol::Event& event, int32_t queue);
    void OnUdpProtocolSpectatorEvent(const UdpProtocol::Event& event, int32_t index);

    GGPOSessionCallbacks callbacks;
    Poll poll;
    std::array<ConnectStatus, kGGPOConnectStatusWords> local_connect_status;
    Sync sync;
    Udp udp;
    std::array<UdpProtocol, kGGPOMaxPlayers> endpoints;
    std::array<UdpProtocol, kGGPOMaxSpectators> spectators;
    int32_t num_spectators = 0;
    int32_t input_size;
    bool synchronizing = true;
    int32_t next_recommended_sleep = 0;
    // The confirmed inputs of both players from frame confirmed_base on.
    std::deque<GameInput> confirmed_inputs;
    int32_t confirmed_base = 0;
    // The next frame each spectator is sent.
    std::array<int32_t, kGGPOMaxSpectators> spectator_frames{};
    int32_t disconnect_timeout = 5000;
    int32_t disconnect_notify_start = 750;
    int32_t sync_timeout = 5000;
    FrameStallSchedule& stall_schedule;
};
