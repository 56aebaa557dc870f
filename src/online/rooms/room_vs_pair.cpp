/*
 * Remembers the last full pair; a negative index clears it, so the same two returning count as
 * new.
 */
#include "online/rooms/room_vs_pair.h"

bool NetRoomVsPair::Update(int32_t first, int32_t second) {
    if (!enabled) return false;
    if (first < 0 || second < 0) {
        Reset();
        return false;
    }
    if (!HasEmpty() && members[0] == first && members[1] == second) return false;
    members[0] = first;
    members[1] = second;
    return true;
}
