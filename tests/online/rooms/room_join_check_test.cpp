// The casual and rank match room list's join check (the room panel's rooms,
// not the player-match rooms): every refusal with its own row, and lobby
// data from another machine that is cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/room_join_check.h"
#include "services/signaling_ping.h"

namespace {

constexpr uint64_t kOwnId = 0x1122334455667788ull;

NetOnlineData Record(uint64_t disconnects, uint64_t matches) {
    NetOnlineData record;
    record.disconnects = disconnects;
    record.matches = matches;
    return record;
}

// The braces of the rules hold the connection limit, the ratio filter, the access word and the
// room id, in that order; those of the line hold the measured mark and the round trip in
// microseconds. casualRow and rankRow are the rows for a second argument of 0 and 1, with -1 for
// no row.
struct JoinCase {
    const char* name;
    NetRoomJoinRules rules;
    NetRoomLineState line;
    uint64_t disconnects, matches;
    bool passed;
    int32_t code;
    int32_t casualRow, rankRow;
};

TEST(CasualRoomJoinCheck, EachRefusalHasItsCodeAndRow) {
    const NetRoomLineState near{1, 16000};  // v 960: class 2
    // v is the round trip times 0.06, so 16000 gives 960 and 50000 gives 3000. A type-1 room
    // admits classes 1 and 2 but not 3, a type-4 room class 8 but not 9; a type-5 room admits
    // class 9, while a type-7 room still refuses a line with no class. An unmeasured line passes
    // when the limit is 0. The unknown access word is refused with code 0, so that refusal has no
    // row.
    const JoinCase cases[] = {
        {"open room", {0, 0, 0, 0}, {0, 0}, 0, 0, true, 0, -1, -1},
        {"class 2 in a type-1 room", {1, 0, 0, 0}, near, 0, 0, true, 0, -1, -1},
        {"class 2 in a type-2 room", {2, 0, 0, 0}, near, 0, 0, true, 0, -1, -1},
        {"class 1 (v 798)", {1, 0, 0, 0}, {1, 13300}, 0, 0, true, 0, -1, -1},
        {"class 3 in a type-1 room", {1, 0, 0, 0}, {1, 50000}, 0, 0, false, 2, 84, 184},
        {"class 8 in a type-4 room", {4, 0, 0, 0}, {1, 190000}, 0, 0, true, 0, -1, -1},
        {"class 9 in a type-4 room", {4, 0, 0, 0}, {1, 220000}, 0, 0, false, 2, 84, 184},
        {"class 9 in a room of another type", {5, 0, 0, 0}, {1, 220000}, 0, 0, true, 0, -1, -1},
        {"v 15840 has no class", {7, 0, 0, 0}, {1, 264000}, 0, 0, false, 2, 84, 184},
        // The store's estimates as the room list measures them: two
        // processes on one machine at the table's default 30 ms, and a pair
        // whose table says 200 ms.
        {"the default estimate in a type-1 room", {1, 0, 0, 0}, {1, int32_t(SignalingPing_Microseconds(30))}, 0, 0,
         true, 0, -1, -1},
        {"a 200 ms estimate in a type-1 room", {1, 0, 0, 0}, {1, int32_t(SignalingPing_Microseconds(200))}, 0, 0,
         false, 2, 84, 184},
        {"line not measured", {1, 0, 0, 0}, {0, 16000}, 0, 0, false, 1, 82, 82},
        {"line measured as 0", {3, 0, 0, 0}, {1, 0}, 0, 0, false, 1, 82, 82},
        {"unmeasured line in an open room", {0, 0, 0, 0}, {2, -1}, 0, 0, true, 0, -1, -1},
        {"poor record, ratio filter on", {0, 1, 0, 0}, {0, 0}, 20, 50, false, 3, 86, 185},
        {"poor record, filter off", {0, 0, 0, 0}, {0, 0}, 20, 50, true, 0, -1, -1},
        {"good record, filter on", {0, 1, 0, 0}, {0, 0}, 19, 200, true, 0, -1, -1},
        {"own room", {0, 0, 1, kOwnId}, {0, 0}, 0, 0, false, 4, 87, 87},
        {"another's room with access 1", {0, 0, 1, kOwnId + 1}, {0, 0}, 0, 0, true, 0, -1, -1},
        {"unknown access word", {0, 0, 2, 0}, {0, 0}, 0, 0, false, 0, -1, -1},
    };
    for (const JoinCase& c : cases) {
        // No case expects -5, so a check that passes has to write the 0 itself.
        int32_t code = -5;
        EXPECT_EQ(NetRoomJoin_Check(c.rules, c.line, Record(c.disconnects, c.matches), kOwnId, &code), c.passed)
            << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(NetRoomJoin_RefusalRow(code, 0), c.casualRow) << c.name;
        EXPECT_EQ(NetRoomJoin_RefusalRow(code, 1), c.rankRow) << c.name;
    }
}

TEST(CasualRoomJoinCheck, LineClassesFollowTheScaledRoundTrip) {
    EXPECT_EQ(NetRoomJoin_LineClass(16000), 2);
    EXPECT_EQ(NetRoomJoin_LineClass(13300), 1);
    // 264000 scales to 15840, which has no class, hence -1.
    EXPECT_EQ(NetRoomJoin_LineClass(264000), -1);
}

// The encoder reads the global room info, so the global is saved, filled, encoded and put back;
// without the last step later tests would run with this room's values. lobbyFlag comes back as
// ratioFilter, avoidPreviousOpponent as access and previousOpponent as roomId.
std::vector<uint8_t> LobbyData(int32_t limit, bool ratio, bool access, uint64_t roomId) {
    const NetRoomInfo kept = g_NetRoomInfo;
    g_NetRoomInfo.Reset();
    g_NetRoomInfo.connectionLimit = limit;
    g_NetRoomInfo.lobbyFlag = ratio ? 1 : 0;
    g_NetRoomInfo.avoidPreviousOpponent = access ? 1 : 0;
    g_NetRoomInfo.previousOpponent = roomId;
    std::vector<uint8_t> bytes;
    NetRoomInfo_Encode(&bytes);
    g_NetRoomInfo = kept;
    return bytes;
}

TEST(CasualRoomJoinCheck, LobbyDataIsReadInFullOrCountsAsAnOpenRoom) {
    const std::vector<uint8_t> bytes = LobbyData(2, true, true, kOwnId);
    const NetRoomJoinRules rules = NetRoomJoinRules_Decode(bytes.data(), bytes.size());
    EXPECT_EQ(rules.connectionLimit, 2);
    EXPECT_EQ(rules.ratioFilter, 1);
    EXPECT_EQ(rules.access, 1);
    EXPECT_EQ(rules.roomId, kOwnId);

    // Every cut of the record, and no record at all, is an open room: the
    // player may join and the list goes on.
    for (size_t size = 0; size < bytes.size(); ++size) {
        // The whole record is this player's own room with the ratio filter on, and 30 disconnects
        // in 40 matches is worse than the refused 20 in 50, so a filter that survived a cut would
        // show as a refusal. The full size is left out of the loop because that record is rightly
        // refused.
        const NetRoomJoinRules cut = NetRoomJoinRules_Decode(bytes.data(), size);
        int32_t code = -5;
        EXPECT_TRUE(NetRoomJoin_Check(cut, NetRoomLineState{}, Record(30, 40), kOwnId, &code)) << size;
        EXPECT_EQ(code, 0) << size;
    }
    // A null pointer counts as no record even with a length of 10.
    EXPECT_EQ(NetRoomJoinRules_Decode(nullptr, 10).connectionLimit, 0);
}

}  // namespace
