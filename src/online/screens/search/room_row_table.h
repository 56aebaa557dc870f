// The rows of the rooms a player-match search found, as the room list of
// the player-match rooms builds them for the list window: at most 32 rows
// with their count. The room list writes the table; the search-result
// screen copies it every frame and never writes it. The two meet only here
// and in the search-result relay's queues.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/screens/search/room_search_row.h"

constexpr int32_t kNetRoomRowTableRows = 32;

struct NetRoomRowTable {
    std::array<NetRoomSearchRow, kNetRoomRowTableRows> rows{};
    int32_t count = 0;

    // Every row cleared (search-result index -1), count 0.
    void Clear();
    // Ignored once the table holds 32 rows.
    void Append(const NetRoomSearchRow& row);
    // The first rows (at most 32, at most the count, which is bounded to
    // 0-32) copied into `out`; the number copied.
    int32_t Export(std::array<NetRoomSearchRow, kNetRoomRowTableRows>& out) const;
};

extern NetRoomRowTable g_NetRoomRowTable;
