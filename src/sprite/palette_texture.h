// The palette rows the palette shader samples: 64 rows of 256 entries (blue,
// green, red, alpha). Loader threads set the pixels; the texture is made and
// refreshed from them by the game thread, which owns the GL context, the
// first time it draws after a change.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "gfx/dx_texture.h"

inline constexpr int kPaletteTextureWidth = 256;
inline constexpr int kPaletteTextureRows = 64;

class PaletteTexture {
public:
    PaletteTexture() = default;
    ~PaletteTexture();
    // A copy takes the pixels; it makes its own texture when drawn.
    PaletteTexture(const PaletteTexture& other);
    PaletteTexture& operator=(const PaletteTexture& other);

    // Any thread.
    void SetPixels(std::vector<uint8_t> pixels);
    std::vector<uint8_t> Pixels() const;
    // Game thread: the texture with the latest pixels; null while there are
    // no pixels or no device.
    DxTexHandle Texture();
    // Game thread: drops the texture (the pixels stay).
    void ReleaseTexture();

private:
    mutable std::mutex lock_;
    std::vector<uint8_t> pixels_;
    bool changed_ = true;
    DxTexHandle texture_ = nullptr;
};
