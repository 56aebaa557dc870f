/*
 * Turns one landed hit or guard into SP meter for both fighters. BtlHit_AddGauge clears the
 * record's two gains, works out and pays the defender's share, then does the same for the
 * attacker. Each share is a chain of integer percents drawn from the hit record, the battle
 * information and, for the defender, its status row. The attacker side's running combo scales both
 * shares, in different ways. The chains run in 64 bits and are narrowed only at their end.
 */
#include "battle/impact/hit_gauge.h"

#include <algorithm>

#include "battle/records/battle_info.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_information.h"
#include "chara/motion/frame_entry.h"
#include "script/chara_status_data.h"

namespace {

constexpr int32_t kGainPercentFull = 100;

enum MvActionColumn : int32_t {
    kColumnHit = 0,
    kColumnGuard = 1,
    kColumnBlend = 2,
};

// Each call truncates once: 45 at 50 percent gives 2250 / 100 = 22. The order of calls therefore
// matters: 3 at 50 then 200 percent gives 2, the other way round 3.
int64_t Percent(int64_t value, int64_t percent) { return value * percent / kGainPercentFull; }

// A negative chain result becomes 0, so the gain handed to the gauge is never negative.
int32_t ToGain(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX)); }

// Without a status record the row is 100 throughout, so the combo scaling of a hit applies in
// full. The move's action is clamped because it indexes the parameter table.
const int32_t* GainRow(CHARA_DATA& defender) {
    static constexpr int32_t kNoRow[kStatusGaugeGains] = {100, 100, 100, 100};
    const CharaStatusData* status = defender.GetStatusRecord();
    if (!status) return kNoRow;
    const int32_t action = std::clamp(defender.move.mvAction, 0, kStatusMvActions - 1);
    return status->MvActionParam[action].gaugePlusVal;
}

const BtlCombo_Record* ActiveCombo(const CHARA_DATA& attacker) {
    const BtlCombo_Record* record = BtlCombo_ForSide(attacker.side);
    return record && record->view.active ? record : nullptr;
}

// No running combo, or a rate of 0 or less, counts as 100 and leaves the gain unscaled.
int32_t ComboRate(const BtlCombo_Record* combo) {
    return combo && combo->view.rate > 0 ? combo->view.rate : kGainPercentFull;
}

// The second word of the last row of a table, walked in order, that
// `reached` accepts; 100 when not even the first is reached.
template <typename Reached>
int32_t LastReachedPercent(const BtlInfoTable& table, Reached reached) {
    int32_t percent = kGainPercentFull;
    // The walk stops at the first row not reached, so the table's order decides. With plusCorrect
    // rows {80, 90} and {50, 60}, a rate of 60 reaches only the first and gives 90.
    for (int32_t i = 0; i < std::min(table.count, kBtlInfoTableSize) && reached(table.entries[i]); ++i)
        percent = table.entries[i].b;
    return percent;
}

// "EXG_PlusCorrect": rows {val, param} by falling val; the combo's damage
// percentage has reached a row once it is at or below its val.
int32_t PlusCorrectPercent(const BtlCombo_Record& combo) {
    const int32_t rate = ComboRate(&combo);
    return LastReachedPercent(g_BtlInfo.plusCorrect, [rate](const BtlInfoEntry& row) { return rate <= row.a; });
}

// "EXG_PlusCorrect_ComboTime": rows {time, param} by rising time; the combo
// has reached a row once it lasted its time (a time of 0 ends the table).
int32_t ComboTimePercent(const BtlCombo_Record& combo) {
    const int32_t frames = combo.view.info[2];
    return LastReachedPercent(g_BtlInfo.comboTime, [frames](const BtlInfoEntry& row) { return row.a > 0 && frames >= row.a; });
}

int32_t DefenderGain(const BtlHitInfo& info, CHARA_DATA& attacker, CHARA_DATA& defender) {
    const int32_t* row = GainRow(defender);
    const BtlInfo& rules = g_BtlInfo;
    int64_t base = info.guarded ? info.guardValue : info.gainBase;
    // The blend moves the base part of the way to its combo-scaled value: base 1000, rate 60 and
    // blend 50 give 1000 + (600 - 1000) * 50 / 100 = 800. A guard skips this.
    if (!info.guarded) {
        const int64_t scaled = Percent(base, ComboRate(ActiveCombo(attacker)));
        base += Percent(scaled - base, row[kColumnBlend]);
    }
    int64_t gain = Percent(base, row[info.guarded ? kColumnGuard : kColumnHit]);
    gain = Percent(gain, info.guarded ? rules.guardPlus : rules.damagePlus);
    return ToGain(Percent(gain, rules.defenceLimit));
}

int32_t AttackerGain(const BtlHitInfo& info, CHARA_DATA& attacker) {
    const BtlInfo& rules = g_BtlInfo;
    const int64_t base = info.guarded ? info.guardValue : info.gainBase;
    int64_t gain = 0;
    // A base of 0 would stay 0 through any percent, so a fixed amount takes its place; the guard
    // and combo percents below still apply to it.
    if (base == 0) {
        gain = info.guarded ? rules.guardPlusZero : rules.damagePlusZero;
    } else {
        gain = Percent(base, info.guarded ? rules.guardPlus : rules.damagePlus);
    }
    if (info.guarded) gain = Percent(gain, rules.attackGuardPlus);
    // The first hit of a combo is not scaled here, whereas the defender's share uses the combo
    // rate as soon as the record is active.
    if (const BtlCombo_Record* combo = ActiveCombo(attacker); combo && combo->ComboCount() > 1) {
        gain = Percent(gain, PlusCorrectPercent(*combo));
        gain = Percent(gain, ComboTimePercent(*combo));
    }
    return ToGain(gain);
}

bool OwnerIsTagPartner(const CHARA_DATA& attacker) {
    const PLAYER_DATA* owner = attacker.GetOwnerPlayer();
    return owner && (owner->playerFlags & kPlayerFlag_TagPartner);
}

}  // namespace

int32_t BtlHit_AddGauge(BtlHitInfo& info, CHARA_DATA& attacker, CHARA_DATA& defender) {
    info.defenderGain = info.attackerGain = 0;
    if (OwnerIsTagPartner(attacker)) return 0;
    const int32_t defenderGain = DefenderGain(info, attacker, defender);
    // The record keeps what the gauge call returns, not the amount asked for.
    if (defenderGain != 0) info.defenderGain = Chara_AddGaugeValue(defender, defenderGain, true);
    const int32_t attackerGain = AttackerGain(info, attacker);
    if (attackerGain != 0) info.attackerGain = Chara_AddGaugeValue(attacker, attackerGain, true);
    return info.attackerGain;
}
