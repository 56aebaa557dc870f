// Each side's combo counter on the HUD: the count of the side's running
// combo in large digits with the word "HITS" under it, shown while the
// combo runs, held for 40 frames after it ends and faded over 24. The
// display follows the side's combo record (chara/hits/combo_record.h) in the
// update pass (BtlComboDisp_Step) and keeps the count it shows, since the
// record resets as soon as the combo ends; the HUD draws it from the combo
// pattern the VS screen loads ("./grpdat/System/sys_combo00.pat", patterns
// combo_digit<set>_<digit> and combo_hits<set>), with the combo's damage
// beside the count (damage_popup.h).
//
// Every frame the counter also times the running combo and, when that time
// reaches a row of the rules' combo-time table ("EXG_PlusCorrect_ComboTime",
// battle/records/battle_info.h) whose flag 1 is set, posts the rules'
// message with the row's percent as "x.y" to the side's notices.
//
// Snapshot of one element (big-endian words, floats by their bits): active,
// state, timer, serial, alpha, cell, next cell, progress, label, label
// flags, count, damage, combo time, bonus row: 56 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct DxDrawList;
struct PAniDataRecord;

enum BtlComboDispState : int32_t {
    kComboDispIdle = -1,
    kComboDispStart = 0,
    kComboDispShowing = 10,
    kComboDispClosing = 100,
    kComboDispFading = 255,
};

struct BtlComboDisp_Element {
    int32_t active = 0;  // the combo this element follows is running
    int32_t state = kComboDispIdle;
    int32_t timer = 0;
    int32_t serial = 0;  // +1 for every combo that ended
    float alpha = 0.0f;
    int32_t cell = -1;
    int32_t nextCell = -1;
    float progress = 0.0f;  // between cell and next cell
    int32_t label = 0;
    int32_t labelFlags = 0;
    int32_t count = 0;  // the combo count shown
    int32_t damage = 0;  // the damage the combo dealt, shown with the count
    int32_t comboTime = 0;  // frames the combo ran while its side was not stopped
    int32_t bonusRow = -1;  // the combo-time table's row last reached
};

extern BtlComboDisp_Element g_BtlComboDisplays[2];

// The VS screen's combo load: the pattern the counters draw from (none: no
// pictures) and both sides' notices set up afresh. Release lets the
// pattern go again.
void BtlComboDisp_Load(PAniDataRecord* pattern);
void BtlComboDisp_Release();
// Both elements idle (round start).
void BtlComboDisp_ResetAll();
// One update frame of a side's counter.
void BtlComboDisp_Step(int32_t side);
// The combo-time part of it: counts the combo's time unless `frozen` (a stop
// time holds the side) and posts the bonus notice of a newly reached row.
void BtlComboDisp_StepBonus(BtlComboDisp_Element& el, int32_t side, bool frozen);
// Draws a side's count as `el` holds it (nothing while the alpha or the
// count is 0).
void BtlComboDisp_DrawCount(const BtlComboDisp_Element& el, int32_t side, DxDrawList* list, int32_t layer);
// A cell of the combo pattern by name (-1 when it lacks it or none is
// loaded), and a cell drawn with its origin at (x, y) (nothing for -1).
int32_t BtlComboDisp_FindCell(const char* name);
void BtlComboDisp_DrawCell(int32_t cell, int32_t x, int32_t y, uint32_t colour, DxDrawList* list, int32_t layer);
// Where digit i of a count's text starts (x of the reference screen).
int32_t BtlComboDisp_DigitX(int32_t side, int32_t count, int32_t i);

// The element's snapshot fields, for either direction (the notices' block
// holds each side's element after its notice).
template <typename Ar, typename El>
void BtlComboDisp_Visit(Ar& ar, El& el) {
    for (auto* v : {&el.active, &el.state, &el.timer, &el.serial}) ar.Int(*v);
    ar.Float(el.alpha);
    ar.Int(el.cell);
    ar.Int(el.nextCell);
    ar.Float(el.progress);
    for (auto* v : {&el.label, &el.labelFlags, &el.count, &el.damage, &el.comboTime, &el.bonusRow}) ar.Int(*v);
}
