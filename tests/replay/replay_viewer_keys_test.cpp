// A person watching a saved replay presses every control of the viewer:
// pause, steps back and forward, half and quarter speed, back to where the
// pause began, the aids on and off, next and previous round, and opens and
// closes the pause menu. The game
// records a match of the CPU against itself and saves it as the winner
// demo's "Save replay" does (a file and a replay slot); then the game
// binary plays it, once with --replay and once from the replay list, with
// the keys scripted through --input. Each run plays the replay to its end:
// every control acted, no state hash differed, and hashes were compared
// after the last control. A third run takes 1P over from the pause menu.
// The game binary's runs are made once for the suite, two at a time (the
// list's way, and the two --replay runs after each other), and each test
// judges its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "battle/records/game_settings.h"
#include "gfx/image_pixels.h"
#include "menu/menu_demo.h"
#include "replay/replay_controller.h"
#include "replay/replay_name.h"
#include "replay/replay_save_flow.h"
#include "shell/scene_state.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kMatchFrames = 40000;
constexpr SystemTime kSavedAt{2026, 12, 2, 12, 9, 5, 7, 0};

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

// One run of the game binary, headless without drawing: its exit status and
// its log file.
struct GameBinaryRun {
    int status = -1;
    std::string log;
};

GameBinaryRun RunGame(const fs::path& user, const std::string& arguments, const std::string& keys) {
    fs::create_directories(user);
    const fs::path keyFile = user / "keys.txt";
    std::ofstream(keyFile) << keys;
    const std::string command = "'" + std::string(TALVORIN_GAME_BINARY) + "' --headless --no-draw --seed 3 --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + user.string() + "' --input '" +
                                keyFile.string() + "' " + arguments + " > '" + (user / "out.txt").string() + "' 2>&1";
    GameBinaryRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(user / "talvorin.log");
    run.log.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// The run frame a logged line names ("... (frame N of the run)"), of the
// first line that holds `what`; -1 without one.
int64_t FrameOf(const std::string& log, const std::string& what) {
    const size_t at = log.find(what);
    if (at == std::string::npos) return -1;
    std::smatch match;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    static const std::regex frame("frame ([0-9]+) of the run");
    return std::regex_search(line, match, frame) ? std::stoll(match[1]) : -1;
}

// A press and its release, 4 frames later.
std::string Press(int64_t frame, const std::string& key) {
    return std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 4) + " key -\n";
}

// Every control, timed from the frame the first round begins (its fight
// starts a few seconds later). The keyboard's menu keys: J decide, K
// cancel, A and D left and right, U and I pad buttons 0 and 1 (the aids),
// L and O R1 and L1 (the speeds), "=" and P R2 and L2 (the round jumps);
// Return opens the pause menu and closes it again.
struct Control {
    int64_t after;
    const char* key;
    const char* logged;  // the viewer's log name; null for the aids
};
constexpr Control kControls[] = {
    {600, "J", "pause"},         {630, "A", "step back"},         {660, "A", "step back"},
    {690, "D", "step forward"},  {900, "J", "resume"},            {950, "O", "half speed"},
    {1150, "O", "normal speed"}, {1200, "L", "quarter speed"},    {1400, "L", "normal speed"},
    {1450, "J", "pause"},        {1480, "K", "back to the pause"}, {1500, "U", nullptr},
    {1520, "I", nullptr},        {1540, "I", nullptr},            {1560, "U", nullptr},
    {1600, "Return", nullptr},   {1700, "Return", nullptr},       {1800, "=", "next round"},
    {2500, "P", "previous round"}, {3000, "=", "next round"},     {3600, "=", "next round"},
    {4300, "P", "previous round"},
};

std::string ControlKeys(int64_t roundBegins) {
    std::string keys;
    for (const Control& c : kControls) keys += Press(roundBegins + c.after, c.key);
    return keys;
}

// The hashes compared so far as the viewer's log lines give them, of the
// last control logged.
int32_t ComparedAtLastControl(const std::string& log) {
    static const std::regex control("replay viewer: [a-z ]+ \\(round [0-9]+, playback frame [0-9]+, ([0-9]+) "
                                    "hashes compared\\)");
    int32_t compared = -1;
    for (std::sregex_iterator it(log.begin(), log.end(), control), end; it != end; ++it)
        compared = std::stoi((*it)[1]);
    return compared;
}

// What a run with the controls must show.
void ExpectEveryControlAndEveryHashEqual(const GameBinaryRun& run, int32_t lastRoundHashes) {
    EXPECT_EQ(run.log.find("differs"), std::string::npos) << run.log;
    size_t from = 0;
    for (const Control& c : kControls) {
        if (!c.logged) continue;
        const size_t at = run.log.find(std::string("replay viewer: ") + c.logged, from);
        ASSERT_NE(at, std::string::npos) << "the control \"" << c.logged << "\" did not act:\n" << run.log;
        from = at + 1;
    }
    static const std::regex end("every recorded round played \\(([0-9]+) state hashes compared, all equal\\)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.log, match, end)) << run.log;
    const int32_t compared = std::stoi(match[1]);
    const int32_t beforeLast = ComparedAtLastControl(run.log);
    ASSERT_GE(beforeLast, 0) << run.log;
    // The last control goes back a round: that round and the last are
    // played again, and every hash of them compared.
    EXPECT_GT(compared, beforeLast + lastRoundHashes) << run.log;
}

// The runs over the replay list, each after the frame the one before it
// found: where the list is entered, where its playback begins, where the
// first round begins, and the run with the controls. A run whose frame is
// not found ends the way there (its frame stays -1).
struct ListRuns {
    GameBinaryRun enter, reach, probe, run;
    int64_t entered = -1, playing = -1, begins = -1;
};

// The --replay runs: the controls, and the take-over.
struct ReplayRuns {
    GameBinaryRun controls, takeOver;
};

// Menu keys of the take-over's run: Return pauses, S moves down, J decides;
// the person holds right for a while (D). Continue, Previous Round, Next
// Round, Take Over; then the take-over's menu: Continue, End Take Over,
// Retry Take Over. Screenshots before and after the walk.
constexpr int64_t kTakeOverShots[] = {890, 1190};

std::string TakeOverKeys(int64_t begins) {
    const auto menuChoice = [&](int64_t at, int32_t downs) {
        std::string keys = Press(begins + at, "Return");
        for (int32_t n = 0; n < downs; ++n) keys += Press(begins + at + 40 + 20 * n, "S");
        return keys + Press(begins + at + 40 + 20 * downs, "J");
    };
    std::string keys = menuChoice(600, 3);
    keys += std::to_string(begins + 900) + " key D\n" + std::to_string(begins + 1200) + " key -\n";
    return keys + menuChoice(1300, 2) + menuChoice(1700, 1);
}

class ReplayViewerKeysTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempFolder temp{"talvorin-replay-keys"};
        s_folder = temp.Path();
        MenuDemo_SetEnabled(true);
        bool recorded = false;
        GameRun::Play({{}, s_folder / "record", {}, 7}, [&recorded](GameRun& game) {
            ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kMatchFrames));
            // Three wins take the match, so it has the three rounds at least
            // that the controls jump over, whoever wins each.
            g_GameSetting.vsRounds = 3;
            ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames));
            game.Step();  // the winner demo's first frame writes the winner into the header
            s_recorded = g_ReplayCtl.replay;
            std::string saved;
            ASSERT_TRUE(VsRepSave_SaveReplay(kSavedAt, &saved));
            s_file = saved;
            // Into the first replay slot too, as the winner demo's save does.
            ASSERT_EQ(ReplaySaveFlow_BeginRecorded(kSavedAt), 1);
            ASSERT_TRUE(game.StepUntil([] { return !ReplaySaveFlow_IsBusy(); }, 600));
            recorded = true;
        });
        MenuDemo_SetEnabled(false);
        if (!recorded) return;
        // Where the first round of --replay begins, from a short run
        // without keys.
        s_probe = RunGame(s_folder / "probe", Play() + " --frames 600", "");
        s_begins = FrameOf(s_probe.log, "replay: round 1 of");
        if (s_begins <= 0) return;
        // Each game process spends about half its time on the frame's
        // hand-over between its threads: two of them keep one core busy.
        std::future<ListRuns> list = std::async(std::launch::async, WalkTheList);
        s_replay.controls = RunGame(s_folder / "keys", Play(), ControlKeys(s_begins));
        s_replay.takeOver = RunGame(s_folder / "take-over",
                                    Play() + " --screenshot-frames " + std::to_string(s_begins + kTakeOverShots[0]) +
                                        "," + std::to_string(s_begins + kTakeOverShots[1]),
                                    TakeOverKeys(s_begins));
        s_list = list.get();
    }

    static std::string Play() { return "--replay '" + s_file.string() + "'"; }

    // The list on a copy of the recording's user folder (the same player,
    // so the same save folder), whose first slot holds the match: decide
    // opens the slot's window, decide again plays it. Once the list is
    // entered, decide is pressed every 40 frames until the log says the
    // playback began; then the same presses up to that one and nothing more
    // show where the first round begins.
    static ListRuns WalkTheList() {
        const auto list = [](const char* name, int64_t frames, const std::string& keys) {
            fs::copy(s_folder / "record", s_folder / name, fs::copy_options::recursive);
            fs::remove(s_folder / name / "talvorin.log");
            return RunGame(s_folder / name, "--mode replays --frames " + std::to_string(frames), keys);
        };
        ListRuns runs;
        runs.enter = list("list-enter", 1000, "");
        runs.entered = FrameOf(runs.enter.log, "replay list: entered");
        if (runs.entered <= 0) return runs;
        const auto decideUntil = [&](int64_t last) {
            std::string keys;
            for (int64_t frame = runs.entered + 40; frame <= last; frame += 40) keys += Press(frame, "J");
            return keys;
        };
        runs.reach = list("list-reach", runs.entered + 1000, decideUntil(runs.entered + 1000));
        runs.playing = FrameOf(runs.reach.log, "replay list: playing slot 0");
        if (runs.playing <= 0) return runs;
        runs.probe = list("list-probe", runs.playing + 800, decideUntil(runs.playing));
        runs.begins = FrameOf(runs.probe.log, "replay: round 1 of");
        if (runs.begins <= runs.playing) return runs;
        // Long enough for the controls, the rounds they play again and the
        // way back to the list.
        int64_t recorded = 0;
        for (const ReplayInputSet& round : s_recorded.rounds) recorded += ReplayInputSet_Frames(round);
        runs.run = list("list", runs.begins + 2 * recorded + 4000,
                        decideUntil(runs.playing) + ControlKeys(runs.begins));
        return runs;
    }

    static inline fs::path s_folder;
    static inline CReplayFile s_recorded;
    static inline fs::path s_file;
    static inline GameBinaryRun s_probe;
    static inline int64_t s_begins = -1;
    static inline ReplayRuns s_replay;
    static inline ListRuns s_list;
};

TEST_F(ReplayViewerKeysTest, EveryControlOverAReplayRunKeepsEveryHashEqualToTheEnd) {
    ASSERT_GE(s_recorded.rounds.size(), 3u) << "the controls jump over three rounds";
    ASSERT_FALSE(s_file.empty());
    ASSERT_GT(s_begins, 0) << s_probe.log;
    const GameBinaryRun& run = s_replay.controls;
    EXPECT_EQ(run.status, 0) << run.log;
    ExpectEveryControlAndEveryHashEqual(run, int32_t(s_recorded.rounds.back().stateHashes.size()));
}

TEST_F(ReplayViewerKeysTest, EveryControlOverAReplayFromTheListKeepsEveryHashEqualAndGoesBackToTheList) {
    ASSERT_GE(s_recorded.rounds.size(), 3u);
    const ListRuns& list = s_list;
    ASSERT_GT(list.entered, 0) << list.enter.log;
    ASSERT_GT(list.playing, 0) << list.reach.log;
    // The slot keeps the names the battle's plates gave the two sides, which
    // the playback's plates show again.
    EXPECT_NE(list.reach.log.find("replay list: slot 0 was played by \"PLAYER 1\" and \"PLAYER 2\""), std::string::npos)
        << list.reach.log;
    ASSERT_GT(list.begins, list.playing) << list.probe.log;
    const GameBinaryRun& run = list.run;
    EXPECT_EQ(run.status, 0) << run.log;
    ExpectEveryControlAndEveryHashEqual(run, int32_t(s_recorded.rounds.back().stateHashes.size()));
    EXPECT_NE(run.log.find("replay list: the playback is over; back to the list"), std::string::npos) << run.log;
}

// A person watching the replay takes 1P over from the pause menu: pause,
// down to "Take Over" (1P Side), decide. The round plays again from its
// start with 1P on the keyboard (the person walks right) while the replay
// drives 2P, and the viewer shows whose side is taken over; the take-over's
// own pause menu retries it from the round's start and then ends it, and
// the round plays from its start as recorded to the replay's end with every
// state hash equal (TakeOverKeys).
TEST_F(ReplayViewerKeysTest, TakingASideOverFromThePauseMenuPlaysTheRoundAgainAndEndsBackOnTheRecording) {
    ASSERT_FALSE(s_file.empty());
    ASSERT_GT(s_begins, 0) << s_probe.log;
    const int64_t begins = s_begins;
    const GameBinaryRun& run = s_replay.takeOver;
    EXPECT_EQ(run.status, 0) << run.log;

    const int64_t taken = FrameOf(run.log, "replay: 1P taken over from the start of round 1");
    ASSERT_GT(taken, begins + 600) << run.log;
    const size_t retried = run.log.find("replay: 1P taken over from the start of round 1", run.log.find("taken over") + 1);
    EXPECT_NE(retried, std::string::npos) << "the retry takes 1P over again:\n" << run.log;
    const int64_t ended = FrameOf(run.log, "replay: the take-over ended; round 1 plays from its start as recorded");
    ASSERT_GT(ended, begins + 1700) << run.log;
    EXPECT_EQ(run.log.find("differs"), std::string::npos) << run.log;
    static const std::regex end("every recorded round played \\(([0-9]+) state hashes compared, all equal\\)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.log, match, end)) << run.log;
    int32_t recordedHashes = 0;
    for (const ReplayInputSet& round : s_recorded.rounds) recordedHashes += int32_t(round.stateHashes.size());
    // The hashes before the take-over, then every one of the replay from
    // round 1's start on: the round is the recorded one again.
    EXPECT_GT(std::stoi(match[1]), recordedHashes) << "after the take-over every round is the recorded one";

    // While 1P is taken over the viewer says so at the bottom right: its
    // word, light, over a dark box. Between the shots the person held right:
    // 1P's fighter (the one in red) went from the left of the screen to the
    // right, where the replay alone keeps it on the left.
    const fs::path shots = s_folder / "take-over" / "ScreenShot";
    ASSERT_TRUE(fs::is_directory(shots)) << run.log;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    double redAt[2] = {};
    for (size_t n = 0; n < files.size(); ++n) {
        const auto bytes = ReadFileBytes<std::vector<uint8_t>>(files[n]);
        ImagePixels picture;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &picture));
        const auto pixel = [&](int x, int y) {
            const uint32_t argb = picture.argb[size_t(y) * 1280 + size_t(x)];
            return std::array<uint32_t, 3>{argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF};
        };
        int32_t light = 0, dark = 0;
        for (int y = 560; y < 582; ++y)
            for (int x = 1050; x < 1216; ++x) {
                const auto [r, g, b] = pixel(x, y);
                light += r > 0xE0 && g > 0xE0 && b > 0xE0;
                dark += r < 0x60 && g < 0x60 && b < 0x70;
            }
        EXPECT_GT(light, 150) << files[n];
        EXPECT_GT(dark, 1500) << files[n];
        // The stage between the gauges: the red of 1P's shirt.
        int64_t sum = 0, count = 0;
        for (int y = 120; y < 640; ++y)
            for (int x = 0; x < 1280; ++x) {
                const auto [r, g, b] = pixel(x, y);
                if (r > 0xB0 && g < 0x50 && b < 0x50) sum += x, ++count;
            }
        ASSERT_GT(count, 200) << files[n];
        redAt[n] = double(sum) / double(count);
    }
    EXPECT_LT(redAt[0], 640.0);
    EXPECT_GT(redAt[1], redAt[0] + 300.0);
}

}  // namespace
