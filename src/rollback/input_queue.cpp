#include "rollback/input_queue.h"

#include <algorithm>

void InputQueue::Init(int32_t input_size) {
    head = tail = length = 0;
    first_frame = true;
    last_added_frame = GameInput::NullFrame;
    first_incorrect_frame = last_frame_requested = GameInput::NullFrame;
    frame_delay = 0;
    // Every slot starts as frame 0 of zero bits: the filler that a first
    // input with a frame delay repeats.
    for (GameInput& input : inputs) input.Init(0, nullptr, input_size);
    prediction.Init(GameInput::NullFrame, nullptr, input_size);
}

void InputQueue::ResetPrediction() {
    prediction.frame = GameInput::NullFrame;
    first_incorrect_frame = GameInput::NullFrame;
    last_frame_requested = GameInput::NullFrame;
}

void InputQueue::DiscardConfirmedFrames(int32_t frame) {
    if (last_frame_requested != GameInput::NullFrame) frame = std::min(frame, last_frame_requested);
    if (frame >= last_added_frame) {
        tail = head;
        length = 0;
        return;
    }
    const int32_t offset = frame - inputs[tail].frame + 1;
    if (offset <= 0) return;
    tail = (tail + offset) % kLength;
    length -= offset;
}

bool InputQueue::GetConfirmedInput(int32_t frame, GameInput* out) const {
    if (frame < 0) return false;
    const GameInput& input = inputs[frame % kLength];
    if (input.frame != frame) return false;
    *out = input;
    return true;
}

bool InputQueue::GetInput(int32_t frame, GameInput* out) {
    last_frame_requested = frame;
    if (prediction.frame == GameInput::NullFrame) {
        const int32_t offset = frame - inputs[tail].frame;
        if (offset >= 0 && offset < length) {
            *out = inputs[(tail + offset) % kLength];
            return true;
        }
        // Not here yet: predict that the player still holds what was last
        // received.
        if (frame == 0 || last_added_frame == GameInput::NullFrame) {
            prediction.Erase();
        } else {
            prediction = inputs[Previous(head)];
        }
        prediction.frame++;
    }
    *out = prediction;
    out->frame = frame;
    return false;
}

void InputQueue::AddInput(GameInput& input) {
    const int32_t new_frame = AdvanceQueueHead(input.frame);
    if (new_frame != GameInput::NullFrame && !AddDelayedInputToQueue(input, new_frame)) {
        input.frame = GameInput::NullFrame;
        return;
    }
    input.frame = new_frame;
}

int32_t InputQueue::AdvanceQueueHead(int32_t frame) {
    int32_t expected = first_frame ? 0 : inputs[Previous(head)].frame + 1;
    frame += frame_delay;
    if (expected > frame) return GameInput::NullFrame;  // the delay was lowered
    // The delay was raised: repeat the last input for the frames in between.
    while (expected < frame) {
        const GameInput filler = inputs[Previous(head)];
        if (!AddDelayedInputToQueue(filler, expected)) return GameInput::NullFrame;
        ++expected;
    }
    return frame;
}

bool InputQueue::AddDelayedInputToQueue(const GameInput& input, int32_t frame_number) {
    if (length == kLength) return false;
    inputs[head] = input;
    inputs[head].frame = frame_number;
    head = (head + 1) % kLength;
    ++length;
    first_frame = false;
    last_added_frame = frame_number;

    if (prediction.frame != GameInput::NullFrame) {
        // The first frame whose input differs from what was predicted for it
        // is where the rollback will start.
        if (first_incorrect_frame == GameInput::NullFrame && !prediction.Equal(input)) {
            first_incorrect_frame = frame_number;
        }
        if (prediction.frame == last_frame_requested && first_incorrect_frame == GameInput::NullFrame) {
            prediction.frame = GameInput::NullFrame;
        } else {
            prediction.frame++;
        }
    }
    return true;
}
