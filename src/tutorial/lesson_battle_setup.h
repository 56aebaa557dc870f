// Setting both sides of a lesson battle up for the current lesson: the
// player's and the enemy's characters and colours in the selection slots,
// the select records and the battle records, and whether the running battle
// can go on with the loaded characters. The lesson's CPU script for the
// enemy side, and the folders every lesson data set lives under.
#pragma once
#include <cstdint>
#include <string>

// What Tutorial_SetupBattlePlayers answers.
enum LessonSetupResult : int32_t {
    kLessonSetupNothing = 0,     // the loaded characters fit: a restart shows the lesson
    kLessonSetupRebuild = 1,     // characters or colours changed, or forced: through the VS screen
    kLessonSetupDefaultCom = 254,  // the enemy goes back to the set's default CPU script
    kLessonSetupLessonCom = 255,   // the enemy loads the lesson's CPU script
};
int32_t Tutorial_SetupBattlePlayers(int32_t force);

// The root "./grpdat/tutorial/" and the kind's folder under it.
void Tutorial_MakeDataPaths(int32_t kind, std::string& root, std::string& folder);

// Runs the lesson's CPU script (useDefault 0) or the set's default one (1)
// on the enemy side's CPU; 1 when it ran, 0 without the script.
int32_t Tutorial_LoadLessonCom(int32_t useDefault);
// Reads the level-0 CPU file of the current lesson's enemy character
// (character 0 without a lesson) into the bound set's default script: 0
// when the set has one already or no set is bound, else 1 (the script stays
// missing when the character has no such file).
int32_t Tutorial_LoadEnemyDefaultCom();
