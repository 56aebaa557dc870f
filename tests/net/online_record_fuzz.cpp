// Feeds the online records' readers what a peer or a damaged file could
// hold. The first byte picks the reader: 0 the whole member exchange into a
// side record, 1 the public profile alone, 2 the saved online data, 3 the
// rollback snapshot block, 4 the session words. What a reader takes must be
// usable: a taken member exchange goes through the rank update and the
// display slots with its own values as indices, and a taken save written
// again reads back to the same bytes. A save stamps the server clock's time
// into its image, so the clock stands still here: two writes a second apart
// would differ in that word and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/net_rank.h"
#include "net/net_record_codec.h"
#include "services/rtc_tick.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RtcTick_SetServerClock([] { return uint32_t(1767225600); });
    if (size < 1) return 0;
    const uint8_t pick = data[0] % 5;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    std::string problem;
    switch (pick) {
    case 0:
        if (NetMemberExchange_Take(1, bytes, length, &problem)) {
            NetOnlineData& side = g_NetOnlineSide[1];
            NetRank_Apply(side, 1, side.stats.rankLevel, g_NetOnlineSide[0].stats.rankLevel, true);
            NetProfile_EvalDisplaySlots(side, false, kNetRecentPush, 1);
            NetOnlineData_CountMatch(side, side.selection.character, false, 0, false, true);
        }
        break;
    case 1:
        NetMemberExchange_TakeProfile(0, bytes, length, &problem);
        break;
    case 2: {
        static NetOnlineData record;
        if (!NetOnlineData_SaveRead(record, bytes, length, &problem)) break;
        std::vector<uint8_t> again(kNetSaveImageBytes), third(kNetSaveImageBytes);
        NetOnlineData_SaveWrite(record, again.data());
        if (!NetOnlineData_SaveRead(record, again.data(), again.size(), &problem)) std::abort();
        NetOnlineData_SaveWrite(record, third.data());
        if (again != third) std::abort();
        break;
    }
    case 3:
        if (NetOnlineData_LoadState(bytes, length) != 0) {
            std::vector<uint8_t> again(kNetOnlineSnapshotBytes);
            if (NetOnlineData_SaveState(again.data(), again.size()) != kNetOnlineSnapshotBytes) std::abort();
        }
        break;
    default: {
        NetSessionWords words;
        NetSessionWords_Read(words, bytes, length);
        break;
    }
    }
    return 0;
}
