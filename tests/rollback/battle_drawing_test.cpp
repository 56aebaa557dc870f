// Drawing a battle frame leaves the battle state as the update left it. The
// online battle re-runs frames without drawing them and draws each shown
// frame once, so a draw that changed saved state would part the two
// machines' battles. A CPU-versus-CPU match of the sample fighters, through
// the knock-out and the winner's call, is played twice: update passes only,
// and each update followed by a draw pass; the saved state must be the same
// after every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/hud/announce.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "rollback/btl_state.h"
#include "shell/hook_call.h"
#include "support/battle_harness.h"

namespace {

// Long enough for the knock-out, the winner's call and the result.
constexpr int32_t kFrames = 4000;

struct Played {
    std::vector<uint64_t> hashes;  // per frame
    bool winnerCalled = false;
};

// Plays the match as the online battle runs a frame: the object numbers'
// marks cleared, an update pass, the save; with `draw`, the shown frame's
// draw pass after it. Stops after frame `stopAt` with its blocks.
Played Play(bool draw, int32_t stopAt = -1, std::vector<uint8_t>* blocks = nullptr,
            std::vector<BtlStateBlockSize>* sizes = nullptr) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle{options};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    Played played;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        Hook_Call(BtlProc_Services().clearObjectNumberMarks);
        BtlProc_Step(1, 0, 0);
        played.hashes.push_back(battle.StateHash());
        played.winnerCalled = played.winnerCalled || g_BtlAnnounceWinner.active;
        if (frame == stopAt) {
            blocks->resize(kBtlStateBufferBytes);
            blocks->resize(BtlState_SaveBlocks(true, blocks->data(), blocks->size(), *sizes));
            break;
        }
        if (draw) BtlProc_Step(0, 1, 0);
    }
    return played;
}

TEST(BattleDrawing, ADrawnMatchSavesTheSameStateAsAnUndrawnOne) {
    const Played undrawn = Play(false);
    const Played drawn = Play(true);
    ASSERT_TRUE(undrawn.winnerCalled) << "the match reaches the winner's call";
    ASSERT_EQ(undrawn.hashes.size(), drawn.hashes.size());
    int32_t parted = -1;
    for (size_t frame = 0; frame < undrawn.hashes.size() && parted < 0; ++frame)
        if (undrawn.hashes[frame] != drawn.hashes[frame]) parted = int32_t(frame);
    if (parted < 0) return;
    // Name the blocks that differ at the first frame that parts.
    std::vector<uint8_t> blocks[2];
    std::vector<BtlStateBlockSize> sizes[2];
    Play(false, parted, &blocks[0], &sizes[0]);
    Play(true, parted, &blocks[1], &sizes[1]);
    std::string differing;
    for (size_t i = 0; i < sizes[0].size() && i < sizes[1].size(); ++i) {
        const BtlStateBlockSize& a = sizes[0][i];
        const BtlStateBlockSize& b = sizes[1][i];
        if (a.bytes != b.bytes || !std::equal(blocks[0].begin() + ptrdiff_t(a.offset),
                                              blocks[0].begin() + ptrdiff_t(a.offset + a.bytes),
                                              blocks[1].begin() + ptrdiff_t(b.offset)))
            differing += " " + std::string(a.name);
    }
    ADD_FAILURE() << "the drawn match's state parts at frame " << parted << " in:" << differing;
}

}  // namespace
