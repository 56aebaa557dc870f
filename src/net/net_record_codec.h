// The byte layouts of the online records (net_online_data.h): the member
// data two players exchange when a match starts, the local player's saved
// online data, the online data's block of the rollback snapshot, and the
// session words. Every multi-byte field is big-endian; an i32 travels as its
// u32 bit pattern, u16 fields read back widened without sign; a flag is
// written 0 or 1 in the width its layout gives and any non-zero value reads
// as true; texts are fixed blocks; pad bytes are written 0 and skipped. Every reader reads through a ByteReader, so a short buffer fails
// the read instead of running past its end.
//
// Record layouts (bytes):
//   colour choice 14: kind u16, values 6 x u16
//   match entry, basic 50: character, colour, 6 custom words, stage (u32
//     each), flag A u8, word B u32, flag C u8, packed word u32, flag B u8,
//     set u16, pad u8; extended 76: then first id u64, second id u64, word X
//     u32, word Y u32, word Z u16
//   history, message form 22: count u32, wins u32, bits 13, pad; snapshot
//     form 21: bits 13, count u32, wins u32
//   battle log row 204: 100 values u16, total u32; log 52232: 256 rows, the
//     maxima of rows 25 and 26 u32
//   room statistics 348: 29 x (matches, wins, streak)
//   character statistics 20300: for each slot points and 29 x (matches,
//     wins, streak); for each slot 29 best streaks; for each slot 29 x
//     (month matches, month wins)
//   casual counts 116: 29 x u32
//   profile header 172: account id u64, 4 card words, 3 slot kinds and a
//     pad, 9 slot values, name 64, stamped year and month u16, rank level,
//     points and step, frame-rate grade, header word, load flag u8 and a pad,
//     reserved u16, load word, last opponent id u64, operation word
//   public profile 177: disconnects u64, matches u64, account id u64, name
//     64 (zeros when hidden), 4 card words, 3 slot kinds and a pad, 9 slot
//     values, 29 per-character bytes, profile word
//   member data 20870: profile header, room statistics, character
//     statistics, match entry (basic)
//   member exchange 21048: public profile, member data, level-down flag u8
//   saved online data: version u32 (2), reserved u32, profile header, room
//     and character statistics, match entry (basic), 29 colour choices, 29
//     histories (message form), battle log, 16 extra words, casual counts
//     (version 2 only), save time u32: 74338 bytes at the start of a zeroed
//     102400-byte image
//   snapshot record 21423: disconnects u64, matches u64, sync word u16,
//     source id u64, the rank-placed extra word, reserved, stamped year and
//     month u16, rank level, points, step; per slot room matches, wins,
//     streak, points, per opponent (matches, wins, streak, best streak,
//     month matches, month wins), casual count; 29 histories (snapshot form)
//   session words 20: both sides' session wins, three match serials
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_online_data.h"

constexpr size_t kNetColourChoiceBytes = 14;
constexpr size_t kNetMatchEntryBytes = 50;
constexpr size_t kNetMatchEntryExtendedBytes = 76;
constexpr size_t kNetHistoryMessageBytes = 22;
constexpr size_t kNetHistorySnapshotBytes = 21;
constexpr size_t kNetLogRowBytes = 204;
constexpr size_t kNetLogBytes = 52232;
constexpr size_t kNetRoomStatsBytes = 348;
constexpr size_t kNetCharStatsBytes = 20300;
constexpr size_t kNetCasualBytes = 116;
constexpr size_t kNetProfileHeaderBytes = 172;
constexpr size_t kNetPublicProfileBytes = 177;
constexpr size_t kNetMemberDataBytes = 20870;
constexpr size_t kNetMemberExchangeBytes = 21048;
constexpr size_t kNetSaveImageBytes = 102400;
constexpr size_t kNetSaveContentBytes = 74338;
constexpr uint32_t kNetSaveVersion = 2;
constexpr size_t kNetSnapshotRecordBytes = 21423;
constexpr size_t kNetOnlineSnapshotBytes = 3 * kNetSnapshotRecordBytes;
constexpr size_t kNetSessionWordsBytes = 20;

// One record each: writer and reader side by side.
void NetColourChoice_Write(ByteWriter& w, const NetMemberSlotParam& choice);
void NetColourChoice_Read(ByteReader& r, NetMemberSlotParam& choice);
void NetMatchEntry_Write(ByteWriter& w, const NetMatchEntry& entry, bool extended);
// Resets the entry whole (extended fields too) before filling it.
void NetMatchEntry_Read(ByteReader& r, NetMatchEntry& entry, bool extended);
void NetNameEntry_Write(ByteWriter& w, const NetNameEntry& entry);
void NetNameEntry_Read(ByteReader& r, NetNameEntry& entry);
void NetNameEntry_Pack(ByteWriter& w, const NetNameEntry& entry);
void NetNameEntry_Unpack(ByteReader& r, NetNameEntry& entry);
void NetBattleLogRow_Write(ByteWriter& w, const NetBattleLogRow& row);
void NetBattleLogRow_Read(ByteReader& r, NetBattleLogRow& row);
void NetBattleLog_Write(ByteWriter& w, const NetBattleLog& log);
// Clears the log before reading it.
void NetBattleLog_Read(ByteReader& r, NetBattleLog& log);
void NetRoomStats_Write(ByteWriter& w, const NetStatsArea& area);
void NetRoomStats_Read(ByteReader& r, NetStatsArea& area);
void NetCharStats_Write(ByteWriter& w, const NetStatsArea& area);
void NetCharStats_Read(ByteReader& r, NetStatsArea& area);
void NetCasualCounts_Write(ByteWriter& w, const NetStatsArea& area);
void NetCasualCounts_Read(ByteReader& r, NetStatsArea& area);
void NetProfileHeader_Write(ByteWriter& w, const NetStatsArea& area);
void NetProfileHeader_Read(ByteReader& r, NetStatsArea& area);
// hideName writes 64 zero bytes in place of the name.
void NetPublicProfile_Write(ByteWriter& w, const NetOnlineData& record, bool hideName);
void NetPublicProfile_Read(ByteReader& r, NetOnlineData& record);
void NetMemberData_Write(ByteWriter& w, const NetOnlineData& record);
void NetMemberData_Read(ByteReader& r, NetOnlineData& record);

// What no writer of this game sends, in a record that came from another
// player: a name without its terminating zero, a rank or frame-rate grade
// out of range, a selection the validation would change or a colour number
// no character has. Null for a record that may be used.
const char* NetOnlineData_ForeignProblem(const NetOnlineData& record);

// The member exchange this machine sends; returns its size, 0 when it does
// not fit in room.
size_t NetMemberExchange_Write(const NetOnlineData& local, bool hideName, bool levelDownAllowed, uint8_t* out,
                               size_t room);
// The other player's public profile, as soon as its first 177 bytes
// arrived, into side's record. A short or foreign-looking profile is
// refused whole (false, *problem says why) and changes nothing.
bool NetMemberExchange_TakeProfile(int32_t side, const uint8_t* data, size_t size, std::string* problem);
// The whole exchange into side's record and level-down flag, refused whole
// the same way.
bool NetMemberExchange_Take(int32_t side, const uint8_t* data, size_t size, std::string* problem);

// The saved online data of the record: kNetSaveImageBytes into out (zeros
// after the content); the save time is the store server's clock.
void NetOnlineData_SaveWrite(const NetOnlineData& record, uint8_t out[kNetSaveImageBytes]);
// Reads a saved image into record. Versions below 2 get zero casual counts
// (version 0 also rank step 0) and become version 2; later versions read as
// version 2. An image that is not kNetSaveImageBytes long or fails the
// checks (a name without its zero, a rank out of range, a history or a log
// total no writer leaves) is refused whole: false, *problem says why, the
// record unchanged.
bool NetOnlineData_SaveRead(NetOnlineData& record, const uint8_t* data, size_t size, std::string* problem);

// The snapshot block of the local record and both sides' (in that order);
// both return the bytes used, 0 when the buffer is too short or the block
// holds a history no save writes (nothing is changed then).
size_t NetOnlineData_SaveState(uint8_t* out, size_t room);
size_t NetOnlineData_LoadState(const uint8_t* in, size_t size);

struct NetSessionWords {
    uint32_t sessionWins[2] = {};
    uint32_t matchSerials[3] = {};
};
// Both return 20 (0 when the buffer is too short).
size_t NetSessionWords_Write(const NetSessionWords& words, uint8_t* out, size_t room);
size_t NetSessionWords_Read(NetSessionWords& words, const uint8_t* in, size_t size);
