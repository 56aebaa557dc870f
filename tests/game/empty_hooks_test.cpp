// Every hook entry the running game reaches empty must be on the list of
// entries that stay empty for a reason (empty_hooks.txt: "file entry reason"
// per line, sorted, '#' lines are comments). A table the game forgets to
// hand over shows up here as new lines instead of doing nothing; an entry
// the game now fills must leave the list; an entry without its reason is
// refused. Entries marked as reached only online (tests/support/
// empty_hook_list.h) are the online road test's to reach.
//
// The runs: a person plays a match from the wake-up into the winner demo in
// the test's process (player 1 at the keyboard presses through the logos and
// the title, chooses versus CPU in the main menu, takes the first fighter
// and stands, the CPU fights), and the game binary walks the road of each of
// its --mode names, undrawn, until the log shows that road's battle or
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boot/mode_start.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "support/empty_hook_list.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kToBattle = 3000;
constexpr int64_t kMatchFrames = 30000;
// The winner demo's opening, drawn.
constexpr int64_t kWinDemoFrames = 120;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Presses of a decide input from `from`, every 40 frames, until `to`.
std::string Presses(const std::string& devices, int64_t from, int64_t to) {
    std::vector<std::string> names;
    std::istringstream each(devices);
    for (std::string device; each >> device;) names.push_back(device);
    std::string script;
    for (int64_t frame = from; frame < to; frame += 40) {
        for (const std::string& device : names) script += std::to_string(frame) + " " + device + " a\n";
        for (const std::string& device : names) script += std::to_string(frame + 4) + " " + device + "\n";
    }
    return script;
}

// A --mode name's road: the frames its run takes, the log line that shows
// the road reached its battle or screen, and the input a person gives on it
// (the modes pass the logos, the title and character select by themselves,
// but for two people's character select).
struct ModeRoad {
    const char* mode;
    int64_t frames;
    const char* reached;
    std::string input = {};
};

const ModeRoad kRoads[] = {
    // The arcade road reaches its VS screen about 200 frames before 2000,
    // and the screen stands while the fight loads, longer on a busy machine.
    {"arcade", 3000, "BattleProc Create"},
    {"versus", 1500, "BattleProc Create"},
    // Long enough for the CPUs to throw.
    {"cvc", 6000, "BattleProc Create"},
    {"training", 1500, "BattleProc Create"},
    {"tutorial", 1000, "demo: scene 40"},
    {"arcade-training", 1500, "BattleProc Create"},
    {"replays", 1000, "demo: scene 46"},
    {"replay-files", 1000, "demo: scene 23"},
    {"ending", 1000, "demo: scene 43"},
    {"episode", 1000, "demo: scene 48"},
    {"unlock-notice", 1000, "demo: scene 47"},
    {"versus-players", 1500, "BattleProc Create", "1 pad1\n1 pad2\n" + Presses("pad1 pad2", 700, 1300)},
    {"notice", 1000, "demo: scene 34"},
};

std::vector<std::string> ModeNames() {
    std::vector<std::string> names;
    std::istringstream text(ModeStart_Names());
    for (std::string name; std::getline(text >> std::ws, name, ',');) names.push_back(name);
    return names;
}

// One undrawn run of the game binary on a road; its empty entries join
// `reached`.
void RunRoad(const ModeRoad& road, const fs::path& root, std::set<std::string>& reached) {
    const fs::path folder = root / road.mode;
    fs::create_directories(folder);
    std::string options = std::string("--headless --no-draw --seed 1 --mode ") + road.mode + " --frames " +
                          std::to_string(road.frames);
    if (!road.input.empty()) {
        std::ofstream(folder / "input.txt") << road.input;
        options += " --input " + Quoted(folder / "input.txt");
    }
    const std::string command = Quoted(TALVORIN_GAME_BINARY) + " --game-dir " + Quoted(TALVORIN_GAME_DIR) +
                                " --user-dir " + Quoted(folder / "user") + " " + options + " > " +
                                Quoted(folder / "out.txt") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << road.mode << ":\n" << ReadFile(folder / "out.txt");
    const fs::path log = folder / "user" / "talvorin.log";
    EXPECT_NE(ReadFile(log).find(std::string("\n") + road.reached + "\n"), std::string::npos)
        << "--mode " << road.mode << " did not reach \"" << road.reached << "\" in " << road.frames << " frames";
    EmptyHooks_AddLogged(log, reached);
}

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

void PlayTheDemo(const fs::path& root) {
    const int status = GameRun::Play({{}, root / "demo", {}}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("key J", "key S", 1, 1));
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle); }, kToBattle)) << "scene " << g_SceneState.scene;
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "the match did not end";
        // One frame drawn and presented, which the test's undrawn frames
        // leave out.
        game.DrawEveryFrame(true);
        game.Step();
        game.DrawEveryFrame(false);
        for (int64_t frame = 1; frame < kWinDemoFrames; ++frame) game.Step();
    });
    EXPECT_EQ(status, 0);
}

TEST(EmptyHooksTest, TheDemoAndEveryModeReachOnlyEntriesListedWithTheirReasons) {
    TempFolder temp{"talvorin-empty-hooks"};
    PlayTheDemo(temp.Path());
    const std::vector<std::string> demo = Hook_EmptyReached();
    std::set<std::string> reached(demo.begin(), demo.end());
    for (const std::string& mode : ModeNames()) {
        const auto road = std::find_if(std::begin(kRoads), std::end(kRoads),
                                       [&](const ModeRoad& each) { return mode == each.mode; });
        if (road == std::end(kRoads)) {
            ADD_FAILURE() << "--mode " << mode << " has no road here: add it to kRoads";
            continue;
        }
        RunRoad(*road, temp.Path(), reached);
    }

    std::string faults;
    const EmptyHookList listed = EmptyHooks_ReadList(TALVORIN_EMPTY_HOOKS_LIST, faults);
    EXPECT_TRUE(faults.empty()) << TALVORIN_EMPTY_HOOKS_LIST << ":\n" << faults;
    std::string unlisted, filled, notOnlineOnly;
    for (const std::string& entry : reached) {
        const auto listing = listed.find(entry);
        if (listing == listed.end())
            unlisted += "  " + entry + "\n";
        else if (listing->second.onlineOnly)
            notOnlineOnly += "  " + entry + "\n";
    }
    for (const auto& [entry, listing] : listed)
        if (!listing.onlineOnly && !reached.count(entry)) filled += "  " + entry + "\n";
    EXPECT_TRUE(unlisted.empty()) << "the runs reached these entries empty, and the list does not name them (a "
                                     "table the game did not fill? else add them with the reason they stay empty):\n"
                                  << unlisted;
    EXPECT_TRUE(filled.empty()) << "the list names these entries, but no run reached them empty (the game fills "
                                   "them now: take them off the list):\n"
                                << filled;
    EXPECT_TRUE(notOnlineOnly.empty()) << "the list marks these entries as reached online only, but the demo or a "
                                          "--mode run reached them: take their \"online\" mark off:\n"
                                       << notOnlineOnly;
}

}  // namespace
