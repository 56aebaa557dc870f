// The pair of fighters a player-match room's VS burst was made for: the two
// fighters' member indexes, -1, -1 while a fighter place is empty. A new
// pair (the same two swapped too) starts the burst once, on the frame it is
// seen; a pair seen again does not.
//
// Game thread only.
#pragma once
#include <cstdint>

struct NetRoomVsPair {
    int32_t members[2] = {-1, -1};
    // The burst is watched (set once the room is entered).
    bool enabled = false;

    bool HasEmpty() const { return members[0] < 0 || members[1] < 0; }
    void Reset() { members[0] = members[1] = -1; }
    // The fighters this frame (-1 for an empty place); true when the burst
    // is to start for them.
    bool Update(int32_t first, int32_t second);
};
