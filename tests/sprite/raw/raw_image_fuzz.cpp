// libFuzzer entry: any bytes as a ".img" file, read through a memory stream
// and sampled at its corners and just outside them.
#include "files/memory_access.h"
#include "sprite/raw_image.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    lib::CMemoryAccess stream;
    stream.Attach(block.data(), uint32_t(block.size()));
    lib::CCGImageRead image;
    if (!image.Load(&stream)) return 0;
    const int32_t w = image.Width(), h = image.Height();
    const int32_t xs[] = {-1, 0, w - 1, w};
    const int32_t ys[] = {-1, 0, h - 1, h};
    int32_t r, g, b, a;
    for (int32_t y : ys)
        for (int32_t x : xs) image.GetPixel(x, y, &r, &g, &b, &a);
    return 0;
}
