// The synchroniser inside every rollback session: it counts frames, has the
// game save its whole state after every frame (the last 17 saves kept in a
// ring), keeps one input queue per player, hands the game the inputs of the
// current frame (confirmed or predicted) and, when a prediction proves wrong,
// rolls the game back: it loads the state of the first wrong frame and has
// the game run the frames again up to where it was. It never talks to the
// network; its owner feeds it inputs and says how far they are confirmed.
//
// The game's saved buffers stay the game's: the synchroniser holds each
// pointer until it overwrites or drops that ring entry, then hands it back
// through free_buffer.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rollback/input_queue.h"
#include "rollback/session_types.h"

struct SavedFrame {
    uint8_t* buf = nullptr;
    int32_t cbuf = 0;
    int32_t frame = GameInput::NullFrame;
    int32_t checksum = 0;
};

struct SyncConfig {
    GGPOSessionCallbacks callbacks;
    int32_t num_prediction_frames = kGGPOMaxPredictionFrames;
    int32_t num_players = 0;
    int32_t input_size = 0;
};

class Sync {
public:
    // The ring is two longer than the prediction barrier, so every frame a
    // rollback may go back to is still in it.
    static constexpr int32_t kMaxSavedFrames = kGGPOMaxPredictionFrames + 2;

    // connect_status: the owner's words for each player queue (may be null
    // for a session without players); read by the input getters.
    explicit Sync(const ConnectStatus* connect_status) : local_connect_status(connect_status) {}
    ~Sync();
    Sync(const Sync&) = delete;
    Sync& operator=(const Sync&) = delete;

    void Init(const SyncConfig& config);

    int32_t GetFrameCount() const { return framecount; }
    int32_t GetLastConfirmedFrame() const { return last_confirmed_frame; }
    bool InRollback() const { return rollingback; }

    void SetFrameDelay(int32_t queue, int32_t delay);
    // False at the prediction barrier: the simulation may not run further
    // ahead of the confirmed inputs.
    bool AddLocalInput(int32_t queue, GameInput& input);
    void AddRemoteInput(int32_t queue, GameInput& input);
    // The current frame's inputs, input_size bytes per player side by side in
    // values (size bytes, the rest zero); returns the disconnect flags, bit i
    // for player i.
    int32_t SynchronizeInputs(uint8_t* values, int32_t size);
    // The same for an older frame, confirmed inputs only.
    int32_t GetConfirmedInputs(uint8_t* values, int32_t size, int32_t frame);
    void SetLastConfirmedFrame(int32_t frame);

    // Rolls back when any queue found a wrong prediction. False when the
    // frame to go back to is no longer saved; nothing was loaded then.
    bool CheckSimulation(int32_t cause);
    // Loads frame seek_to and has the game run forward to the current frame
    // again; false, with nothing loaded, when that frame is not saved.
    bool AdjustSimulation(int32_t seek_to, int32_t cause);
    // Counts a frame and saves the state it ends in.
    void IncrementFrame();
    // Makes frame the current one by loading its saved state (nothing for
    // the current frame); false when it is not saved.
    bool LoadFrame(int32_t frame, int32_t cause);
    void SaveCurrentFrame();
    const SavedFrame& GetLastSavedFrame() const;

private:
    int32_t FindSavedFrameIndex(int32_t frame) const;
    const GGPOSessionCallbacks& callbacks() const { return config.callbacks; }

    std::array<SavedFrame, kMaxSavedFrames> saved_frames;
    int32_t head = 0;
    SyncConfig config;
    bool rollingback = false;
    int32_t last_confirmed_frame = GameInput::NullFrame;
    int32_t framecount = 0;
    int32_t max_prediction_frames = 0;
    std::vector<InputQueue> input_queues;
    const ConnectStatus* local_connect_status;
};
