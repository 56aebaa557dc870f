// Damage numbers on the HUD, drawn from the combo pattern's popup cells
// ("./grpdat/System/sys_combo00.pat", loaded by the VS screen). A style's
// cells run in one block from its base cell "<style name>0_10": six cells
// per glyph, the digits 0 to 9 first, then "-" and "+"; the number uses the
// first cell of each glyph. Style names: 0 "wh_dm", 1 "bl_dm", 2 "rd_dm",
// 3 "damage_", any other "wh_dm"; the digit widths are those of
// BtlDmgPopup_Format.
#pragma once
#include <cstdint>

struct DxDrawList;

// The cell names' prefix of a style.
const char* BtlDmgPopup_StyleName(int32_t style);
// Draws `value` (clamped to -99999..99999) right-aligned in a field five
// digit widths wide that starts at `x`, and moves `x` past the field.
// Without the style's base cell nothing is drawn and `x` stays.
void BtlDmgPopup_Draw(int32_t style, int32_t& x, int32_t y, int32_t value, uint32_t colour, DxDrawList* list,
                      int32_t layer);
// The "DAMAGE" mark ("damage_damage01") with its origin at (x, y).
void BtlDmgPopup_DrawMark(int32_t x, int32_t y, uint32_t colour, DxDrawList* list, int32_t layer);
// Under a side's combo count: the mark at (x, 256) and the damage the combo
// dealt after it in style 3 (nothing for 0 or less).
void BtlDmgPopup_DrawComboDamage(int32_t damage, int32_t x, uint32_t colour, DxDrawList* list, int32_t layer);
