/*
 * Keeps the room's chat log as a fixed array, oldest entry first, with a count and the reader's
 * top row. The append functions share one path: NextEntry prepares the entry just past the count,
 * the caller fills in its name, text or sender, and Follow then counts it. NetChatLogAppender
 * hands new entries to the window when one is set and straight to the log otherwise, then passes
 * each event on to the next receiver.
 */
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
    // A full log is shortened first, so the index below stays inside the array.
    if (g_roomChatLog.count >= kNetChatLogEntries) NetChatLog_DropOldest();
    NetChatLogEntry& entry = g_roomChatLog.entries[size_t(g_roomChatLog.count)];
    // Wipes the old contents, since dropping an entry leaves a copy of the last one in this place.
    entry = NetChatLogEntry();
    entry.stamp = stamp;
    entry.category = category;
    entry.message = message;
    entry.used = 1;
    return entry;
}

// At most `bytes` bytes of the text and the terminator, cut before a UTF-8
// sequence that would not fit whole.
template <size_t N>
void CopyCut(char (&to)[N], const char* from, size_t bytes) {
    static_assert(N > 0);
    size_t end = from ? std::min(std::strlen(from), std::min(bytes, N - 1)) : 0;
    // The first byte left out is tested: while it is a continuation byte (10xxxxxx) the cut moves
    // back. With a limit of 2, the bytes 61 C3 A9 would lose half of the pair C3 A9, so end goes
    // from 2 to 1 and only 61 is kept.
    if (from && end < std::strlen(from))
        while (end > 0 && (uint8_t(from[end]) & 0xC0u) == 0x80u) --end;
    if (end) std::memcpy(to, from, end);
    to[end] = 0;
}

void Follow(int32_t extraRows) {
    NetChatLog& log = g_roomChatLog;
    ++log.count;
    const int32_t shown = log.count - extraRows;
    // Holds only for a reader who was at the last page. If a page had 8 rows and extraRows were 0,
    // 10 entries with topRow 2 become 11 = 2 + 8 + 1, so topRow goes to 3; with topRow 1 it stays.
    // In a full log the count returns to the same number, so topRow stays and the entries move
    // under it.
    if (shown == log.topRow + kNetChatLogRows + 1) log.topRow = std::max(0, shown - kNetChatLogRows);
}

// A set stamp of a date record (the store clock's tick, a room log line).
template <class Date>
NetChatStamp StampOf(const Date& date) {
    NetChatStamp stamp;
    stamp.set = 1;
    stamp.year = date.year;
    stamp.month = date.month;
    stamp.day = date.day;
    stamp.hour = date.hour;
    stamp.minute = date.minute;
    stamp.second = date.second;
    return stamp;
}

}  // namespace

NetChatStamp NetChatStamp_Now() {
    CRtcTick now;
    now.SetServerTimeUtc();
    now.ToLocal();
    return StampOf(now);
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
    CopyCut(entry.name, name, kNetChatNameBytes);
    Follow(extraRows);
}

void NetChatLog_AppendLine(const NetChatStamp& stamp, const char* name, const char* text, int32_t extraRows) {
    // With -1 for both, an entry whose text is empty gets the fallback row in
    // NetChatLog_EntryText.
    NetChatLogEntry& entry = NextEntry(stamp, -1, -1);
    CopyCut(entry.name, name, kNetChatNameBytes);
    CopyCut(entry.text, text, kNetChatTextBytes);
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

const char* NetChatLog_EntryText(const NetChatLogEntry& entry) {
    return entry.text[0] ? entry.text : NetChatLog_MessageText(entry.category, entry.message);
}

int32_t NetChatLog_MessageSound(int32_t category, int32_t message) {
    return NetChatLog_IsMessage(category, message) ? g_NetMessageTable.Number(category, message) : -1;
}

// The pointer is not owned: it has to be set to null before the window is destroyed, as the
// appender calls through it.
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
    // A member's own line (slot given) is the room screens' log's alone.
    if (line.slot == kRoomLogSystemSlot) {
        const NetChatStamp stamp = StampOf(line);
        if (g_roomChatWindow) g_roomChatWindow->AppendLine(stamp, line.name.c_str(), line.text.c_str());
        else NetChatLog_AppendLine(stamp, line.name.c_str(), line.text.c_str(), 0);
    }
    // Outside the test above, so the next receiver also gets the members' own lines that are not
    // logged here.
    if (next_) next_->AddLine(line);
}
