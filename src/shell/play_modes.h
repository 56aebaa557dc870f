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

// The game mode of single play (the mode record's sub-mode), by the mode
// list's key text: NormalBattle, TrainingAC, ScoreAttack, TimeAttack,
// Survival, CsStory and CpuBattle, which the other play kinds carry too.
enum SingleSubMode : int32_t {
    kSubModeNone = -1,
    kSubModeNormal = 0,
    kSubModeArcadeTraining = 1,
    kSubModeScoreAttack = 2,
    kSubModeTimeAttack = 3,
    kSubModeSurvival = 4,
    kSubModeCsStory = 5,
    kSubModeCpuBattle = 8,
};

// The CPU-versus-CPU play a menu's "watch" or the mode list's
// "VersusCvC_Auto" switches on: character select then gives both sides to
// the CPU. The title and the mode list clear it.
struct CpuVersusCpuAuto {
    int32_t flag = 0;
    int32_t countdown = 0;
};
extern CpuVersusCpuAuto g_CpuVersusCpuAuto;
