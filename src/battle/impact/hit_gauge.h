// Meter gain of a landed hit or guard: both the attacker's and the
// defender's side gain SP meter, by the tuning numbers of the battle
// information (battle_info.h) and the defender's status record, through the
// fighters' gauge (Chara_AddGaugeValue, which rates the gain once more by
// the fighter's limits and gauge rate).
//
// The base is the hit's meter base (the attack's damage) or the guard's
// guard value. Defender: the base (for a hit moved towards the combo-scaled
// base by the blend percent of its move's row of "MvActionParam": columns
// hit percent, guard percent, blend percent), times the row's hit or guard
// percent, times "EXG_DamagePlusVal" or "EXG_GuardPlusVal", times
// "EXG_LimitVal_Defence". Attacker: the base times "EXG_DamagePlusVal" or
// "EXG_GuardPlusVal" ("EXG_DamagePlusZero" or "EXG_GuardPlusZero" as a fixed
// amount for a base of 0), a guard times "EXG_GuardPlusVal_Attack"; within a
// combo of more than one hit, times the "EXG_PlusCorrect" percent of the
// combo's damage percentage (the first row whose "val" the percentage has
// fallen to) and the "EXG_PlusCorrect_ComboTime" percent of its length (the
// last row whose "time" it has reached). Percentages are applied one after
// the other with truncation.
#pragma once
#include <cstdint>

class CHARA_DATA;
struct BtlHitInfo;

// Adds both gains and stores them in the record (0 each while the
// attacker's owner is a tag partner); returns the attacker's gain.
int32_t BtlHit_AddGauge(BtlHitInfo& info, CHARA_DATA& attacker, CHARA_DATA& defender);
