#include "sprite/palette_texture.h"

#include <algorithm>
#include <cstring>

#include "gfx/dx_types.h"

namespace {
constexpr size_t kBytes = size_t(kPaletteTextureWidth) * kPaletteTextureRows * 4;
}  // namespace

PaletteTexture::~PaletteTexture() { ReleaseTexture(); }

PaletteTexture::PaletteTexture(const PaletteTexture& other) : pixels(other.pixels) {}

PaletteTexture& PaletteTexture::operator=(const PaletteTexture& other) {
    if (this != &other) {
        pixels = other.pixels;
        MarkChanged();
    }
    return *this;
}

DxTexHandle PaletteTexture::Texture() {
    if (pixels.size() != kBytes) return nullptr;
    if (!texture_) {
        texture_ = DxTex_CreateManaged(kPaletteTextureWidth, kPaletteTextureRows, kDxFmtA8R8G8B8);
        if (!texture_) return nullptr;
        uploaded_ = 0;
    }
    const uint32_t revision = revision_.load(std::memory_order_acquire);
    if (revision == uploaded_) return texture_;
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture_));
    if (!bits) return texture_;
    const size_t row = size_t(kPaletteTextureWidth) * 4;
    const size_t pitch = size_t(std::max(DxTex_GetPitch(texture_), int32_t(row)));
    for (int y = 0; y < kPaletteTextureRows; ++y) std::memcpy(bits + y * pitch, pixels.data() + y * row, row);
    DxTex_Unlock(texture_);
    uploaded_ = revision;
    return texture_;
}

void PaletteTexture::ReleaseTexture() {
    DxTex_Release(texture_);
    texture_ = nullptr;
    uploaded_ = 0;
}
