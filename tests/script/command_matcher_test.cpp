#include "script/command_matcher.h"

#include <gtest/gtest.h>

#include <string>

#include "script/skill_command_list.h"
#include "support/input_history_builder.h"

namespace {

// The context a skill check gives: the first window from the "lastdelay"
// flag, the budget of the last input from the direction-check mode.
CmdMatchContext SkillContext(uint32_t flags, int32_t mirror, int32_t lastInputWindow) {
    return CmdMatchContext{flags, mirror, 1, int32_t(flags & kSkillFlag_LastDelay), lastInputWindow};
}

// The same frames given by a fighter facing left: the stick digits
// mirrored, the frame counts kept.
std::string MirroredFrames(const std::string& frames) {
    constexpr char kMirror[] = "0321654987";
    std::string mirrored = frames;
    bool inCount = false;
    for (char& c : mirrored) {
        if (c == '*') inCount = true;
        if (c == ' ') inCount = false;
        if (!inCount && c >= '0' && c <= '9') c = kMirror[c - '0'];
    }
    return mirrored;
}

int32_t Match(const char* text, const std::string& frames, const CmdMatchContext& context) {
    CmdCommand command;
    CommandNotation_Compile(text, command);
    const InputHistory history = HistoryOf(frames);
    CmdCursor cursor = CmdCursor::AtNewest(history);
    return CmdMatcher().MatchSteps(command.steps, cursor, context);
}

TEST(CommandMatcherTest, MotionsMatchInsideTheirWindowsAndFailJustOutside) {
    constexpr int32_t kAny = kSkillInputWindowNone;
    constexpr int32_t kShort = kSkillInputWindowShort;
    constexpr uint32_t kLastDelay = kSkillFlag_LastDelay;
    struct Case {
        const char* what;
        const char* command;
        const char* frames;  // oldest first, as the fighter facing right gave them
        uint32_t flags;
        int32_t lastInputWindow;
        int32_t matches;
        bool symmetric = false;  // reads the same for either facing
    };
    const Case cases[] = {
        {"quarter circle", "236A", "5*10 2*3 3*2 6 6A", 0, kAny, 1},
        {"quarter circle, A a frame after 6", "236A", "5*10 2*3 3*2 6 5A", 0, kAny, 1},
        {"the button first", "236A", "5*10 A 2*3 3*2 6", 0, kAny, 0},
        {"half circle", "236A", "5*10 4*3 2*3 3*2 6 6A", 0, kAny, 1},
        {"order broken", "236A", "5*10 3*3 2*2 6 6A", 0, kAny, 0},
        // Each input must lie within 7 frames before the next one began.
        {"7 frames between 2 and 3", "236A", "5*10 2*3 5*7 3*2 6 6A", 0, kAny, 1},
        {"8 frames between 2 and 3", "236A", "5*10 2*3 5*8 3*2 6 6A", 0, kAny, 0},
        {"7 frames between 6 and A", "236A", "5*10 2*3 3*2 6 5*7 A", 0, kAny, 1},
        {"8 frames between 6 and A", "236A", "5*10 2*3 3*2 6 5*8 A", 0, kAny, 0},
        // 3 held too long before 6: it began more than 7 frames before 6.
        {"3 held 8 frames", "236A", "5*10 2*3 3*8 6 6A", 0, kAny, 1},
        {"3 held 9 frames", "236A", "5*10 2*3 3*9 6 6A", 0, kAny, 0},
        // The last input: with the short window it must be this frame or
        // one of the two before.
        {"A two frames ago, short window", "236A", "5*10 2*3 3*2 6 6A 5*2", 0, kShort, 1},
        {"A three frames ago, short window", "236A", "5*10 2*3 3*2 6 6A 5*3", 0, kShort, 0},
        {"A three frames ago, no window", "236A", "5*10 2*3 3*2 6 6A 5*3", 0, kAny, 1},
        // Charges: back held for more than 30 frames, begun before forward.
        {"charge 31 frames", "@C,4,30@6A", "5*10 4*31 6 6A", 0, kAny, 1},
        {"charge 30 frames", "@C,4,30@6A", "5*10 4*30 6 6A", 0, kAny, 0},
        {"charge down-back counts", "@C,<,30@6A", "5*10 1*20 4*11 6 6A", 0, kAny, 1},
        {"charge 7 frames before forward", "@C,4,30@6A", "5*10 4*31 5*7 6 6A", 0, kAny, 1},
        {"charge 8 frames before forward", "@C,4,30@6A", "5*10 4*31 5*8 6 6A", 0, kAny, 0},
        {"charge broken", "@C,4,30@6A", "5*10 4*20 5*2 4*20 6 6A", 0, kAny, 0},
        {"tolerant charge across a gap", "@T,4,30@6A", "5*40 4*20 5*2 4*20 6 6A", 0, kAny, 1},
        {"tolerant charge, gap of 11", "@T,4,30@6A", "5*40 4*20 5*11 4*20 6 6A", 0, kAny, 0},
        // Two buttons: up to two frames apart with the "lastdelay" flag,
        // the same frame without it.
        {"A+B together", "A+B", "5*10 AB", 0, kAny, 1, true},
        {"A+B two apart, lastdelay", "A+B", "5*10 B*2 AB", kLastDelay, kAny, 1, true},
        {"A+B three apart, lastdelay", "A+B", "5*10 B*3 AB", kLastDelay, kAny, 0},
        {"A+B two apart, no lastdelay", "A+B", "5*10 B*2 AB", 0, kAny, 0},
        {"2+A+B with the stick", "2+A+B", "5*10 2 2AB", 0, kAny, 1, true},
        // Rotations: the full circle either way round.
        {"circle 6248", "@R,1@", "5*10 6*2 2*2 4*2 8*2", 0, kAny, 1, true},
        {"circle 6842", "@R,1@", "5*10 6*2 8*2 4*2 2*2", 0, kAny, 1, true},
        {"half circle is no rotation", "@R,1@", "5*10 6*2 2*2 4*2", 0, kAny, 0},
        // A timed group: the inputs from the newest press back to where
        // the oldest began fit into 5 frames.
        {"group in 5 frames", "_236_5:", "5*10 2*2 3 6", 0, kAny, 1},
        {"group in 6 frames", "_236_5:", "5*10 2*4 3 6", 0, kAny, 0},
        {"always", "!", "", 0, kAny, 1, true},
        {"hold now", "@H,A@", "5*10 A*5", 0, 0, 1, true},
        {"hold released", "@H,A@", "5*10 A*5 5", 0, 0, 0},
        {"release of A while down", "@X,A,2@", "5*10 2A*5 2", 0, kAny, 1, true},
        {"button held long enough", "@B,A,10@", "5*10 A*12 5", 0, kAny, 1, true},
        {"button held too short", "@B,A,10@", "5*10 A*10 5", 0, kAny, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Match(c.command, c.frames, SkillContext(c.flags, 0, c.lastInputWindow)), c.matches) << c.what;
        // Facing left, the same motion is entered mirrored; the unmirrored
        // motion does not match then, unless it reads the same both ways.
        const std::string mirrored = MirroredFrames(c.frames);
        EXPECT_EQ(Match(c.command, mirrored, SkillContext(c.flags, 1, c.lastInputWindow)), c.matches) << c.what;
        if (c.matches && !c.symmetric) {
            EXPECT_EQ(Match(c.command, c.frames, SkillContext(c.flags, 1, c.lastInputWindow)), 0) << c.what;
        }
    }
}

TEST(CommandMatcherTest, WindowsScaleWithTheTimePercentage) {
    struct Case {
        int32_t percent;
        int32_t window;
        int32_t scaled;
    };
    const Case cases[] = {{100, 7, 7}, {50, 7, 3}, {10, 7, 1}, {50, 0, 0}, {50, -3, 0}, {200, 7, 14}, {100, -3, -3}};
    for (const Case& c : cases) {
        CmdMatcher matcher;
        matcher.timePercent = c.percent;
        EXPECT_EQ(matcher.Scale(c.window), c.scaled) << c.percent << " " << c.window;
    }
    // At 50 percent the default window is 3 frames.
    CmdCommand command;
    CommandNotation_Compile("26", command);
    CmdMatcher half;
    half.timePercent = 50;
    for (const auto& [frames, matches] : {std::pair{"5*10 2 5*3 6", 1}, std::pair{"5*10 2 5*4 6", 0}}) {
        const InputHistory history = HistoryOf(frames);
        CmdCursor cursor = CmdCursor::AtNewest(history);
        EXPECT_EQ(half.MatchSteps(command.steps, cursor, SkillContext(0, 0, kSkillInputWindowNone)), matches)
            << frames;
    }
}

TEST(CommandMatcherTest, TheCursorStepsFrameByFrameThroughEntries) {
    const InputHistory history = HistoryOf("5*3 2*2");  // entries: 5 (3), 2 pressed (1), 2 held (1)
    CmdCursor cursor = CmdCursor::AtNewest(history);
    EXPECT_EQ(cursor.duration, 1);
    ASSERT_TRUE(cursor.StepBack());
    EXPECT_EQ(cursor.passed, 1);
    ASSERT_TRUE(cursor.StepBack());
    EXPECT_EQ(cursor.passed, 2);
    EXPECT_EQ(cursor.consumed, 0);
    ASSERT_TRUE(cursor.StepBack());
    EXPECT_EQ(cursor.consumed, 1);
    EXPECT_EQ(cursor.total, 3);
    cursor.StepForward();
    cursor.StepForward();
    EXPECT_EQ(cursor.passed, 1);
    EXPECT_EQ(cursor.consumed, 0);
    cursor.StepForward();
    cursor.StepForward();  // on the newest frame already: stays
    EXPECT_EQ(cursor.passed, 0);
    EXPECT_EQ(cursor.total, 0);

    // The walk ends after 119 entries back.
    InputHistory full;
    for (uint32_t state = 1; state <= 130; ++state) InputHistory_Add(full, state << 1);
    CmdCursor far = CmdCursor::AtNewest(full);
    int32_t steps = 0;
    while (far.StepBack()) ++steps;
    EXPECT_EQ(steps, CmdCursor::kMaxEntriesBack);
}

TEST(CommandMatcherTest, AnEmptyStepListNeverMatches) {
    const InputHistory history;
    CmdCursor cursor = CmdCursor::AtNewest(history);
    EXPECT_EQ(CmdMatcher().MatchSteps({}, cursor, SkillContext(0, 0, kSkillInputWindowNone)), 0);
}

}  // namespace
