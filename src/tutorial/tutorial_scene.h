// The tutorial scene's use of the loader: the tutorial set under the
// animated background, the lesson menu, and on a start the chosen lesson's
// fighters set up and loaded for the VS screen.
#pragma once
#include <cstdint>

// Starts the loader for the tutorial set (kind -1, layer 10, lesson mode,
// the animated background, with the menu).
void TutorialScene_Begin();
// One loader frame; the loader's result (1 a lesson was chosen, 2 the
// player left).
int32_t TutorialScene_Step();
// The loader's state (1-3 while it loads).
int32_t TutorialScene_Phase();
void TutorialScene_Draw();
void TutorialScene_Release(int32_t keepNothing);
// The chosen lesson becomes the manager's, both sides are set up for it and
// its fighters loaded (no character select comes before a lesson).
void TutorialScene_ApplySelection();
