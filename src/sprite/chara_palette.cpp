/*
 * Parses palette files into per-colour buffers and remembers which colour and slot are selected.
 * LoadFile hands its bytes to LoadFromMemory, which spreads the palettes over the buffers and, for
 * plain files, then writes one shared alpha row into them. Buffers are created on first write, so
 * Buffer answers null for a colour nothing has written. Loads into different slots accumulate
 * until Release.
 */
#include "sprite/chara_palette.h"

#include <algorithm>

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "sprite/palette_file.h"

namespace {

// New buffers start as opaque grey ramps, entry 0 included.
CharaPaletteBuffer GreyBuffer() {
    CharaPaletteBuffer buffer;
    for (BmpCutPalette& palette : buffer) {
        palette = BmpCut_GreyRamp();
        palette[3] = 255;
    }
    return buffer;
}

}  // namespace

CharaPaletteBuffer& CCharaPalette::Make(int c) {
    if (!buffers[size_t(c)]) buffers[size_t(c)] = std::make_unique<CharaPaletteBuffer>(GreyBuffer());
    return *buffers[size_t(c)];
}

const CharaPaletteBuffer* CCharaPalette::Buffer(int c) const {
    return c >= 0 && c < kCharaColours ? buffers[size_t(c)].get() : nullptr;
}

void CCharaPalette::CopyToSlot(int c, int s, const BmpCutPalette& palette) {
    if (c < 0 || c >= kCharaColours || s < 0 || s >= 2 * kCharaPaletteSlots) return;
    Make(c)[size_t(s)] = palette;
}

int CCharaPalette::LoadFromMemory(const uint8_t* data, size_t size, int s) {
    PaletteFile file;
    if (s < 0 || s >= kCharaPaletteSlots || !PaletteFile_Read(data, size, &file)) return 0;
    const int n = int(file.palettes.size());
    colourCount = std::max(n, kCharaColours);
    // The second half of the file holds the partners: with 10 palettes, colour 2 takes palette 2
    // for slot s and palette 7 for s + 8. An extended file with split 0 gives one palette to both.
    int half = n / 2, partnerStart = n / 2;
    if (file.extended && file.split == 0) half = n, partnerStart = 0;
    for (int c = 0; c < half && c < kCharaColours; ++c) {
        CharaPaletteBuffer& buffer = Make(c);
        buffer[size_t(s)] = file.palettes[size_t(c)];
        if (partnerStart + c < n) buffer[size_t(s + kCharaPaletteSlots)] = file.palettes[size_t(partnerStart + c)];
    }
    if (file.extended) return 1;
    // Plain files carry their alpha as the red channel of palette 64; without
    // one every colour but entry 0 is opaque.
    CharaPaletteBuffer& alphaBuffer = Make(kCharaAlphaBuffer);
    // This also wipes a colour 64 the loop above may have stored.
    for (BmpCutPalette& palette : alphaBuffer) palette.fill(0);
    if (n > kCharaAlphaBuffer) {
        alphaBuffer[size_t(s)] = file.palettes[kCharaAlphaBuffer];
        alphaBuffer[size_t(s + kCharaPaletteSlots)] = file.palettes[kCharaAlphaBuffer];
    }
    std::array<uint8_t, 256> alpha{};
    bool any = false;
    // Entry 0 is left out of the test, so a red value there alone still counts as no alpha.
    for (int k = 1; k < 256; ++k) {
        alpha[size_t(k)] = alphaBuffer[size_t(s)][size_t(k * 4)];
        any = any || alpha[size_t(k)] != 0;
    }
    if (!any) alpha.fill(255);
    alpha[0] = 0;
    for (int c = 0; c < kCharaAlphaBuffer; ++c) {
        // Buffers filled by earlier loads get this alpha too, even for colours this file lacks.
        if (!buffers[size_t(c)]) continue;
        for (int slotIndex : {s, s + kCharaPaletteSlots})
            for (int k = 0; k < 256; ++k) (*buffers[size_t(c)])[size_t(slotIndex)][size_t(k * 4 + 3)] = alpha[size_t(k)];
    }
    return 1;
}

int CCharaPalette::LoadFile(const char* path, int s) {
    CDxFile file;
    if (!file.Open(path) || !file.StartRead(nullptr, 0, 0)) return 0;
    const uint32_t size = file.GetTransferred();
    auto* bytes = static_cast<uint8_t*>(file.TakeData());
    if (!bytes) return 0;
    const int result = LoadFromMemory(bytes, size, s);
    FileArchiver_FreeData(bytes);
    return result;
}

void CCharaPalette::Select(int c, int s) {
    // An out-of-range colour keeps the previous one, while the slot is stored unchecked.
    if (c >= 0 && c < colourCount) colour = c;
    slot = s;
}

void CCharaPalette::Release() {
    for (auto& buffer : buffers) buffer.reset();
    colour = slot = colourCount = 0;
    current.fill(0);
}
