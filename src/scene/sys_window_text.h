// Window texts: the tagged system text in the window channel's scale and
// colour, outlined, in font slot 0. The online text styles set the channel.
#pragma once
#include <cstdint>

struct SysWindowChannel {
    int32_t scaleX = 100;  // percent
    int32_t scaleY = 100;
    uint32_t colour = 0xFFFFFFFFu;
};
extern SysWindowChannel g_SysWindowChannel;

// The text's width in the channel's scale; with layer 0 or more it is also
// drawn with its left edge at x and its first line's top at y, on layer + 1,
// with the current mark texture. A negative layer only measures.
int32_t SysWin_DrawWindowText(int32_t x, int32_t y, const char* text, int32_t layer);
