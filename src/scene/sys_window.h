// The system window kit: the window skin textures and the pieces every menu
// and dialog draws from them (nine-part frame, caption band, bars, arrows,
// buttons, the scroll bar) into the 2D draw list.
//
// The pieces lie in the sheets as listed in sys_window_sheets.h. A missing
// skin draws nothing; the scroll bar needs none.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"

enum SysWinTexture : int32_t {
    kSysWinSkin = 0,       // grpdat/System/sys_win00
    kSysWinSkin2,          // grpdat/System/sys_win01
    kSysWinTitle0,         // grpdat/System/sys_win_title00
    kSysWinTitle1,         // grpdat/System/sys_win_title01
    kSysWinTitle2,         // grpdat/System/sys_win_title02
    kSysWinTitleStore,     // grpdat/System/sys_win_title0s_steam
    kSysWinPause,          // grpdat/System/sys_pausewin00
    kSysWinTutorial,       // grpdat/System/tutorial00
    kSysWinButtons1,       // grpdat/System/system_button00_steam_type1
    kSysWinButtons2,       // grpdat/System/system_button00_steam_type2
    kSysWinTextureCount,
};

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kSysWinCaptionY = 688;
constexpr int32_t kSysWinFontSlot = 3;
constexpr int32_t kSysWinArrowSize = 32;

// Loads the skin textures menus draw at once and leaves the sheets few
// screens draw (other titles, pause plates, tutorial) to be read from their
// files when first asked for; the count of sheets that exist.
int32_t SysWinSkin_Load();
void SysWinSkin_Release();
// Release and load again (after a language or skin change).
int32_t SysWinSkin_Reload();
// The skin pictures decoded into memory, for a loader thread (no device
// work), but for the sheets read on first use; SysWinSkin_Adopt then makes
// the textures on the game thread, replacing the loaded ones (a picture that
// did not decode leaves none, a sheet read on first use is read again).
struct ImagePixels;
struct SysWinSkinPixels {
    std::vector<ImagePixels> pictures;
};
void SysWinSkin_Decode(SysWinSkinPixels& out);
int32_t SysWinSkin_Adopt(SysWinSkinPixels& pixels);
// Null when that texture is not loaded (nor can be read on first use).
DxTexHandle SysWinSkin_Get(int32_t texture);
// The system sheet ("sys_win01"), from which menus also cut their own parts
// (the online search dialogs' mode sprites, SysSheet_ModeSprite).
DxTexHandle SysSheetTexture();
// The current button-glyph sheet, the one tagged texts take their pad marks
// from: the second when the settings chose glyph kind 1 and the guide shows
// pad marks, otherwise the first.
DxTexHandle SysGlyph_GetTexture();

// The colour with its alpha scaled by `alpha` (0 to 1).
uint32_t SysWin_FadeColour(uint32_t argb, float alpha);

// Nine-part frame around an inner area of width x height centred on (x, y);
// its edge cells, kSysWinFrameCell pixels, lie outside that area.
constexpr int32_t kSysWinFrameCell = 32;
void SysWin_DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer);
// Horizontal bar with 32-pixel caps, its top-left at (x, y), 32 high.
void SysWin_DrawBar(int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer);
// The guide bar of the button-glyph sheet (its two guide pieces side by
// side): a 32-pixel left cap, a stretched middle and a 64-pixel right cap,
// width pixels from (x, y), 32 high. Queued also without a sheet.
void SysWin_DrawGuideBar(DxTexHandle sheet, int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer);
void SysWin_DrawArrowLeft(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void SysWin_DrawArrowRight(int32_t x, int32_t y, uint32_t colour, int32_t layer);
// Arrows beside a text of `width` centred on x: mode 0 both, 1 left only,
// -1 right only.
void SysWin_DrawPageArrows(int32_t x, int32_t y, int32_t width, int32_t mode, uint32_t colour, int32_t layer);
// A dialog button of width x 48 at (x, y), chosen or plain.
void SysWin_DrawButton(int32_t x, int32_t y, int32_t width, bool chosen, uint32_t colour, int32_t layer);
// The caption band across the screen at y with its text at font 3, centred.
void SysWin_DrawCaptionBar(int32_t y, const char* text, uint32_t colour, int32_t layer);
// Title picture n of "sys_win_title00" (256 x 32) centred on x with its top
// at y; nothing for a picture outside the sheet or without the sheet.
void SysWin_DrawTitlePicture(int32_t picture, int32_t x, int32_t y, uint32_t colour, int32_t layer);

// Text in the system font (font slot 3) at 100 %, its button tags shown as
// marks of the first button sheet or as keys, replace words expanded (the
// tagged system text): align 0 left, 1 centred on x, 2 right-aligned at x;
// y is the top of the font's line. Returns the width; 0 without the font.
int32_t SysWin_DrawFont3Text(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer,
                             int32_t align = 0);
int32_t SysWin_MeasureFont3Text(const char* text);
int32_t SysWin_Font3LineHeight();

// The scroll bar's thumb for `visible` of `total` lines from `first` over a
// track h pixels high: its length and its offset from the track's top.
struct SysWinThumb {
    int32_t offset;
    int32_t length;
};
SysWinThumb SysWin_ScrollThumb(int32_t first, int32_t visible, int32_t total, int32_t h);
// The thumb's grey level, pulsing over 120 frames between 128 and 255.
int32_t SysWin_ScrollPulse(int32_t counter);
// The one scroll bar of the menus: 4 pixels wide at x over y to y + h, a
// pulsing thumb over a black track in a 0xE6E6E6 outline, all at `alpha`
// (0-255). Nothing when h is negative. `unused` is kept for callers that
// pass it.
void SysWin_DrawScrollBar(int32_t x, int32_t y, int32_t first, int32_t visible, int32_t total, int32_t unused,
                          int32_t h, int32_t alpha, int32_t counter, int32_t layer);
