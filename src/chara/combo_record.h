// Each side's combo record: it counts the hits of a combo, sums its damage
// figures and keeps the scaling percentages that lower later hits of the
// same combo (proration). The impact step feeds it once per landed hit
// (BtlCombo_Prorate); the end-of-frame step folds the best combo into the
// side's battle record.
//
// The record is 29 words. Snapshot (big-endian words, 116 bytes): words 0 to
// 12, then words 25 to 28, then the figures, words 13 to 24.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/battle_object.h"
#include "chara/battle_side_record.h"

constexpr int32_t kComboFigures = 4;
constexpr size_t kComboRecordSnapshotBytes = 116;

// Percentages kept by a record.
enum BtlComboPercent : int32_t {
    kComboPercentDamage = 0,
    kComboPercentStun = 1,
    kComboPercentOther = 2,
    kComboPercentCount = 3,
};

struct BtlCombo_Record {
    int32_t side = 0;                                             // word 0
    int32_t active = 0;                                           // 1
    int32_t comboCount = 0;                                       // 2
    int32_t impactCount = 0;                                      // 3
    int32_t percent[kComboPercentCount] = {100, 100, 100};        // 4-6
    int32_t firstHit[2] = {};                                     // 7-8, of the damage and stun percentages
    int32_t lastValue[2] = {};                                    // 9-10, the last step's factor
    int32_t noticeCounter = 0;                                    // 11, impacts at the last notice
    int32_t displayPercent = 100;                                 // 12
    int32_t totals[kComboFigures] = {};                           // 13-16: the figures summed over the combo
    int32_t added[kComboFigures] = {};                            // 17-20: what the last impact added
    int32_t lastFigures[kComboFigures] = {};                      // 21-24: the last impact's own figures
    int32_t scaleCalls = 0;                                       // 25
    int32_t stunOverride = -1;                                    // 26, -1 none, -2 used
    int32_t decay = 0;                                            // 27, hit-stun decay the combo built up
    int32_t comboTime = 0;                                        // 28
};

extern BtlCombo_Record g_BtlComboRecords[kBtlSideCount];

// The record of a side; none outside 0 and 1.
BtlCombo_Record* BtlCombo_ForSide(int32_t side);
// Back to the state a round starts from (the side is kept).
void BtlCombo_Reset(BtlCombo_Record& record);
// Counts one impact: starts the record when it is not active, adds
// `countAdd` to the combo count and `countImpact` to the impacts, and adds
// the figures (when given) to the totals.
void BtlCombo_Add(BtlCombo_Record& record, int32_t countAdd, const int32_t* figures, int32_t countImpact);
// The impact count is below 2.
bool BtlCombo_IsFirstImpact(const BtlCombo_Record& record);
// Steps percentage 0 or 1: on the first impact with `b` non-zero and its
// first-hit flag clear it becomes b (1..100) and `a` is ignored; then with
// `a` non-zero it becomes a x percentage / 100 (1..100). Returns it.
int32_t BtlCombo_StepPercent(BtlCombo_Record& record, int32_t which, int32_t a, int32_t b);

// What the impact step hands to the proration for one hit.
struct BtlComboHit {
    int32_t scaling = 0;        // percent the hit multiplies into the combo (100 when 0)
    int32_t firstHitPercent = 0;  // the combo's percentage on its first hit (none when 0)
    int32_t decay = 0;          // hit-stun decay the hit adds (10 when 0)
    uint32_t flags = 0;         // 0x20 not counted, 0x100000 no decay
};
enum BtlComboHitFlag : uint32_t {
    kComboHitUncounted = 0x20,
    kComboHitNoDecay = 0x100000,
};
constexpr int32_t kComboDecayMax = 32000;

// One landed hit of `attacker`'s side on `defender`: counts it, builds up the
// decay and steps the side's damage percentage; returns the defender's
// damage rate for the hit (1..100).
int32_t BtlCombo_Prorate(CHARA_DATA& defender, CHARA_DATA& attacker, const BtlComboHit& hit);

// Once a frame per side: while the record is active the combo goes on as
// long as a fighter of the other side is held or in a reaction that is not a
// guard; once none is, the record is reset and the next hit starts a new
// combo. The impact count and scaling therefore never outlive the combo.
void BtlCombo_TrackerStep(int32_t side);

// A damage number for the popup: clamped to -99999..99999 and written in
// the style's format ("+%d" for style 1, "%d" otherwise); the digit width in
// pixels goes to `digitWidth`.
void BtlDmgPopup_Format(int32_t style, int32_t value, char (&text)[16], int32_t& digitWidth);

size_t BtlCombo_SaveRecord(const BtlCombo_Record& record, uint8_t* out, size_t room);
size_t BtlCombo_LoadRecord(BtlCombo_Record& record, const uint8_t* in, size_t size);
