/*
 * Keeps a table of slow-motion entries and reduces it each frame to one hold flag. Adding first
 * frees entries by owner and then reuses a spent slot; the step advances each running entry and
 * lets the strongest one that keeps running decide the hold. A slot whose frames are 0 or less is
 * free, so stepping never shrinks the table.
 */
#include "chara/timing/slow_motion.h"

namespace {
constexpr int32_t kTimedPower = 4000;
constexpr int32_t kKindKeepAll = 0;
constexpr int32_t kKindFreeOwn = 2;
constexpr int32_t kKindFreeOthers = 3;

// Keeps the low 32 bits, so 2147483647 plus 1 becomes -2147483648.
int32_t Wrapped(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

void Free(BtlSlowMotionEntry& entry) { entry = BtlSlowMotionEntry{}; }

bool FreedByKind(const BtlSlowMotionEntry& entry, int32_t owner, int32_t kind) {
    switch (kind) {
    case kKindKeepAll: return false;
    case kKindFreeOwn: return entry.side == owner;
    case kKindFreeOthers: return entry.side != owner;
    default: return true;
    }
}
}  // namespace

void Slowmotion_Add(const BtlSlowMotionEntry& entry, int32_t kind) {
    for (BtlSlowMotionEntry& e : g_BtlSlowMotion.entries)
        if (FreedByKind(e, entry.side, kind)) Free(e);
    for (BtlSlowMotionEntry& e : g_BtlSlowMotion.entries) {
        if (e.frames <= 0) {
            e = entry;
            return;
        }
    }
    g_BtlSlowMotion.entries.push_back(entry);
}

void Slowmotion_Resize(int32_t count) {
    // Shrinking drops slots from the back, whether they are running or not.
    g_BtlSlowMotion.entries.resize(count > 0 ? size_t(count) : 0, BtlSlowMotionEntry{.side = 0});
}

void Slowmotion_AddTimed(uint16_t n) {
    if (n == 0) return;
    Slowmotion_Add({.side = -1, .frames = n, .power = kTimedPower}, kKindKeepAll);
}

int32_t Slowmotion_GetHold() { return g_BtlSlowMotion.skipFlag; }

void Slowmotion_Step() {
    // Cleared first, so a frame without a running entry holds nothing.
    g_BtlSlowMotion.skipFlag = 0;
    const BtlSlowMotionEntry* strongest = nullptr;
    for (BtlSlowMotionEntry& e : g_BtlSlowMotion.entries) {
        if (e.frames <= 0) continue;
        --e.frames;
        e.skipFlag = 0;
        // The power of this frame counts before its decay. Script values may
        // be anything: the sums wrap as 32-bit words do.
        e.accumulator = Wrapped(int64_t(e.accumulator) + e.power);
        e.power = Wrapped(int64_t(e.power) - e.powerDecrement);
        // The rest above a share is carried over. From an empty accumulator, a steady power of
        // 4000 gives 4000, 8000, 12000 (hold, 2000 left), 6000, 10000 (hold, 0 left): two frames
        // in five.
        if (e.accumulator >= kSlowMotionFrameShare) {
            e.accumulator -= kSlowMotionFrameShare;
            e.skipFlag = 1;
        }
        // Power that has decayed to 0 frees the slot even with frames left. An entry whose frames
        // have just reached 0 cannot become the strongest, so its last frame sets no hold; on
        // equal power the earlier slot wins.
        if (e.power <= 0) {
            Free(e);
        } else if (e.frames > 0 && (!strongest || e.power > strongest->power)) {
            strongest = &e;
        }
    }
    if (strongest) g_BtlSlowMotion.skipFlag = strongest->skipFlag;
}

void Slowmotion_Reset() { g_BtlSlowMotion = BtlSlowMotionList{}; }
