/*
 * Keeps one texture of title pictures and its count of full cell rows in a single shared record.
 * Make fills the record, Draw picks a cell from it, and Release frees the texture and empties it,
 * so drawing before Make or after Release does nothing.
 */
#include "tutorial/tutorial_title_chara.h"

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"

namespace {
constexpr int32_t kTitleCharaColumns = 2;

struct TitleCharaSheet {
    DxTexHandle texture = nullptr;
    int32_t rows = 0;
};

TitleCharaSheet& TitleChara() {
    static TitleCharaSheet sheet;
    return sheet;
}
}  // namespace

void TutorialTitleChara_Make(const ImagePixels& pixels) {
    // Comes before the size test, so pixels that are too small still drop the earlier sheet.
    TutorialTitleChara_Release();
    if (pixels.width < kTutorialTitleCharaCell * kTitleCharaColumns || pixels.height < kTutorialTitleCharaCell) return;
    TitleChara().texture = DxTex_CreateFromPixels(pixels);
    // A partial last row does not count: a height of 300 gives 2 rows.
    TitleChara().rows = TitleChara().texture ? pixels.height / kTutorialTitleCharaCell : 0;
}

int32_t TutorialTitleChara_Draw(int32_t titlechara, int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    const TitleCharaSheet& sheet = TitleChara();
    if (!sheet.texture || titlechara <= 0 || (titlechara - 1) / kTitleCharaColumns >= sheet.rows) return 0;
    // Number 5 is cell 4: column 0, row 2, source corner (0, 256).
    const int32_t cell = titlechara - 1;
    DrawList_AddTexRect(nullptr, sheet.texture, x, y, kTutorialTitleCharaCell, kTutorialTitleCharaCell,
                        cell % kTitleCharaColumns * kTutorialTitleCharaCell,
                        cell / kTitleCharaColumns * kTutorialTitleCharaCell, kTutorialTitleCharaCell,
                        kTutorialTitleCharaCell, colour, 0, layer, 0);
    return 1;
}

void TutorialTitleChara_Release() {
    if (TitleChara().texture) DxTex_Release(TitleChara().texture);
    TitleChara() = TitleCharaSheet{};
}

DxTexHandle TutorialTitleChara_Sheet() { return TitleChara().texture; }
