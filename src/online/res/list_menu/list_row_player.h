// A list row's platform mark and player id, drawn from plain values. The
// list table's entries carry the player in the online records' form and the
// id drawer takes the online toolkit's form of the same name, so the two
// never meet in one file: this one knows only the drawer's.
#pragma once
#include <cstdint>

// The platform mark at (x, y - 4) and the account id's name at (x + 34, y),
// white, at half strength when dimmed.
void NetListRow_DrawPlayer(int32_t x, int32_t y, int32_t platformKind, int32_t platformType, uint64_t accountId,
                           bool dim, int32_t layer);
