/*
 * Reads and writes replay slots in place on the bytes of the slot array, so a change shows in the
 * very next read. To store a replay, ReplaySlot_ReplayBytes gives the data, its size goes into
 * ReplaySlot_BuildHeader, and ReplaySlot_Fill puts both into a slot such as the one from
 * ReplaySlots_TakeSlot. Whether a slot is used hangs on the year in the header's date alone, while
 * its age is judged by the save time at its end. ReplaySlots_TakeSlot and ReplaySlots_Compact can
 * move slots, so indexes from ReplayView_Build and slot pointers held from before may then mean
 * another replay.
 */
#include "replay/replay_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/byte_order.h"
#include "replay/replay_file.h"
#include "replay/save/system_save.h"

namespace {
// The date words compared by age: every word but the day of week.
constexpr int32_t kSlotAgeWords[] = {0, 1, 3, 4, 5, 6, 7};

// Any side other than 0 means the second block, so a stray side number cannot index past the two
// offsets.
const uint8_t* PlayerBlock(const uint8_t* slot, int32_t side) { return slot + kSlotPlayerAt[side != 0 ? 1 : 0]; }

ReplaySlotDate DateAt(const uint8_t* p) {
    ReplaySlotDate date;
    for (int32_t w = 0; w < 8; ++w) date.words[w] = Le_ReadU16(p + 2 * w);
    return date;
}

// The words go out in the order DateAt reads them, with the day of week third, before the day.
void WriteDate(uint8_t* p, const SystemTime& t) {
    const uint16_t words[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    for (int32_t w = 0; w < 8; ++w) Le_WriteU16(p + 2 * w, words[w]);
}

// True when slot a was saved before slot b.
bool SavedBefore(const uint8_t* a, const uint8_t* b) {
    // The first differing word decides, from the year down: 2024/05/31 is before 2024/06/01
    // because the month differs, and the days are not looked at. Equal times give false, which
    // lets ReplaySlots_TakeSlot keep the lower index on a tie.
    const ReplaySlotDate ta = ReplaySlot_SaveTime(a), tb = ReplaySlot_SaveTime(b);
    for (int32_t w : kSlotAgeWords)
        if (ta.words[w] != tb.words[w]) return ta.words[w] < tb.words[w];
    return false;
}

// The stored number is unsigned, so both sides are compared as 64-bit values: a stored 0xFFFFFFFF
// stays 4294967295 and does not match a chara of -1.
bool PlayedChara(const uint8_t* slot, int32_t chara) {
    return int64_t(ReplaySlot_Chara(slot, 0)) == chara || int64_t(ReplaySlot_Chara(slot, 1)) == chara;
}
}  // namespace

bool ReplaySlot_IsEmpty(const uint8_t* slot) { return Le_ReadU16(slot + kSlotDateAt) == 0; }

bool ReplaySlot_IsDamaged(const uint8_t* slot) {
    // A slot with year 0 is not looked at further, so leftover bytes in an empty slot do not make
    // it damaged.
    if (ReplaySlot_IsEmpty(slot)) return false;
    // Upper bounds only: the year and a month or day of 0 are left to the
    // writer, but no clock gives a 13th month or a 61st second.
    constexpr uint16_t kLargest[8] = {0xFFFF, 12, 6, 31, 23, 59, 60, 999};
    for (const ReplaySlotDate& date : {ReplaySlot_Date(slot), ReplaySlot_SaveTime(slot)})
        for (int32_t w = 0; w < 8; ++w)
            if (date.words[w] > kLargest[w]) return true;
    return Le_ReadU32(slot + kSlotLengthAt) > kReplaySlotDataBytes || slot[kSlotLockAt] > 1;
}

int32_t ReplaySlots_DamagedCount(const ReplaySlots& slots) {
    int32_t damaged = 0;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) damaged += ReplaySlot_IsDamaged(slots.Slot(i)) ? 1 : 0;
    return damaged;
}
uint32_t ReplaySlot_Version(const uint8_t* slot) { return Le_ReadU32(slot + kSlotVersionAt); }
uint8_t ReplaySlot_Kind(const uint8_t* slot) { return slot[kSlotKindAt]; }
bool ReplaySlot_HasSideFlag(const uint8_t* slot) {
    return slot[kSlotSideFlagAt] == 1 || slot[kSlotSideFlagAt + 1] == 1;
}
// Only the value 1 locks. A byte of 2 reads as unlocked here, and ReplaySlot_IsDamaged reports a
// used slot that has it.
bool ReplaySlot_IsLocked(const uint8_t* slot) { return slot[kSlotLockAt] == 1; }
void ReplaySlot_SetLocked(uint8_t* slot, bool locked) { slot[kSlotLockAt] = locked ? 1 : 0; }
ReplaySlotDate ReplaySlot_Date(const uint8_t* slot) { return DateAt(slot + kSlotDateAt); }
ReplaySlotDate ReplaySlot_SaveTime(const uint8_t* slot) { return DateAt(slot + kReplaySlotTimeOffset); }
uint32_t ReplaySlot_Winner(const uint8_t* slot) { return Le_ReadU32(slot + kSlotWinnerAt); }

// Gives 0 for a length past the data area, so a reader that trusts the result stays inside the
// slot: 30,720 is returned as it is, 30,721 becomes 0.
uint32_t ReplaySlot_DataLength(const uint8_t* slot) {
    const uint32_t length = Le_ReadU32(slot + kSlotLengthAt);
    return length <= kReplaySlotDataBytes ? length : 0;
}
const uint8_t* ReplaySlot_Data(const uint8_t* slot) { return slot + kReplaySlotHeaderBytes; }

uint32_t ReplaySlot_Chara(const uint8_t* slot, int32_t side) {
    return Le_ReadU32(PlayerBlock(slot, side) + kSlotPlayerCharaAt);
}
uint32_t ReplaySlot_Colour(const uint8_t* slot, int32_t side) {
    return Le_ReadU32(PlayerBlock(slot, side) + kSlotPlayerColourAt);
}
uint32_t ReplaySlot_Points(const uint8_t* slot, int32_t side) {
    return Le_ReadU32(PlayerBlock(slot, side) + kSlotPlayerPointsAt);
}
// The id is stored as two little-endian words, low half first; the high half is widened before the
// shift so that its bits are not lost.
uint64_t ReplaySlot_Account(const uint8_t* slot, int32_t side) {
    const uint8_t* p = PlayerBlock(slot, side) + kSlotPlayerAccountAt;
    return uint64_t(Le_ReadU32(p)) | uint64_t(Le_ReadU32(p + 4)) << 32;
}

ReplaySlotPlatform ReplaySlot_Platform(const uint8_t* slot, int32_t side) {
    const uint8_t* block = PlayerBlock(slot, side);
    return {Le_ReadU16(block + kSlotPlayerIconAt), Le_ReadU16(block + kSlotPlayerIconVariantAt)};
}

std::string ReplaySlot_PlayerName(const uint8_t* slot, int32_t side) {
    const char* name = reinterpret_cast<const char*>(PlayerBlock(slot, side) + kSlotPlayerNameAt);
    // A field with no zero byte gives all 32 bytes, as strnlen stops at the field's end.
    return std::string(name, strnlen(name, kSlotPlayerNameBytes));
}

void ReplaySlot_SetPlayerName(uint8_t* header, int32_t side, const std::string& name) {
    uint8_t* field = header + kSlotPlayerAt[side != 0 ? 1 : 0] + kSlotPlayerNameAt;
    // Clearing the whole field first removes the tail of a longer old name and leaves the zero
    // that ends the new one, since at most 31 bytes are copied.
    std::memset(field, 0, kSlotPlayerNameBytes);
    std::memcpy(field, name.data(), std::min(name.size(), kSlotPlayerNameBytes - 1));
}

std::string ReplaySlot_DateText(const uint8_t* slot) {
    const ReplaySlotDate d = ReplaySlot_Date(slot);
    // Large enough even for a damaged date: five words of 65535 with their four separators take 29
    // characters, plus the ending zero.
    char text[32];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", d.words[0], d.words[1], d.words[3], d.words[4],
                  d.words[5]);
    return text;
}

void ReplaySlot_Fill(uint8_t* slot, const uint8_t* header, const uint8_t* data, size_t length,
                     const SystemTime& saveTime) {
    // The slot is cleared before anything is copied, so header and data must not point into this
    // same slot. The clearing also leaves zeroes between the end of a short replay and the save
    // time.
    std::memset(slot, 0, kReplaySlotBytes);
    std::memcpy(slot, header, kReplaySlotHeaderBytes);
    std::memcpy(slot + kReplaySlotHeaderBytes, data, std::min(length, kReplaySlotDataBytes));
    WriteDate(slot + kReplaySlotTimeOffset, saveTime);
}

std::vector<uint8_t> ReplaySlot_BuildHeader(const CReplayFile& replay, const SystemTime& date, size_t length) {
    std::vector<uint8_t> header(kReplaySlotHeaderBytes, 0);
    uint8_t* h = header.data();
    Le_WriteU32(h + kSlotVersionAt, kReplaySlotVersion);
    h[kSlotKindAt] = kReplayKindOffline;
    WriteDate(h + kSlotDateAt, date);
    // The length is stored unchecked. One above 30,720 makes ReplaySlot_IsDamaged true for the
    // slot and ReplaySlot_DataLength 0, so the caller has to refuse such a replay before filling a
    // slot.
    Le_WriteU32(h + kSlotLengthAt, uint32_t(length));
    Le_WriteU32(h + kSlotWinnerAt, uint32_t(replay.header.winner));
    for (int32_t side = 0; side < 2; ++side) {
        uint8_t* block = h + kSlotPlayerAt[side];
        Le_WriteU16(block + kSlotPlayerIconAt, kSlotNoPlatformIcon);
        Le_WriteU32(block + kSlotPlayerCharaAt, replay.header.sides[side].chara);
        Le_WriteU32(block + kSlotPlayerColourAt, replay.header.sides[side].colour);
    }
    return header;
}

std::vector<uint8_t> ReplaySlot_ReplayBytes(const CReplayFile& replay) {
    std::vector<uint8_t> bytes = replay.WriteAll();
    if (bytes.size() <= kReplaySlotDataBytes) return bytes;
    // The hashes only check a playback; the match itself is in the rounds.
    CReplayFile unchecked = replay;
    // The hashes are cleared in a copy, so the caller's replay keeps its own.
    for (ReplayInputSet& round : unchecked.rounds) round.stateHashes.clear();
    return unchecked.WriteAll();
}

int32_t ReplaySlots_TakeSlot(ReplaySlots& slots) {
    int32_t oldest = -1;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) {
        const uint8_t* slot = slots.Slot(i);
        if (ReplaySlot_IsLocked(slot)) continue;
        // An empty slot that is all zero has a save time of year 0, so it counts as older than a
        // slot saved in any real year and is picked as soon as the walk reaches it.
        if (oldest < 0 || SavedBefore(slot, slots.Slot(oldest))) oldest = i;
        if (ReplaySlot_IsEmpty(slots.Slot(oldest))) return oldest;
    }
    const int32_t removed = oldest < 0 ? 0 : oldest;
    uint8_t* base = slots.Data();
    // The ranges overlap, hence memmove. Removing slot 2 moves the 397 slots 3 to 399 down to 2 to
    // 398; removing slot 399 moves nothing and only the clearing below matters.
    std::memmove(base + size_t(removed) * kReplaySlotBytes, base + size_t(removed + 1) * kReplaySlotBytes,
                 size_t(kReplaySlotCount - 1 - removed) * kReplaySlotBytes);
    std::memset(slots.Slot(kReplaySlotCount - 1), 0, kReplaySlotBytes);
    return kReplaySlotCount - 1;
}

void ReplaySlots_Compact(ReplaySlots& slots, int32_t removed) {
    // An index out of range, such as -1, removes nothing, and the call then only closes the gaps.
    if (removed >= 0 && removed < kReplaySlotCount) std::memset(slots.Slot(removed), 0, kReplaySlotBytes);
    int32_t kept = 0;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) {
        if (ReplaySlot_IsEmpty(slots.Slot(i))) continue;
        // kept never passes i, so a slot is copied only to a place whose old content was already
        // moved or was empty. With slots 0, 2 and 3 used, 2 goes to 1 and 3 to 2, and the loop
        // below clears from slot 3 on, including the stale original.
        if (i != kept) std::memcpy(slots.Slot(kept), slots.Slot(i), kReplaySlotBytes);
        ++kept;
    }
    for (int32_t i = kept; i < kReplaySlotCount; ++i) std::memset(slots.Slot(i), 0, kReplaySlotBytes);
}

int32_t ReplaySlots_LockedCount(const ReplaySlots& slots) {
    int32_t locked = 0;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) locked += ReplaySlot_IsLocked(slots.Slot(i)) ? 1 : 0;
    return locked;
}

bool ReplaySlots_HoldNewer(const ReplaySlots& slots) {
    for (int32_t i = 0; i < kReplaySlotCount; ++i) {
        const uint8_t* slot = slots.Slot(i);
        // Damaged slots are left out because their version word may be as meaningless as the rest
        // of the header.
        if (!ReplaySlot_IsEmpty(slot) && !ReplaySlot_IsDamaged(slot) && ReplaySlot_Version(slot) > kReplaySlotVersion)
            return true;
    }
    return false;
}

int32_t ReplayView_FilterCount(const std::vector<int32_t>& charaOrder) { return int32_t(charaOrder.size()) + 2; }

int32_t ReplayView_Build(const ReplaySlots& slots, int32_t filter, const std::vector<int32_t>& charaOrder,
                         std::vector<int32_t>& view) {
    view.clear();
    // Filter 2 is entry 0 of the order list. A filter that is negative or past the list's end
    // matches no slot, so the view comes out empty.
    const bool byChara = filter >= 2 && size_t(filter - 2) < charaOrder.size();
    const int32_t chara = byChara ? charaOrder[size_t(filter - 2)] : -1;
    for (int32_t i = 0; i < kReplaySlotCount; ++i) {
        const uint8_t* slot = slots.Slot(i);
        if (ReplaySlot_IsEmpty(slot)) continue;
        const bool keep = filter == 0 || (filter == 1 && ReplaySlot_IsLocked(slot)) || (byChara && PlayedChara(slot, chara));
        if (keep) view.push_back(i);
    }
    return int32_t(view.size());
}
