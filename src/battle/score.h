// The battle score of a side: what a landed hit is worth. Damage is turned
// into points through a table of thresholds (interpolated between rows) and
// added to the attacker's side, in the modes that count score and only for
// hits of a fighter a person plays.
#pragma once
#include <cstdint>

class CHARA_DATA;

// The points a damage is worth: at least 1, damage above 30000 counting as
// 30000, a negative damage worth 1.
int32_t BtlScore_ForDamage(int32_t damage);
// The mode counts score: not in the versus play kinds, nor in the arcade
// training of the single-play kind.
bool BtlScore_IsCounting();
// Adds the points to side 0 or 1; other sides are ignored.
void BtlScore_AddToSide(int32_t side, int32_t points);
// The points of a hit of `attacker` dealing `damage`, added to its side;
// 0 (nothing added) when the mode does not count or the attacker is
// CPU-driven.
int32_t BtlScore_FromDamage(CHARA_DATA& attacker, int32_t damage);
