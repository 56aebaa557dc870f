// A refused snapshot changes nothing. From a real frame of a CPU-versus-CPU
// fight of the sample fighters, the snapshot cut short, and with bytes
// flipped, at the same chosen places of every block, is either refused with
// the battle exactly as it was (a fresh save gives the same bytes), or read,
// after which the battle plays on without fault and the real snapshot still
// reads. Both loads are held to it: the one that saves the live state first
// to put back, and the rollback session's, over a snapshot of the battle as
// it stands.
//
// The places: every byte of a block's first 48 (its presence bytes, counts
// and first records' leading fields, where a block decides what follows),
// every byte of its last 16 (its last field, cut one byte short), and one
// in 29 between them, so that a block's repeated records (the pooled
// fighters, the effect slots) are each met at other fields. The two records
// of the players the battle carries whole and does not step (the online
// data, the player results: two thirds of the snapshot) are met one byte in
// 251. A cut is handed to the load in a buffer of exactly its length, so
// that a block reading past the end of what it was given is a sanitizer
// report, not a read of the bytes the cut left out.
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
// The places of each block that are cut at and flipped: every byte of its
// start and of its end, one in kStride between, one in kRecordStride in a
// block of kRecordBlockBytes or more.
constexpr size_t kEveryByteAtBlockStart = 48;
constexpr size_t kEveryByteAtBlockEnd = 16;
constexpr size_t kStride = 29;
constexpr size_t kRecordBlockBytes = 32 * 1024;
constexpr size_t kRecordStride = 251;

// The chosen places of a block, as offsets within it, in order.
std::vector<size_t> PlacesIn(const BtlStateBlockSize& block) {
    const size_t start = std::min(block.bytes, kEveryByteAtBlockStart);
    const size_t end = std::max(start, block.bytes > kEveryByteAtBlockEnd ? block.bytes - kEveryByteAtBlockEnd : 0);
    const size_t stride = block.bytes >= kRecordBlockBytes ? kRecordStride : kStride;
    std::vector<size_t> places;
    for (size_t i = 0; i < start; ++i) places.push_back(i);
    for (size_t i = start; i < end; i += stride) places.push_back(i);
    for (size_t i = end; i < block.bytes; ++i) places.push_back(i);
    return places;
}

// How a test loads: saving the live state first, or over the snapshot of
// the battle as it stands (the reference, saved last).
enum class LoadKind { SavingTheLiveState, OverTheLiveSnapshot };

class RefusedSnapshot : public ::testing::TestWithParam<LoadKind> {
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

    size_t Load(const uint8_t* in, size_t size) {
        if (GetParam() == LoadKind::SavingTheLiveState) return BtlState_Load(true, in, size);
        return BtlState_LoadOver(true, in, size, reference_.data(), reference_.size());
    }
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

TEST_P(RefusedSnapshot, ACutAtEveryChosenPlaceAndAnyLongerSnapshotIsRefusedAndChangesNothing) {
    size_t cuts = 0;
    for (const BtlStateBlockSize& block : sizes_)
        for (const size_t i : PlacesIn(block)) {
            const size_t length = block.offset + i;
            const std::unique_ptr<uint8_t[]> cut(new uint8_t[length]);
            std::memcpy(cut.get(), snapshot_.data(), length);
            const std::string where = "cut at " + std::to_string(length) + " (" + std::string(block.name) + " byte " +
                                      std::to_string(i) + ")";
            ASSERT_EQ(Load(cut.get(), length), 0u) << where;
            ASSERT_TRUE(Unchanged()) << where;
            ++cuts;
        }
    EXPECT_GT(cuts, sizes_.size()) << "every block is cut into";
    std::vector<uint8_t> longer = snapshot_;
    longer.push_back(0);
    EXPECT_EQ(Load(longer.data(), longer.size()), 0u);
    EXPECT_TRUE(Unchanged());
}

TEST_P(RefusedSnapshot, AFlippedByteAtEveryChosenPlaceIsRefusedWithNothingChangedOrPlaysOn) {
    int32_t refused = 0, read = 0;
    std::vector<uint8_t> damaged = snapshot_;
    for (const BtlStateBlockSize& block : sizes_) {
        for (const size_t i : PlacesIn(block)) {
            const size_t at = block.offset + i;
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x01)}) {
                damaged[at] ^= flip;
                const std::string where = std::string(block.name) + " byte " + std::to_string(i) + " ^ " +
                                          std::to_string(flip);
                if (Load(damaged.data(), damaged.size()) == 0) {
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

INSTANTIATE_TEST_SUITE_P(Loads, RefusedSnapshot,
                         ::testing::Values(LoadKind::SavingTheLiveState, LoadKind::OverTheLiveSnapshot),
                         [](const ::testing::TestParamInfo<LoadKind>& info) {
                             return info.param == LoadKind::SavingTheLiveState ? "SavingTheLiveState"
                                                                               : "OverTheLiveSnapshot";
                         });

}  // namespace
