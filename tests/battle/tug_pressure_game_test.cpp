// The forward-pressure meter in the running game, through the scripted pad
// in training: while both fighters stand, their TUG gauges fill alike from
// the time gain; while the player walks at the dummy, the player's gauge
// pulls ahead. The screenshot after the walk shows the cockpit's gauge
// (battle-screenshots in the build folder, for a person to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "battle/records/tug_judge.h"
#include "chara/state/pressure_meter.h"
#include "support/temp_folder.h"
#include "training/training_game.h"
#include "training/training_settings.h"
#include "training/training_tug_rows.h"

using namespace training_game;

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWindow = 60;
constexpr int32_t kWalk = 150;
// Pressing only counts from the sixteenth frame of a walk.
constexpr int32_t kPressDelay = 15;
// The meter runs on the frames a fighter's animation steps once; each run
// gains 450 while the gauge holds under one cell, 200 under two.
constexpr int32_t kLeastWalkLead = 1500;

int32_t Points(int32_t side) { return g_BtlTugSides[side].cells * kTugCellPoints + g_BtlTugSides[side].fraction; }

// How far side 0's gauge gets ahead of side 1's over the next frames.
int32_t LeadOver(GameRun& game, int32_t frames) {
    const int32_t before = Points(0) - Points(1);
    for (int32_t i = 0; i < frames; ++i) game.Step();
    return Points(0) - Points(1) - before;
}

}  // namespace

TEST(TugPressureGame, WalkingAtTheDummyFillsThePlayersTugGaugeAhead) {
    const TempFolder user{"talvorin-tug-pressure"};
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [&](GameRun& game) {
        // Training's default TUG mode keeps the dummy's gauge empty: the
        // normal mode leaves both gauges to the fight.
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneBattle; }, kToFight));
        TrainingSettings_Set(kTrainingTugModeOffset, kTrainingTugNormal);
        ReachFight(game);
        const int32_t standing = LeadOver(game, kWindow);
        EXPECT_EQ(standing, 0) << "standing, both gauges fill alike";

        game.Input("1 pad1 right\n1 pad2\n");
        const int32_t walking = LeadOver(game, kWalk);
        EXPECT_GT(g_BtlPressureRecords[0].pressCounter, kPressDelay);
        EXPECT_GE(walking, kLeastWalkLead)
            << "standing " << standing << ", walking " << walking << ", delta " << g_BtlPressureRecords[0].lastDelta;
        game.Screenshot();
        game.Step();
        std::vector<fs::path> shots;
        for (const auto& file : fs::directory_iterator(user.Path() / "ScreenShot")) shots.push_back(file.path());
        ASSERT_FALSE(shots.empty());
        fs::create_directories(TALVORIN_SCREENSHOT_DIR);
        fs::copy_file(*std::max_element(shots.begin(), shots.end()),
                      fs::path(TALVORIN_SCREENSHOT_DIR) / "tug_pressure_walk.png", fs::copy_options::overwrite_existing);
        std::printf("tug points after the walk: %d and %d, lead while standing %d, while walking %d\n", Points(0),
                    Points(1), standing, walking);
    });
    EXPECT_EQ(status, 0);
}
