// Which cells of which sheet the online screens cut, as the painter of the
// sample sheets lays them out: one entry per sheet with its file, its size
// and every cell a drawer reads, each with what it shows and the text it
// carries (a list bar's choice, a stage's name). The rectangles come from
// the game's own tables and cell functions, so art and rectangles never
// part.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/net_sprite_rects.h"

// What a cell is painted as.
enum class CellLook {
    Arrow,       // index: 0 left, 1 right, 2 down
    PageDot,     // index: 1 on, 0 off
    IconSprite,  // index: sprite 0-11
    SmallIcon,   // index: 0-3
    Tab,         // index: 0-2
    FrameCell,
    Line,
    Status,      // index: the status column's colour, 0-5
    Level,       // index: cell 0-5 (0 empty, 1-5 one to five bars)
    ListBar,     // index: menu row 0-7, then the wide bars 8-10
    Platform,    // index: icon 0-39
    Panel,       // index: 0-3 (two halves, lit and not)
    TabPanel,    // index: 0-1
    RoomTile,    // index: row 0-2
    RoomColumn,  // index: part 0-2
    RoomIcon,    // index: icon 0-25
    Stage,       // index: cell 0-31
    Table,
    Digit,       // index: digit 0-9, 10 the separator, 11 the label
};

struct SheetCell {
    NetSpriteRect rect;
    CellLook look;
    int32_t index = 0;
    // Lettered on the cell; empty: none.
    std::string label;
    // Colour row of the points font, or the chip sheet (0-2).
    int32_t row = 0;
};

struct OnlineSheet {
    std::string file;  // under the game folder, ".png" added
    int32_t width = 0, height = 0;
    std::vector<SheetCell> cells;
};

// The lettered sheets of one language folder ("" the folder-less copy the
// other languages read): the bar menu row n draws carries names[n] (none
// where names has no row n), the wide bar beside the third row's sub-row k
// subNames[k], and the stage picture of stage n stageNames[n] (empty for a
// stage without one).
struct ListBarNames {
    std::string folder;
    std::vector<std::string> names;
    std::vector<std::string> subNames;
    std::vector<std::string> stageNames;
};

// Every sample sheet: the lettered ones (the list bars and the stage
// pictures) once per entry of `listNames`.
std::vector<OnlineSheet> OnlineSheets_All(const std::vector<ListBarNames>& listNames);
