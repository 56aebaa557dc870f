#include "sprite/palette_texture.h"

#include <algorithm>
#include <cstring>

#include "gfx/dx_types.h"

namespace {
constexpr size_t kRowBytes = size_t(kPaletteTextureWidth) * 4;
constexpr size_t kBytes = kRowBytes * kPaletteTextureRows;
}  // namespace

PaletteTexture::~PaletteTexture() { ReleaseTexture(); }

PaletteTexture::PaletteTexture(const PaletteTexture& other) : pixels_(other.Pixels()) {}

PaletteTexture& PaletteTexture::operator=(const PaletteTexture& other) {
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
    if (pixels_.size() != kBytes) return nullptr;
    if (!texture_) {
        texture_ = DxTex_CreateManaged(kPaletteTextureWidth, kPaletteTextureRows, kDxFmtA8R8G8B8);
        if (!texture_) return nullptr;
        changed_ = true;
    }
    if (!changed_) return texture_;
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture_));
    if (!bits) return texture_;
    const size_t pitch = size_t(std::max(DxTex_GetPitch(texture_), int32_t(kRowBytes)));
    for (size_t y = 0; y < size_t(kPaletteTextureRows); ++y)
        std::memcpy(bits + y * pitch, pixels_.data() + y * kRowBytes, kRowBytes);
    DxTex_Unlock(texture_);
    changed_ = false;
    return texture_;
}

void PaletteTexture::ReleaseTexture() {
    std::lock_guard guard(lock_);
    DxTex_Release(texture_);
    texture_ = nullptr;
    changed_ = true;
}
