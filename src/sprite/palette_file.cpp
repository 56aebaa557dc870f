/*
 * Turns the bytes of a palette file into a PaletteFile and back, through one layout for both
 * directions; the reader fills a local object first, so a refused file leaves the caller's object
 * untouched.
 */
#include "sprite/palette_file.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr uint32_t kExtendedMark = 0xffff;
constexpr size_t kPaletteBytes = 256 * 4;

}  // namespace

bool PaletteFile_Read(const uint8_t* data, size_t size, PaletteFile* out) {
    ByteReader in(data, size);
    PaletteFile file;
    int32_t count = in.LeI32();
    if (uint32_t(count) == kExtendedMark) {
        // The extended head: the mark, the split flag, a word not used, then
        // the count.
        file.extended = true;
        file.split = in.LeI32();
        in.Skip(4);
        count = in.LeI32();
    }
    // Dividing the bytes left rather than multiplying the count cannot overflow: 2050 bytes hold 2
    // palettes, so a count of 3 is refused before anything is allocated.
    if (in.Failed() || count < 0 || size_t(count) > in.Remaining() / kPaletteBytes) return false;
    file.palettes.resize(size_t(count));
    for (BmpCutPalette& palette : file.palettes) in.Copy(palette.data(), palette.size());
    *out = std::move(file);
    return true;
}

std::vector<uint8_t> PaletteFile_Write(const PaletteFile& file) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    if (file.extended) {
        out.LeU32(kExtendedMark);
        out.LeI32(file.split);
        out.Zeros(4);
    }
    out.LeU32(uint32_t(file.palettes.size()));
    for (const BmpCutPalette& palette : file.palettes) out.Bytes(palette.data(), palette.size());
    return bytes;
}
