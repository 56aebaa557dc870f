// The online level: the five-step setting (0 to 4) that the room wait and the
// matching dialog change with left and right, kept in the game settings.
#pragma once
#include <cstdint>

constexpr int32_t kNetLevelMax = 4;

// One frame's input for the setting: whether the screen lets it step this
// frame, and the numpad direction (4 left, 6 right; others do nothing).
struct NetLevelStepInput {
    bool step = false;
    int32_t direction = 0;
};

// Steps the setting one level down or up within 0-4. Only a change is
// stored, with the decide sound (element 156 of "normal_se"); true then.
bool NetSetting_StepFiveLevel(const NetLevelStepInput& input);
bool NetSetting_StepFiveLevelByDirection(int32_t direction);
