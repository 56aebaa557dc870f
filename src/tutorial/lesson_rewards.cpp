#include "tutorial/lesson_rewards.h"

#include "chara/state/battle_flow_state.h"
#include "platform/os/log.h"

namespace {
int64_t g_lessonPoints = 0;
}  // namespace

void PlayBonus_TutorialGroup(int32_t group) { Log_Line("tutorial: play bonus, lesson group %d cleared", group); }
void PlayBonus_TutorialClears(int32_t total) { Log_Line("tutorial: play bonus, %d lessons cleared", total); }
void PlayBonus_MissionGroup(int32_t group) { Log_Line("tutorial: play bonus, mission group %d cleared", group); }
void PlayBonus_MissionClears(int32_t total) { Log_Line("tutorial: play bonus, %d missions cleared", total); }

void PlayerResult_AddLessonPoints(int32_t points) {
    g_lessonPoints = BtlScore_Add(g_lessonPoints, points);
    Log_Line("tutorial: %d points for clearing every lesson", points);
}

int64_t PlayerResult_LessonPoints() { return g_lessonPoints; }
