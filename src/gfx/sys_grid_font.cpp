/*
 * Loads up to five grid fonts from an ini file and draws or measures byte strings with them, one
 * texture cell per character. SysGridFonts_Load fills the global set, SysGridFont_Get hands out an
 * entry, and DrawString and GetStringWidth both check CanDraw first, so an entry that failed to
 * load draws nothing and measures 0. The debug font texture is kept apart from the set, with its
 * own load and release. Textures belong to this code and are released before they are replaced.
 */
#include "gfx/sys_grid_font.h"

#include <cstdio>

#include "files/code_page.h"
#include "files/ini_file.h"
#include "gfx/draw_list.h"
#include "gfx/dx_prim.h"
#include "gfx/image_file.h"
#include "shell/settings_file.h"

SysGridFontSet g_SysGridFonts;

namespace {
constexpr const char* kIniPath = "./System/_sysfont.ini";
constexpr const char* kDebugFontPath = "./grpdat/System/sys_font00";
constexpr int32_t kFirstCell = 32;
constexpr int32_t kDefaultColumns = 1;
constexpr int32_t kDefaultAdvance = 16;
// Grid text goes above the layer the caller names, over what it labels.
constexpr int32_t kLayerLift = 256;
constexpr uint8_t kGridPointFilter = 1;
constexpr uint8_t kGridLinearFilter = 2;
constexpr uint8_t kGridBlendNormal = 1;

DxTexHandle g_debugFontTexture = nullptr;

// Nulls the caller's handle after the release, so releasing the same slot twice does nothing the
// second time.
void ReleaseTexture(DxTexHandle& texture) {
    if (texture) DxTex_Release(texture);
    texture = nullptr;
}

// The cell width and column count are divisors in DrawString. The usable flag does not cover the
// cell size, so it is tested here as well.
bool CanDraw(const SysGridFont& font) {
    return font.usable && font.texture && font.cellWidth != 0 && font.cellHeight != 0 && font.columns != 0;
}

// A lead byte of the settings language's code page stands for a character the
// grid does not hold: it only advances, and the byte after it is drawn alone.
bool IsLeadByte(uint8_t byte) {
    const int32_t kind = g_DisplaySettings.Language;
    // The range check keeps a language value without a code page from reaching the lookup; every
    // byte then counts as a single character.
    return kind >= 0 && kind < kCodePageKindCount && Text_IsLeadByte(kind, byte);
}

void ReadSection(CIniFile& ini, const char* section, SysGridFont& font) {
    font.cellWidth = ini.GetInt(section, "FontWidth", 0);
    font.cellHeight = ini.GetInt(section, "FontHeight", 0);
    font.columns = ini.GetInt(section, "FontWidthNum", kDefaultColumns);
    // Read before the loop because it is the fallback for each character. With Default=16 and
    // "<1>"=10, '1' advances 10 and an unlisted '2' advances 16.
    font.defaultWidth = ini.GetInt(section, "Default", kDefaultAdvance);
    // Starts at 1 because code 0 ends a string and would also cut the key short.
    for (int32_t c = 1; c < 256; ++c) {
        const char key[4] = {'<', char(c), '>', '\0'};
        font.widths[c] = ini.GetInt(section, key, font.defaultWidth);
    }
    font.originX = ini.GetInt(section, "FontStartU", 0);
    font.originY = ini.GetInt(section, "FontStartV", 0);
    font.texWidth = ini.GetInt(section, "TexWidth", 0);
    font.texHeight = ini.GetInt(section, "TexHeight", 0);
    font.fileName[0] = '\0';
    ini.GetString(section, "FileName", font.fileName, kSysGridFontFileNameLength);
    // The entry's old texture must already be released, as SysGridFonts_Load does, or this
    // assignment would lose its handle. Without a file name the texture stays null and the entry
    // unusable.
    if (font.fileName[0]) font.texture = DxTex_LoadFromFile(font.fileName);
    font.usable = font.texture && font.texWidth && font.texHeight && font.columns ? 1 : 0;
}
}  // namespace

void SysGridFont::DrawString(DxDrawList* list, int32_t x, int32_t y, const char* text, int32_t width, int32_t height,
                             uint32_t colour, int32_t layer) const {
    if (!text || !CanDraw(*this)) return;
    const int32_t w = width < 0 ? cellWidth : width;
    const int32_t h = height < 0 ? cellHeight : height;
    // Drawing 16-wide cells at width 24 gives 1.5, so an advance of 10 moves the pen by 15.
    const float scale = w == cellWidth ? 1.0f : float(w) / float(cellWidth);
    if (!list) list = DrawList_Default();
    // The return above comes first, so a call that cannot draw leaves the filter and blend modes
    // as they were.
    Dx_SetCurrentFilterMode(kGridLinearFilter);
    // The pen stays fractional and is truncated for each cell, so rounding errors do not add up
    // along the text.
    float pen = float(x);
    for (const char* p = text; *p; ++p) {
        const auto byte = uint8_t(*p);
        int32_t advance = defaultWidth;
        if (!IsLeadByte(byte)) {
            // Bytes from 0x80 on count as negative, as the grid's text was
            // made: their cells lie before the grid, outside what it draws.
            const int32_t cell = int32_t(static_cast<signed char>(*p)) - kFirstCell;
            // Cell 0 is the space, which advances without queuing a rectangle. With 16 columns,
            // 'A' (65) is cell 33, which is column 1 of row 2.
            if (cell != 0)
                DrawList_AddTexRect(list, texture, int32_t(pen), y, w, h, originX + cell % columns * cellWidth,
                                    originY + cell / columns * cellHeight, cellWidth, cellHeight, colour, 0,
                                    layer + kLayerLift, 1);
            advance = widths[byte];
        }
        pen += float(advance) * scale;
    }
    Dx_SetCurrentBlendMode(kGridBlendNormal);
    Dx_SetCurrentFilterMode(kGridPointFilter);
}

// Chooses advances by the same rule as DrawString, so the two must change together. The sum is
// unscaled: a caller drawing with another cell width has to scale it too.
int32_t SysGridFont::GetStringWidth(const char* text) const {
    if (!text || !CanDraw(*this)) return 0;
    int32_t width = 0;
    for (const char* p = text; *p; ++p) {
        const auto byte = uint8_t(*p);
        width += IsLeadByte(byte) ? defaultWidth : widths[byte];
    }
    return width;
}

bool SysGridFonts_Load() {
    // Released before the ini is opened, so a failed load leaves no entry usable.
    SysGridFonts_Release();
    CIniFile ini;
    if (!ini.Load(kIniPath)) return false;
    for (int32_t n = 0; n < kSysGridFontCount; ++n) {
        SysGridFont& font = g_SysGridFonts.fonts[n];
        ReleaseTexture(font.texture);
        font.usable = 0;
        char section[16];
        std::snprintf(section, sizeof section, "DATA%02d", n);
        // An entry without a section may keep its old metrics, but usable is 0 and CanDraw refuses
        // it. The result tells that the ini was read, not that every font loaded.
        if (ini.HasSection(section)) ReadSection(ini, section, font);
    }
    g_SysGridFonts.loaded = 1;
    return true;
}

void SysGridFonts_Release() {
    for (SysGridFont& font : g_SysGridFonts.fonts) {
        ReleaseTexture(font.texture);
        font.usable = 0;
    }
    g_SysGridFonts.loaded = 0;
}

// The pointer refers to the static set, so it stays valid across a reload while the entry's
// contents change. An entry may be returned that is not usable.
SysGridFont* SysGridFont_Get(int32_t n) {
    return n >= 0 && n < kSysGridFontCount ? &g_SysGridFonts.fonts[n] : nullptr;
}

// The returned handle is still owned here; a caller must not release it, and it goes stale at the
// next load or release.
DxTexHandle DebugFont_LoadTexture() {
    DebugFont_ReleaseTexture();
    g_debugFontTexture = DxTex_LoadFromFile(kDebugFontPath);
    return g_debugFontTexture;
}

void DebugFont_ReleaseTexture() { ReleaseTexture(g_debugFontTexture); }

DxTexHandle DebugFont_Texture() { return g_debugFontTexture; }
