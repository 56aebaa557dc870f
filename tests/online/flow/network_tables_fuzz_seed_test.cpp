// The network tables' fuzz target in the ordinary run: hand-made files,
// broken quotes, lone line ends and every cut of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(NetworkTablesFuzz, GoodBrokenAndCutFilesKeepEveryTextInsideTheBlock) {
    const std::string seeds[] = {
        "a,b\r\nc\r\n\r\n,d\r\n", "\"open quote,\r\nx", "\"\"\"\",\"\r\n\"\r\n", "\n\n\r\r\n,,,\r", std::string(3, '\0') + "a\r\nb",
    };
    for (const std::string& seed : seeds) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(seed.data());
        for (size_t length = 0; length <= seed.size(); ++length) EXPECT_EQ(LLVMFuzzerTestOneInput(bytes, length), 0);
    }
}

}  // namespace
