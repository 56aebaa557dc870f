/*
 * Decides whether a listed room may be joined and which message row explains a refusal. The rules
 * are drawn from the room's lobby data, NetRoomJoin_Check sets them against the measured line and
 * the player's record, and NetRoomJoin_RefusalRow maps the resulting code to a row. No state is
 * kept between calls.
 */
#include "online/rooms/room_join_check.h"

#include "net/net_line_grade.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"

namespace {

// The highest frame class each connection-limit type allows (index: type).
constexpr int32_t kLimitLastClass[] = {0, 2, 4, 6, 8};

// A class below 1 means the line has none, which fails under every limit. A limit outside 1 to 4
// takes any class from 1 up.
bool ClassAllowed(int32_t limit, int32_t lineClass) {
    if (lineClass < 1) return false;
    if (limit < 1 || limit > 4) return true;
    return lineClass <= kLimitLastClass[limit];
}

}  // namespace

NetRoomJoinRules NetRoomJoinRules_From(const NetRoomInfo& info) {
    NetRoomJoinRules rules;
    rules.connectionLimit = info.connectionLimit;
    rules.ratioFilter = info.lobbyFlag & 0xff;
    // The rules use these two fields as the access word and the room's id, despite their names.
    rules.access = info.avoidPreviousOpponent;
    rules.roomId = info.previousOpponent;
    return rules;
}

NetRoomJoinRules NetRoomJoinRules_Decode(const uint8_t* data, size_t size) {
    NetRoomInfo info;
    if (!data || !info.Decode(data, size)) return NetRoomJoinRules{};
    return NetRoomJoinRules_From(info);
}

int32_t NetRoomJoin_LineClass(int32_t ping) { return NetLine_FrameClass(int64_t(ping) / int64_t(kNetLineGradeDivisor)); }

bool NetRoomJoin_Check(const NetRoomJoinRules& rules, const NetRoomLineState& line, const NetOnlineData& own,
                       uint64_t ownAccountId, int32_t* code) {
    // Code 0 also serves as "nothing failed yet", so only the return value tells a pass from a
    // silent refusal.
    int32_t result = kNetJoinRefusedSilently;
    if (rules.connectionLimit != 0) {
        if (line.state != 1 || line.ping <= 0)
            result = kNetJoinLineNotMeasured;
        else if (!ClassAllowed(rules.connectionLimit, NetRoomJoin_LineClass(line.ping)))
            result = kNetJoinLineTooLong;
    }
    if (result == kNetJoinRefusedSilently && rules.ratioFilter == 1 && NetRecord_IsPoor(own.disconnects, own.matches))
        result = kNetJoinPoorRecord;
    bool passed = result == kNetJoinRefusedSilently;
    if (passed && rules.access != 0) {
        // Access 2, for example, leaves this false with code 0, which maps to row -1.
        passed = false;
        if (rules.access == 1) {
            if (rules.roomId == ownAccountId)
                result = kNetJoinOwnRoom;
            else
                passed = true;
        }
    }
    if (code) *code = result;
    return passed;
}

int32_t NetRoomJoin_RefusalRow(int32_t code, int32_t onlineMode) {
    const bool ranked = onlineMode == 1;
    switch (code) {
        case kNetJoinLineNotMeasured: return 82;
        case kNetJoinLineTooLong: return ranked ? 184 : 84;
        case kNetJoinPoorRecord: return ranked ? 185 : 86;
        case kNetJoinOwnRoom: return 87;
        default: return -1;
    }
}
