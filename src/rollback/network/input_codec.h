// The compressed inputs inside an Input message. For each frame from the
// message's start frame on: one change record per input bit that differs from
// the frame before (a 1, the bit's new value, its index as 16 bits), then a 0
// that ends the frame. The first frame counts its changes from the last input
// the peer acknowledged, so an unchanged frame costs a single bit.
//
// A stream comes from a peer: InputCodec_CountFrames checks all of it before
// anything is applied, so a message with a cut record, an index beyond the
// input or a frame without its end is refused whole.
#pragma once
#include <cstdint>

#include "rollback/game_input.h"

class InputEncoder {
public:
    InputEncoder(uint8_t* bits, int32_t capacity_bits) : bits_(bits), capacity_(capacity_bits) {}

    // Appends input as its changes from previous; false, with nothing
    // written, when the frame would not fit.
    bool AddFrame(const GameInput& previous, const GameInput& input);
    int32_t BitCount() const { return offset_; }

private:
    uint8_t* bits_;
    int32_t capacity_;
    int32_t offset_ = 0;
};

// The number of frames in a stream of num_bits bits whose records index
// inputs of input_size bytes; -1 when the stream is malformed.
int32_t InputCodec_CountFrames(const uint8_t* bits, int32_t num_bits, int32_t input_size);

// Walks a stream that InputCodec_CountFrames accepted, frame by frame.
class InputDecoder {
public:
    InputDecoder(const uint8_t* bits, int32_t num_bits) : bits_(bits), num_bits_(num_bits) {}

    bool Done() const { return offset_ >= num_bits_; }
    // Reads the next frame's changes, applying them to input when one is
    // given (a frame already received is read past).
    void NextFrame(GameInput* input);

private:
    const uint8_t* bits_;
    int32_t num_bits_;
    int32_t offset_ = 0;
};
