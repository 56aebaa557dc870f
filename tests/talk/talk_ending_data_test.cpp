// The endings' data and sequences without a device: the two ending files'
// readers with their limits and fallbacks, the ending lookup, the last
// pictures' timing and skip, and the staff roll's speed and stages.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "talk/ending/ending_info.h"
#include "talk/ending/last_pictures.h"
#include "talk/ending/staff_roll.h"

namespace {

// The text is taken by value, so the parser works on a writable buffer of its own and kGoodInfo
// can be parsed again in each round.
bool ParseInfo(std::string text) { return EndingInfo_Parse(text.data(), uint32_t(text.size())); }

// This reader returns the record itself and no success flag, so a short or oversized file shows
// only in the values that come back.
EndingCgInfo ParseCg(std::string text) { return EndingCg_Parse(text.data(), uint32_t(text.size())); }

// Under [def] stand music, length, speed divisor, sub-pixel unit and base speed, one to a row, and
// -1 closes each section. An [ed_list] row names category, character, route flag and the ending
// from [ed_info]. The default values differ from the built-in ones, so a fall back to those can be
// seen.
const char* const kGoodInfo =
    "[def]\r\n2\r\n100\r\n4096\r\n128\r\n-2000\r\n-1\r\n"
    "[ed_info]\r\ned_a,5,90,1\r\ned_b,6,80,0\r\n-1\r\n"
    "[ed_list]\r\nnormal,kesra,0,ed_a\r\nnormal,ombrel,1,ed_b\r\nboss_rush,ombrel,0,ed_a\r\n-1\r\n";

// Compares with a freshly made EndingDefaults, not with written numbers, so a changed built-in
// default needs no change here. The two tables must be empty as well.
void ExpectDefaults() {
    const EndingTables& t = EndingInfo_Tables();
    const EndingDefaults d;
    EXPECT_EQ(t.defaults.music, d.music);
    EXPECT_EQ(t.defaults.length, d.length);
    EXPECT_EQ(t.defaults.speedDivisor, d.speedDivisor);
    EXPECT_EQ(t.defaults.subPixelUnit, d.subPixelUnit);
    EXPECT_EQ(t.defaults.baseSpeed, d.baseSpeed);
    EXPECT_TRUE(t.infos.empty());
    EXPECT_TRUE(t.list.empty());
}

TEST(EndingInfoTest, AGoodFileGivesItsTablesAndLookUpsFollowRouteAndCategory) {
    ASSERT_TRUE(ParseInfo(kGoodInfo));
    const EndingTables& t = EndingInfo_Tables();
    EXPECT_EQ(t.defaults.music, 2);
    EXPECT_EQ(t.defaults.speedDivisor, 4096);
    EXPECT_EQ(t.defaults.baseSpeed, -2000);
    ASSERT_EQ(t.infos.size(), 2u);
    ASSERT_EQ(t.list.size(), 3u);
    EXPECT_EQ(t.list[2].category, kEndingCategoryBossRush);

    struct Case {
        int32_t category;
        const char* chara;
        int32_t variant;
        bool found;
        int32_t music;
    };
    // A found row takes its music from the ending it names: "ombrel" on route 1 leads to ed_b and
    // 6, in the boss rush to ed_a and 5. A failed lookup still gives usable music, the 2 from this
    // file's [def] section.
    const Case cases[] = {
        {0, "kesra", -1, true, 5},
        // A route-flag entry counts only on the second route.
        {0, "ombrel", 0, false, 2},
        {0, "ombrel", 1, true, 6},
        // Listed only under "normal": the boss rush gives the defaults.
        {6, "kesra", -1, false, 2},
        {6, "ombrel", -1, true, 5},
        {0, "nobody", -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chara) + " in " + std::to_string(c.category));
        const EndingLookup found = LookupEnding(c.category, c.chara, c.variant);
        EXPECT_EQ(found.found, c.found);
        EXPECT_EQ(found.music, c.music);
    }
}

TEST(EndingInfoTest, AMalformedFileKeepsEveryDefault) {
    // Eleven and 33 rows go past the two tables' sizes. The closing -1 is added in the list below,
    // so a missing end mark can't be what rejects them.
    std::string elevenInfos = "[ed_info]\r\n";
    for (int i = 0; i < 11; ++i) elevenInfos += "ed_" + std::to_string(i) + ",1,94,0\r\n";
    std::string manyListed = "[ed_list]\r\n";
    for (int i = 0; i < 33; ++i) manyListed += "normal,c" + std::to_string(i) + ",0,ed_a\r\n";
    // The speed divisor is divided by when the roll's speed is worked out, so a zero has to be
    // stopped while reading. The long ending name has 32 characters, which is already too many.
    const std::pair<const char*, std::string> broken[] = {
        {"zero divisor", "[def]\r\n1\r\n94\r\n0\r\n256\r\n-1310\r\n-1\r\n"},
        {"zero unit", "[def]\r\n1\r\n94\r\n8192\r\n0\r\n-1310\r\n-1\r\n"},
        {"no -1 after the defaults", "[def]\r\n1\r\n94\r\n8192\r\n256\r\n-1310\r\n7\r\n"},
        {"a value missing", "[ed_info]\r\ned_a,1,94\r\n-1\r\n"},
        {"a name too long", "[ed_info]\r\nan_ending_name_of_thirty_two_chr,1,94,0\r\n-1\r\n"},
        {"another category", "[ed_list]\r\nstory,kesra,0,ed_a\r\n-1\r\n"},
        {"a character name too long", "[ed_list]\r\nnormal,kesrakesra,0,ed_a\r\n-1\r\n"},
        {"no -1 at the end", "[ed_info]\r\ned_a,1,94,0\r\n"},
        {"more infos than the table holds", elevenInfos + "-1\r\n"},
        {"more endings than the list holds", manyListed + "-1\r\n"},
    };
    for (const auto& [name, text] : broken) {
        SCOPED_TRACE(name);
        // The good file is read first in each round, so the tables are full when the broken one
        // arrives. A failed parse must therefore clear them and not merely leave them alone;
        // "kesra", found a moment ago, is gone afterwards.
        ASSERT_TRUE(ParseInfo(kGoodInfo));
        EXPECT_FALSE(ParseInfo(text));
        ExpectDefaults();
        EXPECT_FALSE(LookupEnding(0, "kesra", -1).found);
    }
}

TEST(EndingInfoTest, EndingPictureFilesAreHeldToTheirLimits) {
    // The first row is a heading and is skipped. The second holds the number of roll images, the
    // number of pictures, the skip delay, the fade frames and the hold frames. A fade of 0 is a
    // valid value and is not replaced by the default.
    const EndingCgInfo good = ParseCg("n,p,s,f,h\r\n2,3,10,0,50\r\nroll_a\r\nroll_b\r\n");
    EXPECT_EQ(good.pictureCount, 3);
    EXPECT_EQ(good.skipDelay, 10);
    EXPECT_EQ(good.fadeFrames, 0);
    EXPECT_EQ(good.holdFrames, 50);
    EXPECT_EQ(good.rollImages, (std::vector<std::string>{"roll_a", "roll_b"}));
    // More names announced than rows: the rows there are; a count past the
    // picture slots: the slots.
    const EndingCgInfo shortFile = ParseCg("n\r\n9,40,60,30,240\r\nroll_a\r\n");
    EXPECT_EQ(shortFile.rollImages.size(), 1u);
    EXPECT_EQ(shortFile.pictureCount, kEndingMaxPictures);
    std::string many = "n\r\n100,1,60,30,240\r\n";
    for (int i = 0; i < 100; ++i) many += "img" + std::to_string(i) + "\r\n";
    // All 100 announced names are really there, so the shorter list comes from the table's limit
    // and not from missing rows.
    EXPECT_EQ(ParseCg(many).rollImages.size(), size_t(kEndingMaxRollImages));
    // Without its second row the record keeps its defaults.
    const EndingCgInfo empty = ParseCg("header only\r\n");
    EXPECT_EQ(empty.pictureCount, 0);
    EXPECT_EQ(empty.skipDelay, 60);
    EXPECT_EQ(empty.holdFrames, 240);
}

// Steps until the state changes; the number of steps.
int32_t StepsUntilChange(TalkLastPictures& pictures, const EndingCgInfo& info, int32_t limit = 2000) {
    const int32_t from = pictures.state;
    // Counting starts at 1, so the step that makes the change is included. If the state stays the
    // same up to the limit, the -1 fails the caller's comparison instead of looping on.
    for (int32_t n = 1; n <= limit; ++n) {
        pictures.Step(info);
        if (pictures.state != from) return n;
    }
    return -1;
}

TEST(LastPicturesTest, PicturesHoldFadeAndEndOnTime) {
    EndingCgInfo info;
    info.pictureCount = 2;
    info.holdFrames = 5;
    info.fadeFrames = 0;
    TalkLastPictures pictures;
    pictures.Start();
    // Without fade frames each change is immediate and the next hold
    // starts at once.
    EXPECT_EQ(StepsUntilChange(pictures, info), 5);
    EXPECT_EQ(pictures.state, TalkLastPictures::kFadingOut);
    EXPECT_EQ(StepsUntilChange(pictures, info), 1);
    EXPECT_EQ(pictures.current, 1);
    EXPECT_EQ(StepsUntilChange(pictures, info), 1);
    EXPECT_EQ(pictures.state, TalkLastPictures::kHolding);
    EXPECT_EQ(pictures.fades[1].Alpha(), 255);
    // The last picture goes from its hold straight to kDone, without the fade out that the first
    // one had.
    EXPECT_EQ(StepsUntilChange(pictures, info), 5);
    EXPECT_EQ(pictures.state, TalkLastPictures::kDone);

    // One picture holds and ends without a fade.
    info.pictureCount = 1;
    info.fadeFrames = 30;
    // The object has already reached kDone, so it is reset before it starts again. The 30 fade
    // frames would lengthen the count of 5 if a lone picture did fade, and its alpha is still 255
    // at the end.
    pictures.Reset();
    pictures.Start();
    EXPECT_EQ(StepsUntilChange(pictures, info), 5);
    EXPECT_EQ(pictures.state, TalkLastPictures::kDone);
    EXPECT_EQ(pictures.fades[0].Alpha(), 255);
}

TEST(LastPicturesTest, APressEndsTheSequenceOnlyAfterTheSkipDelay) {
    EndingCgInfo info;
    info.pictureCount = 3;
    info.skipDelay = 10;
    TalkLastPictures pictures;
    pictures.Start();
    // Nine steps stay one short of the delay of 10. The default hold of 240 frames is far longer,
    // so the sequence can't reach its end by itself in this test.
    for (int32_t frame = 1; frame < 10; ++frame) {
        pictures.Step(info);
        int32_t pad = 1;
        EXPECT_FALSE(pictures.TryEnd(&pad)) << frame;
        EXPECT_EQ(pad, 1) << "an early press is left alone";
    }
    pictures.Step(info);
    // After the tenth step presses count, but 2 is not the press that ends the sequence. It is
    // marked as used by the top bit and the pictures go on; bit 1, tried next in a fresh variable,
    // ends them.
    int32_t held = 2;
    EXPECT_FALSE(pictures.TryEnd(&held));
    EXPECT_NE(held & int32_t(0x80000000u), 0) << "the key is used up";
    int32_t pad = 1;
    EXPECT_TRUE(pictures.TryEnd(&pad));
    EXPECT_EQ(pictures.state, TalkLastPictures::kDone);
}

TEST(StaffRollTest, SpeedScalesWithHeightAndLengthWithoutOverflow) {
    const EndingDefaults d;
    struct Case {
        const char* name;
        int32_t length;
        int32_t height;
        int32_t speed;
    };
    // The speed is the default length times the base speed, divided by the length, then times the
    // height over the divisor. For length 188 that is 94 x -1310 / 188 = -655, and -655 x 2048 /
    // 8192 gives -163, as integer division drops the fraction.
    const Case cases[] = {
        {"default length", 94, 2048, -1310 * 2048 / 8192},
        {"length 0 takes the default", 0, 2048, -1310 * 2048 / 8192},
        {"a negative length too", -5, 2048, -1310 * 2048 / 8192},
        {"twice the length, half the speed", 188, 2048, -655 * 2048 / 8192},
        // -123,140 x 50,000 does not fit 32 bits; 64 bits do.
        {"a short length and a tall roll", 1, 50000, int32_t(int64_t(94) * -1310 * 50000 / 8192)},
        {"no images", 94, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StaffRoll_Speed(d, c.length, c.height), c.speed) << c.name;
    // Here even the final result is too big for 32 bits: the lowest int32 value times 94 times
    // 1,048,576. It must stop at the lowest value and not wrap round to a small or positive speed.
    EndingDefaults extreme = d;
    extreme.baseSpeed = std::numeric_limits<int32_t>::min();
    extreme.speedDivisor = 1;
    EXPECT_EQ(StaffRoll_Speed(extreme, 1, 1 << 20), std::numeric_limits<int32_t>::min());
}

TEST(StaffRollTest, StagesRunInTheirOrderAndFastForwardWaitsItsDelay) {
    // The ending tables are shared by the whole process, and earlier tests fill them from their
    // own files, so this run starts from a reset.
    ResetEndingInfo();
    TalkStaffRoll roll;
    roll.Start(nullptr, 40);
    // Without a cover the card turns after the extra wait and 60 frames.
    int32_t frames = 0;
    while (roll.stage < 3 && frames < 1000) {
        roll.Step(0, false, true);
        ++frames;
    }
    EXPECT_EQ(frames, 1 + 40 + 60) << "one frame for the absent cover, then the wait";
    // Reaching stage 3 does not yet start the scroll; that happens on the way out of it, as the
    // next checks show.
    EXPECT_EQ(roll.scrollState, 0);
    while (roll.stage == 3) roll.Step(0, false, false);
    EXPECT_EQ(roll.scrollStarted, 1);
    EXPECT_EQ(roll.scrollState, TalkStaffRoll::kScrolling);
    // Without images the turn goes straight on to the squeeze.
    roll.Step(0, false, false);
    EXPECT_EQ(roll.stage, 5);
    EXPECT_EQ(roll.CardBrightness(), 255);

    // One image of 100 rows scrolling 10 pixels a step.
    TalkStaffRoll fast;
    fast.imageCount = 1;
    fast.imageHeights[0] = fast.totalHeight = 100;
    // The speed is counted in sub-pixel units, so 10 pixels are 10 times the unit. It is negative
    // like the built-in base speed.
    fast.speed = -10 * EndingDefaults{}.subPixelUnit;
    fast.Start(nullptr, 0);
    for (int32_t i = 0; i < 60; ++i) fast.Step(1, false, true);
    EXPECT_EQ(fast.stage, 2) << "held during the first 60 frames: one step a frame";
    const int32_t waitLeft = fast.wait.value;
    fast.Step(1, false, true);
    // Once the first 60 frames are over, a press takes 30 off the wait in a single step, and the
    // wait stops at 0: 50 left would become 20, and 20 would become 0.
    EXPECT_EQ(fast.wait.value, waitLeft - 30 < 0 ? 0 : waitLeft - 30);
    while (fast.state != TalkStaffRoll::kFinished && frames++ < 10000) fast.Step(0, true, true);
    // The loop before this shares the frame counter with the first roll, which left it at 101, so
    // up to 9,899 steps remain. A roll that gets stuck runs out of them and fails here.
    EXPECT_EQ(fast.state, TalkStaffRoll::kFinished);
    // The card ends darkened to 31, against the 255 it had when the first roll entered stage 5.
    EXPECT_EQ(fast.CardBrightness(), 31);
}

}  // namespace
