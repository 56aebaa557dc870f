#include "playercard/record/player_result_snapshot.h"

#include <cstring>

#include "files/byte_order.h"
#include "playercard/record/player_result.h"

static_assert(kPlayerResultSnapshotSideBytes == 16524);

namespace {
constexpr size_t kBlockAt = 7 * 4;
constexpr size_t kRanksAt = kBlockAt + kPlayerResultBlockBytes;
}  // namespace

size_t PlayerResultSides_Save(uint8_t* out, size_t room) {
    if (!out || room < 2 * kPlayerResultSnapshotSideBytes) return 0;
    for (const PlayerResultRecord& r : g_PlayerResultSides) {
        const uint32_t words[7] = {r.isMainFile, r.isGuest, r.loaded, r.isFresh, r.prepareCount, uint32_t(r.ratingChange),
                                   uint32_t(r.ratingChangeShown)};
        for (size_t i = 0; i < 7; ++i) Be_WriteU32(out + 4 * i, words[i]);
        std::memcpy(out + kBlockAt, r.block.data(), kPlayerResultBlockBytes);
        for (size_t i = 0; i < r.rankIndex.size(); ++i) Be_WriteU32(out + kRanksAt + 4 * i, uint32_t(r.rankIndex[i]));
        out += kPlayerResultSnapshotSideBytes;
    }
    return 2 * kPlayerResultSnapshotSideBytes;
}

size_t PlayerResultSides_Load(const uint8_t* in, size_t size) {
    if (!in || size < 2 * kPlayerResultSnapshotSideBytes) return 0;
    for (PlayerResultRecord& r : g_PlayerResultSides) {
        r.isMainFile = Be_ReadU32(in);
        r.isGuest = Be_ReadU32(in + 4);
        r.loaded = Be_ReadU32(in + 8);
        r.isFresh = Be_ReadU32(in + 12);
        r.prepareCount = Be_ReadU32(in + 16);
        r.ratingChange = int32_t(Be_ReadU32(in + 20));
        r.ratingChangeShown = int32_t(Be_ReadU32(in + 24));
        std::memcpy(r.block.data(), in + kBlockAt, kPlayerResultBlockBytes);
        for (size_t i = 0; i < r.rankIndex.size(); ++i) r.rankIndex[i] = int32_t(Be_ReadU32(in + kRanksAt + 4 * i));
        in += kPlayerResultSnapshotSideBytes;
    }
    return 2 * kPlayerResultSnapshotSideBytes;
}
