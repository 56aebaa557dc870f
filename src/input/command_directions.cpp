/*
 * Translates numpad digits to direction bits, swaps left and right in such bits, and writes or
 * verifies the digit table for a snapshot.
 */
#include "input/command_directions.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

// Indexed by digit: digit n has bit n, except 5, which repeats the neutral bit and leaves 0x20
// unused.
constexpr uint32_t kDirectionBits[kCommandDirectionCount] = {0x1,  0x2,  0x4,  0x8,   0x10,
                                                             0x1,  0x40, 0x80, 0x100, 0x200};

// Bit pairs that swap under a mirror: 1 and 3, 4 and 6, 7 and 9.
struct MirrorPair {
    uint32_t a;
    uint32_t b;
};
constexpr MirrorPair kMirrorPairs[] = {{0x2, 0x8}, {0x10, 0x40}, {0x80, 0x200}};
constexpr uint32_t kMirrorKept = 0x1 | 0x4 | 0x100;

}  // namespace

uint32_t CommandDirection_Bits(uint8_t digit) {
    return digit < kCommandDirectionCount ? kDirectionBits[digit] : kDirBitNeutral;
}

uint32_t CommandDirection_Mirror(uint32_t bits) {
    uint32_t mirrored = bits & kMirrorKept;
    for (const MirrorPair& pair : kMirrorPairs) {
        // Both tests read the input, not the result, so one swap cannot undo another: 0x42 (1 and
        // 6) becomes 0x18 (3 and 4).
        if (bits & pair.a) mirrored |= pair.b;
        if (bits & pair.b) mirrored |= pair.a;
    }
    return mirrored;
}

size_t CommandDirection_SaveTable(uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    for (uint32_t bits : kDirectionBits) writer.BeU32(bits);
    return writer.Failed() ? 0 : writer.Size();
}

size_t CommandDirection_LoadTable(const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    for (uint32_t bits : kDirectionBits)
        if (reader.BeU32() != bits) return 0;
    return reader.Failed() ? 0 : reader.Position();
}
