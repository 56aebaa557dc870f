// Pictures of palette indices and their packing into a character's cut set:
// every picture is cut into vertical strips one grid unit wide, its empty
// units left out, and the strips are stacked down the columns of 256 x 256
// pages. A strip taller than a page is split into several cells, so pictures
// may be taller than a page (fighters at full screen size are).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sprite/bmp_cut_file.h"

struct IndexPicture {
    int width = 0, height = 0;
    int originX = 0, originY = 0;  // the foot point inside the picture
    std::vector<uint8_t> indices;  // row by row, 0 transparent

    uint8_t At(int x, int y) const { return indices[size_t(y * width + x)]; }
};

// Packs the pictures (by picture number) into `set` with the given grid unit
// (a divisor of 256); the images are named "<name>_<number>". Answers false
// with the reason when a picture cannot be placed.
bool PictureCuts_Pack(const std::map<int, IndexPicture>& pictures, int unit, const std::string& name,
                      BmpCutImageSet* set, std::string* error);
