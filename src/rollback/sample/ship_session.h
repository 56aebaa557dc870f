// The two-ship sample run under a rollback session: the callbacks that save,
// load, log and advance its state, the per-frame run with four-byte inputs,
// and what the screen shows of each player's connection and of the latest
// checksums. The drawing is in ship_view; tests and the soak runs drive it
// headless.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "rollback/backends/synctest_backend.h"
#include "rollback/network/datagram_port.h"
#include "rollback/sample/ship_game.h"
#include "rollback/session.h"
#include "rollback/timesync.h"

// What a test or a soak run may want to see of the sample's callbacks.
class ShipSessionWatcher {
public:
    virtual ~ShipSessionWatcher() = default;
    // A state saved after frame frame (again, when a rollback re-ran it).
    virtual void OnSaved(int32_t /*frame*/, const uint8_t* /*snapshot*/, size_t /*size*/, uint32_t /*checksum*/) {}
    virtual void OnLoaded(int32_t /*frames_back*/, int32_t /*cause*/) {}
    // A frame has run (in a rollback too), before the session saves it.
    virtual void OnAdvanced(ShipGameState& /*state*/) {}
};

enum class ShipConnectState { Connecting, Synchronizing, Running, Disconnected, Disconnecting };

struct ShipPlayerConnection {
    int32_t handle = -1;
    int32_t player_num = 0;
    bool local = false;
    ShipConnectState state = ShipConnectState::Connecting;
    int32_t connect_progress = 0;  // percent of the handshake
    uint32_t disconnect_start = 0;  // ms, when the interruption began
    int32_t disconnect_timeout = 0;  // ms it may last
};

// What the sample's screen shows of a player: "Local Player" for this
// machine's own; for the peer "Connecting...", "Synchronizing... N%" with
// the handshake's progress, "Running", "Waiting for player... N%" with the
// share of its time-out left, or "Disconnected".
std::string ShipSession_StatusLine(const ShipPlayerConnection& connection, uint32_t now_ms);
// The same line in two parts, as the window draws it: the words, and the
// percent its bar shows (-1 when the line has no bar).
std::string ShipSession_StatusText(const ShipPlayerConnection& connection);
int32_t ShipSession_StatusBar(const ShipPlayerConnection& connection, uint32_t now_ms);

// A frame number and the checksum of the state it ended in.
struct ShipChecksumLine {
    int32_t frame = 0;
    uint32_t checksum = 0;
};

class ShipSession {
public:
    static constexpr const char* kGameName = "vectorwar";
    // Bytes SyncInput fills: room for four ships.
    static constexpr int32_t kInputBufferBytes = kShipMaxShips * kShipInputBytes;
    static constexpr int32_t kChecksumLineInterval = 90;

    ShipSession();
    ~ShipSession();
    ShipSession(const ShipSession&) = delete;
    ShipSession& operator=(const ShipSession&) = delete;

    // A peer-to-peer match of the given players through port; time-sync
    // stalls go to schedule.
    GGPOErrorCode Start(DatagramPort* port, const GGPOPlayer* players, int32_t num_players,
                        FrameStallSchedule& schedule = TimeSync_DefaultSchedule());
    // The same players, every one local, under the sync test.
    GGPOErrorCode StartSyncTest(const GGPOPlayer* players, int32_t num_players, const SyncTestOptions& options);
    GGPOErrorCode StartSpectating(DatagramPort* port, int32_t num_players, uint64_t host_peer_id);

    // A poll between frames.
    GGPOErrorCode Idle();
    // One frame: the local players' inputs (inputs[n - 1] for player n, a
    // word of ShipInput flags) go in and, once the session has everyone's
    // input for the frame, the game advances. Anything but GGPO_OK means the
    // frame did not run (or, in a sync test, that the check failed).
    GGPOErrorCode RunFrame(const std::array<uint32_t, kShipMaxShips>& inputs);

    void SetWatcher(ShipSessionWatcher* watcher) { this->watcher = watcher; }
    GGPOSession* Session() { return session.get(); }
    const ShipGameState& State() const { return state; }
    const ShipPlayerConnection* Connection(int32_t handle) const;
    // The current frame and, every 90 frames, a line that stays.
    const ShipChecksumLine& NowLine() const { return now_line; }
    const ShipChecksumLine& PeriodicLine() const { return periodic_line; }
    // The line under the field: what the session is doing until every
    // player runs, then empty.
    const std::string& StatusText() const { return status_text; }

private:
    GGPOSessionCallbacks Callbacks();
    GGPOErrorCode AddPlayers(const GGPOPlayer* players, int32_t num_players);
    GGPOErrorCode AdvanceFrame(const uint8_t* inputs, int32_t disconnect_flags);
    ShipPlayerConnection* FindConnection(int32_t handle);
    void OnEvent(const GGPOEvent& event);

    static bool SaveGameState(void* context, uint8_t** buffer, int32_t* length, int32_t* checksum, int32_t frame);
    static bool LoadGameState(void* context, const uint8_t* buffer, int32_t length, int32_t frames_back,
                              int32_t cause);
    static bool LogGameState(void* context, const char* filename, const uint8_t* buffer, int32_t length);
    static void FreeBuffer(void* context, uint8_t* buffer);
    static bool AdvanceFrameCallback(void* context, int32_t flags);
    static bool OnEventCallback(void* context, const GGPOEvent& event);

    ShipGameState state;
    std::unique_ptr<GGPOSession> session;
    std::array<ShipPlayerConnection, kShipMaxShips> connections;
    int32_t num_connections = 0;
    ShipChecksumLine now_line;
    ShipChecksumLine periodic_line;
    std::string status_text;
    ShipSessionWatcher* watcher = nullptr;
};
