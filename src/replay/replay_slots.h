// The replay save slots: the file "REP-DATA" beside SYS-DATA holds 400 slots
// of 31,368 bytes, each one saved replay with the header the replay list
// reads, the replay file's bytes and the time it was saved. The file is the
// slot array byte for byte (12,547,200 bytes), so the slots stay byte arrays
// here and every field is read and written through little-endian helpers at
// its offset.
//
// Slot layout (offsets from the slot's start):
//   0      632    header:
//            0    u32  format version (5; playable above 4, newer above 5)
//            4    256  text
//            260  u8   match kind (0 offline; 100-103 online kinds)
//            262  u8   x 2 side flags (1 = set)
//            264  u64  uploader id, 272 u16 uploader flag
//            274  8 x u16 date: year, month, day of week, day, hour, minute,
//                 second, milliseconds; year 0 = empty slot
//            292  u32  length of the replay file that follows
//            296  u8   lock flag (1 = locked)
//            304  u32  winner side (0, 1; other values no winner)
//            312, 472  player blocks of 160 bytes:
//                 0 u64 account id, 8 u32 points, 12 u16 icon (0xFFFF none),
//                 14 u16 icon variant, 16 u32 character, 76 name (32 bytes),
//                 116 u32 colour setting, 120 six words, 152 u32 card flag
//   632    30720  the replay file (replay_file.h), zero after its end
//   31352  16     save time: the eight u16 words of the date layout
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CReplayFile;
struct SystemTime;

constexpr int32_t kReplaySlotCount = 400;
constexpr size_t kReplaySlotBytes = 31368;
constexpr size_t kReplaySlotHeaderBytes = 632;
constexpr size_t kReplaySlotDataBytes = 30720;
constexpr size_t kReplaySlotTimeOffset = 31352;
constexpr size_t kReplaySlotFileBytes = size_t(kReplaySlotCount) * kReplaySlotBytes;
static_assert(kReplaySlotFileBytes == 12547200);

// Header fields.
constexpr size_t kSlotVersionAt = 0;
constexpr size_t kSlotTextAt = 4;
constexpr size_t kSlotTextBytes = 256;
constexpr size_t kSlotKindAt = 260;
constexpr size_t kSlotSideFlagAt = 262;
constexpr size_t kSlotUploaderAt = 264;
constexpr size_t kSlotUploaderFlagAt = 272;
constexpr size_t kSlotDateAt = 274;
constexpr size_t kSlotLengthAt = 292;
constexpr size_t kSlotLockAt = 296;
constexpr size_t kSlotWinnerAt = 304;
constexpr size_t kSlotPlayerAt[2] = {312, 472};
constexpr size_t kSlotPlayerBytes = 160;
// Player block fields.
constexpr size_t kSlotPlayerAccountAt = 0;
constexpr size_t kSlotPlayerPointsAt = 8;
constexpr size_t kSlotPlayerIconAt = 12;
constexpr size_t kSlotPlayerIconVariantAt = 14;
// The icon field of a player who shows no platform mark.
constexpr uint16_t kSlotNoPlatformIcon = 0xFFFF;
constexpr size_t kSlotPlayerCharaAt = 16;
constexpr size_t kSlotPlayerNameAt = 76;
constexpr size_t kSlotPlayerNameBytes = 32;
constexpr size_t kSlotPlayerColourAt = 116;
constexpr size_t kSlotPlayerCardAt = 152;

// The version this game writes; slots above it come from a newer game, slots
// at or below kReplaySlotOldVersion play only after a question.
constexpr uint32_t kReplaySlotVersion = 5;
constexpr uint32_t kReplaySlotOldVersion = 4;
// Match kinds.
constexpr uint8_t kReplayKindOffline = 0;
constexpr uint8_t kReplayKindRanked = 100;
constexpr uint8_t kReplayKindCasual = 101;
constexpr uint8_t kReplayKindBoard = 102;
constexpr uint8_t kReplayKindRoom = 103;
// At most this many slots may be locked, so a new replay always finds one.
constexpr int32_t kReplaySlotLockLimit = 399;

// The eight date words of a slot (the header's date or its save time).
struct ReplaySlotDate {
    uint16_t words[8] = {};  // year, month, day of week, day, hour, minute, second, ms
};

// The slot array: 400 slots in one block, the file's bytes.
class ReplaySlots {
public:
    ReplaySlots() : m_bytes(kReplaySlotFileBytes, 0) {}
    uint8_t* Slot(int32_t index) { return m_bytes.data() + size_t(index) * kReplaySlotBytes; }
    const uint8_t* Slot(int32_t index) const { return m_bytes.data() + size_t(index) * kReplaySlotBytes; }
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    void Clear() { std::fill(m_bytes.begin(), m_bytes.end(), uint8_t(0)); }

private:
    std::vector<uint8_t> m_bytes;
};

// Fields of one slot (a pointer to its first byte).
bool ReplaySlot_IsEmpty(const uint8_t* slot);
// A used slot whose header no game wrote: a date or save time with a month,
// day, hour, minute, second or millisecond past its range, a data length
// past the slot's 30,720 bytes or a lock byte other than 0 and 1. Such a slot
// is listed as damaged and does not count as a newer game's.
bool ReplaySlot_IsDamaged(const uint8_t* slot);
// The used slots that are damaged.
int32_t ReplaySlots_DamagedCount(const ReplaySlots& slots);
uint32_t ReplaySlot_Version(const uint8_t* slot);
uint8_t ReplaySlot_Kind(const uint8_t* slot);
// Either side flag byte is 1.
bool ReplaySlot_HasSideFlag(const uint8_t* slot);
bool ReplaySlot_IsLocked(const uint8_t* slot);
void ReplaySlot_SetLocked(uint8_t* slot, bool locked);
ReplaySlotDate ReplaySlot_Date(const uint8_t* slot);
ReplaySlotDate ReplaySlot_SaveTime(const uint8_t* slot);
uint32_t ReplaySlot_Winner(const uint8_t* slot);
// The replay file's length when it lies within 1 to 30,720 bytes, else 0: a
// slot that claims more would read into the next one.
uint32_t ReplaySlot_DataLength(const uint8_t* slot);
const uint8_t* ReplaySlot_Data(const uint8_t* slot);
// A side's character number, points, account id and card flag.
uint32_t ReplaySlot_Chara(const uint8_t* slot, int32_t side);
// The colour setting a side played with.
uint32_t ReplaySlot_Colour(const uint8_t* slot, int32_t side);
uint32_t ReplaySlot_Points(const uint8_t* slot, int32_t side);
uint64_t ReplaySlot_Account(const uint8_t* slot, int32_t side);
// A side's platform mark: the icon (kSlotNoPlatformIcon for none) and its
// variant.
struct ReplaySlotPlatform {
    uint16_t icon = kSlotNoPlatformIcon;
    uint16_t variant = 0;
};
ReplaySlotPlatform ReplaySlot_Platform(const uint8_t* slot, int32_t side);
// A side's name: the 32-byte field up to its first zero byte, never beyond.
std::string ReplaySlot_PlayerName(const uint8_t* slot, int32_t side);
// Writes a side's name into a slot's header: at most 31 bytes of it, the
// rest of the field zero.
void ReplaySlot_SetPlayerName(uint8_t* header, int32_t side, const std::string& name);
// "YYYY/MM/DD hh:mm" of the slot's date.
std::string ReplaySlot_DateText(const uint8_t* slot);

// Fills a slot: zeroed, then the header, the replay bytes (at most 30,720)
// and the save time.
void ReplaySlot_Fill(uint8_t* slot, const uint8_t* header, const uint8_t* data, size_t length,
                     const SystemTime& saveTime);
// The header of a slot for a recorded offline match: this game's version,
// kind 0, the date, the length, the winner, each side's character and colour.
std::vector<uint8_t> ReplaySlot_BuildHeader(const CReplayFile& replay, const SystemTime& date, size_t length);
// The bytes a slot keeps of a replay: the file with its state-hash trailer
// when that fits in a slot, else the file without it (which then plays
// unchecked). Longer than 30,720 bytes when even that does not fit.
std::vector<uint8_t> ReplaySlot_ReplayBytes(const CReplayFile& replay);

// The slot a new replay goes into. Walks the unlocked slots keeping the one
// saved earliest (the day of week is not compared; the earlier slot wins a
// tie) and returns it at once when it is empty. Otherwise the oldest slot is
// removed by moving every later slot one place down and slot 399 (zeroed) is
// returned; with every slot locked slot 0 is the one removed. The array so
// stays in order of saving, newest last.
int32_t ReplaySlots_TakeSlot(ReplaySlots& slots);
// Zeroes slot `removed`, then moves the used slots to the front in their
// order and zeroes the rest.
void ReplaySlots_Compact(ReplaySlots& slots, int32_t removed);
int32_t ReplaySlots_LockedCount(const ReplaySlots& slots);
// True when any used slot that is not damaged was written by a newer game.
bool ReplaySlots_HoldNewer(const ReplaySlots& slots);

// The list's filters: 0 every used slot, 1 the locked ones, 2 + n the slots
// where either side played entry n of the character order list.
int32_t ReplayView_FilterCount(const std::vector<int32_t>& charaOrder);
// Fills view with the indexes of the filter's slots in buffer order; their
// number.
int32_t ReplayView_Build(const ReplaySlots& slots, int32_t filter, const std::vector<int32_t>& charaOrder,
                         std::vector<int32_t>& view);
