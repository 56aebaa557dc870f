// The tutorial scene's way into a lesson while it has no lesson menu: the
// tutorial's lesson set is read and built on the game thread when the scene
// begins, bound to the lesson run with its records, and the battle starts
// with the first lesson in the menu's order that is not cleared yet (the
// first lesson once every one is). A set without lessons sends the player
// back to the title.
#pragma once
#include <cstdint>

// The scene's entries: begin, the result of each step (1 battle, 2 title)
// and the chosen lesson's players set up for the battle, their fighters
// loaded.
void LessonDirectStart_Begin();
int32_t LessonDirectStart_Step();
void LessonDirectStart_Apply();
// The lesson the battle will start with: the first uncleared one in menu
// order, else the first listed; 0 without a list.
int32_t LessonDirectStart_PickLesson();
