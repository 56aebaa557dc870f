/*
 * Packs successive input frames into a bit stream of differences and unpacks them again. Encoder
 * and decoder each keep a bit offset that only moves forward, so frames must be added and read in
 * order. The stream carries no frame numbers and no base input, so both ends have to start from
 * the same previous input.
 */
#include "rollback/network/input_codec.h"

#include "rollback/bit_vector.h"

namespace {

// A change record: the marker, the value and the index.
constexpr int32_t kChangeRecordBits = 2 + kBitVectorNibbletBits;

}  // namespace

bool InputEncoder::AddFrame(const GameInput& previous, const GameInput& input) {
    const int32_t bit_count = input.size * 8;
    int32_t changes = 0;
    for (int32_t i = 0; i < bit_count; ++i) changes += input.Value(i) != previous.Value(i);
    // Counting first lets a frame that does not fit be refused before any bit is written. With
    // 16-bit indices a record takes 18 bits, so two changes need 2 * 18 + 1 = 37.
    if (offset_ + changes * kChangeRecordBits + 1 > capacity_) return false;
    for (int32_t i = 0; i < bit_count && changes; ++i) {
        if (input.Value(i) == previous.Value(i)) continue;
        BitVector_SetBit(bits_, &offset_);
        if (input.Value(i)) {
            BitVector_SetBit(bits_, &offset_);
        } else {
            BitVector_ClearBit(bits_, &offset_);
        }
        BitVector_WriteNibblet(bits_, i, &offset_);
    }
    BitVector_ClearBit(bits_, &offset_);
    return true;
}

int32_t InputCodec_CountFrames(const uint8_t* bits, int32_t num_bits, int32_t input_size) {
    const int32_t bit_count = input_size * 8;
    int32_t offset = 0;
    int32_t frames = 0;
    while (offset < num_bits) {
        // Change records until the 0 that ends the frame; each must be whole
        // and name a bit of the input.
        for (;;) {
            if (offset >= num_bits) return -1;
            if (!BitVector_ReadBit(bits, &offset)) break;
            // The marker is already consumed, so a whole record has one bit less left.
            if (num_bits - offset < kChangeRecordBits - 1) return -1;
            BitVector_ReadBit(bits, &offset);
            if (BitVector_ReadNibblet(bits, &offset) >= bit_count) return -1;
        }
        ++frames;
    }
    return frames;
}

void InputDecoder::NextFrame(GameInput* input) {
    while (offset_ < num_bits_ && BitVector_ReadBit(bits_, &offset_)) {
        if (num_bits_ - offset_ < kChangeRecordBits - 1) {
            // Jumping to the end makes Done() true, which ends the caller's loop.
            offset_ = num_bits_;
            return;
        }
        const bool value = BitVector_ReadBit(bits_, &offset_);
        const int32_t index = BitVector_ReadNibblet(bits_, &offset_);
        // Skipped only after value and index are read, so the offset stays on a record boundary.
        if (!input || index >= input->size * 8) continue;
        if (value) {
            input->Set(index);
        } else {
            input->Clear(index);
        }
    }
}
