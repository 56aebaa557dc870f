/*
 * Runs one peer-to-peer rollback session: it takes in the local player's input, exchanges input
 * with the remote player, corrects wrong predictions and passes confirmed frames on to spectators.
 * DoPoll drives it: the transport hands each message to its endpoint through OnMsg, the endpoints'
 * events become inputs or session events, sync rolls back if needed, and the confirmed frame then
 * moves on. The array local_connect_status is shared by sync, the endpoints and this class, so a
 * change to a player's entry is seen by all three. An initialized entry in endpoints marks a
 * player as remote. Local input is refused until CheckInitialSync has ended the handshake phase.
 */
#include "rollback/backends/p2p_backend.h"

#include <algorithm>

#include "platform/os/clock.h"

namespace {

// The starting value of a minimum over confirmed frames: no frame reaches it.
constexpr int32_t kNoConfirmedFrame = 0xEFFFFFF;
// Frames between two time-sync checks.
constexpr int32_t kRecommendationInterval = 240;

}  // namespace

// The array local_connect_status goes by address to sync here and to the endpoints later, so it
// has to stay in place as long as the session lives. The endpoints start uninitialized; AddPlayer
// sets up those of remote parties.
Peer2PeerBackend::Peer2PeerBackend(const GGPOSessionCallbacks& session_callbacks, const char* game_name,
                                   DatagramPort* port, int32_t bytes_per_input, FrameStallSchedule& schedule)
    : callbacks(session_callbacks),
      sync(local_connect_status.data()),
      input_size(bytes_per_input),
      stall_schedule(schedule) {
    SyncConfig config;
    config.callbacks = callbacks;
    config.num_prediction_frames = kGGPOMaxPredictionFrames;
    config.num_players = kGGPOMaxPlayers;
    config.input_size = input_size;
    sync.Init(config);
    udp.Init(port, poll, this);
    if (callbacks.begin_game) callbacks.begin_game(callbacks.context, game_name);
}

Peer2PeerBackend::~Peer2PeerBackend() = default;

// IncrementFrame polls too, so a frame that is re-run during a rollback comes back here. It must
// leave at once, or a rollback could start inside another. The steps after that check depend on
// their order: events first, then the rollback they may call for, then the confirmed frame.
GGPOErrorCode Peer2PeerBackend::DoPoll(int32_t timeout, int32_t cause) {
    if (sync.InRollback()) return GGPO_OK;
    // Pumping and event handling come before the synchronizing check because the handshake ends
    // through these very events; with the check first the session would never start running.
    poll.Pump();
    PollUdpProtocolEvents();
    if (synchronizing) return GGPO_OK;

    // A frame to roll back to that is no longer saved cannot happen while
    // the prediction barrier holds; should it, the session cannot go on
    // with its peers and carries on alone.
    if (!sync.CheckSimulation(cause)) DropEveryPeer();

    const int32_t current_frame = sync.GetFrameCount();
    for (UdpProtocol& endpoint : endpoints) endpoint.SetLocalFrameNumber(current_frame);
    const int32_t last_confirmed = Poll2Players();
    // A negative frame means some player has nothing confirmed yet, and the sentinel means no
    // connected player was left to count. Forwarding comes before SetLastConfirmedFrame because it
    // still reads these frames' inputs out of sync.
    if (last_confirmed >= 0 && last_confirmed != kNoConfirmedFrame) {
        ForwardToSpectators(last_confirmed);
        sync.SetLastConfirmedFrame(last_confirmed);
    }
    RecommendFrameStalls(current_frame);
    // Any nonzero timeout sleeps one millisecond; its value is not used as a length.
    if (timeout) Os_SleepMs(1);
    return GGPO_OK;
}

// The result is the smallest last_frame among players not disconnected. With last frames 120 and
// 117 it is 117, as frame 118 still lacks one player's input. Once the remote player is dropped,
// the local player's last frame alone decides.
int32_t Peer2PeerBackend::Poll2Players() {
    int32_t total = kNoConfirmedFrame;
    for (int32_t i = 0; i < kGGPOMaxPlayers; ++i) {
        bool connected = true;
        if (endpoints[size_t(i)].IsRunning()) {
            int32_t ignored = 0;
            connected = endpoints[size_t(i)].GetPeerConnectStatus(i, &ignored);
        }
        // This runs before the drop below, so a player dropped in this pass still limits this
        // poll's result and is left out from the next poll on.
        if (!local_connect_status[size_t(i)].disconnected) {
            total = std::min(total, local_connect_status[size_t(i)].last_frame);
        }
        // The other side has dropped this player: so do we, at the last
        // frame every connected player had confirmed.
        if (!connected && !local_connect_status[size_t(i)].disconnected) DisconnectPlayerQueue(i, total);
    }
    return total;
}

// Element k of confirmed_inputs holds frame confirmed_base + k, so with a base of 100 a spectator
// waiting for frame 103 reads index 3. That index never goes negative for a connected spectator,
// since the trimming at the end stops at the lowest frame one still waits for.
void Peer2PeerBackend::ForwardToSpectators(int32_t last_confirmed) {
    KeepConfirmedFrames(last_confirmed);
    // A spectator gets frames once its handshake is over; one that joined
    // late is sent as many as its queue of unacknowledged inputs takes, and
    // the rest as it acknowledges them.
    for (int32_t i = 0; i < num_spectators; ++i) {
        UdpProtocol& endpoint = spectators[size_t(i)];
        if (!endpoint.IsRunning()) continue;
        int32_t& next = spectator_frames[size_t(i)];
        bool queued = false;
        // When QueueInput refuses, next stays on the refused frame and a later poll tries it
        // again, so a spectator's stream has no gaps.
        while (next <= last_confirmed && endpoint.QueueInput(confirmed_inputs[size_t(next - confirmed_base)])) {
            ++next;
            queued = true;
        }
        if (queued) endpoint.FlushInputs();
    }
    // Past the late-join window only what a spectator still waits for stays.
    if (confirmed_base + int32_t(confirmed_inputs.size()) <= kLateSpectatorFrames) return;
    // Base plus size counts the frames ever kept, since each pop raises one and lowers the other;
    // nothing is popped while it is at most 32768. After that, with last_confirmed 40000 and the
    // slowest spectator waiting for 39990, frames 39990 to 40000 stay. Without spectators the
    // deque empties.
    int32_t keep_from = last_confirmed + 1;
    for (int32_t i = 0; i < num_spectators; ++i) {
        const UdpProtocol& endpoint = spectators[size_t(i)];
        if (endpoint.IsInitialized() && !endpoint.IsDisconnected())
            keep_from = std::min(keep_from, spectator_frames[size_t(i)]);
    }
    // The first pop makes confirmed_base positive, which is what AddSpectator tests to turn away
    // late joiners.
    while (!confirmed_inputs.empty() && confirmed_base < keep_from) {
        confirmed_inputs.pop_front();
        ++confirmed_base;
    }
}

// Continues after the newest frame kept, so calling it again with the same frame adds nothing.
// With frames 0 to 49 kept and last_confirmed 52, it appends 50, 51 and 52. Each record holds all
// players' inputs side by side.
void Peer2PeerBackend::KeepConfirmedFrames(int32_t last_confirmed) {
    for (int32_t frame = confirmed_base + int32_t(confirmed_inputs.size()); frame <= last_confirmed; ++frame) {
        GameInput input;
        input.frame = frame;
        input.size = input_size * kGGPOMaxPlayers;
        sync.GetConfirmedInputs(input.bits, input.size, frame);
        confirmed_inputs.push_back(input);
    }
}

void Peer2PeerBackend::RecommendFrameStalls(int32_t current_frame) {
    // The limit moves only when a stall is actually recommended. After one at frame 300 the next
    // can come at frame 541 at the earliest; if no endpoint asks for a delay, the question is put
    // again on the next poll.
    if (current_frame <= next_recommended_sleep) return;
    int32_t interval = 0;
    for (const UdpProtocol& endpoint : endpoints) interval = std::max(interval, endpoint.RecommendFrameDelay());
    if (interval > 0) {
        stall_schedule.Recommend(interval);
        next_recommended_sleep = current_frame + kRecommendationInterval;
    }
}

void Peer2PeerBackend::PollUdpProtocolEvents() {
    UdpProtocol::Event event;
    for (int32_t i = 0; i < kGGPOMaxPlayers; ++i) {
        while (endpoints[size_t(i)].GetEvent(&event)) OnUdpProtocolPeerEvent(event, i);
    }
    for (int32_t i = 0; i < num_spectators; ++i) {
        while (spectators[size_t(i)].GetEvent(&event)) OnUdpProtocolSpectatorEvent(event, i);
    }
}

void Peer2PeerBackend::OnUdpProtocolPeerEvent(const UdpProtocol::Event& event, int32_t queue) {
    OnUdpProtocolEvent(event, queue + 1);
    ConnectStatus& status = local_connect_status[size_t(queue)];
    switch (event.type) {
        case UdpProtocol::Event::Input:
            // Input still queued from a dropped player is ignored: its last_frame was fixed at the
            // drop, and the frames after it have been settled without that player.
            if (!status.disconnected) {
                GameInput input = event.input;
                sync.AddRemoteInput(queue, input);
                // The frame is read after sync has taken the input, and a NullFrame leaves the
                // player's confirmed frame as it was.
                if (input.frame != GameInput::NullFrame) status.last_frame = input.frame;
            }
            break;
        case UdpProtocol::Event::Disconnected:
            DisconnectPlayer(queue + 1);
            break;
        default:
            break;
    }
}

void Peer2PeerBackend::OnUdpProtocolSpectatorEvent(const UdpProtocol::Event& event, int32_t index) {
    const int32_t handle = kGGPOSpectatorHandleBase + index;
    OnUdpProtocolEvent(event, handle);
    if (event.type != UdpProtocol::Event::Disconnected) return;
    // CheckInitialSync passes over a spectator only once its endpoint is disconnected, so this
    // comes first. The slot is not reused, since num_spectators never goes down; handles therefore
    // keep matching their indexes.
    spectators[size_t(index)].Disconnect();
    // A spectator lost during the handshake no longer holds up the start.
    CheckInitialSync();
    RaiseEvent(GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, handle);
}

// Translates what players and spectators have in common. Input and Disconnected fall through to
// the default because the two callers handle them in different ways.
void Peer2PeerBackend::OnUdpProtocolEvent(const UdpProtocol::Event& event, int32_t player) {
    GGPOEvent info;
    info.player = player;
    switch (event.type) {
        case UdpProtocol::Event::Connected:
            RaiseEvent(GGPO_EVENTCODE_CONNECTED_TO_PEER, player);
            break;
        case UdpProtocol::Event::Synchronizing:
            info.code = GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER;
            info.count = event.count;
            info.total = event.total;
            if (callbacks.on_event) callbacks.on_event(callbacks.context, info);
            break;
        case UdpProtocol::Event::Synchronzied:
            RaiseEvent(GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER, player);
            // This may have been the last handshake awaited, in which case RUNNING follows
            // directly after this party's SYNCHRONIZED event.
            CheckInitialSync();
            break;
        case UdpProtocol::Event::NetworkInterrupted:
            info.code = GGPO_EVENTCODE_CONNECTION_INTERRUPTED;
            info.disconnect_timeout = event.disconnect_timeout;
            if (callbacks.on_event) callbacks.on_event(callbacks.context, info);
            break;
        case UdpProtocol::Event::NetworkResumed:
            RaiseEvent(GGPO_EVENTCODE_CONNECTION_RESUMED, player);
            break;
        default:
            break;
    }
}

void Peer2PeerBackend::RaiseEvent(GGPOEventCode code, int32_t player) {
    if (!callbacks.on_event) return;
    GGPOEvent info;
    info.code = code;
    info.player = player;
    callbacks.on_event(callbacks.context, info);
}

// Player numbers count from 1 and serve as handles, while queues count from 0, so player 2 uses
// queue 1. A local player gets no endpoint, and that absence is how the other methods recognise
// it. The handle pointer must be valid for a player; only a spectator's may be null.
GGPOErrorCode Peer2PeerBackend::AddPlayer(const GGPOPlayer& player, int32_t* handle) {
    if (player.type == GGPO_PLAYERTYPE_SPECTATOR) return AddSpectator(player.peer_id, handle);
    const int32_t queue = player.player_num - 1;
    if (queue < 0 || queue >= kGGPOMaxPlayers) return GGPO_ERRORCODE_PLAYER_OUT_OF_RANGE;
    *handle = player.player_num;
    if (player.type == GGPO_PLAYERTYPE_REMOTE) return AddRemotePlayer(queue, player.peer_id);
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::AddRemotePlayer(int32_t queue, uint64_t peer_id) {
    UdpProtocol& endpoint = endpoints[size_t(queue)];
    if (endpoint.IsInitialized()) return GGPO_ERRORCODE_INVALID_REQUEST;  // that player is taken
    // Adding a remote player puts the session back into the handshake phase, which blocks
    // AddLocalInput and SyncInput until CheckInitialSync lets it go on.
    synchronizing = true;
    endpoint.Init(&udp, poll, peer_id, local_connect_status.data(), input_size);
    // The timeout setters reach only endpoints already initialized, so the stored values are
    // handed over here.
    endpoint.SetDisconnectTimeout(uint32_t(disconnect_timeout));
    endpoint.SetDisconnectNotifyStart(uint32_t(disconnect_notify_start));
    endpoint.Synchronize();
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::AddSpectator(uint64_t peer_id, int32_t* handle) {
    if (num_spectators == kGGPOMaxSpectators) return GGPO_ERRORCODE_TOO_MANY_SPECTATORS;
    // Its messages would reach the party's first endpoint only.
    if (KnowsPeer(peer_id)) return GGPO_ERRORCODE_INVALID_REQUEST;
    // A late spectator runs the match from its first frame, which must still be kept.
    if (!synchronizing && confirmed_base > 0) return GGPO_ERRORCODE_INVALID_REQUEST;
    UdpProtocol& endpoint = spectators[size_t(num_spectators)];
    // The spectator is counted only after Init has succeeded, so a failed attempt leaves the slot
    // free for the next one. The synchronizing flag is left alone, which lets a running match go
    // on during a late handshake.
    if (!endpoint.Init(&udp, poll, peer_id, local_connect_status.data(), input_size * kGGPOMaxPlayers)) {
        return GGPO_ERRORCODE_TOO_MANY_SPECTATORS;
    }
    spectator_frames[size_t(num_spectators)] = 0;
    if (handle) *handle = kGGPOSpectatorHandleBase + num_spectators;
    num_spectators++;
    endpoint.SetSyncTimeout(uint32_t(sync_timeout));
    endpoint.SetDisconnectTimeout(uint32_t(disconnect_timeout));
    endpoint.SetDisconnectNotifyStart(uint32_t(disconnect_notify_start));
    endpoint.Synchronize();
    return GGPO_OK;
}

bool Peer2PeerBackend::KnowsPeer(uint64_t peer_id) const {
    for (const UdpProtocol& endpoint : endpoints) {
        if (endpoint.HandlesMsg(peer_id)) return true;
    }
    for (int32_t i = 0; i < num_spectators; ++i) {
        if (spectators[size_t(i)].HandlesMsg(peer_id)) return true;
    }
    return false;
}

GGPOErrorCode Peer2PeerBackend::PlayerHandleToQueue(int32_t player, int32_t* queue) const {
    const int32_t offset = player - 1;
    if (offset < 0 || offset >= kGGPOMaxPlayers) return GGPO_ERRORCODE_INVALID_PLAYER_HANDLE;
    *queue = offset;
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::AddLocalInput(int32_t player, const void* values, int32_t size) {
    // Frames re-run in a rollback take their inputs from sync, so new local input has no place
    // there.
    if (sync.InRollback()) return GGPO_ERRORCODE_IN_ROLLBACK;
    if (synchronizing) return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    int32_t queue = 0;
    if (GGPOErrorCode result = PlayerHandleToQueue(player, &queue); result != GGPO_OK) return result;
    // Only the local player's queue takes input from here.
    if (endpoints[size_t(queue)].IsInitialized()) return GGPO_ERRORCODE_INVALID_PLAYER_HANDLE;
    if (size != input_size) return GGPO_ERRORCODE_INVALID_REQUEST;

    GameInput input;
    input.Init(GameInput::NullFrame, static_cast<const uint8_t*>(values), size);
    // On a refusal the method leaves before last_frame changes or anything is sent, so the peer
    // never receives a frame this side did not accept.
    if (!sync.AddLocalInput(queue, input)) return GGPO_ERRORCODE_PREDICTION_THRESHOLD;
    if (input.frame != GameInput::NullFrame) {
        // The frame the input was stored under (after the frame delay) is
        // what this side now holds of its own player, and goes to the peer.
        local_connect_status[size_t(queue)].last_frame = input.frame;
        for (UdpProtocol& endpoint : endpoints) {
            if (endpoint.IsInitialized()) endpoint.SendInput(input);
        }
    }
    return GGPO_OK;
}

// Unlike AddLocalInput this works during a rollback, because the re-run frames fetch their
// corrected inputs through it.
GGPOErrorCode Peer2PeerBackend::SyncInput(void* values, int32_t size, int32_t* disconnect_flags) {
    if (synchronizing) return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    if (size < 0) return GGPO_ERRORCODE_INVALID_REQUEST;
    const int32_t flags = sync.SynchronizeInputs(static_cast<uint8_t*>(values), size);
    if (disconnect_flags) *disconnect_flags = flags;
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::IncrementFrame() {
    sync.IncrementFrame();
    // Polls after the frame has advanced, so that the endpoints are told the new frame number, and
    // with timeout 0, so that the game loop does not sleep here.
    DoPoll(0, GGPO_ROLLBACK_FRAME_END);
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::DisconnectPlayer(int32_t player) {
    int32_t queue = 0;
    if (GGPOErrorCode result = PlayerHandleToQueue(player, &queue); result != GGPO_OK) return result;
    if (local_connect_status[size_t(queue)].disconnected) return GGPO_ERRORCODE_PLAYER_DISCONNECTED;
    if (!endpoints[size_t(queue)].IsInitialized()) {
        // The local player leaves: every remote player is dropped where the
        // game stands, with nothing to roll back.
        const int32_t current_frame = sync.GetFrameCount();
        for (int32_t i = 0; i < kGGPOMaxPlayers; ++i) {
            if (endpoints[size_t(i)].IsInitialized()) DisconnectPlayerQueue(i, current_frame);
        }
    } else {
        // The drop goes back to the last input received: with the game at frame 60 and that input
        // at 55, the frames after 55 are run again without the player.
        DisconnectPlayerQueue(queue, local_connect_status[size_t(queue)].last_frame);
    }
    return GGPO_OK;
}

// Drops one remote player as of frame syncto. The status entry is written before AdjustSimulation
// because sync works on the same array and must see the player as gone while it re-runs frames. No
// rollback takes place when syncto is NullFrame or has reached the current frame.
void Peer2PeerBackend::DisconnectPlayerQueue(int32_t queue, int32_t syncto) {
    const int32_t framecount = sync.GetFrameCount();
    endpoints[size_t(queue)].Disconnect();
    local_connect_status[size_t(queue)].disconnected = true;
    local_connect_status[size_t(queue)].last_frame = syncto;
    // Re-run the frames after the player's last input with zero input for it.
    if (syncto != GameInput::NullFrame && syncto < framecount &&
        !sync.AdjustSimulation(syncto, GGPO_ROLLBACK_DISCONNECT)) {
        // This player is already marked disconnected, so DropEveryPeer skips it and its event is
        // raised just once, below.
        DropEveryPeer();
    }
    RaiseEvent(GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, queue + 1);
    CheckInitialSync();
}

// The way out when a rollback is impossible: remote players still connected are dropped at the
// current frame, so nothing needs to be re-run.
void Peer2PeerBackend::DropEveryPeer() {
    const int32_t current_frame = sync.GetFrameCount();
    for (int32_t i = 0; i < kGGPOMaxPlayers; ++i) {
        ConnectStatus& status = local_connect_status[size_t(i)];
        if (!endpoints[size_t(i)].IsInitialized() || status.disconnected) continue;
        endpoints[size_t(i)].Disconnect();
        status.disconnected = true;
        status.last_frame = current_frame;
        RaiseEvent(GGPO_EVENTCODE_DISCONNECTED_FROM_PEER, i + 1);
    }
}

// Ends the handshake phase once no connected party is still unfinished. It is called after each
// finished handshake and each drop, as either may remove the last obstacle. The local player's
// uninitialized endpoint never holds it up.
void Peer2PeerBackend::CheckInitialSync() {
    if (!synchronizing) return;
    for (int32_t i = 0; i < kGGPOMaxPlayers; ++i) {
        const UdpProtocol& endpoint = endpoints[size_t(i)];
        if (endpoint.IsInitialized() && !endpoint.IsSynchronized() && !local_connect_status[size_t(i)].disconnected) {
            return;
        }
    }
    for (int32_t i = 0; i < num_spectators; ++i) {
        const UdpProtocol& endpoint = spectators[size_t(i)];
        if (endpoint.IsInitialized() && !endpoint.IsSynchronized() && !endpoint.IsDisconnected()) return;
    }
    // The callback runs while synchronizing is still true, so local input offered from inside it
    // is refused. Player 0 stands for the session as a whole, since handles start at 1.
    RaiseEvent(GGPO_EVENTCODE_RUNNING, 0);
    synchronizing = false;
}

GGPOErrorCode Peer2PeerBackend::GetNetworkStats(GGPONetworkStats* stats, int32_t player) {
    int32_t queue = 0;
    if (GGPOErrorCode result = PlayerHandleToQueue(player, &queue); result != GGPO_OK) return result;
    *stats = GGPONetworkStats();
    endpoints[size_t(queue)].GetNetworkStats(stats);
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::SetFrameDelay(int32_t player, int32_t delay) {
    int32_t queue = 0;
    if (GGPOErrorCode result = PlayerHandleToQueue(player, &queue); result != GGPO_OK) return result;
    sync.SetFrameDelay(queue, delay);
    return GGPO_OK;
}

// Takes effect at once for remote players and is stored for parties added later; spectators
// already present keep the value they joined with.
GGPOErrorCode Peer2PeerBackend::SetDisconnectTimeout(int32_t ms) {
    disconnect_timeout = ms;
    for (UdpProtocol& endpoint : endpoints) {
        if (endpoint.IsInitialized()) endpoint.SetDisconnectTimeout(uint32_t(ms));
    }
    return GGPO_OK;
}

GGPOErrorCode Peer2PeerBackend::SetDisconnectNotifyStart(int32_t ms) {
    disconnect_notify_start = ms;
    for (UdpProtocol& endpoint : endpoints) {
        if (endpoint.IsInitialized()) endpoint.SetDisconnectNotifyStart(uint32_t(ms));
    }
    return GGPO_OK;
}

// Only spectators have this limit on the handshake; AddRemotePlayer sets none.
GGPOErrorCode Peer2PeerBackend::SetSyncTimeout(int32_t ms) {
    sync_timeout = ms;
    for (int32_t i = 0; i < num_spectators; ++i) spectators[size_t(i)].SetSyncTimeout(uint32_t(ms));
    return GGPO_OK;
}

// The first endpoint that recognises the sender gets the message, players before spectators, which
// is why a party may join only once. A message from an unknown sender is dropped.
void Peer2PeerBackend::OnMsg(uint64_t from, const UdpMsg& msg) {
    for (UdpProtocol& endpoint : endpoints) {
        if (endpoint.HandlesMsg(from)) return endpoint.OnMsg(msg);
    }
    for (int32_t i = 0; i < num_spectators; ++i) {
        if (spectators[size_t(i)].HandlesMsg(from)) return spectators[size_t(i)].OnMsg(msg);
    }
}
