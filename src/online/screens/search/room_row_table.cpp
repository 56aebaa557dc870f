/*
 * Fills the shared table from its front and copies its leading rows out, taking a count outside 0
 * to 32 as the nearer bound.
 */
#include "online/screens/search/room_row_table.h"

#include <algorithm>

NetRoomRowTable g_NetRoomRowTable;

void NetRoomRowTable::Clear() {
    for (NetRoomSearchRow& row : rows) row.Clear();
    count = 0;
}

void NetRoomRowTable::Append(const NetRoomSearchRow& row) {
    if (count < 0) count = 0;
    if (count >= kNetRoomRowTableRows) return;
    rows[size_t(count)] = row;
    ++count;
}

int32_t NetRoomRowTable::Export(std::array<NetRoomSearchRow, kNetRoomRowTableRows>& out) const {
    const int32_t n = std::clamp(count, 0, kNetRoomRowTableRows);
    // Rows of out from n on keep what they held.
    std::copy_n(rows.begin(), n, out.begin());
    return n;
}
