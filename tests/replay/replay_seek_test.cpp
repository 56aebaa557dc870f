// Seeking in the running game: a match of the CPU against itself is
// recorded, then played back; during its second round the viewer seeks,
// steps back snapshot by snapshot into the first round, and resumes. The
// playback then plays the first round's end and the second round again, and
// every state hash the recording kept matches to the end of the match.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "battle/records/game_settings.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/golden_image.h"
#include "menu/menu_demo.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kMatchFrames = 40000;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

struct SeekSeen {
    int status = -1;
    bool recorded = false;
    int32_t firstSnapshot = -1;
    bool duplicates = false;
    int32_t seekBegan = 0;
    std::vector<int32_t> shown;       // the frames the steps back showed
    std::vector<uint32_t> shownRound;  // and the rounds they were in
    bool heldWhileShown = true;
    bool frozenByDecide = false;
    std::filesystem::path screenshots;
    int32_t comparedBeforeResume = 0;
    ReplayPlayResult result = ReplayPlayResult::Running;
    int32_t compared = 0;
    std::string notice;
};
SeekSeen g_seen;

bool HasDuplicates() {
    std::set<int32_t> frames;
    for (const ReplaySnapshot& snapshot : g_ReplaySeek.snapshots)
        if (!frames.insert(snapshot.frame).second) return true;
    return false;
}

constexpr int32_t kLanguageJapanese = 0;
constexpr int32_t kLanguageEnglish = 1;

// The language's folder, fonts and viewer words, as a language change
// leaves them.
void SetLanguage(int32_t language) {
    LangPath_SelectLanguage(language);
    BMFont_LoadLanguageSet(language);
    ReplayViewer_LoadTexts();
}

void SeekAcrossTheRoundStart(GameRun& game) {
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kMatchFrames));
    g_GameSetting.vsRounds = 2;
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "the match did not end";
    game.Step();  // the winner demo's first frame writes the match's winner into the header
    const CReplayFile recorded = g_ReplayCtl.replay;
    ASSERT_GE(recorded.rounds.size(), 2u);
    g_seen.recorded = true;
    MenuDemo_SetEnabled(false);

    g_ReplayCtl.replay = recorded;
    ASSERT_TRUE(ReplayCtl_StartPlayback()) << g_ReplayCtl.notice;
    // Well into the second round: past its first snapshot.
    const int32_t firstRound = ReplayInputSet_Frames(recorded.rounds[0]);
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return g_ReplayCtl.replay.currentRound == 1 && g_ReplaySeek.frame > firstRound + 400 &&
                   g_ReplaySeek.frame % kReplaySeekInterval != 0;
        },
        kMatchFrames));
    g_seen.firstSnapshot = g_ReplaySeek.snapshots.empty() ? -1 : g_ReplaySeek.snapshots.front().frame;
    // The player's keys: decide starts the seek (the battle freezes where it
    // is), left steps back to the start of the 300-frame block. Each
    // press is read after the frame's pass and served at the next one.
    game.Input("1 key J\n3 key\n");
    game.Step();
    g_seen.seekBegan = g_ReplaySeek.frame;
    game.Step();
    g_seen.frozenByDecide = ReplaySeek_Running() && g_ReplaySeek.frame == g_seen.seekBegan;
    game.Screenshot();
    game.Step();
    game.Input("1 key A\n3 key\n");
    game.Step();
    game.Step();
    g_seen.shown.push_back(g_ReplaySeek.frame);
    g_seen.shownRound.push_back(g_ReplayCtl.replay.currentRound);
    game.Screenshot();
    game.Step();
    // The same in Japanese: the guide reads the viewer's words of the
    // language its playback started in.
    SetLanguage(kLanguageJapanese);
    game.Screenshot();
    game.Step();
    SetLanguage(kLanguageEnglish);
    // Back, snapshot by snapshot, until one of the first round shows.
    for (int32_t steps = 0; steps < 40 && g_ReplayCtl.replay.currentRound != 0; ++steps) {
        ReplaySeek_RequestSeek(-1);
        game.Step();
        g_seen.shown.push_back(g_ReplaySeek.frame);
        g_seen.shownRound.push_back(g_ReplayCtl.replay.currentRound);
        g_seen.heldWhileShown = g_seen.heldWhileShown && BtlPause_GetKind() == kBtlPauseReplaySeek;
        game.Step();  // a frozen frame: the same snapshot again
    }
    g_seen.comparedBeforeResume = g_ReplayCtl.hashesCompared;
    ReplaySeek_Resume();
    game.StepUntil([] { return ReplayCtl_PlayResult() != ReplayPlayResult::Running; }, kMatchFrames);
    g_seen.duplicates = HasDuplicates();
    g_seen.result = ReplayCtl_PlayResult();
    g_seen.compared = g_ReplayCtl.hashesCompared;
    g_seen.notice = g_ReplayCtl.notice;
}

class ReplaySeekTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempFolder temp{"talvorin-replay-seek"};
        g_seen.screenshots = temp.Path() / "user" / "ScreenShot";
        MenuDemo_SetEnabled(true);
        g_seen.status = GameRun::Play({{}, temp.Path() / "user", {}, 7}, SeekAcrossTheRoundStart);
        MenuDemo_SetEnabled(false);
    }
};

TEST_F(ReplaySeekTest, ASeekBackAcrossARoundStartThenResumePlaysOnWithEveryHashEqual) {
    ASSERT_TRUE(g_seen.recorded);
    EXPECT_EQ(g_seen.firstSnapshot, 0) << "the first snapshot is taken at frame 0";
    ASSERT_FALSE(g_seen.shown.empty());
    // A step back from inside a block shows the block's start, each further
    // one the block before.
    EXPECT_EQ(g_seen.shown.front(), g_seen.seekBegan / kReplaySeekInterval * kReplaySeekInterval);
    for (size_t i = 1; i < g_seen.shown.size(); ++i)
        EXPECT_EQ(g_seen.shown[i], g_seen.shown[i - 1] - kReplaySeekInterval) << i;
    EXPECT_EQ(g_seen.shownRound.front(), 1u);
    EXPECT_EQ(g_seen.shownRound.back(), 0u) << "the step back reached the first round";
    EXPECT_TRUE(g_seen.heldWhileShown) << "the seek holds the battle while it shows a snapshot";
    EXPECT_EQ(g_seen.result, ReplayPlayResult::Finished) << g_seen.notice;
    EXPECT_GT(g_seen.compared, g_seen.comparedBeforeResume + 10) << "hashes compared after the resume";
    EXPECT_FALSE(g_seen.duplicates) << "a frame reached again keeps its one snapshot";
    EXPECT_TRUE(g_seen.frozenByDecide) << "decide starts a seek where the playback stands";
}

// The playback frozen where the seek began, then on the snapshot a step back
// shows: the battle as it stood, the progress bar with the playback time and
// the button guide, in English and in Japanese.
TEST_F(ReplaySeekTest, ThePausedAndSteppedBackPlaybackDrawsItsProgressAndGuide) {
    ASSERT_TRUE(g_seen.recorded);
    const char* const goldens[] = {"replay_seek_paused", "replay_seek_stepped_back", "replay_seek_guide_japanese"};
    for (int32_t shot = 0; shot < 3; ++shot) {
        char name[32];
        std::snprintf(name, sizeof name, "%08d.png", shot);
        std::ifstream in(g_seen.screenshots / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ImagePixels picture;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture)) << name;
        ExpectMatchesGolden(ImageHalved(picture), std::string(TALVORIN_SEEK_GOLDENS) + "/" + goldens[shot] + ".png");
    }
}

TEST(ReplayHud, TheTimeTextAndTheGuideLine) {
    EXPECT_EQ(ReplayHud_TimeText(3725), "01:02");
    EXPECT_EQ(ReplayHud_TimeText(0), "00:00");
    EXPECT_EQ(ReplayHud_TimeText(216000 - 1), "59:59");
}

}  // namespace
