// The lesson battle's part of the pause menu: the lesson menu over the
// pause menu (the challenge select), the lesson's hint panel, the lesson's
// flags for the items, and the lesson operations of the menu's results.
#pragma once
#include <cstdint>

// The lesson menu opened in the battle: the running set's list with the
// cursor on the running lesson; cancel closes it without a question.
void LessonPause_OpenMenu(int32_t layer);
// 0 while open; 1 a lesson was chosen; -1 closed without one.
int32_t LessonPause_StepMenu();
// What a pause menu outcome does to the running lesson.
void LessonPause_Act(int32_t outcome);

void LessonPause_InstallHooks();
