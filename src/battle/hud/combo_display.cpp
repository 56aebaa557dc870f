/*
 * Runs and draws one combo counter per side. BtlComboDisp_Step copies the count and damage out of
 * the side's combo record while the combo runs and moves the element through Start, Showing,
 * Closing and Fading back to Idle. BtlComboDisp_DrawCount then reads only the element, so the
 * figures stay on screen after the record has been reset. Cell lookup and drawing share g_pattern,
 * which BtlComboDisp_Load must set first; while it is null the counters still step but nothing is
 * drawn.
 */
#include "battle/hud/combo_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/hud/battle_notice.h"
#include "battle/hud/damage_popup.h"
#include "battle/records/battle_info.h"
#include "chara/hits/combo_record.h"
#include "chara/natives/gauge_natives.h"
#include "chara/objects/object_pools.h"
#include "chara/timing/frame_gates.h"
#include "gfx/dx_math.h"
#include "sprite/pattern_draw.h"

BtlComboDisp_Element g_BtlComboDisplays[2];

namespace {

PAniDataRecord* g_pattern = nullptr;  // the VS screen's, not owned

constexpr int32_t kCountCap = 999;
constexpr int32_t kDigitStep = 50;
constexpr int32_t kCountY = 160;
constexpr int32_t kSideOneShift = 860;
constexpr int32_t kClosingFrames = 40;
constexpr int32_t kFadingFrames = 24;
constexpr int32_t kLastCell = 5;
// Frames per cell: cells 0 to 4 start at timer 0, 3, 6, 9 and 12, and the last cell is reached at
// 28.
constexpr int32_t kCellFrames[kLastCell + 1] = {3, 3, 3, 3, 16, 4};
// The pattern's first set of digits and word; the second is for styled
// counters, which nothing in the battle asks for yet.
constexpr char kDigitSet = '0';
constexpr int32_t kBonusAnnounced = 1;  // a combo-time row's flag: tell the player

// The cells walk their durations once; from the last cell on they rest.
void StepCells(BtlComboDisp_Element& el) {
    // Looks for the cell whose span holds the timer: at timer 14 `start` has grown to 12, so the
    // cell is 4 and the progress 2/16 = 0.125.
    int32_t start = 0;
    for (int32_t cell = 0; cell < kLastCell; ++cell) {
        if (el.timer < start + kCellFrames[cell]) {
            el.cell = cell;
            el.nextCell = cell + 1;
            el.progress = float(el.timer - start) / float(kCellFrames[cell]);
            return;
        }
        start += kCellFrames[cell];
    }
    el.cell = el.nextCell = kLastCell;
    el.progress = 1.0f;
}

void RestartDisplay(BtlComboDisp_Element& el) {
    el.state = kComboDispStart;
    el.timer = 0;
    el.alpha = 0.0f;
    el.progress = 0.0f;
    el.label = el.labelFlags = 0;
}

void DrawPattern(const std::string& name, int32_t x, int32_t y, uint32_t colour, DxDrawList* list, int32_t layer) {
    BtlComboDisp_DrawCell(BtlComboDisp_FindCell(name.c_str()), x, y, colour, list, layer);
}

}  // namespace

// Empty pattern slots are passed over but still counted, so the result indexes the pattern list
// directly.
int32_t BtlComboDisp_FindCell(const char* name) {
    if (!g_pattern || !name) return -1;
    for (size_t n = 0; n < g_pattern->patterns.size(); ++n) {
        const PAniPattern* pattern = g_pattern->patterns[n].get();
        if (pattern && std::strcmp(pattern->name.data(), name) == 0) return int32_t(n);
    }
    return -1;
}

void BtlComboDisp_DrawCell(int32_t cell, int32_t x, int32_t y, uint32_t colour, DxDrawList* list, int32_t layer) {
    if (!g_pattern || cell < 0 || size_t(cell) >= g_pattern->patterns.size() || !g_pattern->patterns[size_t(cell)])
        return;
    // The command only points at this matrix, so it has to live until the draw call returns.
    const DxMatrix at = DxMatrix_Translation(float(x), float(y), 0.0f);
    PAniDrawCommand command;
    command.drawList = list;
    command.layer = layer;
    command.colour = colour;
    command.pattern = cell;
    command.matrix = &at;
    command.record = g_pattern;
    PAni_DrawPatternFlat(&command);
}

// The caller keeps ownership, so the pattern must stay alive until BtlComboDisp_Release or the
// next load.
void BtlComboDisp_Load(PAniDataRecord* pattern) {
    g_pattern = pattern;
    for (int32_t side = 0; side < 2; ++side) BtlNotice_Init(g_BtlNotices[side], side);
    BtlComboDisp_ResetAll();
}

void BtlComboDisp_Release() {
    g_pattern = nullptr;
    BtlNotice_ResetAll();
}

void BtlComboDisp_ResetAll() {
    for (BtlComboDisp_Element& el : g_BtlComboDisplays) el = BtlComboDisp_Element{};
}

void BtlComboDisp_Step(int32_t side) {
    if (side != 0 && side != 1) return;
    BtlComboDisp_Element& el = g_BtlComboDisplays[side];
    const BtlCombo_Record* record = BtlCombo_ForSide(side);
    const bool running = record && record->view.active && record->ComboCount() > 0;
    if (el.active && !running) {
        el.active = 0;
        ++el.serial;
    }
    // Restarting before the switch lets a new combo cut short a closing or fading one. The Start
    // case then raises alpha to 1 in the same call, so the counter does not blink out for a frame.
    if (running && !el.active) {
        el.active = 1;
        el.comboTime = 0;
        RestartDisplay(el);
    }
    if (running) {
        el.count = record->ComboCount();
        el.damage = record->totals[kComboFigureDamage];
    }
    switch (el.state) {
    case kComboDispStart:
        el.state = kComboDispShowing;
        el.alpha = 1.0f;
        el.cell = -1;
        break;
    case kComboDispShowing:
        if (el.count == 0) el.timer = 0;
        StepCells(el);
        if (!el.active) {
            el.state = kComboDispClosing;
            el.alpha = 1.0f;
            // The increment at the end of the step makes this 1 by the next one, so Closing takes
            // 40 steps, with progress going from 1/40 to 1.
            el.timer = 0;
        }
        break;
    case kComboDispClosing:
        el.cell = el.nextCell = kLastCell;
        el.progress = float(el.timer) / float(kClosingFrames);
        if (el.timer >= kClosingFrames) {
            el.state = kComboDispFading;
            el.alpha = 1.0f;
            el.timer = 0;
        }
        break;
    case kComboDispFading:
        // Timer 12 gives alpha 0.5, and timer 24 gives exactly 0, which idles the element.
        el.alpha = 1.0f - float(el.timer) / float(kFadingFrames);
        if (el.alpha <= 0.0f) {
            el.state = kComboDispIdle;
            el.alpha = 0.0f;
        }
        break;
    default: break;
    }
    const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
    BtlComboDisp_StepBonus(el, side, fighter && Chara_IsFrozen(*fighter));
    // The timer runs on while idle too, so it stops at the maximum instead of overflowing.
    if (el.timer < INT32_MAX) ++el.timer;
}

void BtlComboDisp_StepBonus(BtlComboDisp_Element& el, int32_t side, bool frozen) {
    if (el.active && !frozen && el.comboTime < INT32_MAX) ++el.comboTime;
    const BtlInfoTable& table = g_BtlInfo.comboTime;
    BtlComboTimeRow rows[kBtlInfoTableSize];
    const int32_t count = std::clamp(table.count, 0, kBtlInfoTableSize);
    for (int32_t i = 0; i < count; ++i) rows[i] = {table.entries[i].a, {table.entries[i].b, table.entries[i].c}};
    // Without a running combo the lookup uses time 0, so bonusRow lets go of the old combo's time
    // before the next one starts.
    const int32_t row = BtlComboTime_RowFor({rows, size_t(count)}, el.active ? el.comboTime : 0);
    if (row == el.bonusRow) return;
    // Stored before the flag is tested: a silent row counts as reached too, and an announced one
    // is posted once, not on every frame it holds.
    el.bonusRow = row;
    if (row < 0 || !(rows[row].values[1] & kBonusAnnounced) || (side != 0 && side != 1)) return;
    const int32_t percent = rows[row].values[0];
    char text[kBtlInfoMessageSize + 24];
    // Integer division cuts off the hundredths: 1250 prints as "12.5" and 155 as "1.5".
    std::snprintf(text, sizeof text, "%s%d.%d", g_BtlInfo.message, percent / 100, percent / 10 % 10);
    BtlNotice_AddText(g_BtlNotices[side], text, 0);
}

// The last digit keeps its place whatever the length: 7 is padded to " 7" and stands at 210 + 50 =
// 260, 42 uses 210 and 260, and 123 uses 160, 210 and 260. Side 1 adds 860.
int32_t BtlComboDisp_DigitX(int32_t side, int32_t count, int32_t i) {
    const int32_t first = std::min(count, kCountCap) < 100 ? 210 : 160;
    return first + kDigitStep * i + (side == 1 ? kSideOneShift : 0);
}

void BtlComboDisp_DrawCount(const BtlComboDisp_Element& el, int32_t side, DxDrawList* list, int32_t layer) {
    if (el.alpha <= 0.0f || el.count <= 0) return;
    const int32_t count = std::min(el.count, kCountCap);
    char text[8];
    std::snprintf(text, sizeof text, count < 100 ? "%2d" : "%3d", count);
    // Only the top byte varies: alpha 0.5 gives 127, so the colour is 0x7FFFFFFF.
    const uint32_t colour = uint32_t(std::clamp(el.alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFFu;
    for (int32_t i = 0; text[i]; ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        DrawPattern(std::string("combo_digit") + kDigitSet + "_" + text[i], BtlComboDisp_DigitX(side, count, i),
                    kCountY, colour, list, layer);
    }
    const int32_t shift = side == 1 ? kSideOneShift : 0;
    DrawPattern(std::string("combo_hits") + kDigitSet, 212 + shift, 215, colour, list, layer);
    BtlDmgPopup_DrawComboDamage(el.damage, 50 + shift, colour, list, layer);
}
