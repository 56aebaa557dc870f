// The records a game and its rollback session trade: result codes, player
// records and handles, the events the session reports, the game's callbacks
// and the network statistics.
//
// Player handles: players are 1 and 2 (their queue index + 1), spectators
// 1000 + their index; the sync-test session hands out 0 and 1.
#pragma once
#include <cstdint>

enum GGPOErrorCode : int32_t {
    GGPO_OK = 0,
    GGPO_ERRORCODE_GENERAL_FAILURE = -1,  // a spectator lost an input for good; a sync test failed
    GGPO_ERRORCODE_INVALID_SESSION = 1,
    GGPO_ERRORCODE_INVALID_PLAYER_HANDLE = 2,
    GGPO_ERRORCODE_PLAYER_OUT_OF_RANGE = 3,
    GGPO_ERRORCODE_PREDICTION_THRESHOLD = 4,
    GGPO_ERRORCODE_UNSUPPORTED = 5,
    GGPO_ERRORCODE_NOT_SYNCHRONIZED = 6,
    GGPO_ERRORCODE_IN_ROLLBACK = 7,
    GGPO_ERRORCODE_PLAYER_DISCONNECTED = 9,
    GGPO_ERRORCODE_TOO_MANY_SPECTATORS = 10,
    GGPO_ERRORCODE_INVALID_REQUEST = 11,
};

constexpr int32_t kGGPOMaxPlayers = 2;
// Connect-status words a session keeps and every input message carries.
constexpr int32_t kGGPOConnectStatusWords = 4;
constexpr int32_t kGGPOMaxSpectators = 32;
constexpr int32_t kGGPOSpectatorHandleBase = 1000;
// Frames the session runs ahead of the confirmed inputs at most.
constexpr int32_t kGGPOMaxPredictionFrames = 15;

// Why a saved state is loaded (load_game_state's cause).
enum GGPORollbackCause : int32_t {
    GGPO_ROLLBACK_SYNCTEST = -1,   // the sync test's verification load
    GGPO_ROLLBACK_IDLE = 0,        // a poll the game asked for
    GGPO_ROLLBACK_FRAME_END = 1,   // the poll that ends every frame
    GGPO_ROLLBACK_DISCONNECT = 2,  // back to a dropped peer's last input
};

enum GGPOPlayerType : int32_t {
    GGPO_PLAYERTYPE_LOCAL = 0,
    GGPO_PLAYERTYPE_REMOTE = 1,
    GGPO_PLAYERTYPE_SPECTATOR = 2,
};

struct GGPOPlayer {
    GGPOPlayerType type = GGPO_PLAYERTYPE_LOCAL;
    int32_t player_num = 0;  // 1-based; ignored for spectators
    char ip_address[32] = {};  // IPv4 dotted form, carried along only
    uint16_t port = 0;
    uint64_t peer_id = 0;  // the remote party's 64-bit store id
};

// One party's view of a player queue: dropped or not, and the newest frame
// whose input it holds (NullFrame: none yet).
struct ConnectStatus {
    bool disconnected = false;
    int32_t last_frame = -1;
};

enum GGPOEventCode : int32_t {
    GGPO_EVENTCODE_CONNECTED_TO_PEER = 1000,
    GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER = 1001,
    GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER = 1002,
    GGPO_EVENTCODE_RUNNING = 1003,
    GGPO_EVENTCODE_DISCONNECTED_FROM_PEER = 1004,
    GGPO_EVENTCODE_CONNECTION_INTERRUPTED = 1006,
    GGPO_EVENTCODE_CONNECTION_RESUMED = 1007,
};

struct GGPOEvent {
    GGPOEventCode code = GGPO_EVENTCODE_RUNNING;
    int32_t player = 0;              // the handle the event is about
    int32_t count = 0;               // synchronizing: round trips done
    int32_t total = 0;               // synchronizing: round trips needed
    int32_t disconnect_timeout = 0;  // interrupted: milliseconds before the drop
};

// The game's side of a session. Every entry gets context first. save, load,
// free_buffer and advance_frame are required; the others may be null.
// Saved states belong to the game: it allocates one in save_game_state and
// gets it back in free_buffer when the session no longer holds it.
struct GGPOSessionCallbacks {
    void* context = nullptr;
    bool (*begin_game)(void* context, const char* game) = nullptr;
    bool (*save_game_state)(void* context, uint8_t** buffer, int32_t* length, int32_t* checksum,
                            int32_t frame) = nullptr;
    bool (*load_game_state)(void* context, const uint8_t* buffer, int32_t length, int32_t frames_back,
                            int32_t cause) = nullptr;
    bool (*log_game_state)(void* context, const char* filename, const uint8_t* buffer, int32_t length) = nullptr;
    void (*free_buffer)(void* context, uint8_t* buffer) = nullptr;
    // Runs one frame again during a rollback; the game asks for the inputs
    // with SyncInput and ends the frame with IncrementFrame, as always.
    bool (*advance_frame)(void* context, int32_t flags) = nullptr;
    bool (*on_event)(void* context, const GGPOEvent& event) = nullptr;
    void (*rollback_finished)(void* context) = nullptr;
};

struct GGPONetworkStats {
    struct {
        int32_t send_queue_len = 0;  // inputs not yet acknowledged
        int32_t recv_queue_len = 0;
        int32_t ping = 0;  // round trip, ms
        int32_t kbps_sent = 0;
    } network;
    struct {
        int32_t local_frames_behind = 0;
        int32_t remote_frames_behind = 0;
    } timesync;
};
