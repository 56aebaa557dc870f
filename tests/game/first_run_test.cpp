// A new player's first runs of the game binary on a user folder that does
// not exist yet. Headless through character select and the VS screen into
// the battle, the terminal gets the one line that says what runs: nothing
// about files a first run cannot have (the pad setting file, the key
// configuration) or optional ones the sample game leaves out, and none of
// the steps of the run, which the log file keeps. The launcher writes its
// system report into the user folder, never into the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string AbsoluteText(const fs::path& path) { return fs::absolute(path).lexically_normal().string(); }

class FirstRunTest : public testing::Test {
protected:
    // Runs the game from the folder `from` with the options; its status.
    int Run(const fs::path& from, const std::string& options) {
        const std::string command = "cd " + Quoted(from) + " && " + Quoted(TALVORIN_GAME_BINARY) + " --game-dir " +
                                    Quoted(TALVORIN_GAME_DIR) + " --user-dir " + Quoted(user) + " " + options +
                                    " > " + Quoted(root / "out.txt") + " 2> " + Quoted(root / "err.txt");
        return std::system(command.c_str());
    }
    std::string Out() const { return ReadFile(root / "out.txt"); }
    std::string Err() const { return ReadFile(root / "err.txt"); }

    const TempFolder temp{"talvorin-first-run"};
    const fs::path& root = temp.Path();
    const fs::path user = root / "new" / "user";
};

TEST_F(FirstRunTest, ACleanFirstRunPrintsOnlyItsOneStartUpLine) {
    // The demo passes the logos, the title and the main menu; its battle
    // starts near frame 700, so 1500 frames see its first seconds. Nothing is
    // drawn and no frame waits for its time; the seed makes every loader
    // finish at its first poll, so the frames of each step are fixed however
    // fast the frames run.
    ASSERT_EQ(Run(root, "--no-draw --seed 7 --frames 1500"), 0) << Err();
    const std::string startLine = "talvorin: game folder \"" + AbsoluteText(TALVORIN_GAME_DIR) + "\", user folder \"" +
                                  AbsoluteText(user) + "\", headless without drawing, ending after 1500 frames\n";
    EXPECT_EQ(Err(), startLine);
    EXPECT_EQ(Out(), "");

    // The run did reach the battle, and its steps are in the log file.
    const std::string log = ReadFile(user / "talvorin.log");
    EXPECT_TRUE(log.starts_with(startLine)) << log;
    size_t at = 0;
    for (const char* step : {"global resources loaded", "demo: the boot logos", "demo: the title",
                             "demo: the main menu", "demo: character select",
                             "demo: kesra against ombrel; the VS screen", "demo: entering the battle",
                             "BattleProc Create", "InitRound", "StepBattleStartFrame"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " is not in the log, in its turn:\n" << log;
    }
    EXPECT_EQ(log.find("cannot load"), std::string::npos) << log;
    EXPECT_EQ(log.find("vs screen:"), std::string::npos) << "the combo pattern loads:\n" << log;
}

// What a player reads in the log of a first run that plays a versus match
// (CPU against CPU, the demo pressing on) into its winner demo: the game
// in English, so every line is plain English text; no line left for the
// developers, no store the game does not use, and paths with the slashes
// of this system. The launcher's own words are English too. The seed fixes
// the match, so it reaches its winner demo within the run's frames however
// busy the machine is.
TEST_F(FirstRunTest, AFirstRunAndAVersusMatchLeaveALogAPlayerCanRead) {
    ASSERT_EQ(Run(root, "--headless --no-draw --mode cvc --seed 5 --frames 10000"), 0) << Err();
    const std::string log = ReadFile(user / "talvorin.log");
    ASSERT_NE(log.find("winner demo:"), std::string::npos) << "the match was played out:\n" << log;
    ASSERT_EQ(Run(root, "--launcher"), 0) << Err();
    const std::string launcher = Out();
    struct Unwanted {
        const char* what;
        bool (*in)(const std::string& line);
    };
    const Unwanted unwanted[] = {
        {"a line in another language than English",
         [](const std::string& line) {
             return std::any_of(line.begin(), line.end(), [](char c) { return uint8_t(c) >= 0x80; });
         }},
        {"a path with backslashes", [](const std::string& line) { return line.find('\\') != std::string::npos; }},
        {"a developer's note",
         [](const std::string& line) {
             return line.find("underconstruction") != std::string::npos || line.find("omit") != std::string::npos;
         }},
        {"a store the game does not use", [](const std::string& line) { return line.find("Steam") != std::string::npos; }},
    };
    for (const std::string& text : {log, launcher}) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            for (const Unwanted& u : unwanted) EXPECT_FALSE(u.in(line)) << u.what << ": " << line;
    }
}

TEST_F(FirstRunTest, TheLauncherWritesItsReportIntoTheUserFolderNotTheCurrentOne) {
    const fs::path here = root / "read-only";
    fs::create_directories(here);
    ASSERT_EQ(chmod(here.c_str(), 0555), 0);
    const int status = Run(here, "--launcher");
    chmod(here.c_str(), 0755);
    ASSERT_EQ(status, 0) << Err();

    EXPECT_TRUE(fs::is_empty(here));
    const fs::path report = user / "_Sysinfo.txt";
    EXPECT_TRUE(ReadFile(report).starts_with("- SystemInformation -\r\n")) << "no report in " << user;
    EXPECT_TRUE(Out().ends_with("\nsystem information: " + AbsoluteText(report) + "\n")) << Out();
    EXPECT_EQ(Err(), "") << "no key configuration yet is no news";
}

}  // namespace
