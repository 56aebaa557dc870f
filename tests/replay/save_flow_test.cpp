// The system save flow with scripted answers, and what the player keeps
// when a save is cut short: a full disk at any write call or at the rename,
// or the game killed in the middle of writing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "files/byte_order.h"
#include "replay/save/save_io.h"
#include "replay/save_test_support.h"
#include "support/log_capture.h"

namespace {

using SaveFlowTest = SaveDataTest;
using Trail = std::vector<int32_t>;
constexpr int32_t kFirst = kDlgResultAccepted;
constexpr int32_t kSecond = kDlgResultDeclined;

// Fails (or kills the process at) the step with this number, counting every
// write call and rename from 0.
int32_t g_failAt = -1;
int32_t g_steps = 0;
bool g_kill = false;
bool CountedStep(DiskFileStep) {
    if (g_steps++ != g_failAt) return true;
    if (g_kill) raise(SIGKILL);
    return false;
}
void FailStep(int32_t step, bool kill = false) {
    g_failAt = step;
    g_steps = 0;
    g_kill = kill;
    DiskFile_SetFaultHook(CountedStep);
}

class SaveFlowWithFile : public SaveFlowTest {
protected:
    void SetUp() override {
        SaveFlowTest::SetUp();
        SaveDataFlow_StartSave();
        ASSERT_EQ(RunFlow({kFirst}), (Trail{0, 1, 2, 3, 18}));
        SystemSave_Settings()[6] = 7;
        SaveDataFlow_StartSave();
        ASSERT_EQ(RunFlow(), (Trail{0, 2, 3, 18}));
        saved = ReadBytes(SysDataPath());
        ASSERT_EQ(saved.size(), kSystemSaveBytes);
    }
    // A fresh start loads the file on disk: true when it went through
    // without a question and gave back what was saved.
    bool LoadsWithoutAQuestion() {
        SystemSave_Reset();
        SaveDataFlow_StartLoad();
        const Trail trail = RunFlow();
        EXPECT_EQ(trail, (Trail{9, 11, 12, 18}));
        return trail == Trail{9, 11, 12, 18} && SystemSave_Settings()[6] == 7;
    }
    std::vector<uint8_t> saved;
};

TEST_F(SaveFlowTest, AMissingFileAsksAndTheFirstAnswerWritesDefaults) {
    SystemSave_Settings()[6] = 9;
    SaveDataFlow_StartLoad();
    EXPECT_EQ(RunFlow({kFirst}), (Trail{9, 10, 2, 3, 18}));
    const std::vector<uint8_t> file = ReadBytes(SysDataPath());
    ASSERT_EQ(file.size(), kSystemSaveBytes);
    EXPECT_EQ(file[kSystemSettingsOffset + 6], 3);
}

TEST_F(SaveFlowWithFile, AValidFileLoadsWithoutAQuestion) { EXPECT_TRUE(LoadsWithoutAQuestion()); }

TEST_F(SaveFlowWithFile, SavingAfterTheFileWasDeletedAsksFirst) {
    std::filesystem::remove(SysDataPath());
    SystemSave_Settings()[6] = 9;
    SaveDataFlow_StartSave();
    EXPECT_EQ(RunFlow({kFirst}), (Trail{0, 1, 2, 3, 18}));
    EXPECT_EQ(ReadBytes(SysDataPath())[kSystemSettingsOffset + 6], 3);
}

TEST_F(SaveFlowWithFile, PlayingOnWithoutAutoSaveStopsAutoSave) {
    std::filesystem::remove(SysDataPath());
    SaveDataFlow_StartSave();
    EXPECT_EQ(RunFlow({kSecond, kFirst}), (Trail{0, 1, 8, 18}));
    EXPECT_EQ(SystemSave_Settings()[kSysSettingAutoSave], 0);
    g_SystemSave.dirty = true;
    EXPECT_FALSE(SaveData_AutoSaveIfChanged());
    SystemSave_Settings()[kSysSettingAutoSave] = 1;
    EXPECT_TRUE(SaveData_AutoSaveIfChanged());
}

// A file the game cannot read gets defaults and the row-10 question, and it
// is kept as SYS-DATA.bak before the next write replaces it.
TEST_F(SaveFlowWithFile, AnUnreadableFileAsksAndIsKeptAsABackup) {
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t size;
    };
    for (const Case& c : {Case{"size field", kSysHeaderFileSize, 1234, kSystemSaveBytes},
                          Case{"short file", 0, 0x4B56455A, kSystemSaveBytes - 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = saved;
        Le_WriteU32(bad.data() + c.offset, c.value);
        bad.resize(c.size);
        WriteBytes(SysDataPath(), bad);
        SaveDataFlow_StartLoad();
        EXPECT_EQ(RunFlow({kSecond, kSecond}), (Trail{9, 11, 16, 14, 9, 11, 16}));
        EXPECT_EQ(SystemSave_Settings()[6], 3);
        SaveDataFlow_StartSave();
        EXPECT_EQ(RunFlow(), (Trail{0, 2, 3, 18}));
        EXPECT_EQ(ReadBytes(SysDataPath().string() + ".bak"), bad);
    }
}

// Nobody at the game (no display, a demo): a file that cannot be read is not
// tried again for ever. The run takes the answers that go on (defaults, play
// on without auto-save), the damaged file is kept as SYS-DATA.bak at once and
// stays where it was, untouched.
TEST_F(SaveFlowWithFile, UnattendedRunsGoOnPastAnUnreadableFileAndKeepIt) {
    std::vector<uint8_t> random(kSystemSaveBytes);
    uint32_t x = 12345;
    for (uint8_t& b : random) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> version27 = saved, versionMinus1 = saved;
    Le_WriteU32(version27.data() + kSysHeaderVersion, 27);
    Le_WriteU32(versionMinus1.data() + kSysHeaderVersion, 0xFFFFFFFFu);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"empty", {}, "not a whole save file"},
        {"cut", std::vector<uint8_t>(saved.begin(), saved.begin() + 4096), "not a whole save file"},
        {"one byte short", std::vector<uint8_t>(saved.begin(), saved.end() - 1), "not a whole save file"},
        {"random bytes", random, "does not start with a save marker"},
        {"version 27", version27, "version 27 is not one"},
        {"version 0xFFFFFFFF", versionMinus1, "version 4294967295 is not one"},
    };
    SaveDataFlow_SetAutoAnswer(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(SysDataPath(), c.bytes);
        std::filesystem::remove(SysDataPath().string() + ".bak");
        SystemSave_Settings()[6] = 7;
        LogCapture log;
        SaveDataFlow_StartLoad();
        // Nobody answers: the flow does, after showing each question a moment.
        for (int32_t frame = 0; frame < 2000 && SaveDataFlow_IsBusy(); ++frame) SaveDataFlow_Step();
        EXPECT_EQ(SaveDataFlow_Trail(), (Trail{9, 11, 16, 14, 18}));
        const std::string text = log.Text();
        EXPECT_NE(text.find("SYS-DATA could not be read: it"), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("SYS-DATA is kept as"), std::string::npos) << text;
        EXPECT_EQ(SystemSave_Settings()[6], 3) << "the defaults";
        EXPECT_EQ(SystemSave_Settings()[kSysSettingAutoSave], 0);
        EXPECT_EQ(ReadBytes(SysDataPath().string() + ".bak"), c.bytes);
        EXPECT_EQ(ReadBytes(SysDataPath()), c.bytes);
        EXPECT_FALSE(SaveData_AutoSaveIfChanged());
    }
}

TEST_F(SaveFlowWithFile, ASaveCutShortAtAnyWriteOrTheRenameKeepsThePreviousFile) {
    const int32_t chunks = int32_t((kSystemSaveBytes + kDiskFileWriteChunk - 1) / kDiskFileWriteChunk);
    for (int32_t step = 0; step <= chunks; ++step) {
        SCOPED_TRACE(step);
        SystemSave_Settings()[6] = 8;
        FailStep(step);
        SaveDataFlow_StartSave();
        // The write fails, the game's data goes back to what it was when the
        // save began, and the player is asked; answering no ends the flow.
        EXPECT_EQ(RunFlow({kSecond}), (Trail{0, 2, 7, 18}));
        DiskFile_SetFaultHook(nullptr);
        EXPECT_EQ(SystemSave_Settings()[6], 8);
        EXPECT_EQ(ReadBytes(SysDataPath()), saved);
        SystemSave_Settings()[6] = 7;
        EXPECT_TRUE(LoadsWithoutAQuestion());
    }
    // With the override ("play on"), a failed write ends the flow without a
    // further question and the previous file is still there.
    SystemSave_Settings()[6] = 8;
    DiskFile_SetFaultHook([](DiskFileStep) { return false; });
    SaveDataFlow_StartSave();
    EXPECT_EQ(RunFlow({kFirst}), (Trail{0, 2, 7, 2, 3, 18}));
    EXPECT_EQ(ReadBytes(SysDataPath()), saved);
    EXPECT_EQ(g_SaveFileStatus.writeFailureOverride, 0);
}

TEST_F(SaveFlowWithFile, ARecordWriteCutShortKeepsThePreviousRecord) {
    SaveRecord_SetWord(kSaveRecordGameSetting, 28, 3);
    ASSERT_TRUE(SaveRecord_Write(kSaveRecordGameSetting));
    const std::vector<uint8_t> before = ReadBytes(RecordPath(kSaveRecordGameSetting));
    for (int32_t step = 0; step <= 1; ++step) {
        SCOPED_TRACE(step);
        SaveRecord_SetWord(kSaveRecordGameSetting, 28, 4);
        FailStep(step);
        EXPECT_FALSE(SaveRecord_Write(kSaveRecordGameSetting));
        DiskFile_SetFaultHook(nullptr);
        EXPECT_EQ(ReadBytes(RecordPath(kSaveRecordGameSetting)), before);
    }
    SaveDataFiles_Reset();
    EXPECT_EQ(SaveDataFiles_LoadSettings(), 1);
    EXPECT_EQ(SaveRecord_Word(kSaveRecordGameSetting, 28), 3);
}

// The game killed at write k: a child process saves and kills itself there;
// the parent finds the previous files whole and loads them without a question.
TEST_F(SaveFlowWithFile, AGameKilledWhileWritingLeavesThePreviousFilesWhole) {
    SaveRecord_SetWord(kSaveRecordGameSetting, 28, 3);
    ASSERT_TRUE(SaveRecord_Write(kSaveRecordGameSetting));
    const std::vector<uint8_t> record = ReadBytes(RecordPath(kSaveRecordGameSetting));
    // A record file takes one write call and the rename, SYS-DATA one write
    // call a chunk and the rename.
    constexpr int32_t kRecordSteps = 2;
    const int32_t steps = kRecordSteps + int32_t((kSystemSaveBytes + kDiskFileWriteChunk - 1) / kDiskFileWriteChunk) + 1;
    for (int32_t step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveRecord_SetWord(kSaveRecordGameSetting, 28, 4);
            FailStep(step, true);
            SaveRecord_Write(kSaveRecordGameSetting);
            SystemSave_Settings()[6] = 8;
            FailStep(step - kRecordSteps, true);
            SaveDataFlow_StartSave();
            RunFlow();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(ReadBytes(SysDataPath()), saved);
        EXPECT_TRUE(LoadsWithoutAQuestion());
        if (step < kRecordSteps) {
            EXPECT_EQ(ReadBytes(RecordPath(kSaveRecordGameSetting)), record);
        }
        SaveDataFiles_Reset();
        EXPECT_EQ(SaveDataFiles_LoadSettings(), 1);
    }
    // Each kill left a temporary file beside the save it would have
    // replaced. The next start removes those older than any write takes,
    // and nothing else; a fresh one may belong to a write still running.
    namespace fs = std::filesystem;
    const std::vector<std::string> folders = {"winsave", "Save\\{" + std::to_string(StoreUser_Id()) + "}"};
    std::vector<fs::path> left;
    for (const fs::path folder : {RecordPath(kSaveRecordGameSetting).parent_path(), SysDataPath().parent_path()})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp.") != std::string::npos) left.push_back(entry.path());
    ASSERT_EQ(left.size(), size_t(steps));
    EXPECT_EQ(SaveIo_RemoveStaleTemporaries(folders), 0);
    for (const fs::path& path : left) fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    WriteBytes(SysDataPath().parent_path() / "notes.tmp.txt", {1});
    EXPECT_EQ(SaveIo_RemoveStaleTemporaries(folders), steps);
    for (const fs::path& path : left) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(SysDataPath().parent_path() / "notes.tmp.txt"));
    EXPECT_EQ(ReadBytes(SysDataPath()), saved);
}

}  // namespace
