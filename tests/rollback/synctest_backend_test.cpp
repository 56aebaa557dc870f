/*
 * Runs the sync test backend through the sample ship session and checks that it loads one frame
 * back after a frame, runs it again and compares the checksums. SyncTestRun owns a session that
 * logs into a temporary folder; LoadWatcher, hooked into that session, records the loads, can
 * spoil the state once and can write to the trace log. The first three tests feed InputsAt frame
 * by frame, then read the returned code, the captured stdout or the log files. The last one drives
 * the backend directly with stub callbacks.
 */
#include "rollback/backends/synctest_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rollback/sample/ship_session.h"
#include "rollback/session_api.h"
#include "temp_folder.h"

namespace {

// Depends on the frame number alone, so a run can be repeated exactly. The first value moves on
// every 9 frames, the second every 13, both wrapping at 32: frame 100 gives 100 / 9 = 11 and 100 /
// 13 + 5 = 12.
std::array<uint32_t, kShipMaxShips> InputsAt(int32_t frame) {
    std::array<uint32_t, kShipMaxShips> inputs{};
    inputs[0] = uint32_t(frame / 9) % 32;
    inputs[1] = uint32_t(frame / 13 + 5) % 32;
    return inputs;
}

class LoadWatcher : public ShipSessionWatcher {
public:
    void OnLoaded(int32_t frames_back, int32_t cause) override { loads.push_back({frames_back, cause}); }
    // Changes the state once, after change_after has run for the first
    // time: state that the save does not explain, as a bug would.
    void OnAdvanced(ShipGameState& state) override {
        // The re-run reaches the same frame number, so without the flag it would make the same
        // change and both checksums would agree. With change_after at 100, only the first arrival
        // at frame 100 moves the ship.
        if (state.frame == change_after && !changed) {
            state.ships[1].x += 1;
            changed = true;
        }
        if (log_to) ggpo_log(log_to, "frame %d\n", state.frame);
    }
    std::vector<std::pair<int32_t, int32_t>> loads;
    int32_t change_after = -1;
    bool changed = false;
    GGPOSession* log_to = nullptr;
};

struct SyncTestRun {
    explicit SyncTestRun(bool trace_log = false) {
        GGPOPlayer players[2];
        for (int32_t i = 0; i < 2; ++i) players[i].player_num = i + 1;
        SyncTestOptions options;
        options.log_folder = (folder / "synclogs").string();
        options.trace_log = trace_log;
        game.SetWatcher(&watcher);
        EXPECT_EQ(game.StartSyncTest(players, 2, options), GGPO_OK);
        // The backend refuses input until it has been polled once, so the session idles before the
        // first RunFrame.
        game.Idle();
    }
    // Runs frames until one fails; the code of the last.
    GGPOErrorCode Run(int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (GGPOErrorCode result = game.RunFrame(InputsAt(frame)); result != GGPO_OK) return result;
        }
        return GGPO_OK;
    }
    // Declaration order matters: members are destroyed in reverse, so the session goes first,
    // while the watcher it points to and the folder it logs into still exist.
    TempFolder folder{"synctest"};
    LoadWatcher watcher;
    ShipSession game;
};

TEST(SyncTestBackend, ADeterministicGamePassesEveryFrame) {
    SyncTestRun run;
    testing::internal::CaptureStdout();
    const GGPOErrorCode result = run.Run(600);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, GGPO_OK);
    std::istringstream lines(printed);
    std::string line;
    int32_t frame = 0;
    // One line is expected per frame, numbered from 1 because the frame count has already advanced
    // when the check prints.
    while (std::getline(lines, line)) {
        ++frame;
        int32_t checksum = 0, printed_frame = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "Checksum %d for frame %d matches.", &checksum, &printed_frame), 2)
            << line;
        EXPECT_EQ(printed_frame, frame);
    }
    EXPECT_EQ(frame, 600);
    ASSERT_EQ(run.watcher.loads.size(), 600u);
    for (const auto& [frames_back, cause] : run.watcher.loads) {
        EXPECT_EQ(frames_back, 1);
        EXPECT_EQ(cause, GGPO_ROLLBACK_SYNCTEST);
    }
    // The check saw a game that moves: the ships have flown and fired.
    const ShipGameState& state = run.game.State();
    EXPECT_EQ(state.frame, 600);
    EXPECT_NE(state.ships[0].x, 820);
    // Any score, or any health ship 0 has lost from 100, makes the sum positive: no score and
    // health 97 give 3, an untouched game gives 0.
    EXPECT_GT(state.ships[0].score + state.ships[1].score + 100 - state.ships[0].health, 0);
}

// A state change outside what the game saves and loads: the run of the
// frame and its re-run end in different states. The test reports it and
// stops, in order: both states logged, every later call refused.
TEST(SyncTestBackend, AStateChangeOutsideTheSimulationIsReported) {
    SyncTestRun run;
    run.watcher.change_after = 100;
    testing::internal::CaptureStdout();
    const GGPOErrorCode result = run.Run(200);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, GGPO_ERRORCODE_GENERAL_FAILURE);
    // The failing frame is the last one run; the remaining 99 of the 200 are not attempted.
    EXPECT_EQ(run.game.State().frame, 100);
    auto* session = static_cast<SyncTestBackend*>(run.game.Session());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(session->Failure().rfind("Checksum for frame 100 does not match saved (", 0), 0u) << session->Failure();
    EXPECT_NE(printed.find(session->Failure()), std::string::npos);
    EXPECT_NE(printed.find("Checksum "), std::string::npos);

    const std::filesystem::path original = run.folder / "synclogs" / "state-0100-original.log";
    const std::filesystem::path replay = run.folder / "synclogs" / "state-0100-replay.log";
    ASSERT_TRUE(std::filesystem::exists(original));
    ASSERT_TRUE(std::filesystem::exists(replay));
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The logs differ where the state was changed: ship 1's position.
    std::istringstream original_lines(read(original)), replay_lines(read(replay));
    std::string original_line, replay_line;
    // Stops at the first pair of lines that differ and leaves that pair in the two strings for the
    // checks below.
    while (std::getline(original_lines, original_line) && std::getline(replay_lines, replay_line) &&
           original_line == replay_line) {
    }
    EXPECT_EQ(original_line.rfind("  ship 1 position: ", 0), 0u) << original_line;
    EXPECT_NE(original_line, replay_line);

    EXPECT_EQ(run.game.Idle(), GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(run.game.RunFrame(InputsAt(0)), GGPO_ERRORCODE_GENERAL_FAILURE);
}

TEST(SyncTestBackend, TheTraceLogKeepsAFilePerRun) {
    SyncTestRun run(true);
    // Set only now because the session exists once the constructor has started the sync test.
    run.watcher.log_to = run.game.Session();
    testing::internal::CaptureStdout();
    ASSERT_EQ(run.Run(2), GGPO_OK);
    testing::internal::GetCapturedStdout();
    const std::filesystem::path folder = run.folder / "synclogs";
    // Named for the frame count when the run began; the run ends frame + 1.
    const std::pair<const char*, const char*> files[] = {
        {"log-0000-original.log", "frame 1\nClosing log file.\n"},
        {"log-0000-replay.log", "frame 1\nClosing log file.\n"},
        {"log-0001-original.log", "frame 2\nClosing log file.\n"},
    };
    for (const auto& [name, expected] : files) {
        std::ifstream in(folder / name);
        ASSERT_TRUE(in) << name;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, expected) << name;
    }
}

TEST(SyncTestBackend, HandlesArePlayerNumbersLessOne) {
    SyncTestRun run;
    GGPOSession& session = *run.game.Session();
    GGPOPlayer player;
    player.player_num = 2;
    int32_t handle = -1;
    EXPECT_EQ(session.AddPlayer(player, &handle), GGPO_OK);
    EXPECT_EQ(handle, 1);
    // With two players, number 2 maps to handle 1 and number 3 is already out of range.
    player.player_num = 3;
    EXPECT_EQ(session.AddPlayer(player, &handle), GGPO_ERRORCODE_PLAYER_OUT_OF_RANGE);
    EXPECT_EQ(session.SetFrameDelay(0, 1), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(session.SetDisconnectTimeout(1), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_FALSE(session.IsSynchronizing());
    const uint8_t too_long[40] = {};
    // The size passed is what gets refused; the array is larger than it, so even a full read would
    // stay in bounds.
    EXPECT_EQ(session.AddLocalInput(1, too_long, 20), GGPO_ERRORCODE_INVALID_REQUEST);
}

TEST(SyncTestBackend, TakesNoInputBeforeItsFirstPoll) {
    GGPOSessionCallbacks callbacks;
    callbacks.save_game_state = [](void*, uint8_t**, int32_t*, int32_t*, int32_t) { return true; };
    callbacks.load_game_state = [](void*, const uint8_t*, int32_t, int32_t, int32_t) { return true; };
    callbacks.free_buffer = [](void*, uint8_t*) {};
    callbacks.advance_frame = [](void*, int32_t) { return true; };
    SyncTestBackend session(callbacks, "counter");
    const uint8_t input[4] = {};
    EXPECT_EQ(session.AddLocalInput(0, input, 4), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    EXPECT_EQ(session.DoPoll(0, 0), GGPO_OK);
    EXPECT_EQ(session.AddLocalInput(0, input, 4), GGPO_OK);
}

}  // namespace
