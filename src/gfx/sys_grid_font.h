// System grid fonts: numbers and short Latin labels of the battle HUD,
// character select and other screens, drawn from a texture that holds the
// characters from code 32 upward in equal cells, with a width per character
// for proportional spacing. Five fonts are described by "./System/_sysfont.ini"
// (sections "DATA00" to "DATA04"); callers pick one by number.
//
// Also the texture of the script host's debug text line
// ("./grpdat/System/sys_font00"), loaded and released with the grid fonts.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

class DxDrawList;

constexpr int32_t kSysGridFontCount = 5;
constexpr int32_t kSysGridFontFileNameLength = 64;

struct SysGridFont {
    // 1 when the texture, its size and the column count are all nonzero.
    int32_t usable = 0;
    int32_t cellWidth = 0;   // "FontWidth"
    int32_t cellHeight = 0;  // "FontHeight"
    int32_t columns = 0;     // "FontWidthNum": cells per texture row
    int32_t defaultWidth = 0;  // "Default": the advance of characters without a width of their own
    // The advance of each character code ("<%c>"); entry 0 is not used.
    int32_t widths[256] = {};
    int32_t originX = 0, originY = 0;     // "FontStartU", "FontStartV": the grid's corner
    int32_t texWidth = 0, texHeight = 0;  // "TexWidth", "TexHeight"
    char fileName[kSysGridFontFileNameLength] = {};
    DxTexHandle texture = nullptr;

    // Queues the text at (x, y) with cells of the given size (a negative size
    // is the font's own); wider cells widen every advance in proportion. A
    // null list is the default list. Nothing for a null text or an entry that
    // cannot draw.
    void DrawString(DxDrawList* list, int32_t x, int32_t y, const char* text, int32_t width, int32_t height,
                    uint32_t colour, int32_t layer) const;
    // The advance of the whole text at the font's own cell size; 0 for a
    // null or empty text or an entry that cannot draw.
    int32_t GetStringWidth(const char* text) const;
};

struct SysGridFontSet {
    int32_t loaded = 0;
    SysGridFont fonts[kSysGridFontCount];
};
extern SysGridFontSet g_SysGridFonts;

// Releases what was loaded, then reads the ini: each section that exists
// fills its entry and loads its texture. False when the ini is missing (then
// nothing is usable).
bool SysGridFonts_Load();
void SysGridFonts_Release();
// Entry n, or null outside 0-4.
SysGridFont* SysGridFont_Get(int32_t n);

// The debug text texture: loading replaces an earlier one; null when the
// picture is missing.
DxTexHandle DebugFont_LoadTexture();
void DebugFont_ReleaseTexture();
DxTexHandle DebugFont_Texture();
