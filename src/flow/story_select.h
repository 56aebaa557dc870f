// Story select (scene 25), where the story mode starts: a plain list of the
// characters one may play. The mode's player moves with up and down and
// takes one with decide; the run then loads through the light select
// (scene 42) against a CPU opponent and goes on along the character's
// course through the arcade menu. Cancel goes back to the main menu.
#pragma once
#include <cstdint>

// Scene 25, once a frame. 1.
int32_t StorySelect_Step();
// The row under the cursor (tests).
int32_t StorySelect_Cursor();
