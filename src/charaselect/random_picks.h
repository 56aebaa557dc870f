// Random picks of the select screen, drawn from its own subtractive
// generator (files/rand_gen.h), which the screen seeds as it opens.
#pragma once
#include <cstdint>

#include "files/rand_gen.h"

// The grid's cell value that stands for "random".
constexpr int32_t kSelectCellRandom = 99;

extern SyncRand g_CharaSelRand;
void CharaSel_SeedRandom(int32_t seed);

// A random selectable character of the select grid other than `excluded`
// (-1 excludes none): empty cells, the random cell and characters that
// cannot be chosen are skipped. 0 when none qualifies.
int32_t CharaSel_ListRandomCandidates(int32_t excluded);

// The stage word StageList_BuildForMode writes.
extern int32_t g_CharaSelPickedStage;
// Picks one of the stages 1-99 of the stage list that may be drawn at random
// into g_CharaSelPickedStage; 1 when none may. Every mode 0-4 allows the
// same stages.
void StageList_BuildForMode(int32_t mode);
