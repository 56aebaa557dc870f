// What kind of play a game mode is, as the mode record, the menus, the
// input layer and the battle compare it. The numbers are kept in the mode
// record, in replays and in the snapshot, so they never change.
#pragma once
#include <cstdint>

enum PlayKind : int32_t {
    kPlayKindSingle = 0,
    kPlayKindVersusPlayers = 1,
    kPlayKindVersusCpu = 2,
    kPlayKindTraining = 3,
    kPlayKindTutorial = 4,
    kPlayKindSkillTraining = 5,
    // The mode start treats any kind above this one as "only set the side".
    kPlayKindLast = 6,
};
