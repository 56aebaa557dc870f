// The game started again on what a run left in its user folder and walked
// at the keyboard into Kesra's default colour list (main menu, Customize,
// Colours, Default Colours, Kesra), with a screenshot of the list once it
// stands: for the checks that the colour menus' choices outlive a restart.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "support/restarted_game.h"

inline RestartedGame ColourListRestart_Run(const std::filesystem::path& user, const std::filesystem::path& again) {
    const std::initializer_list<std::pair<int32_t, const char*>> presses = {
        {620, "Return"}, {730, "S"}, {742, "S"}, {754, "S"}, {766, "S"}, {820, "J"},
        {960, "S"},      {990, "J"}, {1010, "J"}, {1250, "J"}};
    return RestartedGame_Run(TALVORIN_GAME_BINARY, TALVORIN_GAME_DIR, user, again, RestartedGame_Presses(presses), 1500,
                             1490);
}
