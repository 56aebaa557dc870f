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
#include <string>
#include <vector>

#include "gfx/image_pixels.h"

std::vector<uint8_t> SingleMenuArt_Paint(int number, const std::string& name, const ImagePixels& standing,
                                         const ImagePixels& selectFace);
