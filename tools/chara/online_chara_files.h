// The online menus' files of a numbered fighter, from its build, as paths
// inside the game folder:
//   data/chr<nnn>/<name>.pal              its palettes: the bytes of
//                                         data/<name>/<name>.pal, so both
//                                         folders hold one source's colours
//   grpdat/Network/new/avater/ava_<name>.txt, .dat and .bmc
//                                         the avatar project of its "avatar"
//                                         words
//   grpdat/Network/dot_face/face_chr<nnn>_1p.bmp and _2p.bmp
//                                         its dot face, facing right for
//                                         side 1 and left for side 2, 8-bit
//                                         with colour 0 as the colour table
// and the colour-edit info of every fighter,
// grpdat/coloredit/coloreditinfo.txt, from their "colourpart" words.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "chara_description.h"
#include "chara_files.h"

// The files of one fighter; none for a build without a number.
std::vector<CharaFile> OnlineChara_Files(const CharaBuild& build);

// The colour-edit script: one "chara<nn>" array per fighter (by number), an
// entry {ViewNo = n, List = [...]} per colour part.
struct OnlineColourParts {
    int number = 0;
    std::vector<std::vector<int>> parts;
};
std::string OnlineChara_ColourEditInfo(const std::vector<OnlineColourParts>& fighters);
