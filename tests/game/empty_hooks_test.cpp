// A person plays a match from the wake-up into the winner demo (player 1 at
// the keyboard presses through the logos and the title, chooses versus CPU
// in the main menu, takes the first fighter and stands, the CPU fights), the game
// shuts down, and every hook entry it reaches empty must be on the list of
// parts the game does not have yet (empty_hooks.txt, "file entry" per line,
// sorted). A table the game forgets to hand over shows up here as new lines
// instead of doing nothing; an entry the game now fills must leave the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToBattle = 3000;
constexpr int64_t kMatchFrames = 30000;
// The winner demo's opening, drawn.
constexpr int64_t kWinDemoFrames = 120;

std::vector<std::string> ReadList(const char* path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    if (!file) ADD_FAILURE() << "cannot read " << path;
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string Difference(const std::vector<std::string>& from, const std::vector<std::string>& take) {
    std::vector<std::string> left;
    std::set_difference(from.begin(), from.end(), take.begin(), take.end(), std::back_inserter(left));
    std::string text;
    for (const std::string& line : left) text += "  " + line + "\n";
    return text;
}

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

TEST(EmptyHooksTest, TheDemoReachesOnlyTheEmptyEntriesOfPartsNotBuiltYet) {
    TempFolder temp{"talvorin-empty-hooks"};
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [](GameRun& game) {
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

    const std::vector<std::string> reached = Hook_EmptyReached();
    std::vector<std::string> listed = ReadList(TALVORIN_EMPTY_HOOKS_LIST);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << TALVORIN_EMPTY_HOOKS_LIST << " is not sorted";
    std::sort(listed.begin(), listed.end());
    const std::string unlisted = Difference(reached, listed);
    const std::string filled = Difference(listed, reached);
    EXPECT_TRUE(unlisted.empty()) << "the demo reached these entries empty, and the list does not name them (a "
                                     "table the game did not fill? else add them to the list):\n"
                                  << unlisted;
    EXPECT_TRUE(filled.empty()) << "the list names these entries, but the demo did not reach them empty (the game "
                                   "fills them now: take them off the list):\n"
                                << filled;
}

}  // namespace
