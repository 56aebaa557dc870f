// The title-character sheet: the pictures the lesson menu and a tutorial
// lesson's header show beside the lesson's title. A lesson's titlechara n
// (above 0) picks the 128 x 128 cell n - 1, two cells to a row of the sheet.
// The loader's worker decodes the sheet's pixels for the tutorial lessons;
// the game thread makes the texture; it goes with the lesson data.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

struct ImagePixels;

constexpr const char* kTutorialTitleCharaSheet = "./grpdat/tutorial/tutorial_chara00";
constexpr int32_t kTutorialTitleCharaCell = 128;

// The sheet's texture made from decoded pixels (game thread), replacing any
// earlier one; empty pixels leave no sheet.
void TutorialTitleChara_Make(const ImagePixels& pixels);
// Draws titlechara's cell with its top-left corner at (x, y); nothing for
// 0 or less, without a sheet, or for a cell beyond the sheet. 1 when drawn.
int32_t TutorialTitleChara_Draw(int32_t titlechara, int32_t x, int32_t y, uint32_t colour, int32_t layer);
void TutorialTitleChara_Release();
DxTexHandle TutorialTitleChara_Sheet();
