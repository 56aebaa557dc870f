// One player's inputs, frame by frame: the synchroniser keeps one queue per
// player. The queue shifts a local player's inputs by the frame delay, hands
// out confirmed inputs, predicts the ones that have not arrived (the last
// input received, repeated; nothing received yet predicts all zero) and
// remembers the first frame whose prediction turned out wrong, which is what
// makes the session roll back.
//
// The ring holds 128 frames. The synchroniser keeps it far below that (it
// never runs more than 15 frames ahead of the confirmed inputs and discards
// confirmed frames every poll); a full ring refuses further inputs rather than
// overwrite, so even a peer that floods frames cannot make it read or write
// outside itself.
#pragma once
#include <array>
#include <cstdint>

#include "rollback/game_input.h"

class InputQueue {
public:
    static constexpr int32_t kLength = 128;

    InputQueue() { Init(4); }
    // Empties the queue for records of input_size bytes.
    void Init(int32_t input_size);

    int32_t GetFirstIncorrectFrame() const { return first_incorrect_frame; }
    // Takes effect with the next AddInput.
    void SetFrameDelay(int32_t delay) { frame_delay = delay; }
    // Forgets the prediction after a rollback re-ran the frames it covered.
    void ResetPrediction();
    // Drops inputs up to frame (never beyond the last frame asked for).
    void DiscardConfirmedFrames(int32_t frame);
    // The stored input of frame; false (out untouched) when that frame is not
    // held.
    bool GetConfirmedInput(int32_t frame, GameInput* out) const;
    // The input of frame: true when confirmed, false with a prediction.
    bool GetInput(int32_t frame, GameInput* out);
    // Stores input, given with its undelayed frame number. On return its
    // frame holds the frame it was stored under, or NullFrame when it was
    // dropped (the delay was lowered, or the ring is full).
    void AddInput(GameInput& input);

private:
    int32_t AdvanceQueueHead(int32_t frame);
    bool AddDelayedInputToQueue(const GameInput& input, int32_t frame_number);
    int32_t Previous(int32_t index) const { return index == 0 ? kLength - 1 : index - 1; }

    int32_t head = 0;
    int32_t tail = 0;
    int32_t length = 0;
    bool first_frame = true;
    int32_t last_added_frame = GameInput::NullFrame;
    int32_t first_incorrect_frame = GameInput::NullFrame;
    int32_t last_frame_requested = GameInput::NullFrame;
    int32_t frame_delay = 0;
    std::array<GameInput, kLength> inputs;
    GameInput prediction;
};
