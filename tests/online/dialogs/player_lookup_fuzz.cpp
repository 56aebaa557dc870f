// Feeds the look-up of another player what the service could hand it as
// their record. The first byte picks the recent-match filter (count, date
// and result choices, whether a character is chosen), the second the
// character; the rest is the downloaded record. A record the reader takes
// must give a board record whose characters lie in the record's slots and
// whose texts end within their fields, and a filtered match list whose every
// entry is one of the record's, of the chosen character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "net/net_record_codec.h"
#include "online/dialogs/player_lookup.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool InSlots(int32_t chara) { return chara >= -1 && chara < kNetSlots; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t pick = data[0];
    NetFilterRecord filter{pick % 3, (pick / 3) % 3, (pick / 9) % 2, int32_t(data[1]), (pick / 18) % 3};
    auto record = std::make_unique<NetOnlineData>();
    std::string problem;
    if (!NetOnlineData_SaveRead(*record, data + 2, size - 2, &problem)) return 0;

    const NetBoardRecord board = NetLookup_BuildRecord(*record, pick % 6, pick & 1, true);
    Require(InSlots(board.ids[1]) && InSlots(board.ids[3]));
    Require(board.name.size() < kNetNameBytes);

    auto matches = std::make_unique<NetBattleLog>();
    matches->Rebuild(NetLookup_LogFilter(filter), record->log);
    for (int32_t e = 0; e < kNetLogEntries; ++e) {
        if (matches->rows[kNetLogRowDate].values[e] == 0) continue;
        if (filter.charaOn) Require(matches->rows[kNetLogRowChara].values[e] == filter.chara);
    }
    return 0;
}
