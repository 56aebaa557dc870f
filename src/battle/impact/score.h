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

// The score parts a side earns at the end of a round.
struct BtlRoundScore {
    int64_t life = 0;     // remaining life percent x 200
    int64_t perfect = 0;  // 100000 for a round without damage
    int64_t total = 0;    // best combo x 500
    int64_t time = 0;     // 200 per second left
    int64_t bonus = 0;    // 50000 per bonus while the side's bonus slot is empty
    int64_t result = 0;   // 20000 or 50000 by the kind of win
};
// What the round's end tells the score.
struct BtlRoundScoreFacts {
    int32_t side = 0;  // negative: no side, nothing is scored
    int32_t lifePercent = 0;
    bool perfect = false;
    int32_t bestCombo = 0;
    int32_t timerMode = 0;   // 4: the time part counts 10 seconds
    int32_t framesLeft = 0;  // of the round timer
    bool bonusFlag = false;
    bool bonusSlotEmpty = false;
    int32_t bonusCount = 0;
    int32_t resultKind = 0;  // 2 and 3 earn the result part
    bool skip = false;       // the result record asks for no score
};

void BtlScore_RecordReset(BtlRoundScore& record);
// Adds the round's parts to the record; nothing in the arcade training of
// the single-play kind, when the facts say skip, or without a side.
void BtlScore_TimeBonus(BtlRoundScore& record, const BtlRoundScoreFacts& facts);
