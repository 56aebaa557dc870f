// The rewards of lesson and mission clears: play bonuses for a group's first
// clear and for every tenth clear, and points for clearing every lesson.
// Each bonus pays the player points by the fixed award rules
// (flow/point_awards.h): a tutorial group its group award, a mission group
// its own, every tenth clear the clear count times two (lessons) or five
// (missions); the points for clearing everything are added as they are.
// Every award counts as gained, so the menus tell the player.
#pragma once
#include <cstdint>

void PlayBonus_TutorialGroup(int32_t group);
void PlayBonus_TutorialClears(int32_t total);
void PlayBonus_MissionGroup(int32_t group);
void PlayBonus_MissionClears(int32_t total);
// Points added to the player's balance and to this play's bonus total,
// capped at 999,999,999.
void PlayerResult_AddLessonPoints(int32_t points);
int64_t PlayerResult_LessonPoints();
