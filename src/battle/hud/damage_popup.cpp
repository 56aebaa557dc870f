/*
 * Draws damage numbers glyph by glyph from the combo pattern that the combo counter holds.
 * BtlDmgPopup_DrawComboDamage places the mark and passes the number to BtlDmgPopup_Draw, which
 * finds the style's base cell by name and adds each glyph's offset. With no pattern loaded the
 * lookup gives -1 and nothing appears.
 */
#include "battle/hud/damage_popup.h"

#include <string>

#include "battle/hud/combo_display.h"
#include "chara/hits/combo_record.h"

namespace {

constexpr int32_t kPopupCellsPerGlyph = 6;
constexpr int32_t kPopupMinusCell = 60;
constexpr int32_t kPopupPlusCell = 66;
constexpr int32_t kPopupFieldDigits = 5;
constexpr int32_t kPopupComboStyle = 3;
constexpr int32_t kPopupComboY = 256;
// The number stands this far right of the mark's origin.
constexpr int32_t kPopupComboMarkWidth = 100;

// Offset from the style's base cell: '7' gives 6 x 7 = 42, and the signs follow the ten digits.
int32_t GlyphCell(char c) {
    if (c >= '0' && c <= '9') return kPopupCellsPerGlyph * (c - '0');
    if (c == '-') return kPopupMinusCell;
    if (c == '+') return kPopupPlusCell;
    return -1;
}

}  // namespace

const char* BtlDmgPopup_StyleName(int32_t style) {
    switch (style) {
    case 1: return "bl_dm";
    case 2: return "rd_dm";
    case 3: return "damage_";
    default: return "wh_dm";
    }
}

void BtlDmgPopup_Draw(int32_t style, int32_t& x, int32_t y, int32_t value, uint32_t colour, DxDrawList* list,
                      int32_t layer) {
    const int32_t base = BtlComboDisp_FindCell((std::string(BtlDmgPopup_StyleName(style)) + "0_10").c_str());
    if (base < 0) return;
    char text[16];
    int32_t width = 0;
    BtlDmgPopup_Format(style, value, text, width);
    // Starts at the field's last place and walks left: with x 100 and a width of 40, 123 puts its
    // 3 at 260, 2 at 220 and 1 at 180, and x becomes 300.
    int32_t at = x + (kPopupFieldDigits - 1) * width;
    x += kPopupFieldDigits * width;
    for (size_t i = std::char_traits<char>::length(text); i-- > 0;) {
        const int32_t cell = GlyphCell(text[i]);
        if (cell < 0) continue;
        BtlComboDisp_DrawCell(base + cell, at, y, colour, list, layer);
        at -= width;
    }
}

void BtlDmgPopup_DrawMark(int32_t x, int32_t y, uint32_t colour, DxDrawList* list, int32_t layer) {
    BtlComboDisp_DrawCell(BtlComboDisp_FindCell("damage_damage01"), x, y, colour, list, layer);
}

void BtlDmgPopup_DrawComboDamage(int32_t damage, int32_t x, uint32_t colour, DxDrawList* list, int32_t layer) {
    if (damage <= 0) return;
    BtlDmgPopup_DrawMark(x, kPopupComboY, colour, list, layer);
    // A separate variable, because BtlDmgPopup_Draw moves the x it is given.
    int32_t at = x + kPopupComboMarkWidth;
    BtlDmgPopup_Draw(kPopupComboStyle, at, kPopupComboY, damage, colour, list, layer);
}
