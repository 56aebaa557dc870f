/*
 * Queues each non-empty text in the system font, raised by half a line's height.
 */
#include "training/display_text.h"

#include "scene/sys_window.h"

void DisplayText_Draw(const DisplayTexts& texts) {
    const int32_t half = SysWin_Font3LineHeight() / 2;
    for (const DisplayText& t : texts)
        if (!t.text.empty()) SysWin_DrawFont3Text(t.x, t.centreY - half, t.text.c_str(), t.colour, kDisplayLayer, t.align);
}
