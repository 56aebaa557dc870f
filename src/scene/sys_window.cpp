/*
 * Keeps the system window sheets and draws frames, bars, buttons, captions, text and scroll bars
 * from them. The sheets arrive in one of two ways: Load reads them directly, or Decode prepares
 * the pixels and Adopt turns them into textures. Both raise the flag that lets rarely used sheets
 * load on their first request, and Release lowers it. The drawing helpers queue commands, and
 * within a layer the one queued first ends on top, so the order of calls decides what covers what.
 */
#include "scene/sys_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "scene/sys_window_sheets.h"
#include "systext/key_guide.h"
#include "systext/tagged_text.h"

namespace {

// Indexed by texture number, like the first-use table below; the two must keep the same order.
constexpr const char* kTextureNames[kSysWinTextureCount] = {
    "grpdat/System/sys_win00",         "grpdat/System/sys_win01",
    "grpdat/System/sys_win_title00",   "grpdat/System/sys_win_title01",
    "grpdat/System/sys_win_title02",   "grpdat/System/sys_win_title0s_steam",
    "grpdat/System/sys_pausewin00",    "grpdat/System/tutorial00",
    "grpdat/System/system_button00_steam_type1", "grpdat/System/system_button00_steam_type2",
};
DxTexHandle g_textures[kSysWinTextureCount] = {};
// The sheets few screens draw (the other titles, the pause plates, the
// tutorial sheet) are read from their files when first asked for, so 1024 x
// 1024 pictures no scene of a battle draws never hold memory.
constexpr bool kSysWinLoadOnFirstUse[kSysWinTextureCount] = {false, false, false, true, true,
                                                               true,  true,  true,  false, false};
// Between a load and a release: sheets may be read on first use.
bool g_kitLoaded = false;

// A first-use sheet that fails to load stays null and is tried again at the next request. After a
// release nothing is read, so a late draw cannot bring a sheet back.
DxTexHandle SysWinSheet(int32_t texture) {
    if (!g_textures[texture] && g_kitLoaded && kSysWinLoadOnFirstUse[texture])
        g_textures[texture] = DxTex_LoadFromFile(kTextureNames[texture]);
    return g_textures[texture];
}

constexpr int32_t kCell = kSysWinFrameCell;
constexpr uint32_t kScrollOutline = 0xE6E6E6u;

// A piece of the skin stretched over a screen rectangle.
void SkinPiece(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
               uint32_t colour, int32_t layer) {
    DxTexHandle skin = SysWinSheet(kSysWinSkin);
    // Also drops the middle of a three-part piece narrower than its two caps, whose width comes
    // out negative.
    if (!skin || w <= 0 || h <= 0) return;
    DrawList_AddTexRect(nullptr, skin, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 0);
}

// Three pieces across: caps of `cap` pixels around a stretched middle.
void ThreePart(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx, int32_t sy, int32_t cap,
               int32_t middle, int32_t sh, uint32_t colour, int32_t layer) {
    SkinPiece(x, y, cap, height, sx, sy, cap, sh, colour, layer);
    // At a width of 200 with caps of 8, the middle is stretched over 184 pixels and the caps keep
    // their width.
    SkinPiece(x + cap, y, width - 2 * cap, height, sx + cap, sy, middle, sh, colour, layer);
    SkinPiece(x + width - cap, y, cap, height, sx + cap + middle, sy, cap, sh, colour, layer);
}

// Only alpha is cut to a byte; the level must already lie in 0 to 255 or it spills into the
// neighbouring channel. Level 128 at alpha 255 gives 0xFF808080.
uint32_t Grey(int32_t level, int32_t alpha) {
    return uint32_t(alpha & 0xFF) << 24 | uint32_t(level) << 16 | uint32_t(level) << 8 | uint32_t(level);
}

}  // namespace

int32_t SysWinSkin_Load() {
    g_kitLoaded = true;
    int32_t loaded = 0;
    for (int32_t i = 0; i < kSysWinTextureCount; ++i) {
        if (kSysWinLoadOnFirstUse[i] && !g_textures[i]) {
            // A sheet left for its first use is counted by whether its file is found, so the total
            // covers it without reading the picture.
            loaded += DxImage_FindFile(kTextureNames[i], nullptr);
            continue;
        }
        // Sheets already held are kept, so a repeated load neither reads them again nor loses
        // their handles.
        if (!g_textures[i]) g_textures[i] = DxTex_LoadFromFile(kTextureNames[i]);
        if (g_textures[i]) ++loaded;
    }
    return loaded;
}

void SysWinSkin_Release() {
    g_kitLoaded = false;
    for (DxTexHandle& texture : g_textures) {
        if (texture) DxTex_Release(texture);
        // Nulled so that a second release does nothing and a later load reads the sheet again.
        texture = nullptr;
    }
}

int32_t SysWinSkin_Reload() {
    SysWinSkin_Release();
    return SysWinSkin_Load();
}

// Works only on the caller's pixels and leaves the current textures alone. The entries of
// first-use sheets stay empty.
void SysWinSkin_Decode(SysWinSkinPixels& out) {
    out.pictures.assign(kSysWinTextureCount, ImagePixels{});
    for (int32_t i = 0; i < kSysWinTextureCount; ++i)
        if (!kSysWinLoadOnFirstUse[i]) DxImage_Decode(kTextureNames[i], &out.pictures[size_t(i)]);
}

int32_t SysWinSkin_Adopt(SysWinSkinPixels& pixels) {
    // Frees the old textures before their slots are overwritten. It also lowers the loaded flag,
    // which is why the flag is raised again at the end.
    SysWinSkin_Release();
    int32_t loaded = 0;
    for (size_t i = 0; i < pixels.pictures.size() && i < size_t(kSysWinTextureCount); ++i) {
        // An empty picture leaves its slot null; a first-use sheet is then read when it is asked
        // for. Unlike Load, the count returned covers only textures created here.
        if (pixels.pictures[i].argb.empty()) continue;
        g_textures[i] = DxTex_CreateFromPixels(pixels.pictures[i]);
        if (g_textures[i]) ++loaded;
    }
    // The pixels are used up by the call, so adopting the same set again would leave these slots
    // empty.
    pixels.pictures.clear();
    g_kitLoaded = true;
    return loaded;
}

DxTexHandle SysWinSkin_Get(int32_t texture) {
    return texture >= 0 && texture < kSysWinTextureCount ? SysWinSheet(texture) : nullptr;
}

DxTexHandle SysSheetTexture() {
    return SysWinSheet(kSysWinSkin2);
}

DxTexHandle SysGlyph_GetTexture() {
    // The second button sheet needs both glyph kind 1 and the pad mode; any other state uses the
    // first.
    const bool second = g_KeyGuideGlyphState.glyphKind == 1 && KeyGuide_Mode() == kKeyGuidePad;
    return SysWinSheet(second ? kSysWinButtons2 : kSysWinButtons1);
}

uint32_t SysWin_FadeColour(uint32_t argb, float alpha) {
    // Alpha is held to 0 to 1, and a NaN counts as 0. Half of 255 is 127.5, cut to 127, so
    // 0xFFFFFFFF fades to 0x7FFFFFFF.
    const float scaled = float(argb >> 24) * std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    return uint32_t(scaled) << 24 | (argb & 0xFFFFFFu);
}

void SysWin_DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer) {
    // x and y are the centre and the size is that of the inner area; the border lies one cell
    // outside it on every side.
    const int32_t left = x - width / 2 - kCell;
    const int32_t top = y - height / 2 - kCell;
    const int32_t rowY[3] = {top, top + kCell, top + kCell + height};
    // Only the middle row takes the height and only the middle column the width, so the corners
    // are never stretched.
    const int32_t rowH[3] = {kCell, height, kCell};
    for (int32_t row = 0; row < 3; ++row)
        ThreePart(left, rowY[row], width + 2 * kCell, rowH[row], kSysSkinFrame.x, kSysSkinFrame.y + row * kCell,
                  kCell, kCell, kCell, colour, layer);
}

void SysWin_DrawBar(int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer) {
    ThreePart(x, y, width, kCell, kSysSkinBar.x, kSysSkinBar.y, kCell, kSysSkinBar.w - 2 * kCell, kCell, colour,
              layer);
}

void SysWin_DrawGuideBar(DxTexHandle sheet, int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer) {
    const SysSheetRect& left = kSysButtonGuideBar[0];
    const SysSheetRect& right = kSysButtonGuideBar[1];
    const int32_t middle = left.w - kCell;
    // A width too small for both ends gives no middle; the ends then sit side by side and the bar
    // comes out wider than asked.
    const int32_t stretched = std::max(width - kCell - right.w, 0);
    DrawList_AddTexRect(nullptr, sheet, x, y, kCell, kCell, left.x, left.y, kCell, kCell, colour, 0, layer, 1);
    if (stretched > 0)
        DrawList_AddTexRect(nullptr, sheet, x + kCell, y, stretched, kCell, left.x + kCell, left.y, middle, kCell,
                            colour, 0, layer, 1);
    DrawList_AddTexRect(nullptr, sheet, x + kCell + stretched, y, right.w, kCell, right.x, right.y, right.w, right.h,
                        colour, 0, layer, 1);
}

void SysWin_DrawArrowLeft(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    const SysSheetRect& r = kSysSkinArrowLeft;
    SkinPiece(x, y, kSysWinArrowSize, kSysWinArrowSize, r.x, r.y, r.w, r.h, colour, layer);
}

void SysWin_DrawArrowRight(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    const SysSheetRect& r = kSysSkinArrowRight;
    SkinPiece(x, y, kSysWinArrowSize, kSysWinArrowSize, r.x, r.y, r.w, r.h, colour, layer);
}

void SysWin_DrawPageArrows(int32_t x, int32_t y, int32_t width, int32_t mode, uint32_t colour, int32_t layer) {
    // Mode 0 shows both arrows, 1 only the left and -1 only the right; other values show none.
    if (mode == 0 || mode == 1) SysWin_DrawArrowLeft(x - width / 2 - kSysWinArrowSize, y, colour, layer);
    if (mode == 0 || mode == -1) SysWin_DrawArrowRight(x + width / 2, y, colour, layer);
}

void SysWin_DrawButton(int32_t x, int32_t y, int32_t width, bool chosen, uint32_t colour, int32_t layer) {
    const SysSheetRect& r = kSysSkinButtons[chosen ? 1 : 0];
    // Caps of 8 pixels stay unstretched and the height is always the sheet's own; only the width
    // can be chosen.
    ThreePart(x, y, width, r.h, r.x, r.y, 8, r.w - 16, r.h, colour, layer);
}

void SysWin_DrawCaptionBar(int32_t y, const char* text, uint32_t colour, int32_t layer) {
    // Queued before the bar so that it lies on top, and centred in the bar's height.
    SysWin_DrawFont3Text(kScreenWidth / 2, y + (kCell - SysWin_Font3LineHeight()) / 2, text, colour, layer, 1);
    const SysSheetRect& r = kSysSkinCaption;
    // Keeps the text colour's alpha but drops its tint: 0x80FF0000 becomes 0x80FFFFFF, so the bar
    // fades with the text without being coloured by it.
    SkinPiece(0, y, kScreenWidth, kCell, r.x, r.y, r.w, r.h, colour | 0xFFFFFFu, layer);
}

void SysWin_DrawTitlePicture(int32_t picture, int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    DxTexHandle sheet = SysWinSheet(kSysWinTitle0);
    // The number is checked before the rectangle is looked up. x is the picture's centre, y its
    // top.
    if (!sheet || picture < 0 || picture >= kSysTitleCount) return;
    const SysSheetRect r = SysSheet_TitlePicture(picture);
    DrawList_AddTexRect(nullptr, sheet, x - r.w / 2, y, r.w, r.h, r.x, r.y, r.w, r.h, colour, 0, layer, 0);
}

namespace {
// Answers null for a font that is not loaded, so the text functions draw nothing and measure 0
// instead of using it.
CBMFont* Font3() {
    CBMFont* font = BMFont_Get(kSysWinFontSlot);
    return font && font->loaded ? font : nullptr;
}
}  // namespace

int32_t SysWin_DrawFont3Text(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                             int32_t align) {
    CBMFont* font = Font3();
    if (!font || !text) return 0;
    const int32_t width = SysWin_MeasureFont3Text(text);
    // Align 1 centres on x and 2 ends at x; any other value starts there.
    const int32_t left = align == 1 ? x - width / 2 : align == 2 ? x - width : x;
    // The tagged drawer centres glyphs in its 24-pixel line; y is where the
    // font's own line starts.
    const int32_t lineTop = y - (kSysTextLineHeight - font->m_file.lineHeight) / 2;
    SysText_DrawTaggedScaled(left, lineTop, text, SysGlyph_GetTexture(), colour, layer, false, 100, 100,
                             kSysWinFontSlot);
    return width;
}

int32_t SysWin_MeasureFont3Text(const char* text) {
    return Font3() && text ? SysText_MeasureTagged(text, 100, 100, kSysWinFontSlot) : 0;
}

int32_t SysWin_Font3LineHeight() {
    CBMFont* font = Font3();
    return font ? font->m_file.lineHeight * font->ScaleY() / 100 : 0;
}

SysWinThumb SysWin_ScrollThumb(int32_t first, int32_t visible, int32_t total, int32_t h) {
    // Everything visible: the thumb fills the track whatever the first line
    // (a list that shrank while scrolled must not push it past the end).
    if (visible >= total || total <= 0) return {0, h};
    const int32_t length = int32_t(int64_t(visible) * h / total);
    const int32_t offset = first + visible >= total ? h - length : int32_t(int64_t(first) * h / total);
    return {offset, length};
}

int32_t SysWin_ScrollPulse(int32_t counter) {
    // The double remainder keeps the phase in 0 to 119 for negative counters too. Counter 0 lands
    // on phase 60, the brightest level of 255; counter 60 lands on phase 0, level 128.
    const int32_t phase = ((counter + 60) % 120 + 120) % 120;
    return 255 - int32_t((std::cos(phase / 60.0 * std::numbers::pi) + 1.0) * 0.5 * 127.0);
}

void SysWin_DrawScrollBar(int32_t x, int32_t y, int32_t first, int32_t visible, int32_t total, int32_t,
                          int32_t h, int32_t alpha, int32_t counter, int32_t layer) {
    if (h < 0) return;
    const SysWinThumb thumb = SysWin_ScrollThumb(first, visible, total, h);
    // Queued top first: inside a layer a later command lies underneath.
    DrawList_AddSolidRect(nullptr, x, y + thumb.offset, 4, thumb.length, Grey(SysWin_ScrollPulse(counter), alpha),
                          layer, 0);
    // The track reaches one pixel beyond the thumb's column on each side and the outline one more,
    // so both show as borders around it.
    DrawList_AddSolidRect(nullptr, x - 1, y - 1, 6, h + 2, Grey(0, alpha), layer, 0);
    DrawList_AddSolidRect(nullptr, x - 2, y - 2, 8, h + 4, uint32_t(alpha & 0xFF) << 24 | kScrollOutline, layer, 0);
}
