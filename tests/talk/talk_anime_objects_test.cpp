// The talk's pattern animations (letterbox bars, key-wait marks, the stage
// board, the title plate), the message window frame and the screen shake.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sound/sync_rand.h"
#include "sprite/pani_anime.h"
#include "talk/talk_anime_objects.h"
#include "talk/talk_pattern_data.h"
#include "talk/talk_screen_shake.h"
#include "talk/talk_window_frame.h"

namespace {

// The animation's tags as text: frame names ("" for a blank frame), "jump",
// "label" and "end".
std::vector<std::string> Tags(const CPaniData_Anime& anime) {
    std::vector<std::string> out;
    for (const auto& tag : anime.tags) {
        switch (tag->kind) {
        case kPAniTagFrame: out.emplace_back(tag->PatternName()); break;
        case kPAniTagJump: out.emplace_back("jump"); break;
        case kPAniTagLabel: out.emplace_back("label"); break;
        case kPAniTagEnd: out.emplace_back("end"); break;
        // An unknown kind still takes a place in the list, so a comparison fails instead of
        // passing over it.
        default: out.emplace_back("?"); break;
        }
    }
    return out;
}

// Both ends are included, and it counts down when first is the greater: ("title_st", 6, 0) gives
// title_st006 to title_st000.
std::vector<std::string> Numbered(const char* prefix, int32_t first, int32_t last) {
    std::vector<std::string> names;
    const int32_t step = first <= last ? 1 : -1;
    for (int32_t n = first;; n += step) {
        char name[48];
        std::snprintf(name, sizeof name, "%s%03d", prefix, n);
        names.emplace_back(name);
        // The test comes after the name is added, so first equal to last still gives one name.
        if (n == last) break;
    }
    return names;
}

// The first list is taken by value, so appending to it leaves the caller's list alone.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Steps the object and its animation until the object is done or 600 frames passed.
template <typename Done>
int32_t RunUntil(CPaniData_Anime& anime, CTalkPAniObjectBase& object, Done done) {
    // The animation moves before the object, so the object sees this frame's progress. A result of
    // 600 means that the condition was never met in time.
    int32_t frames = 0;
    while (!done() && frames < 600) {
        anime.Update();
        object.Update();
        ++frames;
    }
    return frames;
}

// Each row starts an object on an animation that already holds one frame, then compares the tags:
// rebuilt, emptied or left alone.
TEST(TalkAnimeObjectTest, ObjectsBuildTheirFrameLists) {
    struct Case {
        const char* what;
        CTalkPAniObjectBase* object;
        bool startB;
        std::vector<std::string> tags;
    };
    CTalkMessageKeyWaitMark mark;
    CTalkMessageKeyWaitMarkAuto autoMark;
    CTalkStageBgBoard board;
    // The order of the rows matters: title and bars each serve two rows, and their closing row
    // needs the opening row before it. The objects that never came in are therefore separate ones.
    CTalkTitle title, titleNeverIn;
    CTalkCinemaScape bars, barsNeverOpen;
    const Case cases[] = {
        // Closing what never came in leaves the animation as it was.
        {"title out that never came in", &titleNeverIn, true, {"old"}},
        {"bars close that never opened", &barsNeverOpen, true, {"old"}},
        {"key-wait mark", &mark, false, Join(Numbered("icon", 0, 3), {"jump", "end"})},
        {"key-wait mark, second start", &mark, true, {}},
        {"automatic mark", &autoMark, false, Join(Numbered("icon", 100, 103), {"jump", "end"})},
        {"automatic mark, second start: no frames and no end", &autoMark, true, {}},
        {"stage board", &board, false, {"mes_bgkakushi_000", "end"}},
        {"title in", &title, false, Join(Numbered("title_st", 0, 6), {"end"})},
        {"title out", &title, true, Join(Numbered("title_st", 6, 0), {"end"})},
        {"bars open", &bars, false, Join(Numbered("mes_cinesco", 0, 5), {"end"})},
        {"bars close", &bars, true, Join(Numbered("mes_cinesco", 200, 205), {"end"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPaniData_Anime anime;
        // The old frame tells a list that was emptied from one that was not touched.
        anime.AddFrame("old", 1.0f);
        c.object->Attach(&anime, 123);
        c.startB ? c.object->StartB() : c.object->StartA();
        EXPECT_EQ(Tags(anime), c.tags);
        const bool untouched = c.tags == std::vector<std::string>{"old"};
        // Rows that build no frames are not held to the priority given to Attach.
        if (!c.tags.empty() && !untouched) EXPECT_EQ(anime.priority, 123);
        // The animation dies at the end of this pass while the object lives on, and title and bars
        // are attached again in the next row. Without the detach they would keep a pointer to a
        // destroyed animation.
        c.object->DetachAnime();
    }
}

TEST(TalkAnimeObjectTest, FadesStepTheAlphaAndAnImmediateFadeChangesNothing) {
    CPaniData_Anime anime;
    CTalkTitle title;
    title.Init();
    title.Attach(&anime, 10);
    title.StartA();
    title.fade.alpha = 100;
    // The alpha starts at 100, neither end of the range, so a jump to 0 or 255 would be noticed.
    title.FadeIn(true);
    EXPECT_EQ(title.fade.mode, kAlphaFadeNone);
    EXPECT_EQ(title.fade.alpha, 100);
    title.FadeOut(false);
    EXPECT_FALSE(title.IsActive()) << "fading";
    // A step of 8 fits both frame counts here: 13 steps cover 104, enough for the 100 left, and 32
    // steps cover 256, enough for the full 255.
    for (int32_t frame = 0; frame < 13; ++frame) title.Update();
    EXPECT_EQ(title.fade.alpha, 0);
    // The alpha is the top byte of the colour, so the shift leaves it alone for the check.
    EXPECT_EQ(anime.colour >> 24, 0u);
    // The title counts as active again once the fade is over, even at alpha 0, so IsActive does
    // not tell whether it can be seen.
    EXPECT_TRUE(title.IsActive());
    title.FadeIn(false);
    for (int32_t frame = 0; frame < 32; ++frame) title.Update();
    EXPECT_EQ(title.fade.alpha, 255);
    EXPECT_EQ(anime.colour >> 24, 255u);
}

// Suppressing and pausing are two separate holds, and the mark plays when neither is set.
TEST(TalkAnimeObjectTest, TheKeyWaitMarkPlaysUnlessSuppressedOrPaused) {
    CPaniData_Anime anime;
    CTalkMessageKeyWaitMark mark;
    mark.Attach(&anime, 0);
    mark.StartA();
    EXPECT_TRUE(TalkAnime_Playing(&anime));
    mark.SetSuppressed(true);
    EXPECT_FALSE(TalkAnime_Playing(&anime));
    // The pause is set before the suppression is lifted, so this checks that lifting one hold does
    // not start a mark that the other still stops.
    mark.SetPaused(true);
    mark.SetSuppressed(false);
    EXPECT_FALSE(TalkAnime_Playing(&anime));
    mark.SetPaused(false);
    EXPECT_TRUE(TalkAnime_Playing(&anime));
    const float held = anime.elapsed;
    mark.SetPaused(true);
    for (int32_t frame = 0; frame < 10; ++frame) anime.Update();
    EXPECT_EQ(anime.elapsed, held) << "a paused animation holds its frame";
}

// Kept outside the test because the lambda that reports it to the board captures nothing.
bool g_stageShown = false;

// Update does the starting: it waits while the stage is hidden, builds the frames at the first
// shown stage, and does not build them again until Init.
TEST(TalkAnimeObjectTest, TheStageBoardStartsOncePerInitAndHoldsWhileTheStageIsHidden) {
    CPaniData_Anime anime;
    CTalkStageBgBoard board;
    board.Attach(&anime, 0);
    board.stageShown = [] { return g_stageShown; };
    board.Init();
    g_stageShown = false;
    board.Update();
    EXPECT_TRUE(anime.tags.empty());
    g_stageShown = true;
    board.Update();
    EXPECT_EQ(Tags(anime), (std::vector<std::string>{"mes_bgkakushi_000", "end"}));
    EXPECT_TRUE(TalkAnime_Playing(&anime));
    // The marker replaces the built frames, so a second start would give itself away by
    // overwriting it.
    anime.ClearTags();
    anime.AddFrame("marker", 1.0f);
    board.Update();
    EXPECT_EQ(Tags(anime), std::vector<std::string>{"marker"}) << "no second start";
    g_stageShown = false;
    board.Update();
    EXPECT_FALSE(TalkAnime_Playing(&anime));
    board.Init();
    g_stageShown = true;
    board.Update();
    EXPECT_EQ(Tags(anime), (std::vector<std::string>{"mes_bgkakushi_000", "end"})) << "Init allows one more start";
}

TEST(TalkAnimeObjectTest, LetterboxBarsOpenToOneSteadyFrameAndMode2DoesNothing) {
    CPaniData_Anime anime;
    CTalkCinemaScape bars;
    bars.Init();
    bars.Bind(&anime, 0);
    bars.StartA();
    EXPECT_EQ(bars.state, CTalkCinemaScape::kOpening);
    EXPECT_TRUE(bars.IsActive());
    const int32_t frames = RunUntil(anime, bars, [&] { return bars.state == CTalkCinemaScape::kDone; });
    EXPECT_GE(frames, 38) << "six frames of an eighth of a second";
    // Staying below the limit shows that RunUntil stopped on the state and did not run out of
    // frames.
    EXPECT_LT(frames, 600);
    // Once open, the six opening frames give way to a single steady one.
    EXPECT_EQ(Tags(anime), (std::vector<std::string>{"mes_cinesco100", "end"}));
    EXPECT_EQ(bars.barsFlag, 1);
    EXPECT_FALSE(bars.IsActive());

    bars.FadeOut(false);
    // The fade must leave kDone at once, since the next RunUntil waits for that same state and
    // would otherwise return without a step.
    EXPECT_EQ(bars.state, CTalkCinemaScape::kFadingOut);
    RunUntil(anime, bars, [&] { return bars.state == CTalkCinemaScape::kDone; });
    EXPECT_EQ(anime.colour >> 24, 0u);

    CPaniData_Anime other;
    CTalkCinemaScape off;
    off.Init();
    // The second argument of Bind is the mode, and 2 switches the object off.
    off.Bind(&other, 2);
    // Pointers to members let the four ways of starting share one body, so both fades are tried
    // after each of them and the object must still be idle with no frames.
    for (auto start : {&CTalkCinemaScape::StartA, &CTalkCinemaScape::StartB, &CTalkCinemaScape::ShowAtOnce,
                       &CTalkCinemaScape::CloseWithoutBars}) {
        (off.*start)();
        off.FadeIn(false);
        off.FadeOut(false);
        EXPECT_EQ(off.state, CTalkCinemaScape::kIdle);
        EXPECT_TRUE(other.tags.empty());
        EXPECT_FALSE(off.IsActive());
    }
}

// The frame works on three animations that belong to the fixture and are lent to it by Bind, which
// each test calls with the style it needs.
class TalkWindowFrameTest : public ::testing::Test {
protected:
    void Bind(int32_t style) { frame.Bind(&window, &secondary, &tail, style); }
    // Steps the window until it is idle again.
    int32_t Settle() {
        // Returns 0 for a window that is already idle, and 600 for one that never settles.
        int32_t frames = 0;
        while (frame.IsBusy() && frames < 600) {
            // The animation manager steps the secondary window and the tail.
            secondary.Update();
            tail.Update();
            frame.Update();
            ++frames;
        }
        return frames;
    }

    CPaniData_Anime window, secondary, tail;
    // Declared after the animations it is bound to, so it is destroyed before them.
    TalkWindowFrame frame;
};

TEST_F(TalkWindowFrameTest, EveryOperationBeforeBindDoesNothing) {
    frame.OpenWindow();
    frame.SetWindow(1, 0, false);
    frame.OpenSecondary();
    frame.FadeOutWindow();
    frame.HideWindow(true);
    frame.Update();
    EXPECT_EQ(frame.state, TalkWindowFrame::kOff);
    EXPECT_FALSE(frame.IsBusy());
    // Binding and unbinding again must lead back to the state in which operations do nothing.
    Bind(1);
    frame.Unbind();
    frame.OpenWindow();
    EXPECT_TRUE(window.tags.empty());
}

// One long sequence: each block starts from the window, tail and state that the block before left,
// so moving or removing a call changes what later checks see.
TEST_F(TalkWindowFrameTest, TheWindowOpensIdlesAndTakesTheSpeakersStyleAndTail) {
    Bind(TalkWindowFrame::kStyleMessage);
    frame.OpenWindow();
    EXPECT_EQ(Tags(window), Join(Numbered("tk_win", 0, 3), {"end"}));
    EXPECT_EQ(window.priority, 768);
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(frame.state, TalkWindowFrame::kIdle);
    // The idle animation is a loop: a label, four frames and a jump.
    EXPECT_EQ(Tags(window), Join(Join({"label"}, Numbered("tk_win", 100, 103)), {"jump"}));

    // The arguments are the window's kind, the tail and whether to change at once. Pattern names
    // count from one, so kind 0 with tail 1 gives mes_win1_ and win1_sippo2p_.
    frame.SetWindow(0, 1, false);
    EXPECT_EQ(frame.state, TalkWindowFrame::kOpening);
    EXPECT_EQ(Tags(window), Join(Numbered("mes_win1_", 0, 5), {"end"}));
    EXPECT_EQ(Tags(tail), Join(Join({""}, Numbered("win1_sippo2p_", 0, 2)), {"end"})) << "delayed by a blank frame";
    EXPECT_FLOAT_EQ(tail.tags[0]->Duration(), 0.5f);
    EXPECT_EQ(tail.priority, 769);
    Settle();

    // The marker would vanish if the window were built again, which is how the next call shows
    // that only the tail changed.
    window.ClearTags();
    window.AddFrame("marker", 1.0f);
    frame.SetWindow(0, 0, false);
    EXPECT_EQ(Tags(window), std::vector<std::string>{"marker"}) << "the same kind keeps the window";
    EXPECT_EQ(Tags(tail), Join(Numbered("win1_sippo1p_", 0, 2), {"end"})) << "a new tail at once";
    frame.SetWindow(0, 0, false);
    EXPECT_EQ(Tags(tail), Join(Numbered("win1_sippo1p_", 0, 2), {"end"})) << "the tail is rebuilt every time";

    // Tail -1 removes the tail, and the immediate change goes to idle without an opening.
    frame.SetWindow(2, -1, true);
    EXPECT_EQ(frame.state, TalkWindowFrame::kIdle);
    EXPECT_TRUE(tail.tags.empty());
    frame.SetWindow(2, 1, false);
    frame.SetWindow(2, 1, true);
    EXPECT_EQ(Tags(tail), Join(Numbered("win3_sippo2p_", 0, 2), {"end"}))
        << "an immediate change builds the tail again, at once, though it is the same tail";

    frame.HideWindow(true);
    EXPECT_EQ(frame.state, TalkWindowFrame::kHidden);
    EXPECT_FALSE(TalkAnime_Playing(&window));
    frame.HideWindow(false);
    EXPECT_EQ(frame.state, TalkWindowFrame::kIdle);
    EXPECT_TRUE(TalkAnime_Playing(&window));

    frame.OpenSecondary();
    EXPECT_EQ(Tags(secondary), Join(Numbered("tk_win", 300, 301), {"end"}));
    Settle();
    EXPECT_EQ(frame.state, TalkWindowFrame::kIdle);
    // The closing frames play on the main window after the secondary one has opened, and the
    // secondary's own frames are dropped.
    EXPECT_EQ(Tags(window), Join(Numbered("tk_win", 301, 304), {"end"})) << "the close ran";
    EXPECT_TRUE(secondary.tags.empty());

    frame.FadeOutWindow();
    Settle();
    EXPECT_EQ(window.colour >> 24, 0u);
}

TEST_F(TalkWindowFrameTest, TheEndingStyleNeverShowsATail) {
    Bind(TalkWindowFrame::kStyleEnding);
    // Tail 1 is asked for on purpose: the ending style uses its own frames and records the tail as
    // -1.
    frame.SetWindow(3, 1, false);
    EXPECT_EQ(Tags(window), Join(Numbered("ed_win", 0, 5), {"end"}));
    EXPECT_TRUE(tail.tags.empty());
    EXPECT_EQ(frame.tail, -1);
}

TEST(TalkScreenShakeTest, RequestsSetTheShakeAndALockedShakeIgnoresThem) {
    // A copy by value, compared byte by byte after the jitter to show that the shake draws its
    // numbers elsewhere.
    const SyncRand battle = SyncRand_Global();
    TalkScreenShake shake;
    shake.InitShake();
    // An amount of 10 gives offsets from -5 to 4, ten values in all.
    const int32_t a = 10;
    shake.RequestShake(kTalkShakeJitter, &a, 1);
    std::set<int32_t> seen;
    for (int32_t frame = 0; frame < 200; ++frame) {
        shake.StepShake();
        ASSERT_GE(shake.X(), -5);
        ASSERT_LT(shake.X(), 5);
        ASSERT_GE(shake.Y(), -5);
        ASSERT_LT(shake.Y(), 5);
        // Both axes feed one set, so 200 frames give 400 samples for the ten values.
        seen.insert(shake.X());
        seen.insert(shake.Y());
    }
    EXPECT_EQ(seen.size(), 10u) << "every offset of [-5, 5) turns up";
    EXPECT_EQ(std::memcmp(&battle, &SyncRand_Global(), sizeof battle), 0) << "the battle's generator is untouched";

    // This level locks the shake, so the stop request below must leave the jitter, kind 2,
    // running.
    shake.slot.level = 0x10000;
    shake.RequestShake(kTalkShakeStop, nullptr, 0);
    EXPECT_EQ(shake.slot.kind, 2) << "a locked shake keeps running";
    // The lock is lifted first, or the next request would be ignored for the lock and not for its
    // kind.
    shake.slot.level = 1;
    shake.RequestShake(5, &a, 1);
    EXPECT_EQ(shake.slot.kind, 2) << "kind 5 changes nothing";

    const int32_t noFrames[] = {20, 0};
    shake.RequestShake(kTalkShakeDecay, noFrames, 2);
    shake.StepShake();
    EXPECT_EQ(shake.slot.kind, 1) << "a decay of no frames stops";
    // The combined bits are zero only when both offsets are.
    EXPECT_EQ(shake.X() | shake.Y(), 0);

    const int32_t decay[] = {20, 30};
    shake.RequestShake(kTalkShakeDecay, decay, 2);
    // The flip turns the decay's offsets negative, so with a size of 20 they stay above -20 and
    // reach at most 0.
    shake.FlipShakeDirection();
    int32_t frames = 0;
    // The decay ends by itself by changing its kind. The limit of 100 lies well above the 30
    // frames asked for, so a decay that runs too long fails the count.
    while (shake.slot.kind == 7 && frames < 100) {
        shake.StepShake();
        EXPECT_LE(shake.X(), 0) << "flipped";
        EXPECT_GT(shake.X(), -20);
        ++frames;
    }
    EXPECT_EQ(frames, 30);

    shake.RequestShake(kTalkShakeVertical, &a, 1);
    for (int32_t frame = 0; frame < 20; ++frame) {
        shake.StepShake();
        EXPECT_EQ(shake.X(), 0);
    }
}

}  // namespace
