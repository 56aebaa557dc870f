/*
 * Turns a packed hit-status word into the MvHitStatus record scripts read, and stores both status
 * records as fixed-size big-endian snapshots. Tables of member pointers define the byte layout,
 * and a record's save and load walk the same tables, so the two cannot disagree on order or
 * offset. Reordering a table therefore changes the format, and snapshots saved before would load
 * into the wrong fields.
 */
#include "script/mv_status.h"

#include <iterator>

#include "files/byte_order.h"

namespace BtlMvFunc {

namespace {

// Bits of an object's hit-status word, named for what they become here.
enum HitWord : uint32_t {
    kHitGuard = 0x1,
    kHitDamage = 0x2,
    kHitSousai = 0x4,
    kHitArmor = 0x8,
    kHitPosGround = 0x10,
    kHitPosAir = 0x20,
    kHitSuperArmor = 0x80,
    kHitDown = 0x100,
    kHitFlagSousai = 0x400,
    kHitMoveable = 0x1000,
    kHitFirstUpdate = 0x2000,
    kHitCatchSub = 0x4000,
    kHitCatch = 0x8000,
    kHitPlayer = 0x10000,
    kHitPartner = 0x20000,
};

// Hit types as the script constants name them.
enum HitType : int16_t {
    // These values are not the word's bits: 8 here is super armor, which is 0x80 in the word,
    // where 0x8 is kHitArmor. The word has to be translated, not masked.
    kTypeGuard = 1,
    kTypeDamage = 2,
    kTypeSousai = 4,
    kTypeSuperArmor = 8,
    kTypeFlagSousai = 16,
    kTypePlayer = 32,
    kTypePartner = 64,
};

enum PosState : int16_t {
    kPosAir = 2,
    kPosGround = 5,
};

// MvStatus is split into three tables because one table holds pointers to a single member type.
// The bytes run in table order: 16-bit words at 0, 2 and 4, counters at 6 and 10, then thirteen
// 16-bit words from 14 to 38.
constexpr int16_t MvStatus::* kLeadWords[] = {&MvStatus::CharaNo, &MvStatus::CallCount, &MvStatus::FrameCallCount};
constexpr int32_t MvStatus::* kCounters[] = {&MvStatus::MvCount, &MvStatus::MvCountFrame};
constexpr int16_t MvStatus::* kTrailWords[] = {
    &MvStatus::isUpdate,     &MvStatus::isFrameUpdate, &MvStatus::DataPattern, &MvStatus::DataFrame,
    &MvStatus::isLanding,    &MvStatus::DataDelayVal,  &MvStatus::DataDelay,   &MvStatus::flags,
    &MvStatus::FrameID,      &MvStatus::Param0,        &MvStatus::Param1,      &MvStatus::Param2,
    &MvStatus::Param3,
};
constexpr int16_t MvHitStatus::* kHitWords[] = {
    &MvHitStatus::Type,          &MvHitStatus::PosState,    &MvHitStatus::isDown,     &MvHitStatus::Count,
    &MvHitStatus::isFirstUpdate, &MvHitStatus::isCatchFlag, &MvHitStatus::isMoveable,
};

// 3 x 2 + 2 x 4 + 13 x 2 = 40. This catches a changed total, but not swapped entries or a new
// member left out of the tables.
static_assert(2 * std::size(kLeadWords) + 4 * std::size(kCounters) + 2 * std::size(kTrailWords) ==
              kMvStatusSnapshotSize);
static_assert(2 * std::size(kHitWords) == kMvHitStatusSnapshotSize);

// Reduces a bit at any position to 1; a plain cast to int16_t would turn 0x10000 into 0.
int16_t Bit(uint32_t word, uint32_t bit) { return (word & bit) ? 1 : 0; }

// Walks the fields of a record in snapshot order, handing each one and its
// place in the snapshot to `word16` or `word32`.
template <typename Record, typename Word16, typename Word32>
void VisitMvStatus(Record& status, Word16&& word16, Word32&& word32) {
    // Record is deduced as const when saving and non-const when loading, so one walk serves both.
    size_t at = 0;
    for (auto field : kLeadWords) {
        word16(status.*field, at);
        at += 2;
    }
    for (auto field : kCounters) {
        word32(status.*field, at);
        at += 4;
    }
    for (auto field : kTrailWords) {
        word16(status.*field, at);
        at += 2;
    }
}

}  // namespace

MvHitStatus MvHitStatus_FromWord(uint32_t h, uint16_t timer) {
    MvHitStatus status;
    // Set before the zero test, so the timer is reported without contact too. Above 32767 it turns
    // negative: 40000 reads as -25536.
    status.Count = int16_t(timer);
    if (h == 0) return status;
    int16_t type = 0;
    // Damage wins over guard: 0x3 gives type 2. Without damage, 0x414 starts as guard (1), gains 4
    // and 16 below, and ends as type 21 with PosState 5.
    if (h & kHitDamage) {
        type = kTypeDamage;
    } else if (h & (kHitGuard | kHitSousai | kHitArmor)) {
        type = kTypeGuard;
    }
    if (h & kHitSousai) type |= kTypeSousai;
    // Bit 0x400 counts only together with 0x4; alone it adds nothing.
    if ((h & kHitSousai) && (h & kHitFlagSousai)) type |= kTypeFlagSousai;
    if (h & kHitSuperArmor) type |= kTypeSuperArmor;
    if (h & kHitPlayer) type |= kTypePlayer;
    if (h & kHitPartner) type |= kTypePartner;
    status.Type = type;
    if (h & kHitPosGround) status.PosState = kPosGround;
    // Tested second, so air wins when both position bits are set; with neither, PosState stays 0.
    if (h & kHitPosAir) status.PosState = kPosAir;
    status.isDown = Bit(h, kHitDown);
    status.isFirstUpdate = Bit(h, kHitFirstUpdate);
    // 0x8000 gives 1, 0x4000 gives 2, and both give 3.
    status.isCatchFlag = int16_t(Bit(h, kHitCatch) + 2 * Bit(h, kHitCatchSub));
    status.isMoveable = Bit(h, kHitMoveable);
    return status;
}

size_t MvStatus_Save(const MvStatus& status, uint8_t* out, size_t room) {
    if (!out || room < kMvStatusSnapshotSize) return 0;
    VisitMvStatus(
        status, [out](int16_t value, size_t at) { Be_WriteU16(out + at, uint16_t(value)); },
        [out](int32_t value, size_t at) { Be_WriteU32(out + at, uint32_t(value)); });
    return kMvStatusSnapshotSize;
}

size_t MvStatus_Load(MvStatus& status, const uint8_t* in, size_t size) {
    // Longer input is accepted; the returned 40 lets the caller step to what follows.
    if (!in || size < kMvStatusSnapshotSize) return 0;
    VisitMvStatus(
        status, [in](int16_t& value, size_t at) { value = int16_t(Be_ReadU16(in + at)); },
        [in](int32_t& value, size_t at) { value = int32_t(Be_ReadU32(in + at)); });
    return kMvStatusSnapshotSize;
}

size_t MvHitStatus_Save(const MvHitStatus& status, uint8_t* out, size_t room) {
    if (!out || room < kMvHitStatusSnapshotSize) return 0;
    size_t at = 0;
    for (auto field : kHitWords) {
        Be_WriteU16(out + at, uint16_t(status.*field));
        at += 2;
    }
    return kMvHitStatusSnapshotSize;
}

size_t MvHitStatus_Load(MvHitStatus& status, const uint8_t* in, size_t size) {
    if (!in || size < kMvHitStatusSnapshotSize) return 0;
    size_t at = 0;
    for (auto field : kHitWords) {
        // The cast back to int16_t restores the sign that the save wrote as unsigned bits.
        status.*field = int16_t(Be_ReadU16(in + at));
        at += 2;
    }
    return kMvHitStatusSnapshotSize;
}

}  // namespace BtlMvFunc
