// Small accessors the online screens read the online data record through,
// and a copy buffer over a caller's storage. The record belongs to the
// network session (net/net_online_data.h); nothing here copies it.
//
// Several reads the screens need are the records' own operations already:
// a character's plays are NetOnlineData_TotalPlays, the most used character
// NetOnlineData_MostPlayed, the battle log's totals NetBattleLog::
// RecountTotals, a poor disconnect record NetRecord_IsPoor, the signed-in
// user's account NetLocalUser_Fill, a stored tick's date CRtcTick::
// SetUtcTick, the search's conditions g_NetPlayerMatchSearch with its Reset
// and the four cards beside the menus NetFourSlotAnim.
//
// Every index may come from another member's data: an index outside a
// record gives no record (null) or 0, never a read past it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/net_online_data.h"

// A member slot's colour choice (eight words) and result history (six
// words); null for a slot outside 0-28.
NetMemberSlotParam* NetOnlineData_MemberRecord32(NetOnlineData& record, int32_t slot);
NetNameEntry* NetOnlineData_MemberRecord24(NetOnlineData& record, int32_t slot);

// A character's statistics row read as 175 words: word 0 the points, then
// the 29 words of each of matches, wins, streak, best streak, month matches
// and month wins. 0 outside the characters 0-28 or the words 0-174.
constexpr int32_t kNetStatsRowWords = 175;
uint32_t NetStats_Cell(const NetOnlineData& record, int32_t character, int32_t word);

// The copy buffer's room: the largest block the screens copy at once.
constexpr size_t kNetCopyBufferBytes = 31368;

// A length-counted copy into storage the caller owns (at least
// kNetCopyBufferBytes long while attached).
struct NetCopyBuffer {
    uint8_t* data = nullptr;
    size_t capacity = 0;
    size_t length = 0;
};
// Attaches storage, length 0; a null pointer leaves the buffer detached
// and answers false.
bool NetCopyBuffer_Attach(NetCopyBuffer& buffer, uint8_t* storage);
// Copies length bytes and keeps the length; false, the buffer as it was,
// when nothing is attached or the block does not fit.
bool NetCopyBuffer_Put(NetCopyBuffer& buffer, const void* source, size_t length);
