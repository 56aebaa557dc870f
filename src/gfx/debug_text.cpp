/*
 * Draws developer text by queuing one rectangle per printable character, textured from the debug
 * font, and one box per line that has any. The pen moves along a line, while a separate line end
 * tracks how wide the box must be. DebugText_Print uses a private draw list, which has to be
 * initialised before its text can show.
 */
#include "gfx/debug_text.h"

#include "gfx/debug_font.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kTextCellWidth = 8;
constexpr int32_t kTextCellHeight = 10;
constexpr int32_t kAdvance = 6;
constexpr int32_t kFontPageSize = 256;
constexpr int32_t kDebugListLayers = 10;
constexpr int32_t kDebugListCommands = 1024;

DxDrawList g_debugList;

void DrawLineBox(DxDrawList* list, int32_t startX, int32_t lineY, int32_t endX, float scaleY, int32_t layer) {
    if (endX <= startX) return;
    DrawList_AddSolidRect(list, startX - 1, lineY - 1, endX - startX + 1, int32_t(kTextCellHeight * scaleY),
                          kDebugTextBoxColour, layer, 0);
}

}  // namespace

int32_t DebugText_Draw(DxDrawList* list, int32_t x, int32_t y, const char* text, float scaleX, float scaleY,
                       uint32_t colour, int32_t layer) {
    if (!text) return 0;
    const DxTexHandle font = DxDebugFont_GetTexture();
    const int32_t glyphW = int32_t(kTextCellWidth * scaleX);
    const int32_t glyphH = int32_t(kTextCellHeight * scaleY);
    int32_t penX = x;
    int32_t lineEnd = x;
    int32_t queued = 0;
    for (const char* p = text; *p; ++p) {
        // Unsigned, or bytes from 128 up could be negative and be skipped as control characters.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            // The box goes in after its glyphs on the same layer: the draw list walks a layer
            // newest first, so the box is drawn first and ends up behind them.
            DrawLineBox(list, x, y, lineEnd, scaleY, layer);
            y += glyphH;
            penX = lineEnd = x;
            continue;
        }
        if (c < kDebugFontFirstChar) continue;
        const int32_t i = c - kDebugFontFirstChar;
        if (font) {
            // For 'A', 65, i is 33 and 33 x 8 = 264: column 264 % 256 = 8, row 264 / 256 = 1, so
            // the cell is at (8, 10).
            const int32_t sx = i * kTextCellWidth % kFontPageSize;
            const int32_t sy = i * kTextCellWidth / kFontPageSize * kTextCellHeight;
            queued += DrawList_AddTexRect(list, font, penX, y, glyphW, glyphH, sx, sy, kTextCellWidth, kTextCellHeight, colour,
                                          0, layer, 0);
        } else {
            queued += DrawList_AddSolidRect(list, penX, y, glyphW, glyphH, colour, layer, 0);
        }
        lineEnd = penX + glyphW;
        penX += int32_t(kAdvance * scaleX);
    }
    DrawLineBox(list, x, y, lineEnd, scaleY, layer);
    return queued;
}

void DebugText_Print(int32_t x, int32_t y, const char* text) {
    DebugText_Draw(&g_debugList, x, y, text, 1.0f, 1.0f, 0xffffffffu, 0);
}

void DebugDrawList_Init() { DrawList_Init(&g_debugList, kDebugListLayers, kDebugListCommands); }

DxDrawList* DebugDrawList_Get() { return &g_debugList; }

void DebugDrawList_Release() {
    if (g_debugList.layerCount >= 1) g_debugList.Release();
}
