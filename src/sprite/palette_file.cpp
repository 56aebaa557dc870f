#include "sprite/palette_file.h"

#include <cstring>

#include "files/byte_order.h"

namespace {

constexpr uint32_t kExtendedMark = 0xffff;
constexpr size_t kPaletteBytes = 256 * 4;

}  // namespace

bool PaletteFile_Read(const uint8_t* data, size_t size, PaletteFile* out) {
    if (!data || size < 4) return false;
    PaletteFile file;
    size_t pos = 0;
    if (Le_ReadU32(data) == kExtendedMark) {
        if (size < 16) return false;
        file.extended = true;
        file.split = Le_ReadI32(data + 4);
        pos = 12;
    }
    const int32_t count = Le_ReadI32(data + pos);
    pos += 4;
    if (count < 0 || size_t(count) > (size - pos) / kPaletteBytes) return false;
    file.palettes.resize(size_t(count));
    for (BmpCutPalette& palette : file.palettes) {
        std::memcpy(palette.data(), data + pos, kPaletteBytes);
        pos += kPaletteBytes;
    }
    *out = std::move(file);
    return true;
}

std::vector<uint8_t> PaletteFile_Write(const PaletteFile& file) {
    std::vector<uint8_t> out(file.extended ? 16 : 4, 0);
    size_t countAt = 0;
    if (file.extended) {
        Le_WriteU32(out.data(), kExtendedMark);
        Le_WriteU32(out.data() + 4, uint32_t(file.split));
        countAt = 12;
    }
    Le_WriteU32(out.data() + countAt, uint32_t(file.palettes.size()));
    for (const BmpCutPalette& palette : file.palettes) out.insert(out.end(), palette.begin(), palette.end());
    return out;
}
