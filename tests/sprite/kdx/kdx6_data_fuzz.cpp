// libFuzzer entry: any bytes as a kdx6 data file, read in both modes; what
// the separate read keeps must write out and read back.
#include <cstdlib>

#include "sprite/kdx6_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kdx6PatternList pooled;
    KDX6_ReadDataFile(data, size, &pooled, Kdx6Load_Pooled);
    Kdx6PatternList separate;
    KDX6_ReadDataFile(data, size, &separate, Kdx6Load_Separate);
    const std::vector<uint8_t> file = KDX6_WriteDataFile(separate);
    Kdx6PatternList again;
    if (KDX6_ReadDataFile(file.data(), file.size(), &again, Kdx6Load_Separate) != 1) std::abort();
    return 0;
}
