// A special move's after-images and aura in the running game: in training,
// the scripted pad plays Kesra's rushing palm (a quarter circle forward and
// heavy); the palm lights its aura, which the drawn frame renders through
// the aura's targets, and trails after-images, and both run out after it.
#include "training_game.h"

#include <filesystem>

#include "battle/camera/aura_drawing.h"
#include "chara/effects/aura.h"
#include "support/temp_folder.h"

using namespace training_game;

TEST(SpecialMoveTrailGame, ThePalmLightsItsAuraAndTrailsAfterImagesUntilItEnds) {
    const TempFolder user{"talvorin-special-trail"};
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [&](GameRun& game) {
        ReachFight(game);
        PLAYER_DATA* kesra = BtlSide_GetActiveFighter(0);
        ASSERT_NE(kesra, nullptr);
        ASSERT_NE(kesra->auraEffect, nullptr);
        ASSERT_EQ(kesra->auraEffect->mode, -1);
        // The fighters may act once the round's call has faded.
        for (int32_t i = 0; i < 60; ++i) game.Step();
        game.Input("1 pad2\n1 pad1 down\n3 pad1 down right\n5 pad1 right\n7 pad1 right b\n9 pad1\n");
        ASSERT_TRUE(game.StepUntil([&] { return kesra->auraEffect->mode != -1; }, 30)) << "the palm did not start";
        for (int32_t i = 0; i < 6; ++i) game.Step();
        EXPECT_FALSE(kesra->afterImage.images.empty()) << "the palm trails after-images";
        game.Screenshot();
        game.Step();
        EXPECT_NE(Aura_Front(0), nullptr) << "the drawn frame rendered the aura through its targets";
        // The aura's time (36 frames) runs out; the images stop with the move.
        EXPECT_TRUE(game.StepUntil([&] { return kesra->auraEffect->mode == -1; }, 60)) << "the aura never ended";
        EXPECT_TRUE(game.StepUntil([&] { return kesra->afterImage.interval == 0; }, 90)) << "the trail never stopped";
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(user.Path() / "ScreenShot" / "00000000.png"));
}
