/*
 * Converts replay headers between the big-endian upload form and the little-endian save slot form.
 * WalkFields hands each table entry to ReadField or WriteField together with the base offsets of
 * the header or of a player block, so both directions cover the same fields. Reading checks the
 * sizes, converts into a local result and tests the decoded players before the caller's result is
 * filled. Writing converts the header first, then sets the length and appends the body.
 */
#include "online/dialogs/uploaded_replay.h"

#include <cstring>

#include "files/byte_order.h"

namespace {

enum UploadedFieldKind : uint8_t { kFieldBytes, kFieldU16, kFieldU32, kFieldU64, kFieldFlag };

// Both offsets are relative to the bases WalkFields passes: 0 for the header, the block's start
// for a player.
struct UploadedField {
    uint16_t uploadedAt;
    uint16_t slotAt;
    UploadedFieldKind kind;
    uint16_t count;  // values of the kind, or bytes
};

// From 290 on the slot offsets run 2 higher, which puts the 32-bit words on multiples of 4: 290
// becomes 292.
constexpr UploadedField kUploadedHeaderFields[] = {
    {0, 0, kFieldU32, 1},        {4, 4, kFieldBytes, 256},   {260, 260, kFieldBytes, 4}, {264, 264, kFieldU64, 1},
    {272, 272, kFieldU16, 1},    {274, 274, kFieldU16, 8},   {290, 292, kFieldU32, 1},   {294, 296, kFieldFlag, 1},
    {298, 300, kFieldU32, 1},    {302, 304, kFieldU32, 1},   {306, 308, kFieldU32, 1},
};
constexpr UploadedField kUploadedPlayerFields[] = {
    {0, 0, kFieldU64, 1},    {8, 8, kFieldU32, 1},      {12, 12, kFieldU16, 2},    {16, 16, kFieldU32, 5},
    {36, 36, kFieldBytes, 4}, {40, 40, kFieldU32, 9},   {76, 76, kFieldBytes, 32}, {108, 108, kFieldU32, 10},
    {148, 148, kFieldU32, 2},
};
constexpr size_t kUploadedPlayerAt[2] = {310, 466};
constexpr size_t kUploadedPlayerBytes = 156;
constexpr size_t kUploadedBodyLengthAt = 290;
static_assert(kUploadedPlayerAt[1] + kUploadedPlayerBytes == kUploadedReplayHeaderBytes);

void ReadField(const UploadedField& f, const uint8_t* from, uint8_t* to) {
    const uint8_t* in = from + f.uploadedAt;
    uint8_t* out = to + f.slotAt;
    switch (f.kind) {
    case kFieldBytes: std::memcpy(out, in, f.count); break;
    case kFieldU16:
        for (int32_t i = 0; i < f.count; ++i) Le_WriteU16(out + 2 * i, Be_ReadU16(in + 2 * i));
        break;
    case kFieldU32:
        for (int32_t i = 0; i < f.count; ++i) Le_WriteU32(out + 4 * i, Be_ReadU32(in + 4 * i));
        break;
    // The low word goes first, so all eight bytes end up reversed: 01 02 ... 08 becomes 08 07 ...
    // 01.
    case kFieldU64: {
        const uint64_t v = Be_ReadU64(in);
        Le_WriteU32(out, uint32_t(v));
        Le_WriteU32(out + 4, uint32_t(v >> 32));
        break;
    }
    // Four uploaded bytes collapse into one, so 00 00 01 00 gives 1. No entry covers slot bytes
    // 297 to 299, which keep the zeros the header starts with.
    case kFieldFlag: out[0] = (in[0] | in[1] | in[2] | in[3]) != 0 ? 1 : 0; break;
    }
}

void WriteField(const UploadedField& f, const uint8_t* from, uint8_t* to) {
    const uint8_t* in = from + f.slotAt;
    uint8_t* out = to + f.uploadedAt;
    switch (f.kind) {
    case kFieldBytes: std::memcpy(out, in, f.count); break;
    case kFieldU16:
        for (int32_t i = 0; i < f.count; ++i) Be_WriteU16(out + 2 * i, Le_ReadU16(in + 2 * i));
        break;
    case kFieldU32:
        for (int32_t i = 0; i < f.count; ++i) Be_WriteU32(out + 4 * i, Le_ReadU32(in + 4 * i));
        break;
    case kFieldU64: Be_WriteU64(out, Le_ReadU32(in) | uint64_t(Le_ReadU32(in + 4)) << 32); break;
    case kFieldFlag: Be_WriteU32(out, in[0] != 0 ? 1 : 0); break;
    }
}

// Every field of the header and both player blocks, in one direction.
template <typename Step>
void WalkFields(Step step) {
    for (const UploadedField& f : kUploadedHeaderFields) step(f, 0, 0);
    for (int32_t side = 0; side < 2; ++side)
        for (const UploadedField& f : kUploadedPlayerFields) step(f, kUploadedPlayerAt[side], kSlotPlayerAt[side]);
}

// Works on the decoded slot header, so it must run after WalkFields. Only the low 16 bits of the
// colour setting are tested: 0x10005 counts as colour 5.
bool PlayerFits(const uint8_t* header, int32_t side) {
    return ReplaySlot_Chara(header, side) < kUploadedReplayCharas &&
           (ReplaySlot_Colour(header, side) & 0xFFFFu) < kUploadedReplayColours;
}

}  // namespace

UploadedReplayError UploadedReplay_Read(const uint8_t* data, size_t size, UploadedReplay& out) {
    out = UploadedReplay();
    if (size < kUploadedReplayHeaderBytes) return UploadedReplayError::kShort;
    const uint32_t length = Be_ReadU32(data + kUploadedBodyLengthAt);
    if (length > kUploadedReplayBodyMax) return UploadedReplayError::kBodyTooLong;
    // The size test above keeps this subtraction from wrapping. With 1000 bytes of data 378 are
    // left for the body, so a length of 379 is refused.
    if (length > size - kUploadedReplayHeaderBytes) return UploadedReplayError::kBodyPastEnd;
    UploadedReplay read;
    WalkFields([&](const UploadedField& f, size_t uploadedBase, size_t slotBase) {
        ReadField(f, data + uploadedBase, read.header + slotBase);
    });
    for (int32_t side = 0; side < 2; ++side)
        if (!PlayerFits(read.header, side)) return UploadedReplayError::kBadPlayer;
    read.header[kSlotTextAt + kSlotTextBytes - 1] = 0;
    for (int32_t side = 0; side < 2; ++side)
        read.header[kSlotPlayerAt[side] + kSlotPlayerNameAt + kSlotPlayerNameBytes - 1] = 0;
    // The body is not copied: the caller's data must outlive the result.
    read.body = data + kUploadedReplayHeaderBytes;
    read.bodyLength = length;
    out = read;
    return UploadedReplayError::kNone;
}

std::vector<uint8_t> UploadedReplay_Write(const uint8_t* slotHeader, const uint8_t* body, size_t length) {
    std::vector<uint8_t> bytes(kUploadedReplayHeaderBytes + length, 0);
    WalkFields([&](const UploadedField& f, size_t uploadedBase, size_t slotBase) {
        WriteField(f, slotHeader + slotBase, bytes.data() + uploadedBase);
    });
    // Must follow the walk, which has just copied the slot header's own length word to this place.
    Be_WriteU32(bytes.data() + kUploadedBodyLengthAt, uint32_t(length));
    if (length) std::memcpy(bytes.data() + kUploadedReplayHeaderBytes, body, length);
    return bytes;
}
