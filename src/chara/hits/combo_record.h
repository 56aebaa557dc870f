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

#include "chara/objects/battle_object.h"
#include "chara/state/battle_side_record.h"

struct Kdx6AtRecord;

constexpr int32_t kComboFigures = 4;
// The four figures of an impact, as the training damage display reads them:
// the damage dealt, the damage before the combo's scaling, the gauge the
// attacker gained and the damage percentage the hit was scaled by.
enum BtlComboFigure : int32_t {
    kComboFigureDamage = 0,
    kComboFigureBase = 1,
    kComboFigureGauge = 2,
    kComboFigurePercent = 3,
};
constexpr size_t kComboRecordSnapshotBytes = 116;

// The two percentages a record steps.
enum BtlComboPercent : int32_t {
    kComboPercentDamage = 0,
    kComboPercentStun = 1,
};

// A side's combo record as hit resolution and the combo display keep it.
struct BtlComboView {
    int32_t active = 0;
    int32_t info[3] = {};     // what "GetComboInfo" kinds 0 to 2 read
    int32_t rate = 0;         // percent; 0 or less counts as 100
    int32_t point = 100;      // 1..100
    int32_t lastProduct = 0;  // of the rate correction
    int32_t hitCounter = 0;   // hits counted for the rate correction
    int32_t rateBase = 0;
};

// The record is also what the scripts and the damage formula see of a
// side's combo (`view`, which the scripts reach through
// move_table_services.h): its active word, the three words "GetComboInfo"
// reads (combo count, impact count, the frames the combo has lasted), the
// damage percentage that later hits are scaled by (`rate`, 0 or less
// counting as 100), the combo point, the last damage
// factor, and the hit counter and base of the scripts' rate correction.
// Words, in record order: 0 side; 1 active; 2 combo count; 3 impact count;
// 4 damage percentage; 5 stun percentage; 6 combo point; 7 and 8 the
// first-hit flags of the two percentages; 9 and 10 their last factors;
// 11 the impacts at the last notice; 12 the combo's frames; 13 to 24 the
// figures; 25 and 26 the rate correction's counter and base; 27 the
// first-hit stun override (0 none; -1 skips the next first-hit stun
// percent, -2 once it did; a new combo keeps it); 28 the hit-stun decay the combo built up on the
// defender.
struct BtlCombo_Record {
    int32_t side = 0;
    BtlComboView view;
    int32_t stunPercent = 100;
    int32_t firstHit[2] = {};  // of the damage and stun percentages
    int32_t lastStun = 0;
    int32_t noticeCounter = 0;
    int32_t totals[kComboFigures] = {};       // the figures summed over the combo
    int32_t added[kComboFigures] = {};        // what the last impact added
    int32_t lastFigures[kComboFigures] = {};  // the last impact's own figures
    int32_t stunOverride = 0;
    int32_t decay = 0;

    int32_t& ComboCount() { return view.info[0]; }
    int32_t& ImpactCount() { return view.info[1]; }
    int32_t& ComboTime() { return view.info[2]; }
    int32_t ComboCount() const { return view.info[0]; }
    int32_t ImpactCount() const { return view.info[1]; }
};

extern BtlCombo_Record g_BtlComboRecords[kBtlSideCount];

// The record of a side; none outside 0 and 1.
BtlCombo_Record* BtlCombo_ForSide(int32_t side);
// The script's and the damage formula's view of a side's record.
BtlComboView* BtlCombo_View(int32_t side);
// Back to the state a round starts from (the side is kept).
void BtlCombo_Reset(BtlCombo_Record& record);
// Both records reset, each knowing its side (battle and round start).
void BtlCombo_ResetAll();
// Counts one impact: starts the record when it is not active, adds
// `countAdd` to the combo count and `countImpact` to the impacts, and adds
// the figures (when given) to the totals.
void BtlCombo_Add(BtlCombo_Record& record, int32_t countAdd, const int32_t* figures, int32_t countImpact);
// The impact count is below 2.
bool BtlCombo_IsFirstImpact(const BtlCombo_Record& record);
// Steps the damage percentage (0) or the stun percentage (1): on the first impact with `b` non-zero and its
// first-hit flag clear it becomes b (1..100) and `a` is ignored; then with
// `a` non-zero it becomes a x percentage / 100 (1..100). Returns it.
int32_t BtlCombo_StepPercent(BtlCombo_Record& record, int32_t which, int32_t a, int32_t b);

// What the proration takes of one landed hit.
struct BtlComboHit {
    int32_t scaling = 0;        // percent the hit multiplies into the combo (100 when 0)
    int32_t firstHitPercent = 0;  // the combo's percentage on its first hit (none when 0)
    int32_t decay = 0;          // hit-stun decay the hit adds (10 when 0)
    uint32_t flags = 0;         // 0x20 not counted, 0x100000 no decay
    int32_t stunPercent = 0;    // percent the hit multiplies into the stun (the status record's combo rate when 0)
    int32_t firstHitStunPercent = 0;
};
// The figures of an attack record (attack_data.h), its flags from the
// property flags.
BtlComboHit BtlComboHit_Of(const Kdx6AtRecord& attack);
enum BtlComboHitFlag : uint32_t {
    kComboHitUncounted = 0x20,
    kComboHitNoDecay = 0x100000,
};
constexpr int32_t kComboDecayMax = 32000;

// One landed hit of `attacker`'s side on `defender`, after its damage was
// computed: counts it, builds up the decay (while the defender's owner flag
// is clear), steps the side's damage percentage (the first counted hit
// takes the first-hit percent when given) and its stun percentage; returns
// the damage percentage the next hits take (1..100). The damage formula
// applies the percentage to the hits that follow through the view.
int32_t BtlCombo_Prorate(CHARA_DATA& defender, CHARA_DATA& attacker, const BtlComboHit& hit);
// The percentage the attacker side's combo scales a hit stun by (100 while
// the record is not active).
int32_t BtlCombo_StunPercent(const CHARA_DATA& attacker);
// The hit-stun decay the combo on `defender` has built up (the other side's
// record; 0 while it is not active): the index of the vector time's decay.
int32_t BtlCombo_DecayOn(const CHARA_DATA& defender);
// The figures of the impact just counted by BtlCombo_Prorate: they become
// the side's last figures and add to its totals (nothing while the record is
// not active).
void BtlCombo_NoteFigures(int32_t side, const int32_t (&figures)[kComboFigures]);
// "AddComboCount": adds to the combo count of the side's active record.
void BtlCombo_AddCount(int32_t side, int32_t count);

// Once a frame per side: while the record is active the combo goes on (and
// its frames are counted) as long as a fighter of the other side is held or
// in a hit reaction, including one a hit has prepared that waits out the hit
// stop (a guard, a fighter whose owner's flag byte is set and any tag
// partner do not count); once none is, the record is reset and the next hit
// starts a new combo. The impact count and scaling therefore never outlive
// the combo.
void BtlCombo_TrackerStep(int32_t side);
// Once a frame, for every pool fighter in use: its side's combo count and
// damage total (both 0 while the side's record is not active) raise the
// side's best-combo figures (round statistics 0 and 1 of its battle record)
// when they are larger.
void BtlCombo_EndStep();

// A damage number for the popup: clamped to -99999..99999 and written in
// the style's format ("+%d" for style 1, "%d" otherwise); the digit width in
// pixels goes to `digitWidth`.
void BtlDmgPopup_Format(int32_t style, int32_t value, char (&text)[16], int32_t& digitWidth);

size_t BtlCombo_SaveRecord(const BtlCombo_Record& record, uint8_t* out, size_t room);
size_t BtlCombo_LoadRecord(BtlCombo_Record& record, const uint8_t* in, size_t size);
