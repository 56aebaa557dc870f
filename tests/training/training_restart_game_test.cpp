// The training menu's restart position in the running game, played through
// the scripted pad: START opens the menu, the RESTART row takes a position
// and deciding on it restarts the round with the fighters standing there
// (a corner: one fighter against the wall facing out, the other in front at
// the usual distance) once the restarted round runs.
#include "training_game.h"

#include <cstdint>

#include "battle/camera/battle_camera.h"
#include "support/temp_folder.h"

using namespace training_game;

namespace {

constexpr int32_t kFarApart = 6;

struct Stance {
    int32_t x0 = 0, x1 = 0;
    int32_t facing0 = 0, facing1 = 0;  // 1 looks left
    bool operator==(const Stance&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stance& s) {
    return out << "side 0 at " << s.x0 << " facing " << s.facing0 << ", side 1 at " << s.x1 << " facing " << s.facing1;
}

Stance StanceNow() {
    const PLAYER_DATA* a = BtlSide_GetActiveFighter(0);
    const PLAYER_DATA* b = BtlSide_GetActiveFighter(1);
    return {a->posX, b->posX, a->muki, b->muki};
}

// The RESTART row set to `position`, then chosen: the round restarts.
void RestartAt(GameRun& game, int32_t position) {
    OpenMenu(game);
    ASSERT_EQ(Menu()->CurrentItem()->id, kTrItemRestart);
    for (int32_t i = 0; i < 10 && Menu()->GetItemValue(kTrItemRestart) != position; ++i) Press(game, "right");
    ASSERT_EQ(Menu()->GetItemValue(kTrItemRestart), position);
    Press(game, "a", 0);
    ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered != kEnteredNone; }, kMenuFrames)) << "no restart";
    ASSERT_TRUE(game.StepUntil(RoundRunning, kToFight)) << "the restarted round never got under way";
}

}  // namespace

TEST(TrainingRestartGame, TheFightersStandWhereTheRestartPositionSays) {
    const TempFolder user{"talvorin-training-restart"};
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [](GameRun& game) {
        ReachFight(game);
        // The usual start: each side its own start distance from the centre.
        const Stance usual = StanceNow();
        ASSERT_LT(usual.x0, 0);
        ASSERT_GT(usual.x1, 0);
        const int32_t half = BtlCamera_Get().stageWidth / 2 * 128;
        const int32_t gap = usual.x1 - usual.x0;
        const struct {
            int32_t position;
            Stance stance;
        } cases[] = {
            {1, {-half, -half + gap, 0, 1}},             // left corner, side 0 against the wall
            {4, {half, half - gap, 1, 0}},               // right corner, the sides exchanged
            {5, {-usual.x0, -usual.x1, 1, 0}},           // the centre with the sides exchanged
            {0, usual},                                   // the usual start again
        };
        for (const auto& c : cases) {
            RestartAt(game, c.position);
            EXPECT_EQ(StanceNow(), c.stance) << "restart position " << c.position;
        }
        // Far apart: side 0 as far out as the stage goes, side 1 as far from
        // it as the screen, which keeps both in the picture, lets it stand.
        RestartAt(game, kFarApart);
        const Stance far = StanceNow();
        EXPECT_EQ(far.x0, -half);
        EXPECT_GT(far.x1 - far.x0, gap);
        EXPECT_EQ(far.facing0, 0);
        EXPECT_EQ(far.facing1, 1);
    });
    EXPECT_EQ(status, 0);
}
