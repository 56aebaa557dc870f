// Every details reader on any bytes and length: a block shorter than its
// layout is refused, a longer one reads, and no name is longer than its
// field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/postmatch/board_details.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int32_t kind = -1; kind <= kRankingBoardKinds; ++kind) {
        RankingDetails d;
        const bool read = RankingDetails_Read(kind, data, size, &d);
        const size_t need = RankingDetails_Size(kind);
        if (read != (need != 0 && size >= need)) std::abort();
        if (d.name.size() > kBoardDetailsNameBytes) std::abort();
    }
    ReplayDetails replay;
    if (ReplayDetails_Read(data, size, &replay) != (size >= kReplayDetailsBytes)) std::abort();
    for (const ReplayPlayerDetails& p : replay.players)
        if (p.name.size() > kBoardDetailsNameBytes) std::abort();
    return 0;
}
