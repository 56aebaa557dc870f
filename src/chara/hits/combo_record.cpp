/*
 * Counts the hits of a side's combo and lowers the percentages that later hits are scaled by. The
 * state is one global record per attacking side. A landed hit goes through BtlCombo_Prorate, which
 * opens or extends the record through BtlCombo_Add and then steps decay, stun percentage and
 * damage percentage. BtlCombo_NoteFigures has to follow it, since it ignores an inactive record.
 * The tracker step resets the record once no opposing fighter keeps the combo going, and the end
 * step raises the round's best figures from the active records.
 */
#include "chara/hits/combo_record.h"

#include <algorithm>
#include <cstdio>

#include "chara/hits/attack_data.h"
#include "chara/objects/object_pools.h"
#include "files/snapshot_archive.h"

BtlCombo_Record g_BtlComboRecords[kBtlSideCount];

namespace {

constexpr int32_t kComboPercentFull = 100;
constexpr int32_t kDefaultDecay = 10;
constexpr int32_t kPopupLimit = 99999;
constexpr int32_t kStunOverrideSkip = -1;
constexpr int32_t kStunOverrideUsed = -2;

// The floor of 1 matters: OrFull reads a percentage of 0 as 100, so a deeply scaled combo would
// jump back to full strength. 1 x 50 / 100 gives 0 and is stored as 1. The value is 64 bits wide
// because callers multiply two 32-bit numbers first.
int32_t ClampPercent(int64_t value) { return int32_t(std::clamp<int64_t>(value, 1, kComboPercentFull)); }
int32_t OrFull(int32_t value) { return value > 0 ? value : kComboPercentFull; }

// The record's words in snapshot order: words 0 to 12, 25 to 28, then the
// figures (13 to 24).
constexpr auto kVisitComboRecord = [](auto& ar, auto& r) {
    auto& v = r.view;
    // One list serves saving and loading, so its order is the snapshot format: 17 words here and 3
    // x 4 figures below make the 29. A new field has to be added here too, or a load puts it back
    // to its default.
    ar.Fields(r.side, v.active, v.info[0], v.info[1], v.rate, r.stunPercent, v.point, r.firstHit[0], r.firstHit[1],
              v.lastProduct, r.lastStun, r.noticeCounter, v.info[2], v.hitCounter, v.rateBase, r.stunOverride, r.decay);
    for (auto* figures : {&r.totals, &r.added, &r.lastFigures})
        for (auto& word : *figures) ar.Int(word);
};

int32_t& PercentOf(BtlCombo_Record& record, int32_t which) {
    return which == kComboPercentDamage ? record.view.rate : record.stunPercent;
}

int32_t& LastFactorOf(BtlCombo_Record& record, int32_t which) {
    return which == kComboPercentDamage ? record.view.lastProduct : record.lastStun;
}

// A combo is kept by the side that deals it, so a defender on side 0 reads record 1 and the other
// way round.
BtlCombo_Record* AgainstDefender(const CHARA_DATA& defender) {
    return defender.side < kBtlSideCount ? BtlCombo_ForSide(kBtlSideCount - 1 - defender.side) : nullptr;
}

bool OwnerFlagByteClear(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return object.GetObjectKind() == kObjectKindPlayer && owner && (owner->playerFlags & 0xFFu) == 0;
}

bool OwnedByTagPartner(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && (owner->playerFlags & kPlayerFlag_TagPartner);
}

// A hit only prepares the defender's reaction (boundNext); the reaction
// plays (boundPending) once the hit stop is over and the reaction move takes
// it over. A prepared hit reaction already counts, or a combo would end in
// the frame its first hit lands and no later hit would ever join it.
bool InHitReaction(const CHARA_DATA& object) {
    if (object.boundNext.kind != kReactionNone && !object.boundNext.guardReaction) return true;
    return object.boundPending.kind != kReactionNone && !object.guardStatus;
}

// The combo on the other side goes on while this fighter is held, or is in
// a hit reaction (a guard does not count) as an ordinary fighter. A tag
// partner keeps no combo going.
bool KeepsComboGoing(const PLAYER_DATA& player) {
    if (OwnedByTagPartner(player)) return false;
    // A held fighter counts whatever its owner's flag byte says; a hit reaction needs that byte to
    // be clear.
    return player.captureState != 0 || (InHitReaction(player) && OwnerFlagByteClear(player));
}

// The stun percentage: the first counted hit's own percent starts it
// (unless the record still holds its first-hit override, which the hit then
// uses up), later hits multiply into it.
void StepStun(BtlCombo_Record& record, const CHARA_DATA& attacker, const BtlComboHit& hit, bool firstCounted) {
    if (firstCounted && hit.firstHitStunPercent != 0) {
        if (record.stunOverride == kStunOverrideSkip) {
            // The skip leaves the percentage as it stands and is spent once, so it does not affect
            // the first hit of a later combo.
            record.stunOverride = kStunOverrideUsed;
        } else {
            record.stunPercent = ClampPercent(hit.firstHitStunPercent);
        }
        return;
    }
    int32_t factor = hit.stunPercent;
    if (factor == 0) {
        const CharaStatusData* status = const_cast<CHARA_DATA&>(attacker).GetStatusRecord();
        factor = status ? status->ComboRate : kComboPercentFull;
    }
    // From 100, a factor of 80 gives 80 and a second one 80 x 80 / 100 = 64. A factor of 0 or less
    // counts as 100.
    record.stunPercent = ClampPercent(int64_t(OrFull(record.stunPercent)) * OrFull(factor) / kComboPercentFull);
}

}  // namespace

BtlCombo_Record* BtlCombo_ForSide(int32_t side) {
    return side >= 0 && side < kBtlSideCount ? &g_BtlComboRecords[side] : nullptr;
}

BtlComboView* BtlCombo_View(int32_t side) {
    BtlCombo_Record* record = BtlCombo_ForSide(side);
    return record ? &record->view : nullptr;
}

// A record as a round starts it: its damage percentage at 100, so that the
// damage formula never reads an active record's rate as 0.
void BtlCombo_Reset(BtlCombo_Record& record) {
    const int32_t side = record.side;
    record = BtlCombo_Record{};
    record.side = side;
    record.view.rate = kComboPercentFull;
}

void BtlCombo_ResetAll() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        // Set first because BtlCombo_Reset keeps the side it finds in the record.
        g_BtlComboRecords[side].side = side;
        BtlCombo_Reset(g_BtlComboRecords[side]);
    }
}

void BtlCombo_Add(BtlCombo_Record& record, int32_t countAdd, const int32_t* figures, int32_t countImpact) {
    if (!record.view.active) {
        const int32_t stunOverride = record.stunOverride;  // set ahead of the combo it applies to
        BtlCombo_Reset(record);
        record.stunOverride = stunOverride;
        record.view.active = 1;
    }
    record.ComboCount() += countAdd;
    record.ImpactCount() += countImpact;
    // BtlCombo_Prorate passes null here and leaves the figures to BtlCombo_NoteFigures, so that an
    // impact is not summed twice.
    if (!figures) return;
    for (int32_t i = 0; i < kComboFigures; ++i) {
        record.lastFigures[i] = record.added[i] = figures[i];
        record.totals[i] += figures[i];
    }
}

void BtlCombo_NoteFigures(int32_t side, const int32_t (&figures)[kComboFigures]) {
    BtlCombo_Record* record = BtlCombo_ForSide(side);
    if (!record || !record->view.active) return;
    for (int32_t i = 0; i < kComboFigures; ++i) {
        record->lastFigures[i] = record->added[i] = figures[i];
        record->totals[i] += figures[i];
    }
}

// Starts an inactive record too, with the impact count still 0. After a positive count the next
// landed hit is still the first impact for the damage percentage, but no longer the first counted
// hit for the stun percentage.
void BtlCombo_AddCount(int32_t side, int32_t count) {
    if (BtlCombo_Record* record = BtlCombo_ForSide(side)) BtlCombo_Add(*record, count, nullptr, 0);
}

// BtlCombo_Prorate counts the impact before it steps, so the first hit reads 1 here, not 0.
bool BtlCombo_IsFirstImpact(const BtlCombo_Record& record) { return record.ImpactCount() < 2; }

int32_t BtlCombo_StepPercent(BtlCombo_Record& record, int32_t which, int32_t a, int32_t b) {
    if (which != kComboPercentDamage && which != kComboPercentStun) return kComboPercentFull;
    int32_t percent = OrFull(PercentOf(record, which));
    // With b = 70 the first hit sets 70; a second hit with a = 80 gives 80 x 70 / 100 = 56 and
    // leaves 80 as the last factor. The flag stops another call during the same first impact from
    // setting b again.
    if (BtlCombo_IsFirstImpact(record) && b != 0 && !record.firstHit[which]) {
        record.firstHit[which] = 1;
        percent = ClampPercent(b);
    } else if (a != 0) {
        percent = ClampPercent(int64_t(a) * percent / kComboPercentFull);
        LastFactorOf(record, which) = a;
    }
    // Written back even when neither case applies, which turns a stored 0 or less into 100.
    PercentOf(record, which) = percent;
    return percent;
}

BtlComboHit BtlComboHit_Of(const Kdx6AtRecord& attack) {
    BtlComboHit hit;
    hit.scaling = Attack_ScalingPercent(attack);
    hit.firstHitPercent = Attack_FirstHitPercent(attack);
    hit.decay = Attack_DecayValue(attack);
    hit.flags = Attack_Properties(attack) & (kComboHitUncounted | kComboHitNoDecay);
    hit.stunPercent = Attack_StunPercent(attack);
    hit.firstHitStunPercent = Attack_FirstHitStunPercent(attack);
    return hit;
}

int32_t BtlCombo_Prorate(CHARA_DATA& defender, CHARA_DATA& attacker, const BtlComboHit& hit) {
    BtlCombo_Record* record = BtlCombo_ForSide(attacker.side);
    if (!record) return kComboPercentFull;
    const bool counted = !(hit.flags & kComboHitUncounted);
    // Has to come first: it clears an old record and makes both counts include this hit. An
    // uncounted hit still adds an impact, so it can take the damage first-hit percent, while the
    // stun one waits for the first counted hit.
    BtlCombo_Add(*record, counted ? 1 : 0, nullptr, 1);
    if (counted && !(hit.flags & kComboHitNoDecay) && OwnerFlagByteClear(defender)) {
        const int32_t decay = hit.decay != 0 ? hit.decay : kDefaultDecay;
        record->decay = std::clamp(record->decay + decay, 1, kComboDecayMax);
    }
    const bool firstCounted = counted && record->ComboCount() == 1;
    StepStun(*record, attacker, hit, firstCounted);
    // 0 becomes 100 here so that the step still records a factor; passed on as 0 it would leave
    // the previous hit's factor in place.
    const int32_t scaling = hit.scaling != 0 ? hit.scaling : kComboPercentFull;
    return BtlCombo_StepPercent(*record, kComboPercentDamage, scaling, hit.firstHitPercent);
}

int32_t BtlCombo_StunPercent(const CHARA_DATA& attacker) {
    const BtlCombo_Record* record = BtlCombo_ForSide(attacker.side);
    return record && record->view.active ? OrFull(record->stunPercent) : kComboPercentFull;
}

int32_t BtlCombo_DecayOn(const CHARA_DATA& defender) {
    const BtlCombo_Record* record = AgainstDefender(defender);
    return record && record->view.active ? record->decay : 0;
}

void BtlCombo_TrackerStep(int32_t side) {
    BtlCombo_Record* record = BtlCombo_ForSide(side);
    // Leaving an inactive record alone keeps a stun override that was set for the next combo; the
    // reset below would drop it.
    if (!record || !record->view.active) return;
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (!player.IsLive() || player.side == side) continue;
        if (KeepsComboGoing(player)) {
            // One such fighter is enough, and returning here counts the frame once however many
            // there are.
            ++record->ComboTime();
            return;
        }
    }
    BtlCombo_Reset(*record);
}

void BtlCombo_EndStep() {
    for (const PLAYER_DATA& player : g_BtlPlayerPool) {
        if (!player.inUse) continue;
        const BtlCombo_Record* record = BtlCombo_ForSide(player.side);
        if (!record) continue;
        const bool active = record->view.active != 0;
        int32_t* best = g_BtlPlayerRecords[player.side].roundStats;
        best[0] = std::max(best[0], active ? record->ComboCount() : 0);
        best[1] = std::max(best[1], active ? record->totals[0] : 0);
    }
}

void BtlDmgPopup_Format(int32_t style, int32_t value, char (&text)[16], int32_t& digitWidth) {
    static constexpr int32_t kWidths[] = {10, 10, 10, 22};
    digitWidth = style >= 0 && style < 4 ? kWidths[style] : 14;
    std::snprintf(text, sizeof text, style == 1 ? "+%d" : "%d", std::clamp(value, -kPopupLimit, kPopupLimit));
}

size_t BtlCombo_SaveRecord(const BtlCombo_Record& record, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitComboRecord, record);
}

size_t BtlCombo_LoadRecord(BtlCombo_Record& record, const uint8_t* in, size_t size) {
    // The words not written start over as a new record's.
    BtlCombo_Record loaded;
    // Loads into a temporary so that a result of 0 leaves the live record as it was. On success
    // the side comes from the snapshot as well.
    const size_t used = Snap_Load(in, size, kVisitComboRecord, loaded);
    if (used) record = loaded;
    return used;
}
