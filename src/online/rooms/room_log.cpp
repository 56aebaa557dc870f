/*
 * Builds one room log line by value from its arguments and the clock, keeping nothing between
 * calls; a null member makes it a system line, else the member's profile fills it.
 */
#include "online/rooms/room_log.h"

#include "services/rtc_tick.h"

NetRoomLogLine NetRoomLog_MakeLine(uint16_t slot, const std::string& text, int32_t textKind, uint8_t lineKind,
                                   const NetRoomMemberInfo* member, uint64_t account, uint64_t selfId,
                                   const std::string& systemName) {
    NetRoomLogLine line;
    // Without a member the slot passed in is ignored.
    line.slot = member ? slot : kRoomLogSystemSlot;
    line.text = text;
    line.textKind = textKind;
    line.lineKind = lineKind;
    if (member) {
        line.name = member->name;
        line.account = std::to_string(account);
        line.ownLine = account == selfId ? 1 : 0;
        line.entryWord = member->entry.set ? member->entry.character : -1;
    } else {
        line.name = systemName;
    }
    CRtcTick now;
    // ToLocal converts the time just set, so the date fields are read after both calls.
    now.SetServerTimeUtc();
    now.ToLocal();
    line.year = now.year;
    line.month = now.month;
    line.day = now.day;
    line.hour = now.hour;
    line.minute = now.minute;
    line.second = now.second;
    return line;
}
