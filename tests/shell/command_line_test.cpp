#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "talvorin");
    return CommandLine_Parse(int(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, GameTokens) {
    struct Case {
        std::vector<const char*> args;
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
        EXPECT_EQ(line.lobbyId, c.lobby) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(line.toolMode, c.toolMode) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(CommandLine, LinuxOptionsAreTakenOutAndUnknownOnesReported) {
    const CommandLine line =
        Parse({"--headless", "--frames", "120", "--game-dir", "G", "--user-dir", "U", "--bogus", "/T"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.frames, 120);
    EXPECT_EQ(line.gameDir, "G");
    EXPECT_EQ(line.userDir, "U");
    EXPECT_EQ(line.toolMode, 1);
    ASSERT_EQ(line.unknown.size(), 1u);
    EXPECT_EQ(line.unknown[0], "--bogus");

    const CommandLine bad = Parse({"--frames", "-3", "--help"});
    EXPECT_EQ(bad.frames, 0);
    EXPECT_TRUE(bad.help);
    EXPECT_EQ(bad.unknown.size(), 1u);
}

TEST(CommandLine, ScreenshotFramesTakeAListOfPositiveFrameNumbers) {
    const struct {
        std::vector<const char*> args;
        std::vector<int64_t> frames;
        size_t unknown;
    } cases[] = {
        {{"--screenshot-frames", "60"}, {60}, 0},
        {{"--screenshot-frames", "10,20,600"}, {10, 20, 600}, 0},
        {{"--screenshot-frames", "0"}, {}, 1},
        {{"--screenshot-frames", "10,,20"}, {}, 1},
        {{"--screenshot-frames", "10,"}, {}, 1},
        {{"--screenshot-frames", "x"}, {}, 1},
        {{"--screenshot-frames", "5", "--screenshot-frames", "-1"}, {5}, 1},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.screenshotFrames, c.frames) << c.args[1];
        EXPECT_EQ(line.unknown.size(), c.unknown) << c.args[1];
    }
    EXPECT_NE(std::string(CommandLine_HelpText()).find("--screenshot-frames N[,M...]"), std::string::npos);
}
