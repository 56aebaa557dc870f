/*
 * Loads the pad mark and keyboard glyph sheets, keeps their handles and lends them to the text
 * drawer.
 */
#include "systext/glyph_sheets.h"

#include "gfx/dx_texture.h"
#include "gfx/image_file.h"
#include "systext/tagged_text.h"

namespace {
constexpr const char* kPadMarkSheet = "grpdat/System/system_button00_steam_type1";
constexpr const char* kKeyGlyphSheet = "grpdat/System/key_glyph00";

DxTexHandle g_padMarks = nullptr;
DxTexHandle g_keyGlyphs = nullptr;

int LoadSheet(DxTexHandle& sheet, const char* path) {
    // A sheet that failed before is tried again on the next load; one already held is not loaded
    // twice.
    if (!sheet) sheet = DxTex_LoadFromFile(path);
    return sheet ? 1 : 0;
}

void ReleaseSheet(DxTexHandle& sheet) {
    if (sheet) DxTex_Release(sheet);
    sheet = nullptr;
}
}  // namespace

int SysTextSheets_Load() {
    const int loaded = LoadSheet(g_padMarks, kPadMarkSheet) + LoadSheet(g_keyGlyphs, kKeyGlyphSheet);
    SysText_SetMarkTexture(g_padMarks);
    SysText_SetKeyGlyphTexture(g_keyGlyphs);
    return loaded;
}

void SysTextSheets_Release() {
    // The drawer lets go of both handles before they are released, so it never holds a dead one.
    SysText_SetMarkTexture(nullptr);
    SysText_SetKeyGlyphTexture(nullptr);
    ReleaseSheet(g_padMarks);
    ReleaseSheet(g_keyGlyphs);
}
