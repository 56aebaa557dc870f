/*
 * Derives the drawn life level, the pinch flag and two kinds of damage scaling data from fighter
 * state and its status record. BtlGauge_GetLevel is the shared base: Chara_UpdatePinch compares
 * its result with the pinch limit and Chara_UpdateGaugeDisplay scales it for the HUD, so a change
 * to it moves both. The reverse correction functions and the pair table lookups stand apart from
 * it.
 */
#include "chara/state/life_level.h"

#include <algorithm>

#include "chara/objects/object_pools.h"
#include "chara/state/side_gauge_services.h"
#include "shell/hook_call.h"

namespace {

const CharaStatusData* OwnerStatus(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner ? owner->statusRecord.get() : nullptr;
}

}  // namespace

// Whole segments below the life add their weight times 10, and the segment holding it adds a
// share. With a last segment of 2000 at weight 30, the one before it 8000 at weight 70 and no
// reserved part, life 5000 gives 300 + 70 * 375 / 100 = 562, not the plain ratio's 500.
int32_t BtlGauge_GetLevel(const CharaStatusData& status, int32_t life) {
    int64_t total = status.reservedZero;
    for (int32_t size : status.HpDivValue) total += size;
    if (total <= 0) return 0;
    if (life >= total) return kLifeLevelFull;
    if (life == 0) return 0;
    // The segments fill from the last one down; the first one visited also
    // holds the reserved part.
    int64_t sum = 0;
    int32_t weights = 0;
    bool first = true;
    for (int32_t i = kStatusHpParts - 1; i >= 0; --i) {
        const int32_t weight = status.HpDivRatio[i];
        if (weight == 0) continue;
        int64_t size = status.HpDivValue[i];
        if (first) size += status.reservedZero;
        // Cleared after the zero-weight test, so the reserved part goes to the first segment that
        // has a weight.
        first = false;
        if (sum + size >= life) {
            if (life == sum) return weights * 10;
            int64_t partial = int64_t(weight) * ((life - sum) * 1000 / size) / 100;
            // Integer division can round a sliver of life down to 0; the floor of 1 keeps it
            // visible.
            if (partial <= 0) partial = 1;
            return int32_t(weights * 10 + partial);
        }
        sum += size;
        weights += weight;
    }
    return 0;
}

int32_t Chara_UpdatePinch(CHARA_DATA& object, bool allowClear) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner || owner->koFlag) return object.pinchFlag;
    const CharaStatusData* status = owner->statusRecord.get();
    if (!status) return object.pinchFlag;
    // The object's own life is measured against its owner's segments. In the example at
    // BtlGauge_GetLevel, life 2000 gives exactly 300 and is pinch, while 2001 gives 301.
    if (BtlGauge_GetLevel(*status, object.hp) <= kPinchLevel)
        object.pinchFlag = 1;
    else if (allowClear)
        object.pinchFlag = 0;
    return object.pinchFlag;
}

void Chara_UpdateGaugeDisplay(CHARA_DATA& object) {
    if (object.objectType != kObjectTypeFighter || object.side > 1) return;
    // In tag play this keeps a waiting member from overwriting the bar of the active one.
    if (BtlSide_GetActiveFighter(object.side) != &object) return;
    const CharaStatusData* status = OwnerStatus(object);
    if (!status) return;
    const float fill = float(BtlGauge_GetLevel(*status, object.hp)) / float(kLifeLevelFull);
    Hook_Call(BtlSideGauge_Services().setLifeGauge, int32_t(object.side), fill);
}

int32_t ReverseCorrect_Add(PLAYER_DATA& player, int32_t delta, int32_t delay) {
    const int64_t value = int64_t(player.reverseCorrect) + delta;
    player.reverseCorrect = int32_t(std::clamp<int64_t>(value, 0, kReverseCorrectMax));
    const int32_t before = player.reverseCorrectTimer;
    player.reverseCorrectTimer = std::max(before, delay);
    return before;
}

int32_t ReverseCorrect_Apply(const PLAYER_DATA& player, int32_t amount) {
    if (amount == 0) return 0;
    if (player.reverseCorrect == 0) return amount;
    // The full correction of 10000 becomes 5500, or 55 percent. A correction of 3000 gives 1650,
    // cut to 16 percent, so 900 damage loses 144 and 756 remain.
    const int64_t rate = int64_t(player.reverseCorrect) * 5500 / 10000;
    int64_t reduction = int64_t(amount) * (rate / 100) / 100;
    if (reduction < 1) reduction = 1;
    return int32_t(amount - reduction);
}

int32_t StatusRecord_MinusForCount(const std::vector<CharaStatusPair>& table, int32_t count) {
    if (count == 0 || table.empty()) return 0;
    const auto last = table.end() - 1;
    // The search stops before the last pair, so a failed search returns that pair and the result
    // can be dereferenced. For nums 10, 4, 0 and count 5 the second pair is taken.
    const auto found = std::find_if(table.begin(), last, [&](const CharaStatusPair& pair) { return pair.first <= count; });
    return found->second;
}

int32_t StatusRecord_ValueForTime(const std::vector<CharaStatusPair>& table, int32_t time) {
    if (table.empty()) return 0;
    const auto last = table.end() - 1;
    const auto found = std::find_if(table.begin(), last, [&](const CharaStatusPair& pair) { return pair.first >= time; });
    // With pairs {5, 30}, {10, -1}, {20, 12}, time 3 gives 30; time 8 finds the negative value and
    // falls through to 12.
    if (found != last && found->second >= 0) return found->second;
    return std::max(0, last->second);
}
