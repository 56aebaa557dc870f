// A line of the room's log: a system line (member slot 0xFFFF, under the
// name the room flow keeps for them) or a member's, with the member's name,
// account (in decimal), whether it is this machine's own, its match entry's
// character (-1 without a choice) and the date by the store server's clock
// in local time. The lines go to the room screens' log (NetRoomChatLog),
// which keeps the last 64 system lines.
#pragma once
#include <cstdint>
#include <string>

#include "net/rooms/room_profile.h"

constexpr uint16_t kRoomLogSystemSlot = 0xFFFF;

struct NetRoomLogLine {
    uint16_t slot = kRoomLogSystemSlot;
    std::string name;
    std::string account;
    uint8_t ownLine = 0;
    uint8_t lineKind = 0;
    std::string text;
    int32_t textKind = 0;
    int32_t entryWord = -1;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The line for member slot `slot` (its profile `member` and the account
// its connection names; null for a system line), dated now.
NetRoomLogLine NetRoomLog_MakeLine(uint16_t slot, const std::string& text, int32_t textKind, uint8_t lineKind,
                                   const NetRoomMemberInfo* member, uint64_t account, uint64_t selfId,
                                   const std::string& systemName);
