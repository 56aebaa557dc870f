/*
 * Loads the keyboard glyph sheet once, keeps its handle and lends it to the text drawer.
 */
#include "systext/key_glyph_sheet.h"

#include "gfx/dx_texture.h"
#include "gfx/image_file.h"
#include "systext/tagged_text.h"

namespace {
constexpr const char* kKeyGlyphSheet = "grpdat/System/key_glyph00";

DxTexHandle g_keyGlyphs = nullptr;
}  // namespace

int KeyGlyphSheet_Load() {
    if (!g_keyGlyphs) g_keyGlyphs = DxTex_LoadFromFile(kKeyGlyphSheet);
    // Handed over even when loading failed, so the drawer then gets null.
    SysText_SetKeyGlyphTexture(g_keyGlyphs);
    return g_keyGlyphs ? 1 : 0;
}

void KeyGlyphSheet_Release() {
    // The drawer's handle is cleared before the texture goes.
    SysText_SetKeyGlyphTexture(nullptr);
    if (g_keyGlyphs) DxTex_Release(g_keyGlyphs);
    g_keyGlyphs = nullptr;
}

DxTexHandle KeyGlyphSheet_Get() { return g_keyGlyphs; }
