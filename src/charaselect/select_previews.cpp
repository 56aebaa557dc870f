#include "charaselect/select_previews.h"

#include <string>

#include "battle/chara_table.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/colour_rules.h"
#include "gfx/dx_math.h"
#include "sprite/kdx6_draw.h"

namespace {
// The cell cache keys of preview cells: one range per character and colour.
constexpr uint32_t kPreviewKeyBase = 10000;
constexpr uint32_t kPreviewKeyColours = 100;
}  // namespace

void CharaSelPreview::Request(int32_t chara, int32_t colour) {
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
        CharaSel_SetColourCount(chara, filled);
        set_.character = chara;
    }
    if (!loaded_ || colour == colour_) return;
    colour_ = colour;
    set_.palette.Select(colour, 0);
    set_.CreateTextures(false);
}

void CharaSelPreview::Draw(int32_t x, int32_t y, float scale, bool faceLeft) {
    if (!loaded_) return;
    Kdx6FrameView view;
    Kdx6DrawRequest request;
    request.layerNumbers.fill(kCharaSelPreviewLayer);
    request.view = &view;
    request.data = set_.data.patterns;
    request.cuts = set_.data.cuts;
    request.paletteTexture = set_.paletteTexture.Texture();
    request.cacheKeyBase = (kPreviewKeyBase + uint32_t(chara_) * kPreviewKeyColours + uint32_t(colour_)) << 16;
    const DxMatrix place = DxMatrix_Multiply(DxMatrix_Scaling(faceLeft ? -scale : scale, scale, 1.0f),
                                             DxMatrix_Translation(float(x), float(y), 0));
    request.flat = &place;
    KDX6_DrawFrame(&request);
}

void CharaSelPreview::Release() {
    set_.Release();
    set_.paletteTexture.ReleaseTexture();
    chara_ = colour_ = -1;
    loaded_ = false;
}
