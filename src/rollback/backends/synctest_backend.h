// The single-machine determinism test. Every frame is run twice: after the
// game ends a frame, the session loads the state saved one frame earlier, has
// the game run that frame again with the same inputs and compares the state
// checksums of both runs (the game's save_game_state must give a real
// checksum). A difference means some state changed outside what the game
// saves and loads: the session writes both states through log_game_state
// ("state-%04d-original.log", "state-%04d-replay.log" in its log folder),
// prints the failure and stops: from then on every call answers
// GENERAL_FAILURE, and Failure() says what went wrong.
//
// Each verified frame prints "Checksum %08d for frame %d matches." to
// standard output. With the trace log on, every frame's run also writes a
// log file of its own ("log-%04d-original.log" or "-replay.log") that Logv
// writes into.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rollback/ring_buffer.h"
#include "rollback/session.h"
#include "rollback/sync.h"

struct SyncTestOptions {
    std::string log_folder = "synclogs";
    bool trace_log = false;  // one file per frame: for hunting a desync, not for long runs
};

class SyncTestBackend : public GGPOSession {
public:
    // Frames between a run and its re-run.
    static constexpr int32_t kCheckDistance = 1;

    SyncTestBackend(const GGPOSessionCallbacks& callbacks, const char* game_name,
                    const SyncTestOptions& options = SyncTestOptions());
    ~SyncTestBackend() override;

    GGPOErrorCode DoPoll(int32_t timeout, int32_t cause) override;
    GGPOErrorCode AddPlayer(const GGPOPlayer& player, int32_t* handle) override;
    GGPOErrorCode AddLocalInput(int32_t player, const void* values, int32_t size) override;
    GGPOErrorCode SyncInput(void* values, int32_t size, int32_t* disconnect_flags) override;
    GGPOErrorCode IncrementFrame() override;
    GGPOErrorCode Logv(const char* format, va_list args) override;

    // Empty until a check failed.
    const std::string& Failure() const { return failure; }

private:
    struct SavedInfo {
        int32_t frame = 0;
        int32_t checksum = 0;
        std::vector<uint8_t> buf;
        GameInput input;
    };

    void CheckLastFrames(int32_t frame);
    void LogSavedStates(const SavedInfo& info);
    void RaiseSyncError(const std::string& message);
    void BeginLog(bool replay);
    void EndLog();

    GGPOSessionCallbacks callbacks;
    Sync sync;
    SyncTestOptions options;
    int32_t last_verified = 0;
    bool rollingback = false;
    bool running = false;
    std::FILE* logfp = nullptr;
    GameInput current_input;
    GameInput last_input;
    RingBuffer<SavedInfo, 32> saved_frames;
    std::string failure;
};
