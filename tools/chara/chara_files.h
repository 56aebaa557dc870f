// The files of a character's data set as the game reads them: the kdx6
// project text and the data, cut-bitmap and palette files it names, encoded
// through the game's own writers. The character tool and the effect art tool
// both write their sets this way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"
#include "sprite/palette_file.h"

struct CharaFile {
    std::string name;  // the file name inside the set's folder
    std::vector<uint8_t> bytes;
};

// The project file `projectFile` (a fighter's "<name>.kdx6", the common
// effects' "effect.txt") first, then "<name>.dat", "<name>.bmc" and
// "<name>.pal".
std::vector<CharaFile> CharaFiles_Encode(const std::string& name, const std::string& projectFile,
                                         const Kdx6PatternList& patterns, const BmpCutImageSet& cuts,
                                         const PaletteFile& palettes);
