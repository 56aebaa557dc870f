// Replays of whole matches in the running game: the game plays CPU against
// CPU from its main menu (the demo), the VS screen records the match, the
// post-match save writes it under its template name, and the same game
// loads the file and plays it back as the replay menu does (VS screen, then
// the battle), comparing the battle state's hash every 60 frames with the
// recording's. Then the game binary plays the file with --replay, and is
// handed cut and altered copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "battle/loop/round_state.h"
#include "battle/records/battle_rule.h"
#include "battle/records/game_settings.h"
#include "chara/state/battle_flow_state.h"
#include "files/byte_order.h"
#include "menu/menu_demo.h"
#include "replay/replay_controller.h"
#include "replay/replay_name.h"
#include "replay/replay_binary_run.h"
#include "replay/replay_run.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kMatchFrames = 40000;
constexpr SystemTime kSavedAt{2026, 12, 2, 12, 9, 5, 7, 0};

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

size_t HashCount(const CReplayFile& replay) {
    size_t count = 0;
    for (const ReplayInputSet& round : replay.rounds) count += round.stateHashes.size();
    return count;
}

// The game settings the rule reads, away from their defaults while the
// match is recorded; the game binary that plays it has the defaults. The
// highest damage keeps the rounds short: the match is fought once and
// played back twice more in whole.
void ChangeEverySetting() {
    g_GameSetting.level = 4;
    g_GameSetting.damageLevel = 4;
    g_GameSetting.rounds = 3;
    g_GameSetting.timeKind = 4;
    g_GameSetting.vsRounds = 3;
}

// The input byte of round 0, slot 0, from the first run that starts after
// frame 120 on, changed; the frame that run starts at.
int32_t AlterRunWord(CReplayFile& replay) {
    ReplayInputStream& stream = replay.rounds.at(0).streams[0];
    int32_t frame = 0;
    for (uint16_t& run : stream.runs) {
        if (frame >= 120) {
            run = uint16_t((run & 0xFF00) | (ReplayRun_Input(run) ^ 0x46));
            return frame;
        }
        frame += ReplayRun_Length(run);
    }
    return -1;
}

std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    Le_WriteU32(bytes.data() + at, value);
    return bytes;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ReplayMatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempFolder temp{"talvorin-replay-match"};
        s_folder = temp.Path();
        MenuDemo_SetEnabled(true);
        s_status = GameRun::Play({{}, s_folder / "user", {}, 7}, RecordAndSave);
        MenuDemo_SetEnabled(false);
        if (s_saved.empty()) return;
        // The two playbacks of the whole match, the file as saved and the
        // file without its hashes, run beside each other and the other
        // tests' short runs.
        s_good = std::async(std::launch::async, [] { return PlayWithBinary(s_saved, s_folder / "good"); }).share();
        CReplayFile plain;
        if (plain.LoadFile(s_saved.c_str()) != 1) return;
        for (ReplayInputSet& round : plain.rounds) round.stateHashes.clear();
        WriteFile(s_folder / "plain.rep", plain.WriteAll());
        s_plain = std::async(std::launch::async, [] {
                      return PlayWithBinary("plain.rep", s_folder / "plain", s_folder);
                  }).share();
    }

    // The playbacks end before the suite's folder goes, whichever of its
    // tests ran.
    static void TearDownTestSuite() {
        for (const std::shared_future<ReplayProcess>* run : {&s_good, &s_plain})
            if (run->valid()) run->wait();
    }

    // One game per process: the game records and saves; the game binary
    // plays the file in processes of its own, as a player would later.
    static void RecordAndSave(GameRun& game) {
        // After the wake-up, which loads the settings from the save data.
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kMatchFrames));
        ChangeEverySetting();
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "the match did not end";
        s_recorded = g_ReplayCtl.replay;
        s_recordedMode = g_ReplayCtl.mode;
        s_winner = g_BtlRoundState.winner;
        ASSERT_TRUE(VsRepSave_SaveReplay(kSavedAt, &s_saved));

        // Loaded while the controller still records, with other settings:
        // the recorded rule holds.
        g_GameSetting.vsRounds = 1;
        CReplayFile& replay = g_ReplayCtl.replay;
        ASSERT_EQ(replay.LoadFile(s_saved.c_str()), 1) << replay.errorText;
        ASSERT_TRUE(ReplayCtl_StartPlayback()) << g_ReplayCtl.notice;
        BtlRule_Setup();
        s_playedRounds = g_BtlModeInfo.ruleWords[kRuleRounds];
        ReplayCtl_Reset();
    }

    static inline std::filesystem::path s_folder;
    static inline int s_status = -1;
    static inline CReplayFile s_recorded;
    static inline int32_t s_recordedMode = -1;
    static inline int32_t s_winner = -2;
    static inline std::string s_saved;
    static inline int32_t s_playedRounds = 0;
    static inline std::shared_future<ReplayProcess> s_good, s_plain;
};

TEST_F(ReplayMatchTest, TheVersusScreenRecordsTheMatchAndTheSaveNamesItFromTheTemplate) {
    EXPECT_EQ(s_status, 0);
    EXPECT_EQ(s_recordedMode, kReplayCtlRecord);
    ASSERT_GE(s_recorded.rounds.size(), 3u) << "three rounds to win";
    EXPECT_EQ(s_recorded.header.rule[kRuleRounds], 3u);
    EXPECT_GT(HashCount(s_recorded), 10u);
    for (const ReplayInputSet& round : s_recorded.rounds)
        EXPECT_EQ(round.stateHashes.size(), size_t(ReplayInputSet_Frames(round) / kReplayHashInterval));
    const std::filesystem::path saved(s_saved);
    EXPECT_EQ(saved.parent_path().filename(), "Replay");
    const std::string name = saved.filename().string();
    EXPECT_EQ(name.substr(name.size() - 17), "_261212090507.rep");
    CReplayFile loaded;
    ASSERT_EQ(loaded.LoadFile(s_saved.c_str()), 1);
    EXPECT_EQ(loaded.header.date[0], 2026);
    EXPECT_EQ(loaded.header.winner, s_winner);
    ASSERT_EQ(loaded.rounds.size(), s_recorded.rounds.size());
    for (size_t n = 0; n < loaded.rounds.size(); ++n)
        EXPECT_EQ(loaded.rounds[n].stateHashes, s_recorded.rounds[n].stateHashes) << "round " << n;
}

TEST_F(ReplayMatchTest, PlaybackTakesTheRecordedRuleWhateverTheControllerAndTheSettings) {
    EXPECT_EQ(s_playedRounds, 3);
}

TEST_F(ReplayMatchTest, TheBinaryPlaysTheFileWithOtherSettingsAndEveryHashEqual) {
    ASSERT_TRUE(s_good.valid());
    const ReplayProcess& good = s_good.get();
    EXPECT_EQ(good.status, 0) << good.output;
    const std::string all = "(" + std::to_string(HashCount(s_recorded)) + " state hashes compared, all equal)";
    EXPECT_NE(good.output.find(all), std::string::npos) << good.output;
}

TEST_F(ReplayMatchTest, AnAlteredRunWordStopsPlaybackAtTheFirstDifferingHash) {
    ASSERT_FALSE(s_saved.empty());
    CReplayFile altered;
    ASSERT_EQ(altered.LoadFile(s_saved.c_str()), 1);
    const int32_t frame = AlterRunWord(altered);
    ASSERT_GE(frame, 0);
    const std::filesystem::path file = s_folder / "altered.rep";
    WriteFile(file, altered.WriteAll());
    const ReplayProcess run = PlayWithBinary(file, s_folder / "altered");
    EXPECT_EQ(run.status, kExitReplayMismatch) << run.output;
    const std::string notice = "playback stopped: round 1, frame ";
    const size_t at = run.output.find(notice);
    ASSERT_NE(at, std::string::npos) << run.output;
    const int32_t stoppedAt = std::atoi(run.output.c_str() + at + notice.size());
    // The first hash after the change: the run's first frame takes the byte.
    EXPECT_EQ(stoppedAt, (frame / kReplayHashInterval + 1) * kReplayHashInterval) << run.output;
}

// Altered inputs cannot pass by spoiling the hashes that would catch them:
// every damaged trailer is refused before anything plays. A replay with no
// hashes at all plays to its end and says that nothing could be checked,
// with a status of its own; its file is named relative to where the game
// was started.
TEST_F(ReplayMatchTest, TheBinaryRefusesEveryDamagedTrailerAndSaysWhenNothingWasChecked) {
    ASSERT_FALSE(s_saved.empty());
    CReplayFile altered;
    ASSERT_EQ(altered.LoadFile(s_saved.c_str()), 1);
    ASSERT_GE(AlterRunWord(altered), 0);
    const std::vector<uint8_t> bytes = altered.WriteAll();
    size_t trailer = 0;
    for (const ReplayInputSet& round : altered.rounds) trailer += 4 + 8 * round.stateHashes.size();
    trailer = bytes.size() - 8 - trailer;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } damaged[] = {
        {"one byte appended", [&] { auto b = bytes; b.push_back(0); return b; }(), "1 bytes follow the state hashes"},
        {"cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 5), "state hashes at byte"},
        {"another tag", WithWord(bytes, trailer, 0x54534148u), "are not state hashes"},
        {"an absurd count", WithWord(bytes, trailer + 8, 0xFFFFFFFFu), "announces 4294967295 state hashes"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = s_folder / (std::string(c.name) + ".rep");
        WriteFile(file, c.bytes);
        const ReplayProcess run = PlayWithBinary(file, s_folder / c.name);
        EXPECT_EQ(run.status, kExitReplayRefused) << run.output;
        EXPECT_NE(run.output.find("is not played: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }

    // (The file without hashes is written and played from the suite's set-up.)
    ASSERT_TRUE(s_plain.valid()) << "the saved file did not load";
    const ReplayProcess& run = s_plain.get();
    EXPECT_EQ(run.status, kExitReplayUnchecked) << run.output;
    EXPECT_NE(run.output.find("holds no state hashes: nothing could be checked"), std::string::npos) << run.output;
}

TEST_F(ReplayMatchTest, TheBinaryRefusesACutFileOrOneNamingAnUnknownCharacterWithTheReason) {
    ASSERT_FALSE(s_saved.empty());
    const std::vector<uint8_t> whole = ReadFile(s_saved);
    const std::filesystem::path cut = s_folder / "cut.rep";
    WriteFile(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)));
    const ReplayProcess refused = PlayWithBinary(cut, s_folder / "cut");
    EXPECT_EQ(refused.status, kExitReplayRefused) << refused.output;
    EXPECT_NE(refused.output.find("is not played: 3 rounds announced"), std::string::npos) << refused.output;

    std::vector<uint8_t> unknown = whole;
    unknown[72] = 0x7F;  // side 1P's character number
    const std::filesystem::path odd = s_folder / "odd.rep";
    WriteFile(odd, unknown);
    const ReplayProcess oddRun = PlayWithBinary(odd, s_folder / "odd");
    EXPECT_EQ(oddRun.status, kExitReplayRefused) << oddRun.output;
    EXPECT_NE(oddRun.output.find("side 1 names character 127"), std::string::npos) << oddRun.output;
}

}  // namespace
