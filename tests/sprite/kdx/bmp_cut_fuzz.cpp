// libFuzzer entry: any bytes as a cut-bitmap file; a set that converts must
// write out and convert again.
#include <cstdlib>

#include "sprite/bmp_cut_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto set = BmpCut_Convert(data, size);
    if (!set) return 0;
    const std::vector<uint8_t> file = BmpCut_Write(*set);
    if (!BmpCut_Convert(file.data(), file.size())) std::abort();
    return 0;
}
