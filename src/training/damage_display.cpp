/*
 * Turns the player side's combo record into three rows of figures. An update copies a changed
 * record into capped display values and judges it against the best combo, while the text builder
 * formats only what is already stored. The two remembered serials decide whether the record has
 * changed, which is why a reset carries them over.
 */
#include "training/damage_display.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t CapFigure(int32_t value) { return std::min(value, kDamageFigureCap); }
int32_t CapDamagePercent(int32_t value) { return std::min(value, kDamagePercentCap); }

constexpr int32_t kDamageRowCentres[] = {161, 185, 209};
constexpr int32_t kDamageX = 644;
constexpr int32_t kDamageBaseX = 714;
constexpr int32_t kDamageGaugeX = 761;
constexpr int32_t kDamagePercentX = 818;

std::string FormatFigure(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void AddDamageRow(DisplayTexts& texts, int32_t y, int32_t damage, int32_t base, int32_t gauge, int32_t percent) {
    texts.push_back({kDamageX, y, FormatFigure("%8d", damage)});
    texts.push_back({kDamageBaseX, y, FormatFigure("(%5d)", base)});
    texts.push_back({kDamageGaugeX, y, BtlDamageDisp_FormatGauge(gauge)});
    texts.push_back({kDamagePercentX, y, FormatFigure("%4d%%", percent)});
}

}  // namespace

void BtlDamageDisp_Reset(BtlDamageDisp& d) {
    // Everything returns to its default and four values are put back. Without the serials the next
    // update would take the same record for a new hit and refill the cleared rows.
    const BtlDamageDisp kept = d;
    d = BtlDamageDisp{};
    d.enabled = kept.enabled;
    d.shown = kept.shown;
    d.lastHitSerial = kept.lastHitSerial;
    d.comboSerial = kept.comboSerial;
}

void BtlDamageDisp_Create(BtlDamageDisp& d) {
    // Set before the reset because it carries these values over. The -1 differs from a fresh
    // record's serial of 0, so the first update copies the record even before a hit.
    d.shown = 0;
    d.lastHitSerial = 0;
    d.comboSerial = -1;
    d.enabled = 1;
    BtlDamageDisp_Reset(d);
}

void BtlDamageDisp_Update(BtlDamageDisp& d, const BtlDamageComboView& r, bool halted) {
    if (halted) return;
    if (r.hitCounter != d.lastHitSerial || r.serial != d.comboSerial) {
        const bool newCombo = r.serial != d.comboSerial;
        d.comboSerial = r.serial;
        d.hitGauge = CapFigure(r.lastGauge);
        d.comboGauge = CapFigure(r.gaugeSum);
        d.hitDamage = r.lastDamage;
        d.hitBase = r.lastBase;
        d.lastHitSerial = r.hitCounter;
        d.comboBase = CapFigure(r.baseSum);
        d.comboDamage = CapFigure(r.damageSum);
        d.hitPercent = CapDamagePercent(r.lastPercent);
        d.comboPercent = CapDamagePercent(r.percent);
        // An unchanged total adds nothing unless the serial moved too: a first hit of 500 after a
        // combo that ended at 500 still counts.
        if (r.damageSum == d.comboDamageSeen) {
            if (newCombo) d.damageSum += r.lastDamage;
        } else {
            d.comboDamageSeen = r.damageSum;
            d.comboBaseSeen = r.baseSum;
            d.damageSum += r.lastDamage;
        }
        // Ties in damage go to the combo with more gauge.
        if (r.damageSum > d.bestDamage || (r.damageSum == d.bestDamage && CapFigure(r.gaugeSum) > d.bestGauge)) {
            d.bestBase = CapFigure(d.comboBaseSeen);
            d.bestGauge = CapFigure(r.gaugeSum);
            d.bestPercent = CapDamagePercent(r.percent);
            d.bestDamage = CapFigure(r.damageSum);
        }
    }
    // The request stays pending while a combo is active, so its rows are not cleared halfway.
    if (d.resetRequest && !r.active) {
        d.resetRequest = 0;
        BtlDamageDisp_Reset(d);
    }
}

std::string BtlDamageDisp_FormatGauge(int32_t value) {
    if (value == 0) return "    0";
    char text[32];
    // Digits below a hundredth are cut, not rounded: 12399 gives " 1.23".
    std::snprintf(text, sizeof text, " %d.%02d", value / 10000, value % 10000 / 100);
    return text;
}

DisplayTexts BtlDamageDisp_Texts(const BtlDamageDisp& d) {
    DisplayTexts texts;
    AddDamageRow(texts, kDamageRowCentres[0], d.hitDamage, d.hitBase, d.hitGauge, d.hitPercent);
    AddDamageRow(texts, kDamageRowCentres[1], d.comboDamage, d.comboBase, d.comboGauge, d.comboPercent);
    AddDamageRow(texts, kDamageRowCentres[2], d.bestDamage, d.bestBase, d.bestGauge, d.bestPercent);
    return texts;
}
