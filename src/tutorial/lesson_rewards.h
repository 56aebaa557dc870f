// The rewards of lesson clears that the player profile keeps: play bonuses
// for a lesson group's first clear and for every tenth clear, and points
// for clearing every lesson. Until the player profile keeps them, each is
// logged and summed here, so the lesson run calls them by their lasting
// names.
#pragma once
#include <cstdint>

void PlayBonus_TutorialGroup(int32_t group);
void PlayBonus_TutorialClears(int32_t total);
void PlayBonus_MissionGroup(int32_t group);
void PlayBonus_MissionClears(int32_t total);
// Points added to the player's result and to this play's bonus total,
// capped at 999,999,999.
void PlayerResult_AddLessonPoints(int32_t points);
int64_t PlayerResult_LessonPoints();
