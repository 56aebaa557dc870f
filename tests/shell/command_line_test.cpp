/*
 * Checks how an argument list becomes a CommandLine: each test builds a short list, passes it
 * through Parse and compares the fields of the result. Two kinds of token share the line, the
 * game's own (+connect_lobby, /T) and the double-dash options, and some cases mix them to show
 * that neither disturbs the other. A refused value leaves its field as it was and puts one message
 * in errors, while an option the parser does not know goes to unknown. No case depends on another,
 * since each parse returns a fresh value.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Puts a program name in front, so the first token of a case sits at index 1 as in a real argv.
// The list is taken by value, so the insert leaves the caller's table alone. Unlike main's argv
// the array has no closing null: the count is its only bound.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "talvorin");
    return CommandLine_Parse(int(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, GameTokens) {
    struct Case {
        std::vector<const char*> args;
        // 109775241234 is above 4294967295, so the first row fails if the id is narrowed to 32
        // bits anywhere on the way.
        uint64_t lobby;
        int32_t toolMode;
    } cases[] = {
        {{"+connect_lobby", "109775241234"}, 109775241234ull, 0},
        {{"x", "+connect_lobby", "42", "y"}, 42, 0},
        {{"+connect_lobby"}, 0, 0},           // nothing follows: no join
        {{"+connect_lobby", "abc"}, 0, 0},    // %llu reads nothing
        {{"/Tfoo"}, 0, 1},                    // only the first two characters count
        {{"/T", "+connect_lobby", "7"}, 7, 1},
        {{"x", "/T"}, 0, 0},                  // "/T" later in the line does not count
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        // The last row has no arguments, so args[0] may only be read after the empty check.
        EXPECT_EQ(line.lobbyId, c.lobby) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(line.toolMode, c.toolMode) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(CommandLine, LinuxOptionsAreTakenOutAndUnknownOnesReported) {
    // "/T" is the tenth token here and still counts, because the options before it, their values
    // and even the unknown one are taken out first. That leaves it as the first token of the
    // game's line.
    const CommandLine line =
        Parse({"--headless", "--frames", "120", "--game-dir", "G", "--user-dir", "U", "--bogus", "--debug-menu", "/T",
               "--mode", "arcade"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.mode, "arcade");
    EXPECT_TRUE(line.debugMenu);
    EXPECT_EQ(line.frames, 120);
    EXPECT_EQ(line.gameDir, "G");
    EXPECT_EQ(line.userDir, "U");
    EXPECT_EQ(line.toolMode, 1);
    // An assert, because the next line indexes the list.
    ASSERT_EQ(line.unknown.size(), 1u);
    EXPECT_EQ(line.unknown[0], "--bogus");

    EXPECT_TRUE(line.errors.empty());
}

// A run without drawing draws the frames of its screenshots, also of the
// online battle's and the VS screen's.
TEST(CommandLine, NoDrawRunsHeadlessWithItsScreenshotFrames) {
    // The third row puts --no-draw last, so the outcome must not depend on which option comes
    // first.
    const std::vector<std::vector<const char*>> cases = {
        {"--no-draw", "--frames", "600"},
        {"--no-draw", "--screenshot-frames", "60,90"},
        {"--screenshot-frames", "60", "--no-draw"},
        {"--no-draw", "--battle-screenshots", "5"},
        {"--no-draw", "--vs-screenshot"},
    };
    for (const auto& args : cases) {
        const CommandLine line = Parse(args);
        EXPECT_TRUE(line.noDraw && line.headless) << args[1];
        EXPECT_TRUE(line.errors.empty()) << args[1];
    }
    EXPECT_EQ(Parse({"--no-draw", "--screenshot-frames", "60,90"}).screenshotFrames, (std::vector<int64_t>{60, 90}));
    // The link goes one way: --no-draw implies headless, but headless alone does not switch
    // drawing off.
    EXPECT_FALSE(Parse({"--headless"}).noDraw);
    EXPECT_TRUE(Parse({"--headless", "--vs-screenshot"}).vsScreenshot);
}

TEST(CommandLine, FrameOptionsTakeOnlyFrameNumbersInRange) {
    // The rows sit on the edges of the range: 2147483647 is taken and 2147483648 refused. The
    // twenty-digit number does not fit 64 bits either, so it tests the reading of the number and
    // not just the comparison after it.
    const struct {
        std::vector<const char*> args;
        int64_t frames;
        // A list is taken whole or not at all: "10,2147483648" leaves it empty, not {10}. A
        // refused second option keeps what the first one stored, here {5}.
        std::vector<int64_t> shots;
        const char* error;  // a piece of the message, or null when taken
    } cases[] = {
        {{"--frames", "1"}, 1, {}, nullptr},
        {{"--frames", "2147483647"}, 2147483647, {}, nullptr},
        {{"--frames", "0"}, 0, {}, "--frames takes a whole number from 1 to 2147483647 (got \"0\")"},
        {{"--frames", "-3"}, 0, {}, "(got \"-3\")"},
        {{"--frames", "2147483648"}, 0, {}, "--frames takes"},
        {{"--frames", "99999999999999999999"}, 0, {}, "--frames takes"},
        {{"--frames", "12x"}, 0, {}, "--frames takes"},
        {{"--frames"}, 0, {}, "--frames needs a value"},
        {{"--screenshot-frames", "60"}, 0, {60}, nullptr},
        {{"--screenshot-frames", "10,20,600"}, 0, {10, 20, 600}, nullptr},
        {{"--screenshot-frames", "0"}, 0, {}, "--screenshot-frames takes frame numbers separated by commas"},
        {{"--screenshot-frames", "10,,20"}, 0, {}, "--screenshot-frames takes"},
        {{"--screenshot-frames", "10,"}, 0, {}, "--screenshot-frames takes"},
        {{"--screenshot-frames", "10,2147483648"}, 0, {}, "each from 1 to 2147483647"},
        {{"--screenshot-frames", "5", "--screenshot-frames", "-1"}, 0, {5}, "(got \"-1\")"},
        {{"--game-dir"}, 0, {}, "--game-dir needs a value"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        const std::string what = std::string(c.args[0]) + (c.args.size() > 1 ? std::string(" ") + c.args[1] : "");
        // Compared before the error branch, so refused rows also prove that the fields kept their
        // values.
        EXPECT_EQ(line.frames, c.frames) << what;
        EXPECT_EQ(line.screenshotFrames, c.shots) << what;
        if (!c.error) {
            EXPECT_TRUE(line.errors.empty()) << what;
            continue;
        }
        ASSERT_EQ(line.errors.size(), 1u) << what;
        EXPECT_NE(line.errors[0].find(c.error), std::string::npos) << line.errors[0];
        // A refused option is still a known one. "-3" also counts as the value of --frames, not as
        // an unknown option, although it starts with a dash.
        EXPECT_TRUE(line.unknown.empty()) << what;
    }
    EXPECT_NE(std::string(CommandLine_HelpText()).find("--screenshot-frames N[,M...]"), std::string::npos);
}

TEST(CommandLine, RoomMembersTakeTheTwoPlayersAndUpToSevenMore) {
    const struct {
        std::vector<const char*> args;
        // 2 is the value without the option, and refused rows must come back to it.
        int32_t members;
        const char* error;  // a piece of the message, or null when taken
    } cases[] = {
        {{"--online-host"}, 2, nullptr},
        {{"--room-members", "3"}, 3, nullptr},
        {{"--room-members", "9"}, 9, nullptr},
        {{"--room-members", "1"}, 2, "--room-members takes a whole number from 2 to 9 (got \"1\")"},
        {{"--room-members", "10"}, 2, "--room-members takes"},
        {{"--room-members"}, 2, "--room-members needs a value"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.roomMembers, c.members) << c.args.back();
        if (!c.error) {
            EXPECT_TRUE(line.errors.empty()) << c.args.back();
            continue;
        }
        ASSERT_EQ(line.errors.size(), 1u) << c.args.back();
        EXPECT_NE(line.errors[0].find(c.error), std::string::npos) << line.errors[0];
    }
}

// --demo takes a name when one follows; an option or a game-line token after
// it is left for itself.
TEST(CommandLine, DemoTakesANameOnlyWhenOneFollows) {
    const struct {
        std::vector<const char*> args;
        const char* name;
        uint32_t toolMode;
    } cases[] = {
        {{"--demo", "arcade"}, "arcade", 0},
        {{"--demo"}, "", 0},
        {{"--demo", "--headless"}, "", 0},
        {{"--demo", "/T"}, "", 1},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        // Comparing with a filled optional fails both when demo is unset and when it is false.
        EXPECT_EQ(line.demo, std::optional<bool>(true)) << c.name;
        EXPECT_EQ(line.demoName, c.name);
        // In the last row --demo is taken out of the line, which makes "/T" the first game token
        // and gives 1.
        EXPECT_EQ(uint32_t(line.toolMode), c.toolMode) << c.name;
        EXPECT_TRUE(line.errors.empty());
    }
}
