// Training's gauge rows in the running game, played through the scripted
// pad: with the EX gauge row at normal, the character page's first gauge row
// sets the share of the bar both fighters are kept at and the second (the
// gauge lock) keeps it full. Closing the menu after changing one restarts
// the round, and the fighters' scripts read the new rows from there. The
// TUG rows on the same page put a side out of play (its TUG gauge empty,
// the judge the other side's) and start the other side's gauge at its row;
// the screenshot then (training-screenshots in the build folder) shows the
// TUG gauge, for a person to look at.
#include "training_game.h"

#include <cstdint>
#include <filesystem>

#include "battle/records/sp_gauge.h"
#include "battle/records/tug_judge.h"
#include "support/temp_folder.h"
#include "training/training_tug_rows.h"

using namespace training_game;

namespace {

constexpr int32_t kCharaPage = 1;
constexpr int32_t kGaugesPage = 2;
constexpr int32_t kItemExGaugeMode = 14;  // 0 normal, 1 always full
// The restarted round plays its entrance before the fighters stand free.
constexpr int64_t kSettleFrames = 400;

int32_t Gauge(int32_t side) {
    const BtlSpGaugeRecord* gauge = BtlPcGauge_Of(BtlSide_GetActiveFighter(side));
    return gauge ? gauge->amount : -1;
}

// The cursor down to row `id` of the open page, then right until the row
// shows `value`.
void SetRow(GameRun& game, int32_t id, int32_t value) {
    for (int32_t i = 0; i < 40 && Menu()->CurrentItem()->id != id; ++i) Press(game, "down");
    ASSERT_EQ(Menu()->CurrentItem()->id, id);
    for (int32_t i = 0; i < 8 && Menu()->GetItemValue(id) != value; ++i) Press(game, "right");
    ASSERT_EQ(Menu()->GetItemValue(id), value);
}

void ToPage(GameRun& game, int32_t page) {
    for (int32_t i = 0; i < 6 && Menu()->page != page; ++i) Press(game, Menu()->page < page ? "rb" : "lb");
    ASSERT_EQ(Menu()->page, page);
}

// Cancel closes the menu; a changed gauge row restarts the round, which
// this leaves at its first fighting frame.
void CloseAndReachFight(GameRun& game) {
    Press(game, "b", 0);
    ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered != kEnteredNone; }, kMenuFrames)) << "no restart";
    ASSERT_TRUE(game.StepUntil([] { return Fighting() && g_BtlModeInfo.fightFrameCounter == 1; }, kToFight))
        << "the restarted round never got under way";
}

void Settle(GameRun& game) {
    for (int64_t i = 0; i < kSettleFrames; ++i) game.Step();
}

void CloseAndRestart(GameRun& game) {
    CloseAndReachFight(game);
    Settle(game);
}

void KeepShot(const std::filesystem::path& shot, const char* name) {
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::filesystem::create_directories(TALVORIN_SCREENSHOT_DIR);
    std::filesystem::copy_file(shot, std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

TEST(TrainingGaugeRowsGame, TheFightersGaugeFollowsTheMenusGaugeRows) {
    const TempFolder user{"talvorin-training-gauge"};
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [](GameRun& game) {
        ReachFight(game);
        // The EX gauge row is left at "always full" by default, which fills
        // the same bar: set to normal, the bar is the gauge rows' alone.
        OpenMenu(game);
        ToPage(game, kGaugesPage);
        SetRow(game, kItemExGaugeMode, 0);
        ToPage(game, kCharaPage);
        SetRow(game, kTrItemGauge, 50);  // the spirit gauge at half a bar
        CloseAndRestart(game);
        EXPECT_EQ(Gauge(0), kSpBar / 2);
        EXPECT_EQ(Gauge(1), kSpBar / 2);
        game.Screenshot();
        game.Step();

        // The gauge lock on: the bar is kept full.
        OpenMenu(game);
        ToPage(game, kCharaPage);
        SetRow(game, kTrItemGauge + 1, 1);
        CloseAndRestart(game);
        EXPECT_EQ(Gauge(0), kSpBar);
        EXPECT_EQ(Gauge(1), kSpBar);

        // Both rows back off: nothing holds the bar, and the restarted round
        // starts it empty. On the same visit the TUG mode puts the player's
        // side (1P) out of play and the dummy's TUG gauge starts at 3 cells.
        OpenMenu(game);
        ToPage(game, kCharaPage);
        SetRow(game, kTrItemGauge, 0);
        SetRow(game, kTrItemGauge + 1, 0);
        ToPage(game, kGaugesPage);
        SetRow(game, kTrItemTugMode, kTrainingTugDummySurge);
        SetRow(game, kTrItemTugStart2P, 3);
        CloseAndReachFight(game);
        EXPECT_EQ(g_BtlTugSides[1].cells, 3);
        EXPECT_EQ(g_BtlTugSides[1].fraction, 0);
        for (int32_t i = 0; i < 60; ++i) game.Step();
        EXPECT_EQ(g_BtlTugSides[0].cells + g_BtlTugSides[0].fraction, 0) << "the side out of play stays empty";
        EXPECT_EQ(g_BtlTugSides[0].disabled, 1);
        EXPECT_EQ(g_BtlTugSides[1].disabled, 0);
        EXPECT_GE(g_BtlTugSides[1].cells, 3);
        EXPECT_EQ(g_BtlTugSides[1].share, 10000) << "the judge goes to the side in play";
        EXPECT_EQ(g_BtlTugSides[0].winsHold + g_BtlTugSides[1].winsHold, 2);
        game.Screenshot();
        game.Step();
        Settle(game);
        EXPECT_EQ(Gauge(0), 0);
        EXPECT_EQ(Gauge(1), 0);
    });
    EXPECT_EQ(status, 0);
    KeepShot(user.Path() / "ScreenShot" / "00000000.png", "training_gauge_rows.png");
    KeepShot(user.Path() / "ScreenShot" / "00000001.png", "training_tug_rows.png");
}
