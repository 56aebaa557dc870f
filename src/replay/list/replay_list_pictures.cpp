/*
 * Turns a character number and a colour into a cell of the face sheet, then draws that cell
 * stretched to the asked size.
 */
#include "replay/list/replay_list_pictures.h"

#include "gfx/draw_list.h"

void ReplayCharaPicture::Load(uint32_t chara, uint32_t colour) {
    column_ = chara < uint32_t(kRepListFaceColumns) ? int32_t(chara) : -1;
    // Colour 6 gives row 2.
    row_ = int32_t(colour % uint32_t(kRepListFaceRows));
}

void ReplayCharaPicture::Draw(DxTexHandle sheet, int32_t x, int32_t y, uint32_t argb, int32_t layer,
                              int32_t size) const {
    if (!sheet || column_ < 0) return;
    const int32_t cell = kRepListFaceSize;
    DrawList_AddTexRect(nullptr, sheet, x, y, size, size, column_ * cell, row_ * cell, cell, cell, argb, 0, layer, 0);
}
