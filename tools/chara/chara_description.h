// Readable character descriptions for talvorin-chara: pictures drawn from
// filled rectangles of palette indices, colours, patterns with frames, boxes
// and attack data. Building one gives the character's kdx6 data, cut-bitmap
// set, palette file and project, written through the game's own writers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"
#include "sprite/palette_file.h"

struct CharaBuild {
    std::string name;
    std::unique_ptr<Kdx6PatternList> patterns;
    BmpCutImageSet cuts;
    PaletteFile palettes;
    // The select screen's portrait: the first picture in colour 0, drawn
    // three times its size over a dark plate.
    ImagePixels portrait;
};

// Parses the description; on failure answers false with "line N: reason".
bool CharaDescription_Build(const std::string& text, CharaBuild* out, std::string* error);
// The same for the description in the file at `path` ("cannot read <path>"
// when it cannot be read).
bool CharaDescription_BuildFile(const std::string& path, CharaBuild* out, std::string* error);
// Writes the project <folder>/<name>.kdx6 and its .dat, .bmc and .pal.
bool CharaDescription_Write(const CharaBuild& build, const std::string& folder, std::string* error);
