/*
 * Builds one synthetic upload by stamping version, accounts and names into a slot sample, then
 * damages it either before or after the game's writer runs.
 */
#include "uploaded_replay_samples.h"

#include "files/byte_order.h"
#include "online/dialogs/uploaded_replay.h"
#include "replay_slot_samples.h"

namespace {
// The first account fills both 32-bit halves; the second leaves the upper half zero.
constexpr uint64_t kSampleAccounts[2] = {0x0123456789ABCDEFull, 0x00000000DEADBEEFull};
constexpr const char* kSampleNames[2] = {"Kestrel", "Marrow"};
// Offset of the body length in the written upload, which is big-endian, unlike the slot header's
// little-endian words.
constexpr size_t kBodyLengthAt = 290;
}  // namespace

std::vector<uint8_t> UploadedReplaySample_Make(uint32_t version, UploadedSampleDamage damage) {
    ReplaySlotSampleOptions options;
    options.onlineKinds = true;
    // Sample 1 is the first of the online kinds: a ranked match.
    ReplaySlotSample sample = ReplaySlotSample_Make(1, options);
    uint8_t* header = sample.header.data();
    Le_WriteU32(header + kSlotVersionAt, version);
    for (int32_t side = 0; side < 2; ++side) {
        uint8_t* block = header + kSlotPlayerAt[side];
        // The 64-bit account goes in as two words, low half first.
        Le_WriteU32(block + kSlotPlayerAccountAt, uint32_t(kSampleAccounts[side]));
        Le_WriteU32(block + kSlotPlayerAccountAt + 4, uint32_t(kSampleAccounts[side] >> 32));
        ReplaySlot_SetPlayerName(header, side, kSampleNames[side]);
    }
    // The uploader is player 0.
    Le_WriteU32(header + kSlotUploaderAt, uint32_t(kSampleAccounts[0]));
    Le_WriteU32(header + kSlotUploaderAt + 4, uint32_t(kSampleAccounts[0] >> 32));
    std::vector<uint8_t> body = sample.data;
    // Resized before the writer runs, so the stored length agrees: 31,745 less the 622 header
    // bytes leaves a 31,123-byte body.
    if (damage == UploadedSampleDamage::kOversize) body.resize(kUploadedReplayMaxBytes + 1 - kUploadedReplayHeaderBytes);
    // The replay file's magic word gone: its reader refuses it.
    if (damage == UploadedSampleDamage::kBodyNotReplay)
        for (size_t i = 0; i < 4 && i < body.size(); ++i) body[i] ^= 0xFF;
    std::vector<uint8_t> bytes = UploadedReplay_Write(header, body.data(), body.size());
    // The cut and the false length come after writing, since the writer would produce a consistent
    // upload.
    if (damage == UploadedSampleDamage::kShort) bytes.resize(kUploadedReplayHeaderBytes - 1);
    if (damage == UploadedSampleDamage::kBodyPastEnd) Be_WriteU32(bytes.data() + kBodyLengthAt, uint32_t(body.size() + 1));
    return bytes;
}
