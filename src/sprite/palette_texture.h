// The palette rows the palette shader samples: 64 rows of 256 entries (blue,
// green, red, alpha). Loader threads rebuild the pixels; the texture is made
// and refreshed from them by the game thread, which owns the GL context, the
// first time it draws after a change.
#pragma once
#include <atomic>
#include <cstdint>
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

    // Any thread: after changing pixels, so the next draw uploads them.
    void MarkChanged() { revision_.fetch_add(1, std::memory_order_release); }
    // Game thread: the texture with the current pixels; null while there are
    // no pixels or no device.
    DxTexHandle Texture();
    // Game thread: drops the texture (the pixels stay).
    void ReleaseTexture();

    std::vector<uint8_t> pixels;

private:
    std::atomic<uint32_t> revision_{1};
    uint32_t uploaded_ = 0;
    DxTexHandle texture_ = nullptr;
};
