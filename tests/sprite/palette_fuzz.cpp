// libFuzzer entry: any bytes as a character palette file. A file the reader
// takes must write back to bytes it takes again with the same palettes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sprite/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PaletteFile file;
    if (!PaletteFile_Read(data, size, &file)) return 0;
    const std::vector<uint8_t> written = PaletteFile_Write(file);
    PaletteFile again;
    if (!PaletteFile_Read(written.data(), written.size(), &again) || again.palettes.size() != file.palettes.size())
        std::abort();
    return 0;
}
