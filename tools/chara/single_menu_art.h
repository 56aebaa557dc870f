// The single-player menu's pictures of a character, painted from its own
// art: the pattern file "grpdat/CSel/chara/cs_chr<number>.pat" with
//   face_sp<number>_000   the standing picture beside the fighter grid,
//   face_sp<number>_001   the same beside the mode list,
//   sp_icon_<name>_000-004 the grid icon as it appears (fading in), and
//   sp_icon_<name>_000h-004h the same darkened, for a fighter not yet open.
// The standing picture is the talk scenes' calm face, the icon the top of
// the select screen's face. Pages hold at most 256 x 256 pixels, so the
// standing picture is cut into tiles drawn side by side.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "sprite/pat_writer.h"

// One 256 x 256 page from the picture's w x h square at (x0, y0) (clear
// beyond the picture), and a part cutting all of it anchored at its
// top-left; answers the part's number.
int32_t PatternArt_AddTile(PatFileDesc& desc, const ImagePixels& picture, int32_t x0, int32_t y0, int32_t w, int32_t h);

std::vector<uint8_t> SingleMenuArt_Paint(int number, const std::string& name, const ImagePixels& standing,
                                         const ImagePixels& selectFace);

// The main menu's navigator of a character whose name is a system voice:
// the pattern file "grpdat/MainMenuCS/menucha/menucha_<name>.pat" with
// menucha000-005, the talk scenes' faces (by face number) in turn with the
// calm face between them, each standing right of the menu's caption; and
// "menu_preview000", the calm face where the first frame stands, the
// character's picture in the announcer menu.
std::vector<uint8_t> MenuNavigatorArt_Paint(const std::map<int, ImagePixels>& faces);

// The online menus' large picture of a character: the pattern file
// "grpdat/Network/new/net_chr/net_chr<number>.pat" with the frames the
// picture plays, all of the calm face standing left of the menus:
//   face_net000           at rest,
//   face_net001, 002      stepping forward, face_net100 forward (held),
//   face_net111, 112      stepping back,
//   face_net400, 411, 412 coming in from the left, fading in,
//   face_net301, 302      going out to the left, fading out.
std::vector<uint8_t> OnlinePictureArt_Paint(const ImagePixels& standing);
