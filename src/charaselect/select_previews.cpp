/*
 * Keeps one character's data set loaded for a preview and redraws it in the requested colour.
 * Request does the loading and the palette change only when its arguments differ from what is
 * held, so it can be called repeatedly; Draw then uses that state and shows nothing until a load
 * has succeeded.
 */
#include "charaselect/select_previews.h"

#include <string>

#include "battle/records/chara_table.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_pattern_frame.h"
#include "sprite/color_edit_data.h"

namespace {
// The cell cache keys of preview cells: one range per character and colour.
constexpr uint32_t kPreviewKeyBase = 10000;
constexpr uint32_t kPreviewKeyColours = 100;
}  // namespace

void CharaSelPreview::Request(int32_t chara, int32_t colour) {
    // chara_ is stored before the load is tried, so a character that fails is not read again on
    // each request. Release also resets colour_ to -1, which makes the new set's first colour take
    // effect below.
    if (chara != chara_) {
        Release();
        chara_ = chara;
        const char* name = BtlCharaTbl_GetNameShort(chara);
        if (!name) return;
        const std::string base = CharaData_MakePath(name) + "/" + name;
        loaded_ = set_.Load((base + ".kdx6").c_str(), false) && set_.data.patterns && set_.LoadPalettes(base.c_str());
        if (!loaded_) return;
        // The character offers the colours its palette files filled.
        int32_t filled = 0;
        while (filled < kCharaColours && set_.palette.Buffer(filled)) ++filled;
        // The count stops at the first empty buffer: with 0 to 7 filled, 8 empty and 9 filled, the
        // character offers 8 colours.
        CharaSel_SetColourCount(chara, filled);
        set_.character = chara;
        // The custom colours show as the player made them.
        set_.customTable = &CustomColorStore();
    }
    if (!loaded_ || colour == colour_) return;
    colour_ = colour;
    set_.palette.Select(colour, 0);
    set_.CreateTextures(false);
}

void CharaSelPreview::Draw(int32_t x, int32_t y, float scale, bool faceLeft) {
    if (!loaded_) return;
    CharaSelDrawRecord record;
    record.x = x;
    record.y = y;
    record.faceLeft = faceLeft;
    record.layer = kCharaSelPreviewLayer;
    record.scale = scale;
    // Character 3 in colour 5 gets 10305 in the key's upper 16 bits; ranges stay apart as long as
    // colours are below 100.
    CharaSelect_DrawPatternFrame(set_, Kdx6FrameView{}, record,
                                 (kPreviewKeyBase + uint32_t(chara_) * kPreviewKeyColours + uint32_t(colour_)) << 16);
}

void CharaSelPreview::Release() {
    set_.Release();
    set_.paletteTexture.ReleaseTexture();
    chara_ = colour_ = -1;
    loaded_ = false;
}
