// Training's gauge rows in the running game, played through the scripted
// pad: with the EX gauge row at normal, the character page's first gauge row
// sets the share of the bar both fighters are kept at and the second (the
// gauge lock) keeps it full. Closing the menu after changing one restarts
// the round, and the fighters' scripts read the new rows from there.
#include "training_game.h"

#include <cstdint>
#include <filesystem>

#include "battle/records/sp_gauge.h"
#include "support/temp_folder.h"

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

// Cancel closes the menu; a changed gauge row restarts the round.
void CloseAndRestart(GameRun& game) {
    Press(game, "b", 0);
    ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered != kEnteredNone; }, kMenuFrames)) << "no restart";
    ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "the restarted round never got under way";
    for (int64_t i = 0; i < kSettleFrames; ++i) game.Step();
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
        // starts it empty.
        OpenMenu(game);
        ToPage(game, kCharaPage);
        SetRow(game, kTrItemGauge, 0);
        SetRow(game, kTrItemGauge + 1, 0);
        CloseAndRestart(game);
        EXPECT_EQ(Gauge(0), 0);
        EXPECT_EQ(Gauge(1), 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(user.Path() / "ScreenShot" / "00000000.png"));
}
