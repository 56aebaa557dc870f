// A list row's platform mark and player id, drawn from the plain values a
// list table's entry holds.
#pragma once
#include <cstdint>

// The platform mark at (x, y - 4) and the account id's name at (x + 34, y),
// white, at half strength when dimmed.
void NetListRow_DrawPlayer(int32_t x, int32_t y, int32_t platformKind, int32_t platformType, uint64_t accountId,
                           bool dim, int32_t layer);
