// The two fighters' choices in a room battle's character select, kept alike
// on every member: each player tells the host of every change of its own
// side (or of the choice both sides share) as an entry, and the host sends
// the whole record on to everyone.
//
// Entry: a byte 0 (side), then side, value 1, value 2, decided; or a byte 1
// (shared), then value 1, value 2, decided. The whole record: each side's
// decided, value 1, value 2, then the shared decided, value 2, value 1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kNetCharaSyncBytes = 9;
constexpr uint8_t kNetCharaEntrySide = 0;
constexpr uint8_t kNetCharaEntryShared = 1;

struct NetCharaChoice {
    uint8_t decided = 0;  // 1: final
    uint8_t value1 = 0;
    uint8_t value2 = 0;
};

struct NetCharaSync {
    NetCharaChoice side[2];
    NetCharaChoice shared;

    // Everything 0 but side 1's first value, which is 1.
    NetCharaSync& Reset();
};

std::vector<uint8_t> NetCharaSync_SideEntry(uint8_t side, uint8_t value1, uint8_t value2, bool decided);
std::vector<uint8_t> NetCharaSync_SharedEntry(uint8_t value1, uint8_t value2, bool decided);
// Stores an entry; false, with nothing stored, for an entry that is not
// one of the two forms. `decided` gets its decided flag.
bool NetCharaSync_ReadEntry(const uint8_t* data, size_t size, NetCharaSync* sync, bool* decided);
std::vector<uint8_t> NetCharaSync_WriteAll(const NetCharaSync& sync);
// Takes a whole record over; false, with nothing taken, for a record of
// another size.
bool NetCharaSync_ReadAll(const uint8_t* data, size_t size, NetCharaSync* sync);
