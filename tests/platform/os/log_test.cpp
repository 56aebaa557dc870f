// The log file holds the whole run, is replaced by the next one, keeps the
// trace lines out of the terminal, and a folder the game cannot write to is
// told apart from one it can.
#include "platform/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {
class LogTest : public ::testing::Test {
protected:
    void TearDown() override { Log_StopFile(); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const TempFolder temp{"talvorin-log"};
    const fs::path& root = temp.Path();
};

TEST_F(LogTest, TheFileHoldsTheLinesFromBeforeItStartedAndIsReplacedByTheNextRun) {
    const fs::path file = root / "talvorin.log";
    Log_Line("first %d", 1);
    ASSERT_TRUE(Log_StartFile(file.string()));
    Log_Line("second");
    EXPECT_EQ(Read(file), "first 1\nsecond\n");

    Log_StopFile();
    Log_Line("between runs");
    ASSERT_TRUE(Log_StartFile(file.string()));
    EXPECT_EQ(Read(file), "between runs\n") << "a new run replaces the file";

    EXPECT_FALSE(Log_StartFile((root / "no-folder" / "talvorin.log").string()));
    Log_Line("still logged");
    EXPECT_EQ(Read(file), "between runs\nstill logged\n") << "a file that cannot be made leaves the old one on";
}

TEST_F(LogTest, TraceLinesGoToTheFileOnlyInTheirTurnAmongTheTerminalsLines) {
    const fs::path file = root / "talvorin.log";
    // Lines kept from earlier tests go to a file of their own first.
    ASSERT_TRUE(Log_StartFile((root / "earlier.log").string()));
    Log_StopFile();
    testing::internal::CaptureStderr();
    Log_Trace("kept trace %s", "before the file");
    Log_Line("told");
    ASSERT_TRUE(Log_StartFile(file.string()));
    Log_Trace("trace %d", 2);
    Log_Line("told again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "told\ntold again\n");
    EXPECT_EQ(Read(file), "kept trace before the file\ntold\ntrace 2\ntold again\n");
}

TEST_F(LogTest, AFolderIsWritableOnlyWhenAFileCanBeMadeInIt) {
    EXPECT_TRUE(Os_FolderIsWritable((root / "made" / "on" / "demand").string()));
    EXPECT_TRUE(fs::is_empty(root / "made" / "on" / "demand")) << "the probe is gone";
    std::ofstream(root / "plain-file") << "x";
    EXPECT_FALSE(Os_FolderIsWritable((root / "plain-file" / "user").string()));
}
}  // namespace
