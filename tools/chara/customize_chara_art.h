// The customize screens' pictures of the characters, painted from their own
// art:
// - the colour thumbnails "grpdat/Customize/color_thum/color_thum_chr<number>_<sheet>.png":
//   three sheets of 5 x 3 cells of 96 x 168, colour c in sheet c / 15 at
//   cell c % 15 (five to a row), each the character's dot face in that
//   colour over a plate, with a band of each recoloured part's colour;
// - the icon set "grpdat/Customize/customize_icon00.pat": for every
//   character number 0-27 the grid icon "cus_chr<number>_000"-"_004" as it
//   appears (fading in) from the top of the select face of a built
//   character, and "..._000l"-"_004l" darkened, the icon of a place whose
//   character is not in the game or an announcer for sale (a plain plate
//   where no character was built), and "..._000c"-"_004c" in gold, an
//   announcer that is on; "cus_chr099_*" is the standard announcer's icon,
//   a gold diamond on the plate, in the same three looks.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chara_description.h"
#include "gfx/image_pixels.h"

constexpr int kCustomizeThumbSheets = 3;
constexpr int kCustomizeIconCharas = 28;

// The three thumbnail sheets of a character.
std::vector<ImagePixels> CustomizeCharaArt_Thumbnails(const CharaBuild& build);
// The icon set over the select faces of the built characters by number.
std::vector<uint8_t> CustomizeCharaArt_Icons(const std::map<int, ImagePixels>& selectFaces);
