/*
 * Pays the points for lesson and mission clears and logs each award. The PlayBonus functions make
 * their payment inside the arguments of the log call, so removing such a line would remove the
 * award as well.
 */
#include "tutorial/lesson_rewards.h"

#include "chara/state/battle_flow_state.h"
#include "flow/point_awards.h"
#include "platform/os/log.h"

namespace {
// Running total for PlayerResult_LessonPoints; the group and clear bonuses do not enter it.
int64_t g_lessonPoints = 0;
}  // namespace

void PlayBonus_TutorialGroup(int32_t group) {
    Log_Line("tutorial: lesson group %d cleared, %d points", group, PointAward_GroupB(group));
}

void PlayBonus_TutorialClears(int32_t total) {
    Log_Line("tutorial: %d lessons cleared, %d points", total, PointAward_TimesTwo(total));
}

void PlayBonus_MissionGroup(int32_t group) {
    Log_Line("tutorial: mission group %d cleared, %d points", group, PointAward_GroupA(group));
}

void PlayBonus_MissionClears(int32_t total) {
    Log_Line("tutorial: %d missions cleared, %d points", total, PointAward_TimesFive(total));
}

void PlayerResult_AddLessonPoints(int32_t points) {
    g_lessonPoints = BtlScore_Add(g_lessonPoints, points);
    PointBalance_Add(points);
    Log_Line("tutorial: %d points for clearing every lesson", points);
}

int64_t PlayerResult_LessonPoints() { return g_lessonPoints; }
