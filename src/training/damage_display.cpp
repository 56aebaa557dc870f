#include "training/damage_display.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t Cap(int32_t value) { return std::min(value, kDamageFigureCap); }
int32_t CapPercent(int32_t value) { return std::min(value, kDamagePercentCap); }

constexpr int32_t kRowCentres[] = {161, 185, 209};
constexpr int32_t kDamageX = 644;
constexpr int32_t kBaseX = 714;
constexpr int32_t kGaugeX = 761;
constexpr int32_t kPercentX = 818;

std::string Format(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void AddRow(DisplayTexts& texts, int32_t y, int32_t damage, int32_t base, int32_t gauge, int32_t percent) {
    texts.push_back({kDamageX, y, Format("%8d", damage)});
    texts.push_back({kBaseX, y, Format("(%5d)", base)});
    texts.push_back({kGaugeX, y, BtlDamageDisp_FormatGauge(gauge)});
    texts.push_back({kPercentX, y, Format("%4d%%", percent)});
}

}  // namespace

void BtlDamageDisp_Reset(BtlDamageDisp& d) {
    const BtlDamageDisp kept = d;
    d = BtlDamageDisp{};
    d.enabled = kept.enabled;
    d.shown = kept.shown;
    d.lastHitSerial = kept.lastHitSerial;
    d.comboSerial = kept.comboSerial;
}

void BtlDamageDisp_Create(BtlDamageDisp& d) {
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
        d.hitGauge = Cap(r.lastGauge);
        d.comboGauge = Cap(r.gaugeSum);
        d.hitDamage = r.lastDamage;
        d.hitBase = r.lastBase;
        d.lastHitSerial = r.hitCounter;
        d.comboBase = Cap(r.baseSum);
        d.comboDamage = Cap(r.damageSum);
        d.hitPercent = CapPercent(r.lastPercent);
        d.comboPercent = CapPercent(r.percent);
        if (r.damageSum == d.comboDamageSeen) {
            if (newCombo) d.damageSum += r.lastDamage;
        } else {
            d.comboDamageSeen = r.damageSum;
            d.comboBaseSeen = r.baseSum;
            d.damageSum += r.lastDamage;
        }
        // Ties in damage go to the combo with more gauge.
        if (r.damageSum > d.bestDamage || (r.damageSum == d.bestDamage && Cap(r.gaugeSum) > d.bestGauge)) {
            d.bestBase = Cap(d.comboBaseSeen);
            d.bestGauge = Cap(r.gaugeSum);
            d.bestPercent = CapPercent(r.percent);
            d.bestDamage = Cap(r.damageSum);
        }
    }
    if (d.resetRequest && !r.active) {
        d.resetRequest = 0;
        BtlDamageDisp_Reset(d);
    }
}

std::string BtlDamageDisp_FormatGauge(int32_t value) {
    if (value == 0) return "    0";
    char text[32];
    std::snprintf(text, sizeof text, " %d.%02d", value / 10000, value % 10000 / 100);
    return text;
}

DisplayTexts BtlDamageDisp_Texts(const BtlDamageDisp& d) {
    DisplayTexts texts;
    AddRow(texts, kRowCentres[0], d.hitDamage, d.hitBase, d.hitGauge, d.hitPercent);
    AddRow(texts, kRowCentres[1], d.comboDamage, d.comboBase, d.comboGauge, d.comboPercent);
    AddRow(texts, kRowCentres[2], d.bestDamage, d.bestBase, d.bestGauge, d.bestPercent);
    return texts;
}
