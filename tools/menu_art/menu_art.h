// The options screen's art, painted by talvorin-menu-art: the list picture
// (one lettered plate per entry), the page sheet, and the background and
// cursor patterns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "sprite/pat_writer.h"

#include <cairo.h>

// The list picture's strips are 256 x 32, one per row; rows without a name
// stay clear.
constexpr int32_t kMenuListStripWidth = 256;
constexpr int32_t kMenuListStripHeight = 32;

// Lettered from the outline face at facePath (a CJK face, so every language
// of the sample game can be lettered). names[r] is row r's text; the strips
// are `width` wide, their plates `plateWidth` (0: the strip's width).
ImagePixels MenuArt_PaintList(const std::string& facePath, const std::vector<std::string>& names,
                              int32_t width = kMenuListStripWidth, int32_t plateWidth = 0);
// Letters text on a Cairo picture in white (or ink) with a dark outline,
// left-aligned at x and centred on the line from y that is height high.
void MenuArt_Letter(cairo_t* cr, const std::string& facePath, double x, double y, double height, double size,
                    const std::string& text, uint32_t ink);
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
// "menu_bg<nn>.pat" for a number (1-9) without a stage: menu_bg100, a sky of
// its own hour with a low sun, rings of light and far hills.
std::vector<uint8_t> MenuArt_PaintMenuBackground(int32_t number);
// "cursor_ef00.pat": Lcursor352_ac_000-003 (enter), _100-_103 (loop),
// _200-_203 (leave); the same bar dimmed, Lcursor352_na_000-003 and
// _200-_203; a row list's bar Rcursor592_ac_ (the same numbers) and the band
// behind its rows Rcursor592_na_000; the frame around a picture cell
// gal_cursor_ac_ (the same numbers); the row cursors of the item pages and
// the row lists, cursor03_ and cursor01_, of the online setting panels,
// cursor02_, and of the dialogs' choices, cursor00_ (enter 000-003, loop
// 100-103); the
// customize screens' bars Lcursor384_ac_ and _na_ (as Lcursor352's, with the
// held grey bar _na_100),
// Rcursor288_ac_ and Rcursor656_ac_ with the bands behind their rows
// Rcursor288_na_000 and Rcursor656_na_000; the colour screens' frames around
// a grid icon csel_cursor_ac_ and a colour thumbnail color_cursor_ac_ (as
// gal_cursor_ac_'s); and the online lists' cursors (MenuArt_AddOnlineCursors).
std::vector<uint8_t> MenuArt_PaintCursor();
// The online lists' cursors: rank_cursor_, start_cursor_, match_cursor_,
// room_cursor_, member_cursor_, ranking_cursor_ and replay_cursor_, each
// with its lit frames _ac_000-003, 100-103 and 200-203 and its resting
// plate _na_000.
void MenuArt_AddOnlineCursors(PatFileDesc& desc);
// "honoo00.pat": Cursor_00-05, the warm glow that flickers behind the pad
// settings screen, centred on its anchor.
std::vector<uint8_t> MenuArt_PaintEmbers();
// The customize scene (talvorin-menu-art's customize part):
// "customize00.pat" (for each language) with the screen's pieces (cus_bg000, cus_info_4line and
// _2line, cus_ip000, cus_preview_000 and _001, the headers cus_listbg000,
// 100 and 200, cus_cateline000, the price window customize_win10, the title
// cursor cursor_title000-003 and 100-103, the info row cursor
// cus_pinfo_000-003, the sub-list panel submenu_listbg000-002 and 100-101);
// "customize_navi00" (1024 x 1024: the tab marks at (0, 0) and (16, 0), the
// list frame's bands at y 544-736, the card header at (512, 880), the
// category bar's mark at (720, 826)); the
// "customize_thumb_icon00" strip of part icons.
// The headers are lettered with the language's titles of the top menu, the
// card parts, the card texts, the title words and the default colours
// (cus_listbg300, with the fighter's shadow cus_shadow_000-004).
struct CustomizeHeaderTitles {
    std::string top, parts, texts, titleWords, colours, customColours, announcers;
};
std::vector<uint8_t> MenuArt_PaintCustomizeScreen(const std::string& facePath, const CustomizeHeaderTitles& titles);
ImagePixels MenuArt_PaintCustomizeNavigation();
ImagePixels MenuArt_PaintCustomizeThumbnails();
// "color_thum_base00" of the colour list: at y 0 the cell frames of a colour
// (x 96) and of the default colour (x 192), 96 x 168 each; at y 170 the
// thumbnails of the five custom colours side by side.
ImagePixels MenuArt_PaintColourThumbnailBase();
// "now_loading00.pat": now_loading000-007, the loading screens' spinner: a
// ring of eight dots round the anchor, the lit one stepping clockwise a dot
// a frame with a fading trail behind it.
std::vector<uint8_t> MenuArt_PaintNowLoading();
// "menucha_system.pat": menucha000-005, the main menu's navigator for the
// plain system voice, a guide light that breathes.
std::vector<uint8_t> MenuArt_PaintGuideNavigator();

// The online boards' window plates on a 256-pixel page, cut by
// network00.txt: the ranking index plate (y 0-64), the sort windows' plate
// (y 64-112) and the player information backdrop (y 112-208).
ImagePixels MenuArt_PaintBoardPlates();
// The replay list's backdrop tile (96 x 96 at the top left) and its filter
// header plate (y 112-160), cut by replay00.txt.
ImagePixels MenuArt_PaintReplayBackdrop();
// The player-match room's pieces on a 256-pixel page, cut by network00.txt:
// the "VS" lettering (0-160, y 0-80), the burst of light (160-256, y 0-96),
// the title's line (y 96-104), the guide plate (0-128, y 108-148), the floor (y
// 152-216) and the floor's sweep of light (0-64, y 220-256).
ImagePixels MenuArt_PaintRoomPieces(const std::string& facePath);
