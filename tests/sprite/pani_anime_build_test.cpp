// Pattern animations built in code with numbered frames.
#include <gtest/gtest.h>

#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {
TEST(PaniAnimeBuildTest, NumberedFramesAreNamedByTheFormatAndTimedInFrames) {
    CPaniData_AnimeManager manager;
    CPaniData_Anime* animation = PaniAnime_CreateNamed(&manager, nullptr, "Window", 12);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(manager.GetAnime("Window"), animation);
    // The 12 is room to reserve, not frames made: the capacity is at least 12, while the list
    // below holds just the three frames added.
    EXPECT_GE(animation->tags.capacity(), 12u);

    // First number 9 and count 3 give 009, 010 and 011. A time of 240 sixtieths of a second is
    // about 4 seconds.
    CPaniData_AniFrameTag* last = PaniAnime_AddNumberedFrames("network_bg_%03d", animation, 9, 3, 240);
    ASSERT_EQ(animation->tags.size(), 3u);
    EXPECT_EQ(last, animation->tags.back().get());
    EXPECT_STREQ(animation->tags[0]->PatternName(), "network_bg_009");
    EXPECT_STREQ(animation->tags[2]->PatternName(), "network_bg_011");
    EXPECT_FLOAT_EQ(animation->tags[1]->Duration(), 240 * 0.016666668f);

    // A count of zero or less returns null and leaves the three frames as they were.
    EXPECT_EQ(PaniAnime_AddNumberedFrames("x%d", animation, 0, 0, 1), nullptr);
    EXPECT_EQ(PaniAnime_AddNumberedFrames("x%d", animation, 0, -2, 1), nullptr);
    EXPECT_EQ(animation->tags.size(), 3u);
    EXPECT_EQ(PaniAnime_CreateNamed(nullptr, nullptr, "Window", 1), nullptr);
}
}  // namespace
