#include "online/rooms/chat_log.h"

#include <algorithm>
#include <cstring>

#include "online/res/message_table.h"
#include "online/res/resource_record.h"
#include "services/rtc_tick.h"

namespace {

NetChatLog g_roomChatLog;
NetChatLogWindow* g_roomChatWindow = nullptr;

// Fills the next entry (dropping the oldest of a full log) and moves a
// reader at the last page on with it.
NetChatLogEntry& NextEntry(const NetChatStamp& stamp, int32_t category, int32_t message) {
    if (g_roomChatLog.count >= kNetChatLogEntries) NetChatLog_DropOldest();
    NetChatLogEntry& entry = g_roomChatLog.entries[size_t(g_roomChatLog.count)];
    entry = NetChatLogEntry();
    entry.stamp = stamp;
    entry.category = category;
    entry.message = message;
    entry.used = 1;
    return entry;
}

void Follow(int32_t extraRows) {
    NetChatLog& log = g_roomChatLog;
    ++log.count;
    const int32_t shown = log.count - extraRows;
    if (shown == log.topRow + kNetChatLogRows + 1) log.topRow = std::max(0, shown - kNetChatLogRows);
}

}  // namespace

NetChatStamp NetChatStamp_Now() {
    CRtcTick now;
    now.SetServerTimeUtc();
    now.ToLocal();
    NetChatStamp stamp;
    stamp.set = 1;
    stamp.year = now.year;
    stamp.month = now.month;
    stamp.day = now.day;
    stamp.hour = now.hour;
    stamp.minute = now.minute;
    stamp.second = now.second;
    return stamp;
}

NetChatLog& NetChatLog_Get() { return g_roomChatLog; }

void NetChatLog_Clear() { g_roomChatLog = NetChatLog(); }

void NetChatLog_DropOldest() {
    NetChatLog& log = g_roomChatLog;
    for (int32_t i = 0; i + 1 < kNetChatLogEntries; ++i) log.entries[size_t(i)] = log.entries[size_t(i + 1)];
    if (log.count > 0) --log.count;
}

void NetChatLog_AppendText(const NetChatStamp& stamp, const char* name, int32_t category, int32_t message,
                           int32_t extraRows) {
    NetChatLogEntry& entry = NextEntry(stamp, category, message);
    if (name) std::strncpy(entry.name, name, kNetChatNameBytes);
    Follow(extraRows);
}

void NetChatLog_AppendMember(const NetChatStamp& stamp, const NetChatSender& sender, int32_t category,
                             int32_t message, int32_t extraRows) {
    NetChatLogEntry& entry = NextEntry(stamp, category, message);
    entry.sender = sender;
    entry.sender.set = 1;
    Follow(extraRows);
}

bool NetChatLog_IsMessage(int32_t category, int32_t message) {
    return message >= 0 && message < g_NetMessageTable.MessageCount(category);
}

const char* NetChatLog_MessageText(int32_t category, int32_t message) {
    if (NetChatLog_IsMessage(category, message)) return g_NetMessageTable.Text(category, message);
    const char* fallback = g_NetMenuRes.Text(kNetPlayerMatchText, kNetChatFallbackRow);
    return fallback ? fallback : "";
}

int32_t NetChatLog_MessageSound(int32_t category, int32_t message) {
    return NetChatLog_IsMessage(category, message) ? g_NetMessageTable.Number(category, message) : -1;
}

void NetChatLog_SetWindow(NetChatLogWindow* window) { g_roomChatWindow = window; }
NetChatLogWindow* NetChatLog_Window() { return g_roomChatWindow; }

void NetChatLogAppender::AddMemberEntry(uint16_t slot, int32_t category, int32_t item, uint8_t memberValue) {
    NetChatSender sender;
    sender.set = 1;
    sender.accountId = accountOf_ ? accountOf_(slot) : 0;
    const NetChatStamp stamp = NetChatStamp_Now();
    if (g_roomChatWindow) g_roomChatWindow->AppendMessage(stamp, sender, slot, memberValue, category, item);
    else NetChatLog_AppendMember(stamp, sender, category, item, 0);
    if (next_) next_->AddMemberEntry(slot, category, item, memberValue);
}

void NetChatLogAppender::AddLine(const NetRoomLogLine& line) {
    if (next_) next_->AddLine(line);
}
