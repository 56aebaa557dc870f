// The battle's object order list: a list of (value, flags) entries with a
// head value, kept as battle state and carried by the battle-state snapshot
// (its own block). Big-endian: the count, the head value, then per entry its
// flags byte and its value (8 + 5 x count bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct BtlObjOrderItem {
    int32_t value = 0;
    uint8_t flags = 0;
};

struct BtlObjOrderList {
    std::vector<BtlObjOrderItem> items;
    int32_t head = 0;
};

extern BtlObjOrderList g_BtlObjOrderList;

// Bytes written (0 without room) and read (0 for a short or broken block; the
// list is then left as it was).
size_t BtlObjOrderList_Serialize(const BtlObjOrderList& list, uint8_t* out, size_t room);
size_t BtlObjOrderList_Deserialize(BtlObjOrderList& list, const uint8_t* in, size_t size);
size_t BtlObjOrderList_Save(uint8_t* out, size_t room);
size_t BtlObjOrderList_Load(const uint8_t* in, size_t size);
