// Developer text over the game: lines of the built-in debug font, each line
// on a dark box, queued into a draw list. The debug draw list is a small
// list of its own for such text.
#pragma once
#include <cstdint>

class DxDrawList;

// The box behind each line of debug text.
constexpr uint32_t kDebugTextBoxColour = 0xa0000000u;

// Queues the text at (x, y): glyphs 8 x 10 pixels scaled, 6 x scaleX apart;
// a newline ends the line. Characters below 32 other than the newline take
// no room. Without the debug-font texture the glyphs are plain boxes.
// Answers the number of glyphs queued.
int32_t DebugText_Draw(DxDrawList* list, int32_t x, int32_t y, const char* text, float scaleX, float scaleY,
                       uint32_t colour, int32_t layer);
// White, unscaled, layer 0 of the debug draw list.
void DebugText_Print(int32_t x, int32_t y, const char* text);

// 10 layers and 1024 commands.
void DebugDrawList_Init();
DxDrawList* DebugDrawList_Get();
// Frees the list's storage when it was made.
void DebugDrawList_Release();
