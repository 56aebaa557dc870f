// Feeds a listed room's lobby data, as another machine could send it,
// through its decode and the casual and rank match room list's join check:
// the first two bytes pick the line measured to the room and the player's
// record, the rest is the room's lobby data. The check must answer with one
// of its codes and a passed check must carry code 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/net_online_data.h"
#include "online/rooms/room_join_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    NetRoomLineState line;
    line.state = data[0] & 3;
    line.ping = int32_t(data[0] >> 2) * 5000 - 1000;
    NetOnlineData own;
    own.disconnects = data[1] & 0x3f;
    own.matches = uint64_t(data[1] >> 6) * 100;
    const NetRoomJoinRules rules = NetRoomJoinRules_Decode(data + 2, size - 2);
    int32_t code = -1;
    const bool passed = NetRoomJoin_Check(rules, line, own, 42, &code);
    if (code < kNetJoinRefusedSilently || code > kNetJoinOwnRoom) abort();
    if (passed && code != 0) abort();
    if (!passed && code != 0 && NetRoomJoin_RefusalRow(code, data[1] & 1) < 0) abort();
    return 0;
}
