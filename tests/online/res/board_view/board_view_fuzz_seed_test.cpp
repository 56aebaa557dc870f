// The board record fuzz target's entry on a few hostile records in the
// ordinary run: empty, all zero, all 0xFF (every count -1, every text
// unended), a byte ramp and a record cut short.
#include <gtest/gtest.h>

#include <string>

#include "online/res/board_view/board_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(BoardViewFuzzSeeds, HostileRecordsBuildListsWithinTheRecord) {
    std::string ramp;
    for (size_t b = 0; b < sizeof(BoardRecord); ++b) ramp += char(b * 131 + 7);
    const std::string records[] = {
        "", std::string(sizeof(BoardRecord), '\0'), std::string(sizeof(BoardRecord), '\xFF'), ramp,
        std::string(sizeof(BoardRecord) / 3, '\x7F'), std::string(sizeof(BoardRecord) + 40, '\x80'),
    };
    for (const std::string& record : records)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(record.data()), record.size()), 0);
}
}  // namespace
