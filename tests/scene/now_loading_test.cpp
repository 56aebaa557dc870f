/*
 * Checks the loading cover's fade by frame count, and how a menu cursor picks its animation and
 * passes its fields on to it. The cursor takes its animations from a pattern shared by the
 * process, which must be registered before SetType can bind one.
 */
#include "scene/now_loading.h"

#include <gtest/gtest.h>

#include "scene/scene_menu_cursor.h"

namespace {

TEST(NowLoading, CoverFadesInOverFrames21To35AndRestartHidesItAgain) {
    CNowLoading loading;
    const std::pair<int32_t, int32_t> ramp[] = {{1, 0}, {21, 0}, {22, 18}, {28, 127}, {35, 255}, {90, 255}};
    int32_t frame = 0;
    // Frames accumulate across the entries, so they must ascend. The ramp fits 255 * (frame - 21)
    // / 14, rounded down: frame 28 gives 127.
    for (auto [until, alpha] : ramp) {
        while (frame < until) {
            loading.Update();
            ++frame;
        }
        EXPECT_EQ(loading.Alpha(), alpha) << "frame " << frame;
    }
    loading.Restart();
    EXPECT_EQ(loading.counter, 0);
    EXPECT_EQ(loading.Alpha(), 0);
}

TEST(SceneMenuCursor, TypeBindsItsAnimationAndUpdateCopiesTheFields) {
    SceneMenuCursor cursor;
    EXPECT_EQ(cursor.alpha, 255);
    EXPECT_EQ(cursor.layer, 1000);
    cursor.SetType(kCursorList);
    EXPECT_TRUE(cursor.animations.animations.empty());  // no pattern registered

    CPaniData pattern;
    SceneMenuCursor_SetPattern(&pattern);
    cursor.SetType(kCursorList);
    ASSERT_EQ(cursor.animations.FindAnimeIndex("cursor11"), 0);
    cursor.x = 300;
    cursor.y = 200;
    cursor.alpha = 128;
    cursor.visible = 0;
    cursor.layer = 850;
    cursor.Update();
    const CPaniData_Anime& anime = *cursor.animations.animations[0];
    EXPECT_EQ(anime.offsetX, 300);
    EXPECT_EQ(anime.offsetY, 200);
    EXPECT_EQ(anime.colour >> 24, 128u);
    EXPECT_EQ(anime.visible, 0);
    EXPECT_EQ(anime.priority, 850);
    cursor.SetType(kCursorDialog);
    EXPECT_EQ(cursor.animations.FindAnimeIndex("cursor00"), 0);
    EXPECT_EQ(cursor.animations.animations.size(), 1u);
    // The shared pointer refers to a local pattern, so it is cleared before that pattern is
    // destroyed.
    SceneMenuCursor_SetPattern(nullptr);
}

}  // namespace
