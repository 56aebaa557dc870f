// The room's chat log: the last 64 chat lines of the player-match room, in
// order of arrival (entry 0 the oldest), each with its time stamp, its
// sender (a member's account, or a name text for a line without one) and
// the ready-made message it carries as a (category, message) pair of the
// message table. One global log lives as long as the program; the lobby
// session empties it when a room is entered or left, and the room screen's
// chat window draws it.
//
// The room's system lines (a member entered, the rules changed) go into the
// same log: a name text, the line's own text in place of a message, no
// sender and no pair.
//
// The log alone turns a pair into text. Both numbers of a member's line
// come from another machine (message 101), so a pair outside the table's
// categories in use or their message counts counts as no message: it shows
// the fallback text and has no sound, and nothing outside the table is read.
//
// Lines never allocate: the entries are fixed records; a name longer than 64
// bytes and a system text longer than 128 are cut before the character that
// does not fit whole. Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "online/rooms/member_chat_queue.h"

constexpr int32_t kNetChatLogEntries = 64;
constexpr size_t kNetChatNameBytes = 64;
constexpr size_t kNetChatTextBytes = 128;
// Rows the chat window shows with no extra height; every 20 pixels of extra
// height show one more.
// The chat fallback text's row of the player-match text table.
constexpr int32_t kNetChatFallbackRow = 69;
constexpr int32_t kNetChatLogRows = 8;
constexpr int32_t kNetChatRowPixels = 20;

struct NetChatStamp {
    uint8_t set = 0;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Now by the store server's clock, in local time.
NetChatStamp NetChatStamp_Now();

// A line's sender: a member's account, or none (a line under a name text).
struct NetChatSender {
    uint8_t set = 0;
    uint64_t accountId = 0;
};

struct NetChatLogEntry {
    uint8_t used = 0;
    NetChatStamp stamp;
    NetChatSender sender;
    char name[kNetChatNameBytes + 1] = {};
    // A system line's own text; empty on a line that carries a message.
    char text[kNetChatTextBytes + 1] = {};
    int32_t category = -1;
    int32_t message = -1;
};

struct NetChatLog {
    std::array<NetChatLogEntry, kNetChatLogEntries> entries{};
    int32_t count = 0;
    int32_t topRow = 0;
};

NetChatLog& NetChatLog_Get();

// Every entry emptied, count and top row 0.
void NetChatLog_Clear();
// Entries 1-63 one down (entry 63 kept as it was), the count one lower; the
// top row stays.
void NetChatLog_DropOldest();
// A line under a name text (cut at 64 bytes), without a sender. extraRows
// is the chat window's extra height in rows (0 without a window): a reader
// at the last page follows the new line, one who scrolled up stays.
void NetChatLog_AppendText(const NetChatStamp& stamp, const char* name, int32_t category, int32_t message,
                           int32_t extraRows);
// A member's line: the sender's account, no name text.
void NetChatLog_AppendMember(const NetChatStamp& stamp, const NetChatSender& sender, int32_t category,
                             int32_t message, int32_t extraRows);

// A system line: its text under a name text, without a sender or a message.
void NetChatLog_AppendLine(const NetChatStamp& stamp, const char* name, const char* text, int32_t extraRows);

// Whether (category, message) is a message of the table's categories in use.
bool NetChatLog_IsMessage(int32_t category, int32_t message);
// The message's text, or the fallback text for any pair that is not a
// message ("" when that text is missing too).
const char* NetChatLog_MessageText(int32_t category, int32_t message);
// What an entry's message column shows: a system line's own text, else its
// message's text (or the fallback).
const char* NetChatLog_EntryText(const NetChatLogEntry& entry);
// The message's chat-sound id, -1 for none or for a pair that is not a
// message.
int32_t NetChatLog_MessageSound(int32_t category, int32_t message);

// The room screen's chat window while it shows (null otherwise): it takes the
// lines itself, so that its newest line flashes and a member's line's sound
// plays for that member's row.
class NetChatLogWindow {
public:
    virtual ~NetChatLogWindow() = default;
    virtual void AppendMessage(const NetChatStamp& stamp, const NetChatSender& sender, int32_t row, int32_t soundSet,
                               int32_t category, int32_t message) = 0;
    virtual void AppendLine(const NetChatStamp& stamp, const char* name, const char* text) = 0;
};
void NetChatLog_SetWindow(NetChatLogWindow* window);
NetChatLogWindow* NetChatLog_Window();

// What the lobby session hands the room's lines to: each member's chat line
// goes into the log (through the chat window while it shows), sent by the
// account the lobby names for the member's slot and with the member's
// profile byte as its chat-sound set; each system line goes into the log
// under its name text with its own text and date. Both then go on to the
// room screens' log `next` when there is one.
class NetChatLogAppender : public NetRoomChatLog {
public:
    using AccountOf = std::function<uint64_t(uint16_t slot)>;
    NetChatLogAppender(AccountOf accountOf, NetRoomChatLog* next) : accountOf_(std::move(accountOf)), next_(next) {}
    void AddMemberEntry(uint16_t slot, int32_t category, int32_t item, uint8_t memberValue) override;
    void AddLine(const NetRoomLogLine& line) override;

private:
    AccountOf accountOf_;
    NetRoomChatLog* next_;
};
