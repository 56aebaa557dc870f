/*
 * Holds palette pixels behind a lock and copies them into a band of the shared palette atlas when
 * the texture is asked for, so several SetPixels calls between two draws cost one upload.
 */
#include "sprite/palette_texture.h"

#include "gfx/palette_atlas.h"

static_assert(kPaletteTextureWidth == kDxPaletteAtlasWidth);

namespace {
constexpr size_t kBytes = size_t(kPaletteTextureWidth) * 4 * kPaletteTextureRows;
}  // namespace

PaletteTexture::~PaletteTexture() { ReleaseTexture(); }

PaletteTexture::PaletteTexture(const PaletteTexture& other) : pixels_(other.Pixels()) {}

PaletteTexture& PaletteTexture::operator=(const PaletteTexture& other) {
    // Pixels() has let go of the other object's lock before SetPixels takes this one, so two
    // objects assigned to each other on two threads cannot deadlock.
    if (this != &other) SetPixels(other.Pixels());
    return *this;
}

void PaletteTexture::SetPixels(std::vector<uint8_t> pixels) {
    std::lock_guard guard(lock_);
    pixels_ = std::move(pixels);
    changed_ = true;
}

std::vector<uint8_t> PaletteTexture::Pixels() const {
    std::lock_guard guard(lock_);
    return pixels_;
}

DxTexHandle PaletteTexture::Texture() {
    std::lock_guard guard(lock_);
    // 256 * 4 * 64 = 65536 bytes; other sizes give null.
    if (pixels_.size() != kBytes) return nullptr;
    if (!texture_) {
        // A band of the palette atlas, so that every fighter's sprites
        // sample one texture.
        texture_ = DxPaletteAtlas_Take(kPaletteTextureRows);
        if (!texture_) return nullptr;
        changed_ = true;
    }
    if (!changed_) return texture_;
    DxPaletteAtlas_Write(texture_, pixels_.data(), kPaletteTextureRows);
    changed_ = false;
    return texture_;
}

void PaletteTexture::ReleaseTexture() {
    std::lock_guard guard(lock_);
    DxPaletteAtlas_Give(texture_);
    texture_ = nullptr;
    changed_ = true;
}
