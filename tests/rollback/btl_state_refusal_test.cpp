// A refused snapshot changes nothing. From a real frame of a CPU-versus-CPU
// fight of the sample fighters, the snapshot cut short at every length, and
// with bytes flipped across every block, is either refused with the battle
// exactly as it was (a fresh save gives the same bytes), or read, after
// which the battle plays on without fault and the real snapshot still reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rollback/btl_state.h"
#include "support/battle_harness.h"

namespace {

// Frames of fighting before the snapshot is taken, so that the fighters,
// their CPU controllers and their effects are all under way.
constexpr int32_t kFightFramesBeforeSnapshot = 240;
// Frames a read but damaged snapshot plays on for.
constexpr int32_t kFramesAfterDamage = 20;
// Bytes of each block that are each flipped; past them, one in this many.
constexpr size_t kEveryByteAtBlockStart = 48;
constexpr size_t kFlipStride = 29;

class RefusedSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        BattleHarnessOptions options;
        options.chara[1] = 1;
        battle_ = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle_->Ready()) << battle_->Error();
        ASSERT_TRUE(battle_->StepIntoFight(0)) << "the round reaches the fight";
        const int32_t startX[2] = {BattleHarness::Fighter(0).posX, BattleHarness::Fighter(1).posX};
        ASSERT_TRUE(battle_->StepIntoFight(kFightFramesBeforeSnapshot)) << "still fighting at the snapshot";
        ASSERT_TRUE(BattleHarness::Fighter(0).posX != startX[0] || BattleHarness::Fighter(1).posX != startX[1])
            << "the fighters move";
        sizes_.clear();
        snapshot_.resize(kBtlStateBufferBytes);
        snapshot_.resize(BtlState_SaveBlocks(true, snapshot_.data(), snapshot_.size(), sizes_));
        ASSERT_FALSE(snapshot_.empty());
        // A save leaves the effect lists advanced; from here on every fresh
        // save of the untouched battle gives these bytes.
        ASSERT_TRUE(battle_->Save(reference_));
    }
    void TearDown() override { battle_.reset(); }

    // Whether a fresh save gives the reference bytes; when not, where the
    // first difference lies.
    ::testing::AssertionResult Unchanged() {
        const size_t length = BtlState_Save(true, fresh_.data(), fresh_.size());
        if (length == reference_.size() && std::memcmp(fresh_.data(), reference_.data(), length) == 0)
            return ::testing::AssertionSuccess();
        size_t at = 0;
        while (at < std::min(length, reference_.size()) && fresh_[at] == reference_[at]) ++at;
        for (const BtlStateBlockSize& block : sizes_)
            if (at >= block.offset && at < block.offset + block.bytes)
                return ::testing::AssertionFailure()
                       << "the state changed: block " << block.name << " byte " << at - block.offset;
        return ::testing::AssertionFailure() << "the state changed at byte " << at;
    }
    // Back to the battle of the reference after a damaged snapshot was read
    // and played on: the real snapshot, which leaves the effect lists as its
    // save left them.
    void Restore() {
        ASSERT_EQ(BtlState_Load(true, snapshot_.data(), snapshot_.size()), snapshot_.size());
        ASSERT_TRUE(Unchanged());
    }

    std::unique_ptr<BattleHarness> battle_;
    std::vector<uint8_t> snapshot_;
    std::vector<uint8_t> reference_;
    std::vector<uint8_t> fresh_ = std::vector<uint8_t>(kBtlStateBufferBytes);
    std::vector<BtlStateBlockSize> sizes_;
};

TEST_F(RefusedSnapshot, EveryCutAndAnyLongerSnapshotIsRefusedAndChangesNothing) {
    for (size_t length = 0; length < snapshot_.size(); ++length) {
        ASSERT_EQ(BtlState_Load(true, snapshot_.data(), length), 0u) << "cut at " << length;
        ASSERT_TRUE(Unchanged()) << "cut at " << length;
    }
    std::vector<uint8_t> longer = snapshot_;
    longer.push_back(0);
    EXPECT_EQ(BtlState_Load(true, longer.data(), longer.size()), 0u);
    EXPECT_TRUE(Unchanged());
}

TEST_F(RefusedSnapshot, AFlippedByteIsRefusedWithNothingChangedOrPlaysOn) {
    int32_t refused = 0, read = 0;
    std::vector<uint8_t> damaged = snapshot_;
    for (const BtlStateBlockSize& block : sizes_) {
        for (size_t i = 0; i < block.bytes; i += i < kEveryByteAtBlockStart ? 1 : kFlipStride) {
            const size_t at = block.offset + i;
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x01)}) {
                damaged[at] ^= flip;
                const std::string where = std::string(block.name) + " byte " + std::to_string(i) + " ^ " +
                                          std::to_string(flip);
                if (BtlState_Load(true, damaged.data(), damaged.size()) == 0) {
                    ++refused;
                    ASSERT_TRUE(Unchanged()) << where;
                } else {
                    ++read;
                    for (int32_t frame = 0; frame < kFramesAfterDamage; ++frame) battle_->Step();
                    ASSERT_NO_FATAL_FAILURE(Restore()) << where;
                }
                damaged[at] ^= flip;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

}  // namespace
