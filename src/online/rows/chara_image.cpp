/*
 * Turns a character and a colour setting into a drawable picture. Load finds the character among
 * the prepared dot faces, fills the part lists, has the palette banks composed and writes them
 * into a palette texture; DrawWithPalette then queues a quad that takes its colours from that
 * texture. The composer callback and the entry table are shared by all pictures. A composer set
 * later does not reach a picture already loaded until it is released or loaded with a different
 * character or setting.
 */
#include "online/rows/chara_image.h"

#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/chara_palette.h"

namespace {

NetPaletteComposeFn g_compose = nullptr;

// The entries the lookup hands out, one per dot-face slot.
std::array<NetCharaEntry, kNetDotFaces> g_entries;

// Without a composer a preset colour is its own 16 palettes.
bool PresetBanks(NetPaletteComposer& composer) {
    const CharaPaletteBuffer* buffer = composer.source ? composer.source->Buffer(composer.mainColour) : nullptr;
    if (!buffer) return false;
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) composer.banks[size_t(bank)] = (*buffer)[size_t(bank)];
    return true;
}

}  // namespace

void NetCharaImage_SetComposer(NetPaletteComposeFn compose) { g_compose = compose; }

const NetCharaEntry* NetCharaImage_FindEntry(int32_t chara) {
    for (size_t slot = 0; slot < g_entries.size(); ++slot) {
        const NetDotFaceSlot& face = g_NetMenuRes.dotFaces[slot];
        // The test on chara keeps a negative id from matching a slot that itself holds a negative
        // id.
        if (!face.prepared || face.charaId != chara || chara < 0) continue;
        // The slot's entry is refilled on each successful lookup. The returned pointer stays
        // valid, but its contents follow the slot: once another character is found there, earlier
        // holders see that one.
        NetCharaEntry& entry = g_entries[slot];
        entry.width = face.faces[0].Width();
        entry.height = face.faces[0].Height();
        for (size_t kind = 0; kind < entry.picture.size(); ++kind) entry.picture[kind] = face.faces[kind].texture;
        entry.palettes = face.palettes ? &face.palettes->set.palette : nullptr;
        return &entry;
    }
    return nullptr;
}

void NetCharaImage_FillParts(int32_t chara, NetPaletteComposer& composer) {
    const NetColorEditInfo& info = NetColorEditInfo_Get();
    for (int32_t part = 0; part < kNetColourParts; ++part) {
        std::vector<int32_t>& list = composer.parts[size_t(part)];
        list.clear();
        // Part p paints the entries of colour-edit entry p + 1; entry 0 is
        // the whole character.
        const int32_t count = NetColorEditInfo_GetCount(info, chara, part + 1);
        for (int32_t k = 0; k < count; ++k) list.push_back(NetColorEditInfo_GetValue(info, chara, part + 1, k));
    }
}

bool NetCharaPalette_Compose(int32_t chara, const CCharaPalette* palettes, const NetMemberSlotParam& setting,
                             NetPaletteComposer& composer, PaletteTexture& texture) {
    composer.Clear();
    composer.source = palettes;
    if (!palettes) return false;
    NetCharaImage_FillParts(chara, composer);
    const bool custom = setting.kind >= kNetFirstCustomColour;
    if (custom) {
        // The main colour, then the colours parts 1 to 5 borrow; parts 6 and
        // 7 stay on colour 0.
        composer.mainColour = setting.values[0];
        // Word n goes to index n - 1. Words {3, 3, 9, 3, 3, 3} give main colour 3 and part colours
        // {3, 9, 3, 3, 3, 0, 0}; the last two come from the Clear above.
        for (int32_t part = 0; part + 1 < kNetCustomColourWords; ++part)
            composer.partColour[size_t(part)] = setting.values[part + 1];
    } else {
        composer.mainColour = setting.kind;
        composer.partColour.fill(setting.kind);
    }
    const bool composed = g_compose ? g_compose(composer, custom) : !custom && PresetBanks(composer);
    if (!composed) return false;
    const BmpCutPalette* rows[kNetPaletteBanks];
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) rows[bank] = &composer.banks[size_t(bank)];
    PAni_MakePaletteTexturePixels(rows, kNetPaletteBanks, &texture);
    return true;
}

void NetCharaImage::Load(int32_t chara, const NetMemberSlotParam& setting) {
    if (loaded_ && chara_ == chara && setting_.Equals(setting)) return;
    Release();
    // Set before the lookup, so a character without a picture or palette is not searched for again
    // on each repeated Load. It is tried again after a Release or a Load that differs.
    loaded_ = true;
    chara_ = chara;
    setting_ = setting;
    entry_ = NetCharaImage_FindEntry(chara);
    if (!entry_ || !entry_->palettes) return;
    ++composeCount_;
    hasPalette_ = NetCharaPalette_Compose(chara, entry_->palettes, setting, composer_, paletteTexture_);
}

// Clears all that Load set except composeCount_, which counts over the object's whole life.
void NetCharaImage::Release() {
    paletteTexture_.ReleaseTexture();
    paletteTexture_.SetPixels({});
    hasPalette_ = false;
    loaded_ = false;
    chara_ = -1;
    entry_ = nullptr;
    composer_.Clear();
    setting_.Clear();
}

int32_t NetCharaImage::DrawWithPalette(int32_t x, int32_t y, int32_t kind, uint32_t colour, int32_t layer,
                                       DxDrawList* list) {
    if (!entry_ || kind < 0 || kind > 1 || !hasPalette_) return 0;
    const DxTexHandle picture = entry_->picture[size_t(kind)];
    const DxTexHandle palette = paletteTexture_.Texture();
    if (!picture || !palette) return 0;
    // Without the technique the quad still goes out, in its index colours.
    if (CDxEffTag* tag = DxEffTag_NewByName("TecCharaDrawEx")) {
        // The tag's values are set before the quad is added, and the tag is cleared only after it,
        // so the palette is in force while this quad is queued and does not carry on to the next
        // one.
        const float row = 0.0f;
        tag->SetFloatArray("fPalPlusV", &row, 1);
        tag->SetTexture("tex_Palette", palette->tex);
    }
    DrawList_AddTexRect(list, picture, x, y, entry_->width, entry_->height, 0, 0, entry_->width, entry_->height,
                        colour, 0, layer, 100);
    DxEffTag_Clear();
    return 1;
}
