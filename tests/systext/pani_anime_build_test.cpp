// Numbered pattern animations and numbers with thousands separators.
#include <gtest/gtest.h>

#include "sprite/pani_anime.h"
#include "systext/number_text.h"
#include "systext/pani_anime_build.h"

namespace {
// Builds a named animation in a manager, appends a run of numbered frames and checks their names,
// durations and count, then the calls that must add nothing. A second test formats numbers with
// thousands separators into fixed buffers. The two share no state.
TEST(PaniAnimeBuildTest, NumberedFramesAreNamedByTheFormatAndTimedInFrames) {
    CPaniData_AnimeManager manager;
    CPaniData_Anime* animation = PaniAnime_CreateNamed(&manager, nullptr, "Window", 12);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(manager.GetAnime("Window"), animation);
    // The 12 only reserves room: the list starts empty, and capacity may be larger than asked.
    EXPECT_GE(animation->tags.capacity(), 12u);

    // Numbers run from 9 for 3 frames, giving 009, 010 and 011. Each lasts 240 frames of a
    // sixtieth of a second, about 4 seconds. The returned pointer is borrowed, as the tags list
    // owns the frame.
    CPaniData_AniFrameTag* last = PaniAnime_AddNumberedFrames("network_bg_%03d", animation, 9, 3, 240);
    ASSERT_EQ(animation->tags.size(), 3u);
    EXPECT_EQ(last, animation->tags.back().get());
    EXPECT_STREQ(animation->tags[0]->PatternName(), "network_bg_009");
    EXPECT_STREQ(animation->tags[2]->PatternName(), "network_bg_011");
    EXPECT_FLOAT_EQ(animation->tags[1]->Duration(), 240 * 0.016666668f);

    // A count of zero or less returns null and leaves the three frames alone.
    EXPECT_EQ(PaniAnime_AddNumberedFrames("x%d", animation, 0, 0, 1), nullptr);
    EXPECT_EQ(PaniAnime_AddNumberedFrames("x%d", animation, 0, -2, 1), nullptr);
    EXPECT_EQ(animation->tags.size(), 3u);
    EXPECT_EQ(PaniAnime_CreateNamed(nullptr, nullptr, "Window", 1), nullptr);
}

TEST(NumberTextTest, ThousandsAreSeparatedUpToNineDigits) {
    struct Case {
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1,000"},       {1005, "1,005"},
        {999999, "999,999"}, {1000000, "1,000,000"}, {1234567, "1,234,567"}, {999999999, "999,999,999"},
        {1000000000, ""},    {4294967295u, ""},
    };
    for (const Case& c : cases) {
        // Pre-filled so that an empty result can be told from a buffer that was never written.
        char text[16] = "untouched";
        FormatNumberWithCommas(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    char small[4];
    FormatNumberWithCommas(1234567, small, sizeof small);
    EXPECT_STREQ(small, "1,2") << "cut to the buffer, still terminated";
}
}  // namespace
