// Feeds the uploaded replay's reader what a board entry or another player's
// cloud slot could hold. A taken upload must describe itself: its body lies
// inside the input and within a slot, its texts end inside their fields, its
// sides name characters and colours the pictures have, and written again it
// reads back to the same slot header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/dialogs/uploaded_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so a read past the input is seen.
    const std::vector<uint8_t> bytes(data, data + size);
    UploadedReplay read;
    if (UploadedReplay_Read(bytes.data(), bytes.size(), read) != UploadedReplayError::kNone) {
        if (read.body || read.bodyLength) std::abort();
        return 0;
    }
    if (read.body != bytes.data() + kUploadedReplayHeaderBytes) std::abort();
    if (read.bodyLength > kUploadedReplayBodyMax || read.bodyLength > size - kUploadedReplayHeaderBytes) std::abort();
    if (std::memchr(read.header + kSlotTextAt, 0, kSlotTextBytes) == nullptr) std::abort();
    for (int32_t side = 0; side < 2; ++side) {
        if (ReplaySlot_PlayerName(read.header, side).size() >= kSlotPlayerNameBytes) std::abort();
        if (ReplaySlot_Chara(read.header, side) >= kUploadedReplayCharas) std::abort();
        if ((ReplaySlot_Colour(read.header, side) & 0xFFFFu) >= kUploadedReplayColours) std::abort();
    }
    const std::vector<uint8_t> again = UploadedReplay_Write(read.header, read.body, read.bodyLength);
    UploadedReplay reread;
    if (UploadedReplay_Read(again.data(), again.size(), reread) != UploadedReplayError::kNone) std::abort();
    if (std::memcmp(reread.header, read.header, sizeof read.header) != 0) std::abort();
    return 0;
}
