/*
 * Follows each side's running combo in a global record. BtlCombo_Prorate counts a landed hit,
 * builds up the decay and then steps the damage percentage; the count has to come first, because
 * the first-impact test reads it. BtlCombo_TrackerStep resets the record once the other side's
 * fighters are free. Saving and loading walk the words through one shared visitor, so both use the
 * same order.
 */
#include "chara/combo_record.h"

#include <algorithm>
#include <cstdio>

#include "chara/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlCombo_Record g_BtlComboRecords[kBtlSideCount];

namespace {

constexpr int32_t kComboPercentFull = 100;
constexpr int32_t kDefaultDecay = 10;
constexpr int32_t kPopupLimit = 99999;

// The floor of 1 matters: OrFull reads a percentage of 0 as 100, so a combo scaled down to 0 would
// jump back to full damage. The 64-bit argument keeps the product from overflowing.
int32_t ClampPercent(int64_t value) { return int32_t(std::clamp<int64_t>(value, 1, kComboPercentFull)); }
int32_t OrFull(int32_t value) { return value > 0 ? value : kComboPercentFull; }

// The record's words in snapshot order.
template <typename Record, typename Visit>
void VisitWords(Record& r, Visit&& visit) {
    // This order is the snapshot's layout: 17 single words here and 12 figures below, 29 words of
    // 4 bytes, 116 in all. Moving an entry changes the format for both saving and loading.
    for (auto* word : {&r.side, &r.active, &r.comboCount, &r.impactCount, &r.percent[0], &r.percent[1], &r.percent[2],
                       &r.firstHit[0], &r.firstHit[1], &r.lastValue[0], &r.lastValue[1], &r.noticeCounter,
                       &r.displayPercent, &r.scaleCalls, &r.stunOverride, &r.decay, &r.comboTime})
        visit(*word);
    for (auto* figures : {&r.totals, &r.added, &r.lastFigures})
        for (auto& word : *figures) visit(word);
}

}  // namespace

BtlCombo_Record* BtlCombo_ForSide(int32_t side) {
    return side >= 0 && side < kBtlSideCount ? &g_BtlComboRecords[side] : nullptr;
}

void BtlCombo_Reset(BtlCombo_Record& record) {
    const int32_t side = record.side;
    record = BtlCombo_Record{};
    record.side = side;
}

void BtlCombo_ResetAll() {
    // Gives each record its side number. BtlCombo_Reset just carries over the number it finds, and
    // before this runs both records hold 0.
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        g_BtlComboRecords[side] = BtlCombo_Record{};
        g_BtlComboRecords[side].side = side;
    }
}

void BtlCombo_Add(BtlCombo_Record& record, int32_t countAdd, const int32_t* figures, int32_t countImpact) {
    // The first impact of a new combo starts from a cleared record, with the percentages back at
    // 100.
    if (!record.active) {
        BtlCombo_Reset(record);
        record.active = 1;
    }
    record.comboCount += countAdd;
    record.impactCount += countImpact;
    // Without figures the totals and the last impact's figures stay as they were; BtlCombo_Prorate
    // calls it this way.
    if (!figures) return;
    for (int32_t i = 0; i < kComboFigures; ++i) {
        record.lastFigures[i] = record.added[i] = figures[i];
        record.totals[i] += figures[i];
    }
}

// The current impact is already counted when this is asked, so the first one reads as 1.
bool BtlCombo_IsFirstImpact(const BtlCombo_Record& record) { return record.impactCount < 2; }

int32_t BtlCombo_StepPercent(BtlCombo_Record& record, int32_t which, int32_t a, int32_t b) {
    // The third percentage has no first-hit flag or last value, so it is not stepped here.
    if (which < 0 || which > 1) return kComboPercentFull;
    int32_t percent = OrFull(record.percent[which]);
    // With b = 80 and a = 90 on each hit, the first impact sets 80 and leaves a unused, the second
    // gives 90 x 80 / 100 = 72 and the third 64, the fraction dropped.
    if (BtlCombo_IsFirstImpact(record) && b != 0 && !record.firstHit[which]) {
        record.firstHit[which] = 1;
        percent = ClampPercent(b);
    } else if (a != 0) {
        percent = ClampPercent(int64_t(a) * percent / kComboPercentFull);
        record.lastValue[which] = a;
    }
    record.percent[which] = percent;
    return percent;
}

int32_t BtlCombo_Prorate(CHARA_DATA& /*defender*/, CHARA_DATA& attacker, const BtlComboHit& hit) {
    BtlCombo_Record* record = BtlCombo_ForSide(attacker.side);
    if (!record) return kComboPercentFull;
    const bool counted = !(hit.flags & kComboHitUncounted);
    // An uncounted hit still counts as an impact, so the hit after it is no longer the combo's
    // first.
    BtlCombo_Add(*record, counted ? 1 : 0, nullptr, 1);
    if (counted && !(hit.flags & kComboHitNoDecay)) {
        const int32_t decay = hit.decay != 0 ? hit.decay : kDefaultDecay;
        record->decay = std::clamp(record->decay + decay, 1, kComboDecayMax);
    }
    const int32_t scaling = hit.scaling != 0 ? hit.scaling : kComboPercentFull;
    return BtlCombo_StepPercent(*record, kComboPercentDamage, scaling, hit.firstHitPercent);
}

void BtlCombo_TrackerStep(int32_t side) {
    BtlCombo_Record* record = BtlCombo_ForSide(side);
    if (!record || !record->active) return;
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (!player.IsLive() || player.side == side) continue;
        const bool inReaction = player.boundPending.kind != kReactionNone && !player.guardStatus;
        // One opponent held or in an unguarded reaction is enough to keep the combo going.
        if (player.captureState != 0 || inReaction) return;
    }
    BtlCombo_Reset(*record);
}

void BtlDmgPopup_Format(int32_t style, int32_t value, char (&text)[16], int32_t& digitWidth) {
    static constexpr int32_t kWidths[] = {10, 10, 10, 22};
    digitWidth = style >= 0 && style < 4 ? kWidths[style] : 14;
    // The clamp also keeps the text within its 16 bytes in both formats.
    std::snprintf(text, sizeof text, style == 1 ? "+%d" : "%d", std::clamp(value, -kPopupLimit, kPopupLimit));
}

size_t BtlCombo_SaveRecord(const BtlCombo_Record& record, uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    VisitWords(record, [&](const int32_t& word) { w.BeI32(word); });
    return w.Failed() ? 0 : w.Position();
}

size_t BtlCombo_LoadRecord(BtlCombo_Record& record, const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    // Read into a local record, so input that is too short returns 0 and leaves the caller's
    // record unchanged.
    BtlCombo_Record loaded;
    VisitWords(loaded, [&](int32_t& word) { word = r.BeI32(); });
    if (r.Failed()) return 0;
    record = loaded;
    return r.Position();
}
