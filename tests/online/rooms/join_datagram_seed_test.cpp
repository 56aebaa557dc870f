// The join datagram fuzz target's entry in the ordinary run: hand-made runs
// of good, cut and forged datagrams go through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(JoinDatagramFuzz, GoodCutAndForgedDatagramsLeaveEveryLobbyInItsRoom) {
    // Steps: a join request from guest 1 to the host (21 bytes), a join
    // answer from the host to guest 1 naming slot 9, a forged host-ready to
    // guest 2, and a cut join answer.
    std::vector<uint8_t> request = {uint8_t(0 + 3 * 1 + 9 * 0), 20};
    request.resize(request.size() + 20, 0x42);
    std::vector<uint8_t> answer = {uint8_t(1 + 3 * 0 + 9 * 1), 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    std::vector<uint8_t> forged = {uint8_t(0x80 | (2 + 3 * 1 + 9 * 2)), 8, 0, 0, 0, 0, 0, 0, 0, 101};
    std::vector<uint8_t> cut = {uint8_t(1 + 3 * 0 + 9 * 1), 5, 0, 0, 0, 0, 0};
    std::vector<uint8_t> all;
    for (const auto* run : {&request, &answer, &forged, &cut}) {
        EXPECT_EQ(LLVMFuzzerTestOneInput(run->data(), run->size()), 0);
        all.insert(all.end(), run->begin(), run->end());
    }
    EXPECT_EQ(LLVMFuzzerTestOneInput(all.data(), all.size()), 0);
    for (size_t length = 0; length < all.size(); ++length) EXPECT_EQ(LLVMFuzzerTestOneInput(all.data(), length), 0);
}

}  // namespace
