/*
 * Runs the ship game under a peer-to-peer, sync-test or spectator session and keeps what the
 * screen reports about it. A Start call resets the game and creates the session, which has to
 * exist before Idle or RunFrame since both call straight through the pointer. RunFrame gives the
 * session the local inputs, reads back the merged set and advances the game; the session calls
 * back through the static functions to save, load or re-run frames on that same state. First runs
 * and re-runs meet in AdvanceFrame, so both refresh the checksum lines and end with
 * IncrementFrame.
 */
#include "rollback/sample/ship_session.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "files/byte_order.h"
#include "rollback/backends/p2p_backend.h"
#include "rollback/backends/spectator_backend.h"
#include "rollback/rollback_platform.h"

namespace {

// The context is the this pointer stored by Callbacks, so a ShipSession must stay at one address
// while its session lives.
ShipSession& Self(void* context) { return *static_cast<ShipSession*>(context); }

}  // namespace

// Returns -1 for no bar, otherwise a percentage kept within 0 to 100.
int32_t ShipSession_StatusBar(const ShipPlayerConnection& connection, uint32_t now_ms) {
    if (connection.local) return -1;
    switch (connection.state) {
        case ShipConnectState::Synchronizing: return std::clamp(connection.connect_progress, 0, 100);
        case ShipConnectState::Disconnecting: {
            // Guards the division below; a peer with no time allowed has none left.
            if (connection.disconnect_timeout <= 0) return 0;
            // Signed 64-bit values let the remainder go below zero once time is up, where unsigned
            // ones would wrap to a huge share. Started at 5000 with 3000 allowed, a clock of 6500
            // leaves 1500, so the bar shows 50.
            const int64_t left = int64_t(connection.disconnect_start) + connection.disconnect_timeout - int64_t(now_ms);
            return int32_t(std::clamp<int64_t>(left * 100 / connection.disconnect_timeout, 0, 100));
        }
        default: return -1;
    }
}

std::string ShipSession_StatusText(const ShipPlayerConnection& connection) {
    if (connection.local) return "Local Player";
    switch (connection.state) {
        case ShipConnectState::Connecting: return "Connecting...";
        case ShipConnectState::Synchronizing: return "Synchronizing...";
        case ShipConnectState::Running: return "Running";
        case ShipConnectState::Disconnected: return "Disconnected";
        case ShipConnectState::Disconnecting: return "Waiting for player...";
    }
    return "";
}

std::string ShipSession_StatusLine(const ShipPlayerConnection& connection, uint32_t now_ms) {
    const int32_t bar = ShipSession_StatusBar(connection, now_ms);
    const std::string text = ShipSession_StatusText(connection);
    return bar < 0 ? text : text + " " + std::to_string(bar) + "%";
}

// Zero ships gives State() a defined game to show before any session is started.
ShipSession::ShipSession() { ShipGame_Init(state, 0); }

ShipSession::~ShipSession() = default;

GGPOSessionCallbacks ShipSession::Callbacks() {
    GGPOSessionCallbacks callbacks;
    callbacks.context = this;
    callbacks.begin_game = [](void*, const char*) { return true; };
    callbacks.save_game_state = SaveGameState;
    callbacks.load_game_state = LoadGameState;
    callbacks.log_game_state = LogGameState;
    callbacks.free_buffer = FreeBuffer;
    callbacks.advance_frame = AdvanceFrameCallback;
    callbacks.on_event = OnEventCallback;
    return callbacks;
}

GGPOErrorCode ShipSession::Start(DatagramPort* port, const GGPOPlayer* players, int32_t num_players,
                                 FrameStallSchedule& schedule) {
    // The reset comes before the session is built, so any callback it makes works on the new
    // match's state.
    ShipGame_Init(state, num_players);
    session = std::make_unique<Peer2PeerBackend>(Callbacks(), kGameName, port, kShipInputBytes, schedule);
    // Both times are in milliseconds. The notice has to come well before the drop, or the "Waiting
    // for player..." countdown would have no time to show.
    session->SetDisconnectTimeout(3000);
    session->SetDisconnectNotifyStart(1000);
    status_text = "Connecting to peers.";
    return AddPlayers(players, num_players);
}

GGPOErrorCode ShipSession::StartSyncTest(const GGPOPlayer* players, int32_t num_players,
                                         const SyncTestOptions& options) {
    ShipGame_Init(state, num_players);
    session = std::make_unique<SyncTestBackend>(Callbacks(), kGameName, options);
    return AddPlayers(players, num_players);
}

// No players are added here, so on a fresh object RunFrame has no local input to send and goes
// straight to SyncInput.
GGPOErrorCode ShipSession::StartSpectating(DatagramPort* port, int32_t num_players, uint64_t host_peer_id) {
    ShipGame_Init(state, num_players);
    session = std::make_unique<SpectatorBackend>(Callbacks(), kGameName, port, kShipInputBytes, host_peer_id);
    status_text = "Starting new spectator session";
    return GGPO_OK;
}

// Fills the connection table from the start, in the order given. Stops at the first player the
// session refuses, keeping the records made so far; entries past kShipMaxShips are not added.
GGPOErrorCode ShipSession::AddPlayers(const GGPOPlayer* players, int32_t num_players) {
    num_connections = 0;
    for (int32_t i = 0; i < num_players && i < kShipMaxShips; ++i) {
        int32_t handle = -1;
        if (GGPOErrorCode result = session->AddPlayer(players[i], &handle); result != GGPO_OK) return result;
        ShipPlayerConnection& connection = connections[size_t(num_connections++)];
        // The slot may still hold a record from an earlier match, so it goes back to defaults
        // first.
        connection = ShipPlayerConnection();
        connection.handle = handle;
        connection.player_num = players[i].player_num;
        if (players[i].type == GGPO_PLAYERTYPE_LOCAL) {
            connection.local = true;
            // A local player has no handshake to wait for.
            connection.connect_progress = 100;
            session->SetFrameDelay(handle, 0);
        }
    }
    return GGPO_OK;
}

// The zero timeout asks for no sleep after the poll; the cause is the value LoadGameState receives
// if this poll rolls back.
GGPOErrorCode ShipSession::Idle() { return session->DoPoll(0, GGPO_ROLLBACK_IDLE); }

// Every local input must be in before SyncInput, which builds the merged set for the frame from
// them.
GGPOErrorCode ShipSession::RunFrame(const std::array<uint32_t, kShipMaxShips>& inputs) {
    for (int32_t i = 0; i < num_connections; ++i) {
        const ShipPlayerConnection& connection = connections[size_t(i)];
        // Player numbers count from 1 and index inputs below, so values outside 1 to kShipMaxShips
        // are skipped, as are remote players, whose input comes from the session.
        if (!connection.local || connection.player_num < 1 || connection.player_num > kShipMaxShips) continue;
        uint8_t bytes[kShipInputBytes];
        // The input travels as bytes in a fixed order, so its meaning does not depend on the
        // machine that reads it.
        Be_WriteU32(bytes, inputs[size_t(connection.player_num - 1)]);
        if (GGPOErrorCode result = session->AddLocalInput(connection.handle, bytes, kShipInputBytes);
            result != GGPO_OK) {
            return result;
        }
    }
    uint8_t all_inputs[kInputBufferBytes];
    int32_t disconnect_flags = 0;
    if (GGPOErrorCode result = session->SyncInput(all_inputs, kInputBufferBytes, &disconnect_flags);
        result != GGPO_OK) {
        return result;
    }
    return AdvanceFrame(all_inputs, disconnect_flags);
}

GGPOErrorCode ShipSession::AdvanceFrame(const uint8_t* inputs, int32_t disconnect_flags) {
    ShipGame_Advance(state, inputs, disconnect_flags);
    // The watcher gets a mutable state ahead of the checksum and the save, so whatever it changes
    // is part of both.
    if (watcher) watcher->OnAdvanced(state);
    uint8_t snapshot[kShipGameStateBytes];
    // The sum covers the serialised bytes, not the struct. Save runs while the arguments are
    // evaluated, so snapshot is filled before Checksum reads it.
    now_line = {state.frame, ShipGame_Checksum(snapshot, ShipGame_Save(state, snapshot, sizeof snapshot))};
    // The line from frame 90 stays until frame 180. A rollback that re-runs frame 90 replaces it
    // with the corrected sum.
    if (state.frame % kChecksumLineInterval == 0) periodic_line = now_line;
    // Comes last because the session saves the state once the frame is ended.
    return session->IncrementFrame();
}

const ShipPlayerConnection* ShipSession::Connection(int32_t handle) const {
    // Looks no further than num_connections, as later slots can hold records of an earlier match.
    for (int32_t i = 0; i < num_connections; ++i) {
        if (connections[size_t(i)].handle == handle) return &connections[size_t(i)];
    }
    return nullptr;
}

ShipPlayerConnection* ShipSession::FindConnection(int32_t handle) {
    return const_cast<ShipPlayerConnection*>(std::as_const(*this).Connection(handle));
}

void ShipSession::OnEvent(const GGPOEvent& event) {
    ShipPlayerConnection* connection = FindConnection(event.player);
    switch (event.code) {
        case GGPO_EVENTCODE_RUNNING:
            // Running concerns the whole session, so it is handled before the null check and needs
            // no matching player.
            for (int32_t i = 0; i < num_connections; ++i) {
                connections[size_t(i)].state = ShipConnectState::Running;
                connections[size_t(i)].connect_progress = 100;
            }
            status_text.clear();
            return;
        default:
            break;
    }
    if (!connection) return;
    switch (event.code) {
        case GGPO_EVENTCODE_CONNECTED_TO_PEER:
            connection->state = ShipConnectState::Connecting;
            break;
        case GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER:
            connection->state = ShipConnectState::Synchronizing;
            // With count 2 of total 5 this gives 40; a total of 0 gives 0 instead of dividing by
            // it.
            connection->connect_progress = event.total ? event.count * 100 / event.total : 0;
            break;
        case GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER:
            // The state stays Synchronizing, so the line reads "Synchronizing... 100%" until the
            // running event arrives.
            connection->connect_progress = 100;
            break;
        case GGPO_EVENTCODE_DISCONNECTED_FROM_PEER:
            connection->state = ShipConnectState::Disconnected;
            break;
        case GGPO_EVENTCODE_CONNECTION_INTERRUPTED:
            connection->state = ShipConnectState::Disconnecting;
            // StatusBar subtracts its now_ms from this, so callers must pass a time from the same
            // clock.
            connection->disconnect_start = Rollback_NowMs();
            connection->disconnect_timeout = event.disconnect_timeout;
            break;
        case GGPO_EVENTCODE_CONNECTION_RESUMED:
            connection->state = ShipConnectState::Running;
            break;
        default:
            break;
    }
}

// Allocates a snapshot that passes to the session, which returns it through FreeBuffer. The length
// is what Save wrote, and the checksum covers just those bytes.
bool ShipSession::SaveGameState(void* context, uint8_t** buffer, int32_t* length, int32_t* checksum,
                                int32_t frame) {
    ShipSession& self = Self(context);
    *buffer = new uint8_t[kShipGameStateBytes];
    *length = int32_t(ShipGame_Save(self.state, *buffer, kShipGameStateBytes));
    const uint32_t sum = ShipGame_Checksum(*buffer, size_t(*length));
    *checksum = int32_t(sum);
    if (self.watcher) self.watcher->OnSaved(frame, *buffer, size_t(*length), sum);
    return true;
}

bool ShipSession::LoadGameState(void* context, const uint8_t* buffer, int32_t length, int32_t frames_back,
                                int32_t cause) {
    ShipSession& self = Self(context);
    // The length test runs first, since a negative value cast to size_t would become enormous.
    const bool loaded = length > 0 && ShipGame_Load(self.state, buffer, size_t(length));
    if (self.watcher) self.watcher->OnLoaded(frames_back, cause);
    return loaded;
}

// Decodes the snapshot into a separate state, so logging an old frame leaves the running game
// untouched.
bool ShipSession::LogGameState(void*, const char* filename, const uint8_t* buffer, int32_t length) {
    ShipGameState logged;
    if (length <= 0 || !ShipGame_Load(logged, buffer, size_t(length))) return false;
    std::FILE* out = std::fopen(filename, "w");
    if (!out) return false;
    ShipGame_Log(logged, out);
    // Closing flushes buffered text, so a write that fails only at this point still returns false.
    return std::fclose(out) == 0;
}

// Has to stay delete[] to match the new[] in SaveGameState.
void ShipSession::FreeBuffer(void*, uint8_t* buffer) { delete[] buffer; }

// Re-runs one frame on the session's request. Local inputs are not added again, because the
// session already holds them; SyncInput hands back the set for the frame being repeated.
bool ShipSession::AdvanceFrameCallback(void* context, int32_t) {
    ShipSession& self = Self(context);
    uint8_t inputs[kInputBufferBytes];
    int32_t disconnect_flags = 0;
    self.session->SyncInput(inputs, kInputBufferBytes, &disconnect_flags);
    self.AdvanceFrame(inputs, disconnect_flags);
    return true;
}

bool ShipSession::OnEventCallback(void* context, const GGPOEvent& event) {
    Self(context).OnEvent(event);
    return true;
}
