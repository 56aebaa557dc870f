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
// The main menu's list picture: 512 pixels wide, one 32-pixel strip per
// picture row, top labels at u 0 and sub labels at u 256.
struct MainListLabel {
    std::string text;
    int32_t pictureRow = 0;
    bool sub = false;
};
ImagePixels MenuArt_PaintMainList(const std::string& facePath, const std::vector<MainListLabel>& labels);

// A lettered card: a vertical gradient from top to bottom with centred
// lines of text (the boot logos, the notice picture, the title's backdrop).
struct ArtCardLine {
    std::string text;
    double y = 0.0;
    double size = 24.0;
    uint32_t ink = 0xFFFFFFFFu;
};
struct ArtCard {
    int32_t width = 1280, height = 720;
    uint32_t top = 0xFF000000u, bottom = 0xFF000000u;
    std::vector<ArtCardLine> lines;
};
ImagePixels MenuArt_PaintCard(const std::string& facePath, const ArtCard& card);
// The sub-menu arrow, 32 x 32.
ImagePixels MenuArt_PaintArrow();
// "title.pat": title_back (the backdrop card, drawn over the screen) and
// title_logo_000-001 (the lettering, lit and dimmed).
std::vector<uint8_t> MenuArt_PaintTitle(const ImagePixels& backdrop, const ImagePixels& lettering);

// The page sheet: a plain panel and the separator line the pages cut from it.
ImagePixels MenuArt_PaintPageSheet();
// "mainmenu_bg00.pat": menu_bg000-011, option_bgef000, option_listbg000.
// The backdrop frames sit backdropY pixels below the animation's anchor:
// the menus anchor it at the screen's centre (0), the tutorial's loader
// lower down.
std::vector<uint8_t> MenuArt_PaintBackground(int32_t backdropY = 0);
// "menu_bg<nn>.pat", the online menus' background over stage nn: menu_bg100,
// the stage's select thumbnail under a dark veil with the light bands, over
// the whole screen from its centre (the plain backdrop for an empty
// thumbnail).
std::vector<uint8_t> MenuArt_PaintStageBackground(const ImagePixels& thumbnail);
// "cursor_ef00.pat": Lcursor352_ac_000-003 (enter), _100-_103 (loop),
// _200-_203 (leave); the same bar dimmed, Lcursor352_na_000-003 and
// _200-_203; a row list's bar Rcursor592_ac_ (the same numbers) and the band
// behind its rows Rcursor592_na_000; the frame around a picture cell
// gal_cursor_ac_ (the same numbers); the row cursors of the item pages and
// the row lists, cursor03_ and cursor01_ (enter 000-003, loop 100-103).
std::vector<uint8_t> MenuArt_PaintCursor();
// "honoo00.pat": Cursor_00-05, the warm glow that flickers behind the pad
// settings screen, centred on its anchor.
std::vector<uint8_t> MenuArt_PaintEmbers();
// "menucha_system.pat": menucha000-005, the main menu's navigator for the
// plain system voice, a guide light that breathes.
std::vector<uint8_t> MenuArt_PaintGuideNavigator();
