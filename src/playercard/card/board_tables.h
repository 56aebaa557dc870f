// The player card's part tables: the ids of the known frames, panels,
// characters and plate bases with one picture each, read once when the game
// wakes up, so that a card in a long online list borrows its pictures by id
// (a binary search) and never reads a file while it is drawn. The plate and
// title-plate tables hold sorted id lists only.
//
// Files (current language folder): "System/str_jp/BaseData.csv",
// "CharaData.csv", "FrameData.csv", "PanelData.csv" (column 0 from row 1,
// row 0 is the header), "PlateData.csv" (column 0 from row 0) and
// "PlatetData.csv" then "TitleList.csv" (columns 0 and 17, -1 skipped). Ids
// read an optional sign and the leading digits; other text reads 0.
//
// Pictures are made on the loading thread and reach the device on their
// first draw (gfx/image_file.h), so a table of 256 pictures costs device
// memory only for those drawn.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/dx_texture.h"

constexpr int32_t kBoardTableRows = 256;
constexpr int32_t kBoardEmptyId = 2147483647;
constexpr int32_t kBoardTitleScanRows = 10000;

enum PlayerBoardTableKind : int32_t {
    kBoardTableFrame = 0,
    kBoardTablePanel = 1,
    kBoardTableChara = 2,
    kBoardTableBase = 3,
    kBoardTablePlate = 4,
    kBoardTableTitlePlate = 5,
    kBoardTableKinds = 6,
};
// The four picture tables are the card's parts, numbered as the card and the
// battle plate number them.
constexpr int32_t kBoardPictureKinds = 4;

struct PlayerBoardRow {
    int32_t id = kBoardEmptyId;
    DxTexHandle picture = nullptr;
};

struct PlayerBoardTable {
    std::array<PlayerBoardRow, kBoardTableRows> rows{};
    int32_t count = 0;
};

// The six tables, by PlayerBoardTableKind; null for another kind.
PlayerBoardTable* PlayerBoardTable_Get(int32_t kind);

// The file a table reads (the title plates' first file).
const char* PlayerBoardTable_Path(int32_t kind);
// Part picture `id` of a picture kind ("./grpdat/Customize/plate/fr_%04d",
// "pa_", "ch_", "ba_"): null for a negative id, an id past 9999 or a
// missing picture; with fallback, part 0000 when that one does not load.
DxTexHandle PlayerPlate_LoadPartTex(int32_t kind, int32_t id, bool fallback);

// Releases the table, reads its file and fills it (pictures for the four
// picture kinds); the row count, 0 when nothing was read. A picture that does
// not load leaves its row with none.
int32_t PlayerBoardTable_Load(int32_t kind);
// The title plates from both files; 0 when either file gives nothing (the
// first file's rows stay when the second is missing).
int32_t PlayerBoardTable_LoadTitlePlates();
// Appends the ids of one column (row 0 on, up to the first empty cell, at
// most 256 rows in the table) to the title plates; -1 is skipped.
void PlayerBoardTable_AddIdsFromColumn(int32_t column, char* text, uint32_t length);
// Plate, title plates, frame, panel, character, base; the base count.
int32_t PlayerBoardTables_LoadAll();

// Every used row's picture released, the rows emptied, count 0.
void PlayerBoardTable_Release(PlayerBoardTable& table);
// Title plates, plate, frame, panel, character, base.
void PlayerBoardTables_ReleaseAll();

// Binary search over the used rows: the row index, -1 when none holds id.
int32_t PlayerBoardTable_FindIndex(const PlayerBoardTable& table, int32_t id);
// That row's picture, null when no row holds id or it has none.
DxTexHandle PlayerBoardTable_FindTexture(const PlayerBoardTable& table, int32_t id);
// Rows first..last by ascending id.
void PlayerBoardTable_Sort(PlayerBoardTable& table, int32_t first, int32_t last);
// The decimal id of a cell: optional sign, leading digits, else 0.
int32_t PlayerBoardTable_ParseId(const char* cell);
