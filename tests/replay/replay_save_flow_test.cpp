// The replay slot flow with scripted answers: the start-up check, saving a
// new replay into the slots, the list's load and write, and what the player
// keeps when REP-DATA cannot be read or a write is cut short (a full disk at
// any write call or the rename, or the game killed in the middle).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/byte_order.h"
#include "replay/replay_controller.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay/save/save_io.h"
#include "replay/save_test_support.h"
#include "replay_slot_samples.h"

namespace {

using Trail = std::vector<int32_t>;
constexpr int32_t kFirst = kDlgResultAccepted;
constexpr int32_t kSecond = kDlgResultDeclined;

// Fails (or kills the process at) write call or rename number n.
int32_t g_repFailAt = -1;
int32_t g_repSteps = 0;
bool g_repKill = false;
bool RepCountedStep(DiskFileStep) {
    if (g_repSteps++ != g_repFailAt) return true;
    if (g_repKill) raise(SIGKILL);
    return false;
}
void RepFailStep(int32_t step, bool kill = false) {
    g_repFailAt = step;
    g_repSteps = 0;
    g_repKill = kill;
    DiskFile_SetFaultHook(RepCountedStep);
}

// Write calls of one REP-DATA write, then its rename.
const int32_t kRepWriteSteps = int32_t((kReplaySlotFileBytes + kDiskFileWriteChunk - 1) / kDiskFileWriteChunk) + 1;

class ReplaySaveFlowTest : public SaveDataTest {
protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        ReplaySaveFlow_Init();
        ReplaySaveFlow_SetAutoAnswer(false);
        ReplaySaveData_SetAvailable(false);
        g_ReplayCtl.mode = kReplayCtlRecord;
        g_ReplayCtl.replay.rounds.clear();
        g_ReplayCtl.replay.Round(0);
        newReplay.assign(5000, 0x42);
        newHeader.assign(kReplaySlotHeaderBytes, 0);
        Le_WriteU32(newHeader.data() + kSlotVersionAt, kReplaySlotVersion);
        Le_WriteU16(newHeader.data() + kSlotDateAt, 2026);
        Le_WriteU32(newHeader.data() + kSlotLengthAt, uint32_t(newReplay.size()));
        saveTime.year = 2026;
        saveTime.month = 12;
    }
    void TearDown() override {
        ReplaySaveFlow_Release();
        g_ReplayCtl.replay.rounds.clear();
        SaveDataTest::TearDown();
    }
    std::filesystem::path RepDataPath() const { return SysDataPath().parent_path() / "REP-DATA"; }
    void WriteSample(int32_t used, int32_t locked = 0) {
        ReplaySlots slots;
        ReplaySlotSampleOptions options;
        options.used = used;
        options.locked = locked;
        options.framesPerRound = 60;
        ReplaySlotSample_Fill(slots, options);
        WriteBytes(RepDataPath(), slots.Bytes());
    }
    int32_t Begin(size_t length) {
        return ReplaySaveFlow_Begin(3, kRepFlowInteractive, saveTime, newHeader.data(), newReplay.data(), length);
    }
    // Steps until idle; each question or notice takes the next answer.
    Trail Run(std::vector<int32_t> answers = {}) {
        for (int32_t frame = 0; frame < 2000 && ReplaySaveFlow_IsBusy(); ++frame) {
            CSceneMessageDlg* dialog = ReplaySaveFlow_Dialog();
            const bool asking = (dialog->kind == kDlgButtonsYesNo || dialog->kind == kDlgButtonsOk) &&
                                dialog->phase == kDlgPhaseInput && dialog->result == kDlgResultNone;
            if (asking) {
                if (answers.empty()) break;
                dialog->result = answers.front();
                answers.erase(answers.begin());
            }
            ReplaySaveFlow_Step();
        }
        return ReplaySaveFlow_Trail();
    }
    // True when slot `index` of the file on disk is the new replay.
    bool HoldsNewReplay(const std::vector<uint8_t>& file, int32_t index) const {
        const uint8_t* slot = file.data() + size_t(index) * kReplaySlotBytes;
        return std::equal(newHeader.begin(), newHeader.end(), slot) &&
               std::equal(newReplay.begin(), newReplay.end(), slot + kReplaySlotHeaderBytes) &&
               Le_ReadU16(slot + kReplaySlotTimeOffset) == 2026;
    }

    std::vector<uint8_t> newReplay;
    std::vector<uint8_t> newHeader;
    SystemTime saveTime;
};

TEST_F(ReplaySaveFlowTest, TheStartUpCheckMakesAMissingFileWhenThePlayerAgrees) {
    struct Case {
        const char* what;
        bool exists;
        std::vector<int32_t> answers;
        Trail trail;
        bool available;
        bool fileAfter;
    };
    const Case cases[] = {
        {"present", true, {}, {20, 24, 28}, true, true},
        {"missing, made", false, {kFirst}, {20, 21, 23, 5, 28}, true, true},
        {"missing, play on without", false, {kSecond, kFirst}, {20, 21, 22, 24, 28}, false, false},
        {"missing, asked again", false, {kSecond, kSecond, kFirst}, {20, 21, 22, 20, 21, 23, 5, 28}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(RepDataPath());
        if (c.exists) WriteSample(3);
        ReplaySaveData_SetAvailable(!c.available);
        ReplaySaveFlow_StartCheck(kDlgAllPlayers);
        EXPECT_EQ(Run(c.answers), c.trail);
        EXPECT_EQ(ReplaySaveData_Available(), c.available);
        EXPECT_EQ(ReplaySaveFlow_Running(), 0);
        EXPECT_EQ(std::filesystem::exists(RepDataPath()), c.fileAfter);
        if (c.fileAfter) EXPECT_EQ(std::filesystem::file_size(RepDataPath()), kReplaySlotFileBytes);
    }
}

TEST_F(ReplaySaveFlowTest, AReplayLongerThanASlotOrAMissingRecordingIsRefusedAndAFetchedReplayIsTaken) {
    WriteSample(3);
    const std::vector<uint8_t> before = ReadBytes(RepDataPath());
    newReplay.resize(kReplaySlotDataBytes + 1);
    EXPECT_EQ(Begin(kReplaySlotDataBytes + 1), 0);
    EXPECT_EQ(Run({kFirst}), (Trail{11, 28}));
    EXPECT_EQ(ReplaySaveFlow_Running(), -1);
    g_ReplayCtl.replay.rounds.clear();
    EXPECT_EQ(ReplaySaveFlow_BeginRecorded(saveTime), 0);
    EXPECT_EQ(Run({kFirst}), (Trail{11, 28}));
    EXPECT_EQ(ReadBytes(RepDataPath()), before);
    // A replay from elsewhere needs no recording; exactly a slot's length is
    // taken.
    newReplay.assign(kReplaySlotDataBytes, 0x42);
    EXPECT_EQ(Begin(kReplaySlotDataBytes), 1);
    EXPECT_EQ(Run(), (Trail{0, 1, 4, 5, 28}));
    EXPECT_TRUE(HoldsNewReplay(ReadBytes(RepDataPath()), 3));
}

TEST_F(ReplaySaveFlowTest, ANewReplayGoesIntoTheFreeOrTheOldestSlot) {
    struct Case {
        const char* what;
        int32_t used;
        int32_t locked;
        std::vector<int32_t> answers;
        Trail trail;
        int32_t slot;
    };
    const Case cases[] = {
        {"no file, made", -1, 0, {kFirst}, {0, 2, 4, 5, 28}, 0},
        {"20 used", 20, 0, {}, {0, 1, 4, 5, 28}, 20},
        {"400 used", 400, 0, {}, {0, 1, 4, 5, 28}, 399},
        {"400 locked", 400, 400, {}, {0, 1, 4, 5, 28}, 399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(RepDataPath());
        if (c.used >= 0) WriteSample(c.used, c.locked);
        EXPECT_EQ(Begin(newReplay.size()), 1);
        EXPECT_EQ(Run(c.answers), c.trail);
        const std::vector<uint8_t> file = ReadBytes(RepDataPath());
        ASSERT_EQ(file.size(), kReplaySlotFileBytes);
        EXPECT_TRUE(HoldsNewReplay(file, c.slot));
        EXPECT_EQ(ReplaySaveFlow_Running(), 0);
    }
    // Declining to make the file, then giving up, writes nothing.
    std::filesystem::remove(RepDataPath());
    EXPECT_EQ(Begin(newReplay.size()), 1);
    EXPECT_EQ(Run({kSecond, kFirst}), (Trail{0, 2, 3, 28}));
    EXPECT_FALSE(std::filesystem::exists(RepDataPath()));
}

// A file that cannot be read is kept as REP-DATA.bak before the new slots,
// holding only the new replay, replace it.
TEST_F(ReplaySaveFlowTest, AnUnreadableFileIsKeptAsABackupBeforeItIsReplaced) {
    WriteSample(20);
    std::vector<uint8_t> damaged = ReadBytes(RepDataPath());
    damaged.resize(kReplaySlotFileBytes - 1);
    WriteBytes(RepDataPath(), damaged);
    EXPECT_EQ(Begin(newReplay.size()), 1);
    EXPECT_EQ(Run({kFirst}), (Trail{0, 1, 9, 4, 5, 28}));
    const std::vector<uint8_t> file = ReadBytes(RepDataPath());
    ASSERT_EQ(file.size(), kReplaySlotFileBytes);
    EXPECT_TRUE(HoldsNewReplay(file, 0));
    EXPECT_TRUE(ReplaySlot_IsEmpty(file.data() + kReplaySlotBytes));
    EXPECT_EQ(ReadBytes(RepDataPath().string() + ".bak"), damaged);
}

TEST_F(ReplaySaveFlowTest, TheListLoadsWritesAndRetries) {
    ReplaySlots list;
    // Missing: the notice, nothing loaded.
    ReplaySaveFlow_StartLoad(3, &list);
    EXPECT_EQ(Run({kFirst}), (Trail{12, 16, 28}));
    EXPECT_FALSE(ReplaySaveFlow_Loaded());
    // Damaged: asked to retry; declined.
    WriteBytes(RepDataPath(), std::vector<uint8_t>(100, 1));
    ReplaySaveFlow_StartLoad(3, &list);
    EXPECT_EQ(Run({kSecond}), (Trail{12, 13, 17, 28}));
    EXPECT_FALSE(ReplaySaveFlow_Loaded());
    // Whole: loaded into the list's slots, which are written back as they are.
    WriteSample(20, 2);
    const std::vector<uint8_t> sample = ReadBytes(RepDataPath());
    ReplaySaveFlow_StartLoad(3, &list);
    EXPECT_EQ(Run(), (Trail{12, 13, 14, 28}));
    EXPECT_TRUE(ReplaySaveFlow_Loaded());
    EXPECT_EQ(list.Bytes(), sample);
    ReplaySlot_SetLocked(list.Slot(5), true);
    ReplaySaveFlow_StartWrite(3, list);
    EXPECT_EQ(Run(), (Trail{0, 4, 5, 28}));
    EXPECT_EQ(ReadBytes(RepDataPath()), list.Bytes());
}

// Nobody at the game: a slot file of the wrong size is found at the start-up
// check and kept as REP-DATA.bak; loading it for the list is not tried again
// for ever; the file itself stays as it was. A file of the right size whose
// slots are random bytes loads, and each slot is listed as damaged (and none
// counts as a newer game's, which would close the list).
TEST_F(ReplaySaveFlowTest, UnattendedRunsGoOnPastADamagedFileAndKeepIt) {
    ReplaySaveFlow_SetAutoAnswer(true);
    WriteSample(20);
    const std::vector<uint8_t> whole = ReadBytes(RepDataPath());
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + 40000)},
        {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(RepDataPath(), c.bytes);
        std::filesystem::remove(RepDataPath().string() + ".bak");
        ReplaySaveFlow_StartCheck(kDlgAllPlayers);
        EXPECT_EQ(Run(), (Trail{20, 24, 28}));
        EXPECT_EQ(ReadBytes(RepDataPath().string() + ".bak"), c.bytes);
        std::filesystem::remove(RepDataPath().string() + ".bak");
        ReplaySlots list;
        ReplaySaveFlow_StartLoad(3, &list);
        // Nobody answers: the flow does, after showing the question a moment.
        for (int32_t frame = 0; frame < 2000 && ReplaySaveFlow_IsBusy(); ++frame) ReplaySaveFlow_Step();
        EXPECT_EQ(ReplaySaveFlow_Trail(), (Trail{12, 13, 17, 28}));
        EXPECT_FALSE(ReplaySaveFlow_Loaded());
        EXPECT_EQ(ReadBytes(RepDataPath().string() + ".bak"), c.bytes);
        EXPECT_EQ(ReadBytes(RepDataPath()), c.bytes);
    }

    std::vector<uint8_t> random(kReplaySlotFileBytes);
    uint32_t x = 99;
    for (uint8_t& b : random) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    WriteBytes(RepDataPath(), random);
    ReplaySlots list;
    ReplaySaveFlow_StartLoad(3, &list);
    EXPECT_EQ(Run(), (Trail{12, 13, 14, 28}));
    EXPECT_EQ(ReplaySlots_DamagedCount(list), kReplaySlotCount);
    EXPECT_FALSE(ReplaySlots_HoldNewer(list));
    // The sample's slots are whole; one with a 13th month is not.
    ReplaySlots sample;
    sample.Bytes() = whole;
    EXPECT_EQ(ReplaySlots_DamagedCount(sample), 0);
    Le_WriteU16(sample.Slot(4) + kSlotDateAt + 2, 13);
    Le_WriteU32(sample.Slot(7) + kSlotLengthAt, uint32_t(kReplaySlotDataBytes + 1));
    sample.Slot(9)[kSlotLockAt] = 2;
    Le_WriteU16(sample.Slot(11) + kReplaySlotTimeOffset + 10, 60);
    EXPECT_EQ(ReplaySlots_DamagedCount(sample), 4);
    EXPECT_TRUE(ReplaySlot_IsDamaged(sample.Slot(4)));
    EXPECT_FALSE(ReplaySlot_IsDamaged(sample.Slot(5)));
}

TEST_F(ReplaySaveFlowTest, ASaveCutShortAtAnyWriteOrTheRenameKeepsThePreviousFile) {
    WriteSample(20);
    const std::vector<uint8_t> before = ReadBytes(RepDataPath());
    for (int32_t step = 0; step < kRepWriteSteps; ++step) {
        SCOPED_TRACE(step);
        RepFailStep(step);
        ASSERT_EQ(Begin(newReplay.size()), 1);
        // The write fails and the player is asked; no, then giving up, ends it.
        EXPECT_EQ(Run({kSecond, kFirst}), (Trail{0, 1, 4, 9, 3, 28}));
        DiskFile_SetFaultHook(nullptr);
        ASSERT_EQ(ReadBytes(RepDataPath()), before);
    }
    // Trying again with the override after a failure ends the run; the
    // previous file is still there.
    DiskFile_SetFaultHook([](DiskFileStep) { return false; });
    ASSERT_EQ(Begin(newReplay.size()), 1);
    EXPECT_EQ(Run({kFirst}), (Trail{0, 1, 4, 9, 4, 5, 28}));
    DiskFile_SetFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(RepDataPath()), before);
}

// The game killed at a write call or the rename: a child saves and kills
// itself there; the parent finds the previous file whole. Every write call
// is cut short above; the kill, a process each, is tried at the first, the
// second, a middle and the last write call and at the rename.
TEST_F(ReplaySaveFlowTest, AGameKilledWhileSavingAReplayLeavesThePreviousFileWhole) {
    WriteSample(20);
    const std::vector<uint8_t> before = ReadBytes(RepDataPath());
    for (int32_t step : {0, 1, kRepWriteSteps / 2, kRepWriteSteps - 2, kRepWriteSteps - 1}) {
        SCOPED_TRACE(step);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RepFailStep(step, true);
            Begin(newReplay.size());
            Run();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(ReadBytes(RepDataPath()), before);
    }
}

}  // namespace

namespace {

// A save whose owner goes away while the flow asks (the write failed, the
// player not yet answered): the flow ends at once, the previous file stays,
// and the next save runs as usual.
TEST_F(ReplaySaveFlowTest, ASaveLeftWhileItAsksEndsAtOnceAndKeepsThePreviousFile) {
    WriteSample(20);
    const std::vector<uint8_t> before = ReadBytes(RepDataPath());
    DiskFile_SetFaultHook([](DiskFileStep) { return false; });
    ASSERT_EQ(Begin(newReplay.size()), 1);
    EXPECT_EQ(Run(), (Trail{0, 1, 4, 9}));
    ReplaySaveFlow_Abandon();
    DiskFile_SetFaultHook(nullptr);
    EXPECT_FALSE(ReplaySaveFlow_IsBusy());
    EXPECT_EQ(ReplaySaveFlow_State(), kRepFlowIdle);
    EXPECT_FALSE(ReplaySaveFlow_Dialog()->visible);
    EXPECT_EQ(ReadBytes(RepDataPath()), before);
    ASSERT_EQ(Begin(newReplay.size()), 1);
    EXPECT_EQ(Run(), (Trail{0, 1, 4, 5, 28}));
    EXPECT_TRUE(HoldsNewReplay(ReadBytes(RepDataPath()), 20));
}

}  // namespace
