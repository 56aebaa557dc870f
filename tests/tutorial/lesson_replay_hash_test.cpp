// A lesson's retry played with the same pad script gives the same battle
// state frame by frame, from the restart's first frame to the result: the
// whole battle-state snapshot, hashed as the two machines of an online match
// hash it. The attempt before each retry ends differently (one failed, one
// cleared and one clear later), so that nothing an attempt leaves behind
// (its counters, its result's announcement, its HUD clocks, the gauges its
// moves made, the views of the round's end) reaches the next one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_demo.h"
#include "rollback/btl_state.h"
#include "rollback/rollback_platform.h"
#include "shell/scene_state.h"
#include "sound/sync_rand.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "lesson_run_support.h"
#include "tutorial/tutorial_manager.h"

namespace {

constexpr int64_t kAttemptFrames = 600;
constexpr int32_t kReplaySeed = 7;

// A frame's battle state: the checksum two machines of a match compare, and
// each block's own checksum to name the block where two frames part.
struct FrameHash {
    uint32_t shared = 0;
    std::vector<uint32_t> blocks;
    bool operator==(const FrameHash&) const = default;
};

struct AttemptTrace {
    std::vector<FrameHash> frames;
    std::vector<std::string> blockNames;
};

FrameHash HashNow(std::vector<std::string>& names) {
    static std::vector<uint8_t> snapshot(kBtlStateBufferBytes);
    FrameHash hash;
    const size_t length = BtlState_Save(false, snapshot.data(), snapshot.size());
    hash.shared = BtlState_SharedChecksum(snapshot.data(), length);
    std::vector<BtlStateBlockSize> sizes;
    BtlState_SaveBlocks(false, snapshot.data(), snapshot.size(), sizes);
    names.clear();
    for (const BtlStateBlockSize& block : sizes) {
        names.emplace_back(block.name);
        hash.blocks.push_back(Rollback_Checksum(snapshot.data() + block.offset, block.bytes));
    }
    return hash;
}

// Retries the lesson and plays `script` from the fight's first frame (the
// script's frame 1) until the lesson has a result, hashing every frame from
// the restarted round's first. The restarted battle draws from the same
// random seed, as a replay's round does.
void RetryAndPlay(GameRun& game, const std::string& script, AttemptTrace& trace) {
    g_TutorialManager.Retry();
    ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered == kEnteredJust; }, kAttemptFrames));
    SyncRand_SeedAll(kReplaySeed);
    const auto step = [&] {
        const bool running = game.Step();
        trace.frames.push_back(HashNow(trace.blockNames));
        return running;
    };
    for (int64_t i = 0; i < kAttemptFrames && !LessonRun_Fighting(); ++i) ASSERT_TRUE(step());
    ASSERT_TRUE(LessonRun_Fighting()) << "scene " << g_SceneState.scene;
    game.Input(script);
    for (int64_t i = 0; i < kAttemptFrames && g_TutorialManager.result == 0; ++i) ASSERT_TRUE(step());
    ASSERT_NE(g_TutorialManager.result, 0);
}

// The first frame at which the two traces part, with the blocks that differ.
std::string FirstDifference(const AttemptTrace& a, const AttemptTrace& b) {
    for (size_t i = 0; i < std::min(a.frames.size(), b.frames.size()); ++i) {
        if (a.frames[i] == b.frames[i]) continue;
        std::string blocks;
        for (size_t k = 0; k < std::min(a.frames[i].blocks.size(), b.frames[i].blocks.size()); ++k)
            if (a.frames[i].blocks[k] != b.frames[i].blocks[k]) blocks += " " + a.blockNames[k];
        return "frame " + std::to_string(i) + ":" + blocks;
    }
    return "frame counts " + std::to_string(a.frames.size()) + " and " + std::to_string(b.frames.size());
}

TEST(LessonReplayHash, RetriesPlayedWithTheSameInputHaveTheSameStateEveryFrame) {
    const TempFolder user{"talvorin-lesson-replay"};
    MenuDemo_SetModeKey("Tutorial", false);
    MenuDemo_SetEnabled(true);
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [](GameRun& game) {
        LessonRun_ChooseFirstLesson(game);
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonRun_Fighting, kLessonRunToLesson))
            << "scene " << g_SceneState.scene;
        MenuDemo_SetEnabled(false);
        ASSERT_EQ(g_TutorialManager.NextLesson(), kLessonRunCrouchLesson);
        ASSERT_TRUE(LessonRun_PlayToResult(game, kLessonRunCrouchMissed, kAttemptFrames));
        ASSERT_EQ(g_TutorialManager.result, 2);

        AttemptTrace afterFailure, afterClear;
        RetryAndPlay(game, kLessonRunCrouch, afterFailure);
        ASSERT_EQ(g_TutorialManager.result, 1);
        RetryAndPlay(game, kLessonRunCrouch, afterClear);
        ASSERT_EQ(g_TutorialManager.result, 1);
        EXPECT_GT(afterFailure.frames.size(), 30u);
        EXPECT_TRUE(afterFailure.frames == afterClear.frames) << FirstDifference(afterFailure, afterClear);
    });
    MenuDemo_SetEnabled(false);
    EXPECT_EQ(status, 0);
}

}  // namespace
