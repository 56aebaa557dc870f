// The damage display of training: three rows about the player side's
// attacks (the last hit, the combo in progress and the best combo so far),
// each with the damage, the base damage in parentheses, the gauge figure and
// the percentage. It reads the player side's combo record once a frame and
// remembers the best combo itself, across rounds, until a reset request.
#pragma once
#include <cstdint>

#include "training/display_text.h"

constexpr int32_t kDamageFigureCap = 99999;
constexpr int32_t kDamagePercentCap = 100;

// What the display reads of the player side's combo record.
struct BtlDamageComboView {
    int32_t active = 0;        // a combo is being counted
    int32_t percent = 100;     // the combo's damage percentage (1-100)
    int32_t hitCounter = 0;    // goes up by one per hit
    int32_t baseSum = 0;       // base damage summed over the combo
    int32_t damageSum = 0;
    int32_t lastDamage = 0;
    int32_t lastBase = 0;
    int32_t lastGauge = 0;     // gauge figure of the last hit (1/10000 of a bar)
    int32_t gaugeSum = 0;
    int32_t lastPercent = 0;
    int32_t serial = 0;        // changes when a new combo starts
};

struct BtlDamageDisp {
    int32_t enabled = 0;
    int32_t shown = 0;
    int32_t lastHitSerial = 0;
    int32_t comboDamageSeen = 0;
    int32_t comboBaseSeen = 0;
    int32_t hitDamage = 0;
    int32_t hitBase = 0;
    int32_t bestDamage = 0;
    int32_t bestBase = 0;
    int32_t comboDamage = 0;
    int32_t comboBase = 0;
    int32_t comboSerial = -1;
    int32_t damageSum = 0;
    int32_t hitGauge = 0;
    int32_t comboGauge = 0;
    int32_t bestGauge = 0;
    int32_t hitPercent = 0;
    int32_t comboPercent = 0;
    int32_t bestPercent = 0;
    uint8_t resetRequest = 0;  // honoured at the next frame without a combo
};

// Clears every figure and remembered value; enabled, shown and the two
// serials stay.
void BtlDamageDisp_Reset(BtlDamageDisp& disp);
// The start values of a new display: shown 0, serials 0 and -1, enabled,
// figures cleared.
void BtlDamageDisp_Create(BtlDamageDisp& disp);
// One battle frame (nothing while halted; a pending reset waits too).
void BtlDamageDisp_Update(BtlDamageDisp& disp, const BtlDamageComboView& combo, bool halted);
// The three rows as drawn: columns right-aligned at 644, 714, 761 and 818
// on the centre lines 161, 185 and 209.
DisplayTexts BtlDamageDisp_Texts(const BtlDamageDisp& disp);
// The gauge column: " %d.%02d" of v / 10000 and (v mod 10000) / 100, or
// "    0" for 0.
std::string BtlDamageDisp_FormatGauge(int32_t value);
