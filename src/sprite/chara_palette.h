// A character's colours: for each of up to 65 colour numbers a buffer of 16
// palettes (slots 0-7 and their partners 8-15), filled from the character's
// palette files; buffer 64 holds the alpha source of plain files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "sprite/bmp_cut_file.h"

inline constexpr int kCharaColours = 65;
inline constexpr int kCharaAlphaBuffer = 64;
inline constexpr int kCharaPaletteSlots = 8;

using CharaPaletteBuffer = std::array<BmpCutPalette, 2 * kCharaPaletteSlots>;

class CCharaPalette {
public:
    virtual ~CCharaPalette() = default;

    int LoadFile(const char* path, int slot);
    int LoadFromMemory(const uint8_t* data, size_t size, int slot);
    void Select(int colour, int slot);
    void Release();
    // The buffer of a colour number, or null while it has none.
    const CharaPaletteBuffer* Buffer(int colour) const;
    void CopyToSlot(int colour, int slot, const BmpCutPalette& palette);

    int32_t colour = 0;
    int32_t slot = 0;
    int32_t colourCount = 0;
    std::array<std::unique_ptr<CharaPaletteBuffer>, kCharaColours> buffers;
    BmpCutPalette current{};

private:
    CharaPaletteBuffer& Make(int colour);
};
