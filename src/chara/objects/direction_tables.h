// The numpad direction tables that the command notation and the key states
// read: the facing mirror (a direction seen from the other side) and the
// reversal (the opposite direction), each indexed by a direction digit 0..9.
// They are battle state, saved whole with each snapshot.
#pragma once
#include <cstddef>
#include <cstdint>

struct DirectionTables {
    int32_t mirror[10] = {0, 3, 2, 1, 6, 0, 4, 9, 8, 7};
    int32_t reversal[10] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
};
extern DirectionTables g_DirectionTables;

// Both tables as ten pairs of words, mirror entry i then reversal entry i
// (80 bytes). The reader refuses a table entry outside 0..9 and then
// changes nothing.
size_t DirectionTables_Save(uint8_t* out, size_t room);
size_t DirectionTables_Load(const uint8_t* in, size_t size);
