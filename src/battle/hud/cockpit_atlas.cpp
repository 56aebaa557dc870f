/*
 * Packs pictures into one texture on shelves and then answers where a picture's rectangle is to be
 * read from. Build lays the pieces out, makes the texture and records a place for each packed
 * handle; Place and White give those places back at draw time. A handle without a record falls
 * back to its own texture at 0, 0, so pieces still draw when nothing could be packed.
 */
#include "battle/hud/cockpit_atlas.h"

#include <algorithm>

#include "gfx/image_file.h"

namespace {

// The atlas's shelves are this wide: the three 512-pixel gauge sheets and
// two portraits of 256 fit on two shelves, each inside its border.
constexpr int32_t kAtlasWidth = 2 * (512 + 2 * kCockpitAtlasBorder) + 2 * kCockpitAtlasBorder;

ImagePixels WhitePatch() {
    ImagePixels patch;
    patch.width = patch.height = kCockpitAtlasWhiteSide;
    patch.argb.assign(size_t(kCockpitAtlasWhiteSide) * size_t(kCockpitAtlasWhiteSide), 0xFFFFFFFFu);
    return patch;
}

// Copies the picture to (x, y) of the atlas and repeats its edge pixels
// across the border around it.
void Blit(const ImagePixels& picture, ImagePixels& atlas, int32_t x, int32_t y) {
    const int32_t b = kCockpitAtlasBorder;
    for (int32_t row = -b; row < picture.height + b; ++row) {
        // Rows outside the picture read its nearest edge row: with a border of 4, rows -4 to -1
        // all repeat row 0. An empty picture has no such row, so it must be left out before this.
        const int32_t from = std::clamp(row, 0, picture.height - 1);
        const uint32_t* source = picture.argb.data() + size_t(from) * size_t(picture.width);
        uint32_t* target = atlas.argb.data() + size_t(y + row) * size_t(atlas.width) + size_t(x);
        std::fill(target - b, target, source[0]);
        std::copy(source, source + picture.width, target);
        std::fill(target + picture.width, target + picture.width + b, source[picture.width - 1]);
    }
}

}  // namespace

CockpitAtlasLayout CockpitAtlas_Pack(const std::vector<CockpitAtlasPiece>& pieces, int32_t width) {
    CockpitAtlasLayout layout;
    const int32_t b = kCockpitAtlasBorder;
    int32_t shelfX = 0, shelfY = 0, shelfHeight = 0;
    // The next place on the shelves for a picture of w x h.
    const auto shelve = [&](int32_t w, int32_t h, int32_t* x, int32_t* y) {
        // At the atlas width of 1048, two 512-pixel sheets take 520 each and end at 1040, so a
        // third opens the next shelf; two 256-pixel portraits after it end at exactly 1048 and
        // still fit.
        if (shelfX + w + 2 * b > width) {
            shelfY += shelfHeight;
            shelfX = shelfHeight = 0;
        }
        *x = shelfX + b;
        *y = shelfY + b;
        shelfX += w + 2 * b;
        shelfHeight = std::max(shelfHeight, h + 2 * b);
    };
    for (const CockpitAtlasPiece& piece : pieces) {
        const ImagePixels* p = piece.picture;
        const bool usable = piece.texture && p && p->width > 0 && p->height > 0 && p->width + 2 * b <= width &&
                            p->argb.size() == size_t(p->width) * size_t(p->height);
        int32_t x = -1, y = -1;
        if (usable) shelve(p->width, p->height, &x, &y);
        // A skipped piece still gets its -1 entry, which keeps x and y index for index with the
        // pieces.
        layout.x.push_back(x);
        layout.y.push_back(y);
    }
    // Placing a piece moves shelfX past 0, so both at 0 means none was placed; returning before
    // the white patch leaves the pixels empty, which Build takes as nothing to make.
    if (shelfX == 0 && shelfY == 0) return layout;
    const ImagePixels white = WhitePatch();
    shelve(white.width, white.height, &layout.whiteX, &layout.whiteY);
    layout.pixels.width = width;
    layout.pixels.height = shelfY + shelfHeight;
    layout.pixels.argb.assign(size_t(layout.pixels.width) * size_t(layout.pixels.height), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (layout.x[i] >= 0) Blit(*pieces[i].picture, layout.pixels, layout.x[i], layout.y[i]);
    Blit(white, layout.pixels, layout.whiteX, layout.whiteY);
    return layout;
}

void CockpitAtlas::Build(const std::vector<CockpitAtlasPiece>& pieces) {
    Release();
    const CockpitAtlasLayout layout = CockpitAtlas_Pack(pieces, kAtlasWidth);
    if (layout.pixels.argb.empty()) return;
    texture_ = DxTex_CreateFromPixels(layout.pixels);
    if (!texture_) return;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (layout.x[i] >= 0) packed_.push_back({pieces[i].texture, layout.x[i], layout.y[i]});
    whiteX_ = layout.whiteX;
    whiteY_ = layout.whiteY;
}

void CockpitAtlas::Release() {
    DxTex_Release(texture_);
    texture_ = nullptr;
    packed_.clear();
}

void CockpitAtlas::Forget(DxTexHandle texture) {
    // The pixels stay in the atlas; without its record the handle gets its own texture back from
    // Place.
    std::erase_if(packed_, [texture](const Packed& p) { return p.from == texture; });
}

DxTexHandle CockpitAtlas::White(int32_t* x, int32_t* y) const {
    *x = whiteX_;
    *y = whiteY_;
    return texture_;
}

DxTexHandle CockpitAtlas::Place(DxTexHandle texture, int32_t* x, int32_t* y) const {
    for (const Packed& p : packed_) {
        if (p.from != texture) continue;
        *x = p.x;
        *y = p.y;
        return texture_;
    }
    *x = *y = 0;
    return texture;
}
