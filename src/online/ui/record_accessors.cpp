/*
 * Checks indexes and lengths before touching the online data record or a copy buffer. The member
 * lookups hand out pointers into the caller's record, so writes through them change it and they
 * last no longer than it does. A buffer borrows its storage and must be attached before a put;
 * each successful put overwrites from the start.
 */
#include "online/ui/record_accessors.h"

#include <cstring>

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kNetSlots; }

}  // namespace

NetMemberSlotParam* NetOnlineData_MemberRecord32(NetOnlineData& record, int32_t slot) {
    return ValidSlot(slot) ? &record.colours[slot] : nullptr;
}

NetNameEntry* NetOnlineData_MemberRecord24(NetOnlineData& record, int32_t slot) {
    return ValidSlot(slot) ? &record.histories[slot] : nullptr;
}

uint32_t NetStats_Cell(const NetOnlineData& record, int32_t character, int32_t word) {
    if (!ValidSlot(character) || word < 0 || word >= kNetStatsRowWords) return 0;
    const NetCharStats& row = record.stats.chara[character];
    if (word == 0) return uint32_t(row.points);
    const uint32_t* const columns[] = {row.matches,    row.wins,        row.streak,
                                       row.bestStreak, row.monthMatches, row.monthWins};
    static_assert(1 + sizeof columns / sizeof columns[0] * kNetSlots == kNetStatsRowWords);
    // Word 0 is already handled, hence the - 1: word 30 gives column 1, entry 0 (wins), and word
    // 174 gives column 5, entry 28.
    return columns[(word - 1) / kNetSlots][(word - 1) % kNetSlots];
}

bool NetCopyBuffer_Attach(NetCopyBuffer& buffer, uint8_t* storage) {
    if (!storage) return false;
    buffer.data = storage;
    buffer.capacity = kNetCopyBufferBytes;
    buffer.length = 0;
    return true;
}

bool NetCopyBuffer_Put(NetCopyBuffer& buffer, const void* source, size_t length) {
    if (!buffer.data || length > buffer.capacity || (length > 0 && !source)) return false;
    if (length > 0) std::memcpy(buffer.data, source, length);
    buffer.length = length;
    return true;
}
