// The options screen's art, painted by talvorin-menu-art: the list picture
// (one lettered plate per entry), the page sheet, and the background and
// cursor patterns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"

// The list picture's strips are 256 x 32, one per row; rows without a name
// stay clear.
constexpr int32_t kMenuListStripWidth = 256;
constexpr int32_t kMenuListStripHeight = 32;
constexpr int32_t kMenuListRows = 11;

// Lettered from the outline face at facePath (a CJK face, so every language
// of the sample game can be lettered). names[r] is row r's text.
ImagePixels MenuArt_PaintList(const std::string& facePath, const std::vector<std::string>& names);
// The page sheet: a plain panel and the separator line the pages cut from it.
ImagePixels MenuArt_PaintPageSheet();
// "mainmenu_bg00.pat": menu_bg000-011, option_bgef000, option_listbg000.
std::vector<uint8_t> MenuArt_PaintBackground();
// "cursor_ef00.pat": Lcursor352_ac_000-003 (enter), _100-_103 (loop),
// _200-_203 (leave).
std::vector<uint8_t> MenuArt_PaintCursor();
